/*
 * Checks when ReviewPrompt shows its rating dialog and what it remembers of the answer.
 * RequestReview may open the dialog, Answer closes it and writes to the current SaveStore, and a
 * later prompt reads that value to decide whether to ask again. The fixture opens a store on a
 * scratch directory, and can reopen it there to stand for a new launch.
 */
#include "platform/review/ReviewPrompt.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ScratchDir.h"
#include "platform/save/SaveStore.h"

namespace {

class ReviewPromptTest : public testing::Test {
protected:
    void SetUp() override { Reopen(); }
    void TearDown() override {
        SaveStore::SetCurrent(nullptr);
        store.reset();
    }
    // A new launch on the same data directory.
    void Reopen() {
        // The global pointer is cleared before its store is destroyed, and the old store is closed
        // before a new one opens the same directory.
        SaveStore::SetCurrent(nullptr);
        store.reset();
        store = std::make_unique<SaveStore>(dir.path);
        SaveStore::SetCurrent(store.get());
    }

    // Declared before the store, so it is destroyed after it.
    ScratchDir dir{"review"};
    std::unique_ptr<SaveStore> store;
};

}  // namespace

TEST_F(ReviewPromptTest, ARatingIsSavedAndNeverAskedForAgain) {
    {
        ReviewPrompt prompt;
        prompt.RequestReview();
        ASSERT_TRUE(prompt.IsDialogShown());
        EXPECT_TRUE(prompt.Answer(4));
        EXPECT_FALSE(prompt.IsDialogShown());
    }
    Reopen();
    // The default of -1 is not a valid answer, so a missing key cannot pass for a saved one.
    EXPECT_EQ(store->LoadInt(ReviewPrompt::AnswerKey, -1), 4);
    ReviewPrompt prompt;
    EXPECT_EQ(prompt.SavedAnswer(), 4);
    prompt.RequestReview();
    EXPECT_FALSE(prompt.IsDialogShown());
    // A request is counted even when no dialog follows.
    EXPECT_EQ(prompt.RequestCount(), 1);
    EXPECT_EQ(prompt.ShownCount(), 0);
}

TEST_F(ReviewPromptTest, NotNowIsSavedAndTheNextRequestAsksAgain) {
    {
        ReviewPrompt prompt;
        prompt.RequestReview();
        EXPECT_TRUE(prompt.Answer(ReviewPrompt::NotNow));
    }
    Reopen();
    EXPECT_EQ(store->LoadInt(ReviewPrompt::AnswerKey, -1), ReviewPrompt::NotNow);
    ReviewPrompt prompt;
    prompt.RequestReview();
    EXPECT_TRUE(prompt.IsDialogShown());
}

TEST_F(ReviewPromptTest, OnlyAnAnswerFromZeroToFiveToAShownDialogCounts) {
    ReviewPrompt prompt;
    EXPECT_FALSE(prompt.Answer(5)) << "no dialog is up";
    prompt.RequestReview();
    prompt.RequestReview();  // a second request while it is up does not stack another
    EXPECT_EQ(prompt.RequestCount(), 2);
    EXPECT_EQ(prompt.ShownCount(), 1);
    for (const int bad : {-1, 6, 100}) {
        EXPECT_FALSE(prompt.Answer(bad)) << bad;
        // A refused answer leaves the dialog up, and the key checked below stays unwritten.
        EXPECT_TRUE(prompt.IsDialogShown());
    }
    EXPECT_FALSE(store->KeyExists(ReviewPrompt::AnswerKey));
    EXPECT_TRUE(prompt.Answer(1));
    EXPECT_EQ(store->LoadInt(ReviewPrompt::AnswerKey, -1), 1);
}

TEST_F(ReviewPromptTest, ASavedValueOutsideTheAnswersCountsAsNoAnswer) {
    for (const int damaged : {9, -4}) {
        // Written straight to the store, since Answer would refuse these values.
        store->SaveInt(ReviewPrompt::AnswerKey, damaged);
        ReviewPrompt prompt;
        EXPECT_FALSE(prompt.SavedAnswer().has_value()) << damaged;
        prompt.RequestReview();
        EXPECT_TRUE(prompt.IsDialogShown()) << damaged;
    }
}

TEST_F(ReviewPromptTest, WithNoSaveStoreTheAnswerLastsForTheRun) {
    // With no current store, the prompt object itself has to remember the answer.
    SaveStore::SetCurrent(nullptr);
    ReviewPrompt prompt;
    prompt.RequestReview();
    EXPECT_TRUE(prompt.Answer(5));
    prompt.RequestReview();
    EXPECT_FALSE(prompt.IsDialogShown());
    EXPECT_EQ(prompt.SavedAnswer(), 5);
}
