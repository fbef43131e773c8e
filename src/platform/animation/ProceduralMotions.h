// Reusable procedural motions for Animator::motion. Each owns the local scale of its target while
// it moves it, reading the target's scale at rest when a movement starts. The target must live as
// long as the animator (its own object or a descendant, as in a template); a movement in progress
// starts over when the animator enters a state (Animator::GetStateEpoch).
#pragma once

#include <string>
#include <vector>

#include "platform/animation/Animator.h"

class GameObject;

class Motions {
public:
    // On the trigger, the target swells to `peak` times its scale and back over `seconds`
    // (a spawner bulging as it lets a droplet out). A new trigger during a bulge restarts it.
    static Animator::Motion Bulge(GameObject& target, std::string trigger = "bulge",
                                  float peak = 1.3f, float seconds = 0.4f);
    // A continuous gentle breathing of the scale: 1 ± amplitude, one cycle per period.
    static Animator::Motion Pulse(GameObject& target, float amplitude = 0.05f,
                                  float periodSeconds = 1.2f);
    // On the trigger, the target puffs up to `peak` times its scale, then shrinks to nothing
    // over `seconds`; it stays at zero scale until the animator enters a state (Play, or being
    // enabled again), which gives the target back its scale at rest.
    static Animator::Motion Pop(GameObject& target, std::string trigger = "pop", float peak = 1.2f,
                                float seconds = 0.25f);
    // Runs several motions in order each frame.
    static Animator::Motion Combine(std::vector<Animator::Motion> motions);
};
