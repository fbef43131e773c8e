// What a watched rewarded video pays out, as the ad service reports it to the game.
#pragma once

#include <string>

struct AdReward {
    std::string name;
    int amount = 0;
    std::string placement;
};
