#include "platform/web/WebSaveSync.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ScratchDir.h"
#include "platform/save/SaveStore.h"

namespace {

// A write-back that finishes only when the test says so, as the browser's storage does later.
struct PendingWrites {
    std::vector<std::function<void(bool)>> waiting;
    WebSaveSync::Writer Writer() {
        return [this](std::function<void(bool)> done) { waiting.push_back(std::move(done)); };
    }
    void FinishNext(bool isOk) {
        ASSERT_FALSE(waiting.empty());
        auto done = std::move(waiting.front());
        waiting.erase(waiting.begin());
        done(isOk);
    }
};

// However many saves land while a write-back runs, one more follows it, so the last one is always
// written; none runs without a save asking, and failures are counted and tried again.
TEST(WebSaveSync, SavesDuringAWriteBackAreWrittenByOneMoreAndFailuresAreTriedAgain) {
    PendingWrites writes;
    WebSaveSync sync(writes.Writer(), true);
    EXPECT_TRUE(writes.waiting.empty());

    sync.Request();
    ASSERT_EQ(writes.waiting.size(), 1u);
    sync.Request();
    sync.Request();
    EXPECT_EQ(writes.waiting.size(), 1u) << "only one write-back at a time";
    writes.FinishNext(true);
    ASSERT_EQ(writes.waiting.size(), 1u) << "the saves made meanwhile are written by one more";
    writes.FinishNext(true);
    EXPECT_TRUE(writes.waiting.empty());
    EXPECT_FALSE(sync.IsWriting());
    EXPECT_EQ(sync.Written(), 2);

    sync.Request();
    writes.FinishNext(false);
    EXPECT_EQ(sync.Failed(), 1);
    EXPECT_TRUE(writes.waiting.empty()) << "a failed write-back waits for the next save";
    sync.Request();
    writes.FinishNext(true);
    EXPECT_EQ(sync.Written(), 3);
}

// A tab that does not own the save never writes it back.
TEST(WebSaveSync, ATabThatDoesNotOwnTheSaveNeverWritesIt) {
    PendingWrites writes;
    WebSaveSync sync(writes.Writer(), false);
    sync.Request();
    EXPECT_FALSE(sync.OwnsSave());
    EXPECT_TRUE(writes.waiting.empty());
}

// A page may be left before a write-back finishes: every save is copied at once, also while a
// write-back runs and its own is only queued, and never in a tab that does not own the save.
TEST(WebSaveSync, EverySaveIsCopiedAtOnceEvenWhileAWriteBackRuns) {
    PendingWrites writes;
    int copies = 0;
    WebSaveSync sync(writes.Writer(), true, [&copies] { ++copies; });
    sync.Request();
    EXPECT_EQ(copies, 1);
    sync.Request();
    EXPECT_EQ(copies, 2) << "the second save is copied before its write-back can start";
    EXPECT_EQ(writes.waiting.size(), 1u);

    int strayCopies = 0;
    WebSaveSync other(writes.Writer(), false, [&strayCopies] { ++strayCopies; });
    other.Request();
    EXPECT_EQ(strayCopies, 0);
}

// Watching a store writes back after each of its durable saves, and a write-back finishing after
// the sync is gone touches nothing.
TEST(WebSaveSync, AWatchedStoreIsWrittenBackAfterEachDurableSave) {
    const ScratchDir dir("websavesync");
    PendingWrites writes;
    {
        SaveStore store(dir.path);
        auto sync = std::make_unique<WebSaveSync>(writes.Writer(), true);
        sync->Watch(store);
        {
            SaveStore::Transaction save(store);
            store.SaveInt("a", 1);
            store.SaveInt("b", 2);
            EXPECT_TRUE(writes.waiting.empty()) << "nothing is durable before the commit";
            ASSERT_TRUE(save.Commit());
        }
        EXPECT_EQ(writes.waiting.size(), 1u);
        store.SetOnCommitted(nullptr);
        sync.reset();
    }
    writes.FinishNext(true);
}

}  // namespace
