/*
 * Takes the droplet out of the run when its reward arrives, unless the reward was meant for an
 * earlier life of the same pooled object.
 */
#include "droplets/BigDroplet.h"

void BigDroplet::DropletRewarded() {
    if (IsRewardForCurrentRun()) {
        LeaveRun();
    }
}
