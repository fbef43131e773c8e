// The edge smoothing chosen at launch is kept in the save: a flag replaces it for this launch and
// the next ones, no flag keeps the saved choice, and a damaged value falls back to auto.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/AntiAliasingSetting.h"
#include "platform/save/SaveStore.h"

TEST(AntiAliasingSettingTest, AFlagIsKeptForLaterLaunchesUntilAnotherReplacesIt) {
    using Mode = Renderer::AntiAliasing;
    struct Launch {
        std::optional<std::string> flag;
        Mode expected;
    };
    const std::vector<Launch> launches = {
        {std::nullopt, Mode::Auto},
        {std::string("off"), Mode::Off},
        {std::nullopt, Mode::Off},
        {std::nullopt, Mode::Off},
        {std::string("smooth"), Mode::EdgeSmoothing},
        {std::string("multisample"), Mode::Multisample},
        {std::nullopt, Mode::Multisample},
        {std::string("auto"), Mode::Auto},
        {std::nullopt, Mode::Auto},
    };
    SaveStore store("");
    for (std::size_t i = 0; i < launches.size(); ++i) {
        SCOPED_TRACE("launch " + std::to_string(i));
        EXPECT_EQ(AntiAliasingSetting::Resolve(launches[i].flag, store), launches[i].expected);
    }
}

TEST(AntiAliasingSettingTest, ADamagedSavedChoiceDrawsAsAutoUntilAFlagReplacesIt) {
    for (int damaged : {-1, 4, 99}) {
        SCOPED_TRACE(damaged);
        SaveStore store("");
        store.SaveInt(AntiAliasingSetting::Key, damaged);
        EXPECT_EQ(AntiAliasingSetting::Resolve(std::nullopt, store), Renderer::AntiAliasing::Auto);
        EXPECT_EQ(AntiAliasingSetting::Resolve(std::string("off"), store),
                  Renderer::AntiAliasing::Off);
        EXPECT_EQ(AntiAliasingSetting::Resolve(std::nullopt, store), Renderer::AntiAliasing::Off);
    }
}
