// Scrolls the water texture of an interface image sideways, so the water bar looks alive. The
// image's texture is a clip drawn by a video player on the same object; the texture offset picks
// the moment of the clip, whose pattern repeats once per texture width.
#pragma once

#include <glm/glm.hpp>

#include "platform/engine/Component.h"

class Image;
class VideoPlayer;

class WaterUILoop : public Component {
public:
    float scrollSpeed = -0.5f;  // texture widths per second of game time
    Image* rend = nullptr;      // the image on this object, taken at the first frame
    // The texture's "_MainTex" offset, in texture widths.
    glm::vec2 mainTextureOffset{0.0f};

    void Start() override;
    void Update() override;

private:
    void ApplyOffset();

    VideoPlayer* texturePlayer = nullptr;
};
