/*
 * Fills a pop-up's texts, rewires its two buttons and times when each may be pressed. Both
 * SetupButton overloads go through Open, which runs the steps in a fixed order: listeners
 * replaced, old delays stopped, object shown, press guard set, clip played. Whether a rewarded
 * video is ready at that moment decides the rest. If it is, the bonus button works at once and the
 * main one waits 2.5 seconds; if not, AttemptToDisplayAd polls for a video and the main button's
 * delay is 0.75 seconds.
 */
#include "ui/PopUpScript.h"

#include <utility>

#include "platform/ads/AdService.h"
#include "platform/audio/AudioManager.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/video/VideoPlayer.h"

void PopUpScript::SetupButton(const std::string& title, const std::string& description,
                              Action mainButtonAction, Action bonusButtonAction) {
    Open(title, description, std::move(mainButtonAction), std::move(bonusButtonAction), nullptr);
}

void PopUpScript::SetupButton(const std::string& title, const std::string& description,
                              Action mainButtonAction, Action bonusButtonAction,
                              const std::string& videoClip) {
    Open(title, description, std::move(mainButtonAction), std::move(bonusButtonAction), &videoClip);
}

// A null `videoClip` means the caller gave no clip, so the player is left alone; the pointer is
// read before Open returns and is not kept.
void PopUpScript::Open(const std::string& title, const std::string& description,
                       Action mainButtonAction, Action bonusButtonAction,
                       const std::string* videoClip) {
    AudioManager::Get().PlaySoundGroup("Pop");
    if (titleTMP != nullptr) {
        titleTMP->text = title;
    }
    if (descriptionTMP != nullptr) {
        descriptionTMP->text = description;
    }
    if (descriptionLinesTMP != nullptr) {
        descriptionLinesTMP->text = BreakIntoLines(description, descriptionColumns);
    }

    // The same pop-up is opened many times, so old listeners are cleared first, or one press would
    // also run the previous opening's action. An empty action is not joined, because calling an
    // empty std::function throws.
    if (mainButton != nullptr) {
        mainButton->onClick.Clear();
        if (mainButtonAction) {
            mainButton->onClick.Join(std::move(mainButtonAction));
        }
    }
    if (bonusButton != nullptr) {
        bonusButton->onClick.Clear();
        if (bonusButtonAction) {
            bonusButton->onClick.Join(std::move(bonusButtonAction));
        }
    }

    // A pop-up opened again while shown keeps only the newest delay: an older one running out
    // early would hand the player the plain outcome before the new guard is over.
    StopAllSequences();
    GetGameObject().SetActive(true);
    for (Button* button : {mainButton, bonusButton}) {
        if (button != nullptr) {
            button->IgnorePressesFor(NewlyShownGuardSeconds);
        }
    }

    if (videoClip != nullptr && videoPlayer != nullptr) {
        videoPlayer->clipName = *videoClip;
        if (videoPlayer->IsActiveAndEnabled()) {
            videoPlayer->Play();
        }
    }

    float delay = MainButtonDelayWithoutVideo;
    if (AdService::Get().IsRewardedVideoAvailable()) {
        if (bonusButton != nullptr) {
            bonusButton->SetInteractable(true);
        }
        if (mainButton != nullptr) {
            mainButton->SetInteractable(false);
        }
        delay = MainButtonDelayWithVideo;
    } else {
        // Each poll schedules the next, so the first check comes 0.1 seconds after opening.
        Invoke("AttemptToDisplayAd", AdPollSeconds);
        if (bonusButton != nullptr) {
            bonusButton->SetInteractable(false);
        }
    }
    StartSequence(ShowMainButton(delay));
}

// Ends its own chain in two ways: a ready video returns without a new Invoke, and so does a hidden
// pop-up.
void PopUpScript::AttemptToDisplayAd() {
    if (AdService::Get().IsRewardedVideoAvailable()) {
        if (bonusButton != nullptr) {
            bonusButton->SetInteractable(true);
        }
        return;
    }
    if (IsShown()) {
        Invoke("AttemptToDisplayAd", AdPollSeconds);
    }
}

Sequence PopUpScript::ShowMainButton(float showDelay) {
    co_await WaitForSeconds(showDelay);
    if (mainButton != nullptr) {
        mainButton->SetInteractable(true);
    }
}

void PopUpScript::DisableBonusButton() {
    if (bonusButton != nullptr) {
        bonusButton->SetInteractable(false);
    }
}

// Greedy filling: with 10 columns, "one two three four" gives "one two" (adding "three" would make
// 13) and then "three four", exactly 10. Zero or negative columns return the text unchanged.
// Lengths are counted in bytes, without the "<br>".
std::string PopUpScript::BreakIntoLines(const std::string& text, int columns) {
    if (columns <= 0) {
        return text;
    }
    const std::size_t width = static_cast<std::size_t>(columns);
    std::string result;
    std::size_t lineLength = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t space = text.find(' ', at);
        const std::size_t end = space == std::string::npos ? text.size() : space;
        const std::string word = text.substr(at, end - at);
        // Steps over the space; after the last word this passes the end of the text and stops the
        // loop.
        at = end + 1;
        // Two spaces in a row give an empty word; skipping it collapses runs of spaces and drops
        // leading ones.
        if (word.empty()) {
            continue;
        }
        // The test for a line already begun keeps an overlong first word from putting an empty
        // line before itself.
        if (lineLength > 0 && lineLength + 1 + word.size() > width) {
            result += "<br>";
            lineLength = 0;
        } else if (lineLength > 0) {
            result += ' ';
            ++lineLength;
        }
        result += word;
        lineLength += word.size();
    }
    return result;
}

bool PopUpScript::IsShown() const {
    return GetGameObject().IsActiveSelf();
}

const Component::InvokeTable* PopUpScript::GetInvokeTable() const {
    // Invoke finds its target by string, so the name here must match the one passed to Invoke
    // above.
    static const InvokeTable table =
        MakeInvokeTable<PopUpScript>({{"AttemptToDisplayAd", &PopUpScript::AttemptToDisplayAd}});
    return &table;
}
