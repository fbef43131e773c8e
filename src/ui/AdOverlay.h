// The house ad on screen: a full-screen layer with the clip, a countdown, a close button and a
// "Learn more" area, shown while the ad service shows a video; it takes every touch meanwhile.
#pragma once

#include "platform/engine/Component.h"

class Button;
class GameObject;
class Image;
class Text;
class VideoPlayer;

class AdOverlay : public Component {
public:
    // Everything here runs on real time: the game is paused while the clip plays.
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
