// The dual offer button: a speed bonus or a squad of big droplets, chosen when it is set up. It
// counts down 10 seconds with a shrinking ring and slides back to its rest position when the time
// is up.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/tween/TweenHandle.h"

class GameObject;
class Image;
class Text;

class DualAdScript : public Component {
public:
    Text* bonusTMP = nullptr;  // the caption
    std::string speedString;
    std::string squadString;
    GameObject* fatBoys = nullptr;    // artwork of the squad form
    GameObject* speedBoys = nullptr;  // artwork of the speed form
    Image* circleTimer = nullptr;
    float maxTime = 10.0f;
    float timeRemaining = 0.0f;

    static constexpr float SlideSeconds = 0.25f;

    // Chooses the form and restarts the countdown with a full ring.
    void SetupDualAdButton(bool isSpeedAd);
    void UpdateBonusSlider();

    void Update() override;
    void OnDisable() override;

private:
    std::vector<TweenHandle> slideBacks;
};
