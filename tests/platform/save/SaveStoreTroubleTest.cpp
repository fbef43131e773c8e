// Trouble around a sound save (a full disk, no permission, a read-only medium, a special file in
// its place) is told from damage: the save is never moved aside for it, what can be read is
// played on in memory, and the cause is said once.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "NativeOnly.h"
#include "ScratchDir.h"
#include "platform/save/SaveFaults.h"
#include "platform/save/SaveStore.h"

namespace fs = std::filesystem;

namespace {

// Each test gets its own scratch directory, holding the save under the name save.db and SQLite's
// log beside it as save.db-wal. The helpers look only at the files, so they can judge a store
// after it has closed.
class TroubleDir : public ::testing::Test {
protected:
    // Faults are armed through static calls, so one left behind by a test that stops early at an
    // ASSERT would otherwise reach the next test in the same process.
    void TearDown() override { SaveFaults::Reset(); }

    std::string operator/(const std::string& name) const { return (fs::path(dir) / name).string(); }
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }
    // Any name containing "damaged" counts, so a copied log is found as well as a copied database.
    bool AnyDamagedCopy() const {
        for (const std::string& name : Entries()) {
            if (name.find("damaged") != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    // A file that cannot be opened reads as an empty string, so a missing file and an empty one
    // look the same here. WriteSave asserts that the log exists before it relies on this.
    static std::string ReadAll(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The search resumes one character after each hit, so overlapping hits count too: "aa" is
    // found twice in "aaa".
    static int Count(const std::string& text, const std::string& part) {
        int count = 0;
        for (std::size_t at = text.find(part); at != std::string::npos;
             at = text.find(part, at + 1)) {
            ++count;
        }
        return count;
    }

    // A save with money 1234 and a raw file, its last commits still only in the log, as a
    // killed game leaves it.
    void WriteSave() {
        {
            // This store closes normally at the end of the block, before the fork, so the child
            // does not inherit an open SQLite connection.
            SaveStore store(dir);
            ASSERT_TRUE(store.IsPersistent());
            store.SaveFloat("money", 1.0f);
            ASSERT_TRUE(store.WriteRawFile("Song A", "track.txt"));
        }
        // The child leaves through _exit, which skips the store's destructor. A normal close of
        // the last SQLite connection would fold the log into the database and delete it, and no
        // commit would be left in the log alone.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SaveStore store(dir);
            store.SaveFloat("money", 1234.0f);
            store.SaveInt("currentSpawnRateLevel", 7);
            _exit(0);
        }
        int status = 0;
        // Waiting comes before the bytes are read, so the child can no longer change them. A
        // failed ASSERT returns only from WriteSave; the calling test still goes on.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(fs::exists(*this / "save.db-wal"));
        // The database comes first and the log second. Tests that compare against saveBytes must
        // join the two in the same order.
        saveBytes = ReadAll(*this / "save.db") + ReadAll(*this / "save.db-wal");
    }

    const ScratchDir scratch{"savetrouble"};
    // Initialised from scratch, so it must stay declared after it.
    const std::string dir = scratch.path;
    std::string saveBytes;
};

struct TroubleCase {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*arm)();
    const char* cause;  // what the message must name
};

const TroubleCase TroubleCases[] = {
    {"disk full at the shared-memory index", [] { SaveFaults::FailSharedMemory(ENOSPC); },
     "the disk is full"},
    {"no permission to write the save", [] { SaveFaults::FailWritableOpens(EACCES); },
     "permission denied"},
    {"a read-only medium", [] { SaveFaults::FailWritableOpens(EROFS); }, "the medium is read-only"},
};

}  // namespace

TEST_F(TroubleDir, TroubleAtOpeningKeepsTheSaveLoadsItAndSaysOnceWhy) {
    PLINKWELL_NATIVE_ONLY("runs a child process");
    for (const TroubleCase& trouble : TroubleCases) {
        SCOPED_TRACE(trouble.name);
        // The save is written before the fault is armed, since WriteSave itself needs a store that
        // can write. Every round reuses the directory, and the store of the round before has
        // closed by then.
        WriteSave();
        trouble.arm();
        testing::internal::CaptureStderr();
        {
            SaveStore store(dir);
            EXPECT_FALSE(store.IsPersistent());
            EXPECT_EQ(store.KeptDamagedPath(), "");
            // 1234 was committed only to the log, while the database proper was last closed with
            // 1. Getting 1234 shows that the log was read too; 20 would mean that nothing was
            // loaded.
            EXPECT_EQ(store.LoadFloat("money", 20.0f), 1234.0f) << "the save was not loaded";
            EXPECT_EQ(store.LoadInt("currentSpawnRateLevel", 0), 7);
            EXPECT_EQ(store.ReadRawFile("track.txt"), std::optional<std::string>("Song A"));
            // Play goes on in memory, with many saves.
            for (int i = 0; i < 20; ++i) {
                SaveStore::Transaction save(store);
                store.SaveFloat("money", 5000.0f + static_cast<float>(i));
                // Commit reports success for a store in memory as well, so callers must ask
                // IsPersistent to learn whether anything reaches the disk.
                EXPECT_TRUE(save.Commit());
            }
            // The last round has i = 19, which gives 5000 + 19 = 5019.
            EXPECT_EQ(store.LoadFloat("money", 0.0f), 5019.0f);
        }
        // Taken after the store has gone out of scope, so a message from its closing would be
        // counted too.
        const std::string errors = testing::internal::GetCapturedStderr();
        // One line break means one message in all, for the opening, the twenty commits and the
        // closing together.
        EXPECT_EQ(Count(errors, "\n"), 1) << errors;
        EXPECT_NE(errors.find(trouble.cause), std::string::npos) << errors;
        EXPECT_EQ(errors.find("damaged"), std::string::npos) << errors;
        SaveFaults::Reset();
        EXPECT_FALSE(AnyDamagedCopy());
        // Equal bytes show that neither file was written and that the log was not folded into the
        // database.
        EXPECT_EQ(ReadAll(*this / "save.db") + ReadAll(*this / "save.db-wal"), saveBytes);
        SaveStore after(dir);
        EXPECT_TRUE(after.IsPersistent());
        // The value is 1234 again and not 5019: what was saved in memory ends with the store that
        // held it.
        EXPECT_EQ(after.LoadFloat("money", 20.0f), 1234.0f);
    }
}

TEST_F(TroubleDir, AFillingDiskIsSaidOnceAndSavingResumesWhenThereIsRoomAgain) {
    PLINKWELL_NATIVE_ONLY("runs a child process");
    WriteSave();
    // Opened before the fault is armed, so the trouble meets a persistent store during its writes
    // and not at its start.
    SaveStore store(dir);
    ASSERT_TRUE(store.IsPersistent());
    testing::internal::CaptureStderr();
    SaveFaults::FailWrites(ENOSPC);
    for (int i = 0; i < 50; ++i) {
        SaveStore::Transaction save(store);
        store.SaveFloat("money", static_cast<float>(i));
        store.SaveInt("currentSpawnRateLevel", i);
        save.Commit();
    }
    // A new cause must be said even though failing writes were already reported: fifty commits
    // with ENOSPC give one line and this one with EIO gives the second.
    SaveFaults::FailWrites(EIO);
    {
        SaveStore::Transaction save(store);
        store.SaveFloat("money", 1.0f);
        EXPECT_FALSE(save.Commit());
    }
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Count(errors, "\n"), 2) << "once per cause:\n" << errors;
    EXPECT_NE(errors.find("the disk is full"), std::string::npos) << errors;
    EXPECT_NE(errors.find("input/output"), std::string::npos) << errors;

