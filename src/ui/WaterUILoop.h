// Scrolls the water texture of an interface image sideways, so the water bar looks alive.
#pragma once

#include <glm/glm.hpp>

#include "platform/engine/Component.h"

class Image;
class VideoPlayer;

class WaterUILoop : public Component {
public:
    WaterUILoop() { SetPresentationOnly(true); }  // moves the bar's picture, nothing else
    float scrollSpeed = -0.5f;                    // texture widths per second of game time
    Image* rend = nullptr;  // the image on this object, taken at the first frame
    // The texture's "_MainTex" offset, in texture widths. The texture is a clip drawn by a video
    // player on the same object; the offset picks the clip's moment, one run per texture width.
    glm::vec2 mainTextureOffset{0.0f};

    void Start() override;
    void Update() override;

    // std::fmod(offset, 1.0f), bit for bit, without the library call: it runs every frame.
    static float OffsetFraction(float offset);

private:
    void ApplyOffset();

    VideoPlayer* texturePlayer = nullptr;
};
