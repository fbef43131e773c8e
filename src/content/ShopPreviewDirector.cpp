/*
 * Switches a droplet between running and jumping on one clock that restarts at each change, while
 * a second clock sways it throughout.
 */
#include "content/ShopPreviewDirector.h"

#include <cmath>

#include "platform/animation/Animator.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

void ShopPreviewDirector::Update() {
    if (dropletAnim == nullptr || droplet == nullptr) {
        return;
    }
    const float dt = Time::deltaTime;
    clock += dt;
    swayClock = std::fmod(swayClock + dt, swaySeconds);
    if (!isJumping && clock >= runSeconds) {
        clock = 0.0f;
        isJumping = true;
        dropletAnim->SetInteger("jumpAnim", jumpAnim);
        dropletAnim->SetTrigger("jump1");
    }
    float height = 0.0f;
    if (isJumping) {
        const float k = std::fmin(clock / jumpSeconds, 1.0f);
        // A parabola that is 0 at take-off and landing and highest at k = 0.5, where 4 * 0.5 * 0.5
        // = 1 gives the full jumpHeight.
        height = jumpHeight * 4.0f * k * (1.0f - k);
        if (k >= 1.0f) {
            clock = 0.0f;
            isJumping = false;
            dropletAnim->SetTrigger("run");
        }
    }
    const float sway = swayDegrees * std::sin(swayClock / swaySeconds * 6.2831853f);
    droplet->localPosition = {0.0f, groundY + height, 0.0f};
    droplet->SetEulerAngles({0.0f, facingDegrees + sway, 0.0f});
}
