/*
 * Fires the animator's "pulse" trigger when a collider tagged "Player" enters; an animator
 * assigned beforehand is kept, otherwise its own object's is used.
 */
#include "props/FlowerBounce.h"

#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"

void FlowerBounce::Start() {
    if (anim == nullptr) {
        anim = GetGameObject().GetComponent<Animator>();
    }
}

void FlowerBounce::OnTriggerEnter(Collider& other) {
    if (anim != nullptr && other.GetGameObject().tag == "Player") {
        anim->SetTrigger("pulse");
    }
}
