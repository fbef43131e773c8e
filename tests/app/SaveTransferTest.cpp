// A save moved out as one readable, versioned JSON file and back in: every key and "track.txt"
// come back exactly; a bad file is refused whole, with the reason, before anything is touched.
#include "app/SaveTransfer.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "ScratchDir.h"
#include "platform/save/SaveStore.h"

namespace fs = std::filesystem;

namespace {

// Each test gets its own root with two separate save directories, so a value found on the import
// side has to have come through the exported file.
class SaveTransferTest : public ::testing::Test {
protected:
    // Binary mode keeps the bytes as they were written. A file that cannot be opened reads as an
    // empty string, which then fails the searches made in it.
    static std::string ReadAll(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Replaces whatever the file held. The temporary stream is destroyed at the end of the
    // statement, so the text is on disk before an import reads it.
    static void WriteAll(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }

    // Must stay ahead of the three paths, which are built from it: members are initialised in
    // declaration order.
    const ScratchDir root{"savetransfer"};
    const std::string from = root / "from";
    const std::string to = root / "to";
    const std::string file = root / "save.json";
};

}  // namespace

TEST_F(SaveTransferTest, AnExportedSaveImportsBackExactlyAndTheReplacedSaveIsKeptAside) {
    {
        // The scope ends the store's life before Export reads the same directory.
        SaveStore store(from);
        store.SaveFloat("money", 1234.5f);
        // 0.1f has no exact binary form, so the equality check after the import holds only if the
        // text carries enough digits to give the same float back.
        store.SaveFloat("levelDuration", 0.1f);
        store.SaveInt("currentStageNum", 3);
        store.SaveBool("hasCompletedTutorial", true);
        store.SaveTimestamp("savedDateTime", Timestamp{1800000000123456});
        store.SaveIntList("bonusStagePlacements", {-1, 4, -1});
        store.SaveIntMap("shopAnimations", {{0, -1}, {1, 2}, {2, 5}});
        store.SaveInt("reviewAnswer", 4);  // a key the transfer does not know by name
        // The quotes and the newline have to be escaped in JSON and restored on the way in.
        store.WriteRawFile("Pleasant Guitar \"live\"\n", "track.txt");
    }
    {
        // Gives the target a save of its own to lose; without it there would be nothing to keep
        // aside.
        SaveStore old(to);
        old.SaveFloat("money", 7.0f);
    }
    std::ostringstream err;
    ASSERT_EQ(SaveTransfer::Export(from, file, err), 0) << err.str();
    const std::string text = ReadAll(file);
    EXPECT_NE(text.find("\"version\": 1"), std::string::npos) << text;
    // 1234.5 is exact in binary, so its printed form can be matched literally.
    EXPECT_NE(text.find("\"money\": {\"type\":\"float\",\"value\":1234.5}"), std::string::npos)
        << text;
    // An empty string means the text was accepted; otherwise it would hold the reason.
    EXPECT_EQ(SaveTransfer::Check(text), "");

    ASSERT_EQ(SaveTransfer::Import(to, file, err), 0) << err.str();
    EXPECT_NE(err.str().find("previous save is kept as"), std::string::npos) << err.str();
    SaveStore imported(to);
    EXPECT_EQ(imported.LoadFloat("money", 0.0f), 1234.5f);
    EXPECT_EQ(imported.LoadFloat("levelDuration", 0.0f), 0.1f);
    EXPECT_EQ(imported.LoadInt("currentStageNum", 0), 3);
    EXPECT_TRUE(imported.LoadBool("hasCompletedTutorial", false));
    EXPECT_EQ(imported.LoadTimestamp("savedDateTime", {}), Timestamp{1800000000123456});
    EXPECT_EQ(imported.LoadIntList("bonusStagePlacements", {}), (std::vector<int>{-1, 4, -1}));
    EXPECT_EQ(imported.LoadIntMap("shopAnimations", {}),
              (std::map<int, int>{{0, -1}, {1, 2}, {2, 5}}));
    EXPECT_EQ(imported.LoadInt("reviewAnswer", 0), 4);
    EXPECT_EQ(imported.ReadRawFile("track.txt"),
              std::optional<std::string>("Pleasant Guitar \"live\"\n"));
    int keptCopies = 0;
    for (const auto& entry : fs::directory_iterator(to)) {
        // rfind with position 0 matches only at the start of the name, and the resulting bool adds
        // 0 or 1 to the count.
        keptCopies += entry.path().filename().string().rfind("save.db.before-import-", 0) == 0;
    }
    EXPECT_GE(keptCopies, 1);
}

TEST_F(SaveTransferTest, ABadFileIsRefusedWithItsReasonAndExitTwoAndNothingIsTouched) {
    {
        SaveStore store(to);
        store.SaveFloat("money", 7.0f);
    }
    // Leaves the root and "keys" objects open. A case ending in "}}}" closes its entry, then
    // "keys", then the root; the last case closes only its entry and so is cut-off JSON.
    const std::string head = "{\"format\":\"plinkwell-save\",\"version\":1,\"keys\":{";
    struct Case {
        std::string text;
        const char* reason;
    };
    // Being a number of the right type is not enough: -1 for "money" and 2147483647 for
    // "currentSpawnRateLevel" are refused for their range.
    const Case cases[] = {
        {"not json", "not valid JSON"},
        {"{\"format\":\"something else\",\"version\":1,\"keys\":{}}", "not a save export"},
        {"{\"format\":\"plinkwell-save\",\"version\":2,\"keys\":{}}", "version"},
        {head + "\"money\":{\"type\":\"int\",\"value\":3}}}", "\"money\" must be a float"},
        {head + "\"money\":{\"type\":\"float\",\"value\":-1}}}", "\"money\" must be a number"},
        {head + "\"money\":{\"type\":\"float\",\"value\":null}}}", "\"money\" must be a number"},
        {head + "\"currentSpawnRateLevel\":{\"type\":\"int\",\"value\":2147483647}}}",
         "\"currentSpawnRateLevel\" must be a whole number"},
        {head + "\"currentStageNum\":{\"type\":\"int\",\"value\":1.5}}}",
         "\"currentStageNum\" must be a whole number"},
        {head + "\"x\":{\"type\":\"int\",\"value\":1},\"x\":{\"type\":\"int\",\"value\":2}}}",
         "a key given twice"},
        {head + "\"bonusStagePlacements\":{\"type\":\"intList\",\"value\":[1,\"2\"]}}}",
         "holds an entry"},
        {head + "},\"files\":{\"../evil\":\"x\"}}", "does not keep"},
        {head + "\"money\":{\"type\":\"float\",\"value\":1}", "not valid JSON"},
    };
    // All cases import into the same directory, so the checks after the loop cover every refusal
    // at once.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        WriteAll(file, c.text);
        std::ostringstream err;
        EXPECT_EQ(SaveTransfer::Import(to, file, err), 2);
        EXPECT_NE(err.str().find(c.reason), std::string::npos) << err.str();
        EXPECT_NE(err.str().find("nothing was changed"), std::string::npos) << err.str();
    }
    std::ostringstream err;
    EXPECT_EQ(SaveTransfer::Import(to, root.path, err), 2) << "a directory is no save file";
    // Opened only after the last refusal, so it loads what is really on disk.
    SaveStore untouched(to);
    EXPECT_EQ(untouched.LoadFloat("money", 0.0f), 7.0f);
    // A refusal must come before the old save is set aside, so not even a kept copy may appear.
    for (const auto& entry : fs::directory_iterator(to)) {
        EXPECT_EQ(entry.path().filename().string().find("before-import"), std::string::npos);
    }
}
