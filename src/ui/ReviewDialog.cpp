#include "ui/ReviewDialog.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/review/ReviewPrompt.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace {

// Overshoots a little and settles, like a card dropped onto the table.
float EaseOutBack(float t) {
    constexpr float c1 = 1.70158f;
    constexpr float c3 = c1 + 1.0f;
    const float u = t - 1.0f;
    return 1.0f + c3 * u * u * u + c1 * u * u;
}

constexpr float HiddenCardScale = 0.6f;

}  // namespace

void ReviewDialog::Start() {
    if (dimImage != nullptr) {
        dimAlpha = dimImage->color.a;
    }
    for (int i = 0; i < StarCount; ++i) {
        if (starButtons[i] != nullptr) {
            const int stars = i + 1;
            starButtons[i]->onClick.Join([this, stars] { Choose(stars); });
        }
    }
    if (notNowButton != nullptr) {
        notNowButton->onClick.Join([this] { Choose(ReviewPrompt::NotNow); });
    }
    SetButtonsUsable(false);
    if (dialogGO != nullptr) {
        dialogGO->SetActive(false);
    }
}

void ReviewDialog::Update() {
    const bool isAsked = ReviewPrompt::Get().IsDialogShown();
    if (isAsked && (phase == Phase::Hidden || phase == Phase::Closing)) {
        if (phase == Phase::Hidden) {
            TintStars(0);
        }
        phase = Phase::Opening;
        if (dialogGO != nullptr) {
            dialogGO->SetActive(true);
        }
        PauseGame();
    } else if (!isAsked && (phase == Phase::Opening || phase == Phase::Open)) {
        phase = Phase::Closing;
        SetButtonsUsable(false);
        ResumeGame();
    }

    const float dt = Time::unscaledDeltaTime;
    if (phase == Phase::Opening) {
        shown = openSeconds > 0.0f ? std::min(1.0f, shown + dt / openSeconds) : 1.0f;
        if (shown >= 1.0f) {
            phase = Phase::Open;
            // Only now: a tap meant for the game as the card appears must not rate it.
            SetButtonsUsable(true);
        }
    } else if (phase == Phase::Closing) {
        shown = closeSeconds > 0.0f ? std::max(0.0f, shown - dt / closeSeconds) : 0.0f;
        if (shown <= 0.0f) {
            phase = Phase::Hidden;
            if (dialogGO != nullptr) {
                dialogGO->SetActive(false);
            }
        }
    }
    // Hidden, the card and the dim keep what the last look gave them (only this dialog sets
    // them, and nothing it reads changes while hidden): most frames there is nothing to apply.
    if (phase == Phase::Hidden && isHiddenApplied) {
        return;
    }
    Apply();
    isHiddenApplied = phase == Phase::Hidden;
}

void ReviewDialog::OnDisable() {
    // A scene reloaded or closed under the dialog does not leave the game standing still; the
    // next scene's dialog asks again while the prompt is up.
    ResumeGame();
}

void ReviewDialog::Choose(int stars) {
    if (phase != Phase::Open || !ReviewPrompt::Get().Answer(stars)) {
        return;
    }
    TintStars(stars);
    phase = Phase::Closing;
    SetButtonsUsable(false);
    ResumeGame();
}

void ReviewDialog::SetButtonsUsable(bool isUsable) {
    for (Button* star : starButtons) {
        if (star != nullptr) {
            star->SetInteractable(isUsable);
        }
    }
    if (notNowButton != nullptr) {
        notNowButton->SetInteractable(isUsable);
    }
}

void ReviewDialog::TintStars(int chosen) {
    for (int i = 0; i < StarCount; ++i) {
        Button* star = starButtons[i];
        if (star == nullptr) {
            continue;
        }
        // A star looks the same whether it takes presses yet or not: the short guard while the
        // card grows in is not something to show.
        const glm::vec4 color = i < chosen ? chosenColor : starColor;
        star->normalColor = color;
        star->disabledColor = color;
        star->pressedColor = chosenColor * glm::vec4(0.85f, 0.85f, 0.85f, 1.0f);
    }
}

void ReviewDialog::Apply() {
    const float eased = phase == Phase::Closing ? shown : EaseOutBack(shown);
    if (cardGO != nullptr) {
        const float scale = HiddenCardScale + (1.0f - HiddenCardScale) * eased;
        cardGO->transform.localScale = glm::vec3(scale, scale, 1.0f);
    }
    if (dimImage != nullptr) {
        dimImage->color.a = dimAlpha * shown;
    }
}

void ReviewDialog::PauseGame() {
    if (isPausing) {
        return;
    }
    isPausing = true;
    resumeTimeScale = Time::timeScale;
    Time::timeScale = 0.0f;
}

void ReviewDialog::ResumeGame() {
    if (!isPausing) {
        return;
    }
    isPausing = false;
    // Whatever paused the game as well (a video) resumes it itself.
    if (Time::timeScale == 0.0f) {
        Time::timeScale = resumeTimeScale;
    }
}