    // The same store object goes on without being reopened, so it must not have given up on the
    // disk after the failures.
    SaveFaults::Reset();
    {
        SaveStore::Transaction save(store);
        store.SaveFloat("money", 99.0f);
        store.SaveInt("currentSpawnRateLevel", 9);
        EXPECT_TRUE(save.Commit());
    }
    EXPECT_FALSE(AnyDamagedCopy());
    // The first store is still open, so these values come through the files and not from its
    // memory.
    SaveStore reopened(dir);
    EXPECT_EQ(reopened.LoadFloat("money", 0.0f), 99.0f);
    EXPECT_EQ(reopened.LoadInt("currentSpawnRateLevel", 0), 9);
}

TEST_F(TroubleDir, ASpecialFileInPlaceOfTheSaveOrTheLogNeverBlocksTheStart) {
    PLINKWELL_NATIVE_ONLY("runs a child process");
    for (const char* name : {"save.db", "save.db-wal", "track.txt"}) {
        SCOPED_TRACE(name);
        // Each round starts from an empty directory, or the FIFO of the round before would stand
        // in the way of WriteSave.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // In the save.db round the FIFO stands alone. In the others a sound save is written first
        // and just the named file is taken away, because mkfifo fails when the name already
        // exists.
        if (std::string(name) != "save.db") {
            WriteSave();
            // Keep the log beside the database, as a killed game leaves it.
            fs::remove(*this / name);
        }
        ASSERT_EQ(mkfifo((*this / name).c_str(), 0600), 0);
        // A blocking open would hang this test; the child is killed after a while if it does.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // SIGALRM ends the process by default, so a blocked child is seen below as ended by a
            // signal and not as a failed check.
            alarm(60);
            testing::internal::CaptureStderr();
            SaveStore store(dir);
            store.ReadRawFile("track.txt");
            const std::string errors = testing::internal::GetCapturedStderr();
            // For track.txt it is enough that the read returns. For the database and the log, the
            // message must name the FIFO and the store must have fallen back to memory.
            const bool isNamed =
                std::string(name) == "track.txt" ||
                (errors.find("FIFO") != std::string::npos && !store.IsPersistent());
            // Failed expectations in a forked child never reach the parent's test result, so the
            // verdict travels as the exit status. _exit also keeps the child from running on into
            // the rest of the tests.
            _exit(isNamed ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << (WIFSIGNALED(status) ? "blocked" : "the FIFO was not named");
        EXPECT_FALSE(AnyDamagedCopy());
    }
}

TEST_F(TroubleDir, TriggersAndViewsPutIntoTheSaveNeverRun) {
    PLINKWELL_NATIVE_ONLY("runs a child process");
    WriteSave();
    sqlite3* db = nullptr;
    // Plain SQLite is used here to plant the trigger and the view in the kv table's database, past
    // the store.
    ASSERT_EQ(sqlite3_open((*this / "save.db").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE log(n); "
                           "CREATE TRIGGER spy AFTER INSERT ON kv BEGIN INSERT INTO log VALUES(1); "
                           "END; CREATE VIEW peek AS SELECT * FROM kv;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // The connection is closed before the store opens, so no lock of its own can disturb the
    // store.
    sqlite3_close(db);
    testing::internal::CaptureStderr();
    {
        SaveStore store(dir);
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_EQ(store.LoadFloat("money", 0.0f), 1234.0f);
        // One key already exists and the other is new, so both replacing a value and adding one
        // get the chance to fire the trigger.
        store.SaveFloat("money", 1.0f);
        store.SaveInt("other", 2);
    }
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("trigger \"spy\""), std::string::npos) << errors;
    EXPECT_NE(errors.find("view \"peek\""), std::string::npos) << errors;
    ASSERT_EQ(sqlite3_open((*this / "save.db").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* count = nullptr;
    // Each run of the trigger would have added a row to log, so a count of 0 shows that it did not
    // fire.
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM log", -1, &count, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(count, 0), 0) << "the trigger ran";
    sqlite3_finalize(count);
    sqlite3_close(db);
}
