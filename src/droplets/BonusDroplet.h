// The extra part of a special droplet: tapping it offers a rewarded video, and once the video has
// paid the ad flow calls DropletRewarded, where each kind gives its boost and leaves the run.
#pragma once

#include "droplets/BonusDropletType.h"
#include "platform/engine/Component.h"
#include "platform/engine/ObjectHandle.h"

class WaterDroplet;

class BonusDroplet : public Component {
public:
    BonusDropletType bonusDropletType = BonusDropletType::GoldenDroplet;

    // Called by the ad flow after the video for this droplet has paid. Nothing here.
    virtual void DropletRewarded() {}

    // A touch on the droplet's collider offers the ad, unless the world menu covers the field.
    void OnTapped() override;

protected:
    // A reward reaches this droplet late when it was tapped, left the run on its own (landed,
    // vanished) and perhaps came back out of the pool as a new droplet since: that droplet was
    // never offered, so the reward must leave it alone. A droplet never tapped (a reward handed
    // to it directly) counts as current.
    bool IsRewardForCurrentRun() const;
    // Takes the droplet off the stage's grass and back to the pool.
    void LeaveRun();
    // The stage's grass stops bending around this droplet.
    static void RemoveFromGrass(WaterDroplet* droplet);

private:
    ObjectHandle tappedLife;
    bool wasTapped = false;
};
