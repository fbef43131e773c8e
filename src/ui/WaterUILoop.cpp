#include "ui/WaterUILoop.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Image.h"
#include "platform/video/VideoPlayer.h"

void WaterUILoop::Start() {
    rend = GetGameObject().GetComponent<Image>();
    texturePlayer = GetGameObject().GetComponent<VideoPlayer>();
    if (texturePlayer != nullptr) {
        // The offset alone moves the picture; the player must not run it on by itself.
        texturePlayer->playbackSpeed = 0.0f;
        texturePlayer->Play();
    }
    mainTextureOffset = glm::vec2(0.0f);
    ApplyOffset();
}

void WaterUILoop::Update() {
    mainTextureOffset = glm::vec2(static_cast<float>(Time::time) * scrollSpeed, 0.0f);
    ApplyOffset();
}

float WaterUILoop::OffsetFraction(float offset) {
    // Below 2^23 a float has a fraction, and taking its whole part away is exact, as fmod is;
    // above, every float is whole. A result of zero keeps the offset's sign, as fmod's does.
    if (!(std::abs(offset) < 8388608.0f)) {
        return std::fmod(offset, 1.0f);
    }
    const float fraction = offset - static_cast<float>(static_cast<int>(offset));
    return fraction != 0.0f ? fraction : std::copysign(0.0f, offset);
}

void WaterUILoop::ApplyOffset() {
    if (texturePlayer == nullptr) {
        return;
    }
    const float length = texturePlayer->GetLength();
    if (!(length > 0.0f)) {
        return;
    }
    // One texture width of offset is one run of the clip; negative offsets wrap the same way.
    float phase = OffsetFraction(mainTextureOffset.x);
    if (phase < 0.0f) {
        phase += 1.0f;
    }
    texturePlayer->time = phase * length;
}
