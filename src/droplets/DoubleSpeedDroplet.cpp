/*
 * Takes the droplet off its run when its reward arrives.
 */
#include "droplets/DoubleSpeedDroplet.h"

void DoubleSpeedDroplet::DropletRewarded() {
    if (IsRewardForCurrentRun()) {
        LeaveRun();
    }
}
