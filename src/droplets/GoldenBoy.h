// The golden droplet: once its video has paid it stops, plays its golden pop and bursts into a
// shower of cash pickups that fly to the money counter.
#pragma once

#include "droplets/BonusDroplet.h"
#include "platform/engine/Event.h"
#include "platform/tween/TweenHandle.h"

class WaterDroplet;

class GoldenBoy : public BonusDroplet {
public:
    WaterDroplet* me = nullptr;  // the droplet's own WaterDroplet, set when rewarded

    static constexpr float PopDelaySeconds = 1.6668f;  // the length of the "GoldPop" animation
    static constexpr float ShrinkSeconds = 0.25f;
    static constexpr int CashCount = 30;

    void DropletRewarded() override;
    void GoldenBoyReward();
    // Reached by a delayed call by name, when the pop animation has played.
    void Pop();

    void OnEnable() override;
    void OnTapped() override;

    bool IsPopping() const { return isPopping; }

protected:
    const InvokeTable* GetInvokeTable() const override;

private:
    void SpawnCash();
    // Keeps the droplet where it stopped: a tap boost that starts or lapses while it pops would
    // otherwise set it running again.
    void HoldStill(float newSpeedMultiplier);

    bool isHoldingStill = false;  // listening to speed changes, this life
    TweenHandle shrinkTween;
    bool isPopping = false;
};
