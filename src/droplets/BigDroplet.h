// The big special droplet: its video brings the squad of chubby droplets, and it leaves the run.
#pragma once

#include "droplets/BonusDroplet.h"

class BigDroplet : public BonusDroplet {
public:
    BigDroplet() { bonusDropletType = BonusDropletType::BigDroplet; }

    // The squad bonus has already been granted by the ad flow; the droplet only leaves.
    void DropletRewarded() override;
};
