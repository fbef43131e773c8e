// A stage pop-up: a main button for the plain outcome, usable after a short delay, and a bonus
// button that watches a rewarded video for the better one, usable while a video is ready.
#pragma once

#include <functional>
#include <string>

#include "platform/engine/Component.h"

class Button;
class Text;
class VideoPlayer;

class PopUpScript : public Component {
public:
    using Action = std::function<void()>;

    Text* titleTMP = nullptr;
    Text* descriptionTMP = nullptr;
    Button* mainButton = nullptr;
    Button* bonusButton = nullptr;
    VideoPlayer* videoPlayer = nullptr;  // only the bonus-stage pop-up has one
    // The description as shown, broken into lines of at most `descriptionColumns` characters
    // (text widgets do not wrap); descriptionTMP then keeps the text as given. Optional.
    Text* descriptionLinesTMP = nullptr;
    int descriptionColumns = 0;

    // The main button waits this long when the bonus button is usable from the start, so the
    // better outcome is seen first; with no video it waits only the short guard.
    static constexpr float MainButtonDelayWithVideo = 2.5f;
    static constexpr float MainButtonDelayWithoutVideo = 0.75f;
    static constexpr float AdPollSeconds = 0.1f;
    // Real seconds after opening during which a touch that begins on either button is ignored:
    // the second tap of a quick double tap on the pop-up before must not land on this one.
    static constexpr float NewlyShownGuardSeconds = 0.3f;

    // Fills the texts, replaces both buttons' click listeners and opens the pop-up.
    void SetupButton(const std::string& title, const std::string& description,
                     Action mainButtonAction, Action bonusButtonAction);
    // The same, and the pop-up's video player (if it has one) plays the clip.
    void SetupButton(const std::string& title, const std::string& description,
                     Action mainButtonAction, Action bonusButtonAction,
                     const std::string& videoClip);

    // The availability poll, reached by delayed call by this name: the bonus button becomes
    // usable as soon as a video is ready; a hidden pop-up stops polling.
    void AttemptToDisplayAd();
    // Makes the main button usable after `showDelay` seconds of game time.
    Sequence ShowMainButton(float showDelay);
    // For the scene's own controls.
    void DisableBonusButton();

    bool IsShown() const;

    // Breaks the text at spaces into lines of at most `columns` characters, joined by "<br>"; a
    // word longer than a line gets a line of its own.
    static std::string BreakIntoLines(const std::string& text, int columns);

protected:
    const InvokeTable* GetInvokeTable() const override;

private:
    void Open(const std::string& title, const std::string& description, Action mainButtonAction,
              Action bonusButtonAction, const std::string* videoClip);
};
