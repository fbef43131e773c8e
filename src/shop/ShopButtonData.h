// The widgets of one shop item's button: the button, its preview (a video player and the image
// that shows its texture), the title and the two markers (obtainable through an ad, in effect).
#pragma once

#include <functional>
#include <string>

#include "platform/engine/Component.h"

class Button;
class GameObject;
class Image;
class Text;
class VideoPlayer;

class ShopButtonData : public Component {
public:
    Button* shopButton = nullptr;
    VideoPlayer* videoPlayer = nullptr;
    Image* videoRawImage = nullptr;
    Text* titleTMP = nullptr;
    GameObject* adAvailableGO = nullptr;
    GameObject* unlockedGO = nullptr;

    // The title, the press action (replacing every earlier listener) and the preview: the player
    // plays `videoClip` into `videoTexture`, which the image shows.
    void SetupButton(std::function<void()> buttonFunction, const std::string& buttonTitle,
                     int videoTexture, const std::string& videoClip);
    // `isAvailable`: the item is in effect. Then the button cannot be pressed and the unlocked
    // marker shows; otherwise the button can be pressed and the ad marker shows.
    void SetButtonAvailability(bool isAvailable);
};
