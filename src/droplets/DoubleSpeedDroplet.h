// The speed special droplet: its video brings the ad speed bonus, and it leaves the run.
#pragma once

#include "droplets/BonusDroplet.h"

class DoubleSpeedDroplet : public BonusDroplet {
public:
    DoubleSpeedDroplet() { bonusDropletType = BonusDropletType::DoubleSpeedDroplet; }

    // The speed bonus has already been granted by the ad flow; the droplet only leaves.
    void DropletRewarded() override;
};
