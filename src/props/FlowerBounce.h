// A flower beside a track that bounces (animator trigger "pulse") when a droplet runs past it.
#pragma once

#include "platform/engine/Component.h"

class Animator;

class FlowerBounce : public Component {
public:
    Animator* anim = nullptr;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
};
