// Every stage's droplets, ordinary and special, stand out from what they run over: the ground, the
// track, the grass on it and the sky they jump against, by a clear difference of colour (CIE 1976
// delta E of at least 25).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "content/SpecialDropletParts.h"
#include "content/stages/Stages.h"

namespace {

// Turns an sRGB colour into CIE Lab, where plain distance roughly follows how different two
// colours look. The channels are made linear, mixed into XYZ, and divided by the white point
// (0.95047, 1, 1.08883). White (1, 1, 1) therefore gives about 1 for all three, hence a lightness
// of 100 and both colour axes near 0.
glm::vec3 Lab(glm::vec3 srgb) {
    auto linear = [](float c) {
        return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
    };
    const glm::vec3 l{linear(srgb.r), linear(srgb.g), linear(srgb.b)};
    const glm::vec3 xyz{(0.4124f * l.r + 0.3576f * l.g + 0.1805f * l.b) / 0.95047f,
                        0.2126f * l.r + 0.7152f * l.g + 0.0722f * l.b,
                        (0.0193f * l.r + 0.1192f * l.g + 0.9505f * l.b) / 1.08883f};
    // The cube root is too steep near 0, so small values take a straight line instead. Black gives
    // 16/116, which the 116 and 16 below turn into a lightness of exactly 0.
    auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; };
    return {116.0f * f(xyz.y) - 16.0f, 500.0f * (f(xyz.x) - f(xyz.y)),
            200.0f * (f(xyz.y) - f(xyz.z))};
}

// Alpha is dropped: colours are compared as if opaque. Equal colours give 0, black against white
// about 100.
float DeltaE(glm::vec4 a, glm::vec4 b) {
    return glm::length(Lab(glm::vec3(a)) - Lab(glm::vec3(b)));
}

TEST(DropletContrastTest, EveryStagesDropletsStandOutFromTheirGroundTrackAndSky) {
    // A stage is checked only if its recipe function is listed here, so a new stage needs its own
    // entry.
    const std::vector<std::function<StageRecipe()>> stages{
        Stages::Meadow,      Stages::Beach,      Stages::AutumnForest, Stages::SnowyHills,
        Stages::DesertOasis, Stages::CandyLand,  Stages::NightGarden,  Stages::VolcanoRim,
        Stages::Jungle,      Stages::SkyIslands, Stages::GoldenRush,   Stages::ChubbyParty,
        Stages::SpeedFrenzy};
    constexpr float Least = 25.0f;
    for (const auto& make : stages) {
        const StageRecipe recipe = make();
        const StageLook& look = recipe.look;
        SCOPED_TRACE(recipe.data.name);
        // A stage without ground still carries a ground colour in its look, but nothing shows it,
        // so it is not compared.
        if (look.hasGround) {
            EXPECT_GE(DeltaE(look.dropletBody, look.ground), Least) << "on the ground";
        }
        EXPECT_GE(DeltaE(look.dropletBody, look.track.color), Least) << "on the track";
        EXPECT_GE(DeltaE(look.dropletBody, look.horizon), Least) << "against the sky";
        // A strip width of 0 means the stage has no grass, and its tip colour then counts for
        // nothing.
        const bool hasGrass = recipe.grass.stripWidth > 0.0f;
        if (hasGrass) {
            EXPECT_GE(DeltaE(look.dropletBody, recipe.grass.tipColor), Least) << "in the grass";
        }
        // The special droplets wear colours of their own, the same on every stage.
        for (const BonusDropletType type :
             {BonusDropletType::GoldenDroplet, BonusDropletType::BigDroplet,
              BonusDropletType::DoubleSpeedDroplet}) {
            const glm::vec4 body = SpecialDropletParts::BodyColor(type);
            // Nested in the stage's trace, so a failure names both the stage and the number of the
            // droplet type.
            SCOPED_TRACE(static_cast<int>(type));
            if (look.hasGround) {
                EXPECT_GE(DeltaE(body, look.ground), Least) << "a special droplet on the ground";
            }
            EXPECT_GE(DeltaE(body, look.track.color), Least) << "a special droplet on the track";
            EXPECT_GE(DeltaE(body, look.horizon), Least) << "a special droplet against the sky";
            if (hasGrass) {
                EXPECT_GE(DeltaE(body, recipe.grass.tipColor), Least)
                    << "a special droplet in the grass";
            }
        }
    }
}

}  // namespace
