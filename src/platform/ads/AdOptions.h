// How the house-ads provider fills and plays rewarded videos; chosen on the command line
// (--ads always|never|FRACTION) so tests and play sessions can pick what they need.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

enum class AdFillMode {
    Always,  // every load brings a video
    Never,   // no load ever brings one
    Rate,    // each load brings one with probability fillRate
};

struct AdOptions {
    AdFillMode fillMode = AdFillMode::Always;
    // Rate only: the chance, in [0, 1], that one load brings a video.
    float fillRate = 1.0f;
    // Rate only: the fill draws come from a generator of their own, so that ads never shift the
    // game's random stream. Unset, its seed is drawn once from the engine's Random at construction,
    // which keeps a run with the same --seed replayable.
    std::optional<std::uint64_t> fillSeed;

    // Unscaled seconds a load takes, at start-up and after each shown video (and between retries
    // of a load that brought nothing).
    float loadSeconds = 2.0f;
    // Length of the clip; the reward is earned when it has played to the end.
    float clipSeconds = 5.0f;
    // The close button appears this long into the clip, so the tap that asked for the video
    // cannot also dismiss it.
    float closeButtonDelaySeconds = 1.0f;

    std::string placement = "DefaultRewardedVideo";
    std::string rewardName = "Reward";
    int rewardAmount = 1;

    // Reads the value of --ads: "always", "never" or a fill rate between 0 and 1 ("0.5", ".25",
    // "1"), independent of the process locale. On a bad value returns nothing and sets error.
    static std::optional<AdOptions> FromFlag(const std::string& text, std::string& error);
};
