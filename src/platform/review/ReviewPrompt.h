// The store-review prompt: an in-game rating dialog. The interface draws it while IsDialogShown
// and reports the player's choice through Answer; the answer is kept in the save store.
//
// - RequestReview shows the dialog unless it is already up or the player has already rated.
//   A rating (1 to 5 stars) is final: the game never asks that player again.
// - "Not now" (0) closes the dialog; the next request (a later qualifying stage) asks again.
// - Every request is counted, shown or not, so headless runs and tests can see them.
// - The answer is saved under "reviewPromptAnswer" (an int, 0 to 5), a key of its own, in a
//   transaction of its own when it is given. With no save store published it is kept for this
//   run only. A saved value outside 0 to 5 (a damaged store) counts as no answer.
#pragma once

#include <optional>

class ReviewPrompt {
public:
    static constexpr const char* AnswerKey = "reviewPromptAnswer";
    static constexpr int NotNow = 0;
    // Object names of the dialog's buttons, for the interface.
    static constexpr const char* NotNowButtonName = "reviewNotNowButton";
    static constexpr const char* StarButtonNamePrefix = "reviewStarButton";  // 1 to 5 appended

    ReviewPrompt() = default;
    ~ReviewPrompt();
    ReviewPrompt(const ReviewPrompt&) = delete;
    ReviewPrompt& operator=(const ReviewPrompt&) = delete;

    // The published prompt (the session's); with none, throws std::logic_error. Destroying the
    // current prompt unpublishes it.
    static ReviewPrompt& Get();
    static void SetCurrent(ReviewPrompt* prompt);

    void RequestReview();
    bool IsDialogShown() const { return isDialogShown; }
    // 1 to 5 stars, or NotNow. Ignored (false) with no dialog shown or for any other value.
    bool Answer(int stars);

    int RequestCount() const { return requestCount; }
    int ShownCount() const { return shownCount; }
    // The answer kept so far, nothing when the player never answered.
    std::optional<int> SavedAnswer() const;

private:
    bool isDialogShown = false;
    int requestCount = 0;
    int shownCount = 0;
    std::optional<int> unsavedAnswer;  // when no save store is published

    static ReviewPrompt* current;
};
