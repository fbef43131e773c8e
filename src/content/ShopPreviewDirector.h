// Directs the droplet of a shop preview: it runs on the spot and now and then jumps, with the
// shop's jump (a flip or the pirouette) or a plain hop, turning to show what it wears.
#pragma once

#include "platform/engine/Component.h"

class Animator;
class Transform;

class ShopPreviewDirector : public Component {
public:
    Animator* dropletAnim = nullptr;  // the droplet's own animator, which plays its moves
    Transform* droplet = nullptr;     // the droplet's root, lifted through each jump
    int jumpAnim = 0;                 // the droplet animator's "jumpAnim": 0 plain, 2, 3 or 4
    float groundY = 0.0f;
    float runSeconds = 1.1f;   // on the spot between two jumps
    float jumpSeconds = 0.9f;  // from take-off to landing
    float jumpHeight = 0.45f;
    float facingDegrees = 0.0f;  // turned this far from the camera, then swaying about it
    float swayDegrees = 25.0f;
    float swaySeconds = 3.0f;  // one sway there and back

    void Update() override;

private:
    float clock = 0.0f;
    float swayClock = 0.0f;
    bool isJumping = false;
};
