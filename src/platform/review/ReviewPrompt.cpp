/*
 * Runs the rating dialog as two states: RequestReview opens it, Answer closes it and records the
 * choice. RequestReview asks SavedAnswer first, so a player who has rated is refused. An answer
 * that the store did not take stays in unsavedAnswer, which SavedAnswer prefers to the stored one.
 */
#include "platform/review/ReviewPrompt.h"

#include <stdexcept>

#include "platform/save/SaveStore.h"

namespace {

bool IsRating(int answer) {
    return answer >= 1 && answer <= 5;
}

}  // namespace

ReviewPrompt* ReviewPrompt::current = nullptr;

ReviewPrompt::~ReviewPrompt() {
    // Destroying an older prompt must not unpublish a newer one.
    if (current == this) {
        current = nullptr;
    }
}

ReviewPrompt& ReviewPrompt::Get() {
    if (current == nullptr) {
        throw std::logic_error("the review prompt used with none published");
    }
    return *current;
}

void ReviewPrompt::SetCurrent(ReviewPrompt* prompt) {
    current = prompt;
}

void ReviewPrompt::RequestReview() {
    ++requestCount;
    if (isDialogShown) {
        return;
    }
    const std::optional<int> answer = SavedAnswer();
    if (answer && IsRating(*answer)) {
        return;
    }
    isDialogShown = true;
    ++shownCount;
}

bool ReviewPrompt::Answer(int stars) {
    if (!isDialogShown || !(stars == NotNow || IsRating(stars))) {
        return false;
    }
    isDialogShown = false;
    SaveStore* store = SaveStore::Current();
    if (store == nullptr) {
        unsavedAnswer = stars;
        return true;
    }
    SaveStore::Transaction transaction(*store);
    // A failed write is reported by the store; the player has answered all the same, and this
    // run remembers it.
    if (store->SaveInt(AnswerKey, stars) && transaction.Commit()) {
        // An answer left from an earlier failed write would otherwise hide the one just stored.
        unsavedAnswer.reset();
    } else {
        unsavedAnswer = stars;
    }
    return true;
}

std::optional<int> ReviewPrompt::SavedAnswer() const {
    if (unsavedAnswer) {
        return unsavedAnswer;
    }
    const SaveStore* store = SaveStore::Current();
    if (store == nullptr || !store->KeyExists(AnswerKey)) {
        return std::nullopt;
    }
    // The -1 is neither NotNow nor a rating, so if it comes back it counts as no answer.
    const int answer = store->LoadInt(AnswerKey, -1);
    if (answer == NotNow || IsRating(answer)) {
        return answer;
    }
    return std::nullopt;
}
