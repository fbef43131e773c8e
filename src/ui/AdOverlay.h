// The house ad on screen: while the ad service shows a rewarded video, a full-screen layer plays
// the clip with a countdown to the reward, a close button (object "adCloseButton") once the ad
// lets it be closed, and a "Learn more" area. It takes every touch while shown, so nothing of the
// paused game beneath can be pressed. Everything runs on real time: the game is paused meanwhile.
#pragma once

#include "platform/engine/Component.h"

class Button;
class GameObject;
class Image;
class Text;
class VideoPlayer;

class AdOverlay : public Component {
public:
    GameObject* screenGO = nullptr;     // the layer, shown while the clip is on screen
    VideoPlayer* clipPlayer = nullptr;  // plays the clip into the texture shown
    Text* countdownTMP = nullptr;       // seconds to the reward, then that it is earned
    Image* countdownRing = nullptr;     // the share of the clip still to play
    Button* closeButton = nullptr;      // object "adCloseButton"
    Text* closeCaptionTMP = nullptr;    // "Skip" before the reward, "Close" after
    Button* learnMoreButton = nullptr;  // the click-through area

    void Start() override;
    void Update() override;

private:
    void Refresh();

    bool isShown = false;
};
