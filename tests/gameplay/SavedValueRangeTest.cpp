// Numbers loaded from a damaged or hand-edited save are brought into the range play can reach,
// with a message, and are saved back sane.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "NativeOnly.h"
#include "gameplay/CoreLoopFixture.h"

namespace {

constexpr float Nan = std::numeric_limits<float>::quiet_NaN();
constexpr float Inf = std::numeric_limits<float>::infinity();

// One damaged value and what it must load as. The flag isFloat picks which of the two stored
// fields is written under the key; the other is a filler 0.
struct RangeCase {
    const char* key;
    bool isFloat;
    float storedFloat;
    int storedInt;
    // The loaded field, read from the running game.
    std::function<double(CoreLoopFixture&)> field;
    // A double, so one field serves both ints and floats exactly. The check allows 0.05 or a
    // millionth of the value, whichever is larger: for 30.0 that is 0.05, three frames at 60 per
    // second.
    double expected;
};

class SavedValueRangeTest : public CoreLoopFixture {
public:
    // A public way to the manager for the lambdas below, which hold nothing but a reference to the
    // base fixture.
    GameplayManager& Gameplay() { return gm(); }
};

}  // namespace

TEST_F(SavedValueRangeTest, EveryLoadedNumberIsBroughtIntoRangeWithAMessageAndSavedBackSane) {
    PLINKWELL_NATIVE_ONLY("reads what was reported on stderr");
    // The downcast is valid because the loop passes *this, which is a SavedValueRangeTest.
    const auto money = [](CoreLoopFixture& f) {
        return static_cast<double>(static_cast<SavedValueRangeTest&>(f).Gameplay().money);
    };
    const auto water = [](CoreLoopFixture& f) {
        return static_cast<double>(
            static_cast<SavedValueRangeTest&>(f).Gameplay().currentWaterLevel);
    };
    const auto doubleMoney = [](CoreLoopFixture& f) {
        return static_cast<double>(
            static_cast<SavedValueRangeTest&>(f).Gameplay().doubleMoneyRemaining);
    };
    const auto bonus = [](CoreLoopFixture& f) {
        return static_cast<double>(static_cast<SavedValueRangeTest&>(f).Gameplay().bonusDropletNum);
    };
    const auto spawnLevel = [](CoreLoopFixture&) {
        return static_cast<double>(UpgradeManager::Instance->currentSpawnRateLevel);
    };
    const auto incomeLevel = [](CoreLoopFixture&) {
        return static_cast<double>(UpgradeManager::Instance->currentIncomeLevel);
    };
    // NaN has no nearest bound, so it falls back to a start value: 20 for money, 0 for the others.
    // Infinities and numbers out of range go to the nearer end instead, so -Inf money gives 0 and
    // +Inf the largest float.
    const RangeCase cases[] = {
        {"money", true, Nan, 0, money, 20.0},
        {"money", true, -Inf, 0, money, 0.0},
        {"money", true, Inf, 0, money, static_cast<double>(std::numeric_limits<float>::max())},
        {"currentWaterLevel", true, Nan, 0, water, 0.0},
        {"currentWaterLevel", true, -5.0f, 0, water, 0.0},
        {"doubleMoneyRemaining", true, Inf, 0, doubleMoney, 30.0},
        {"doubleMoneyRemaining", true, Nan, 0, doubleMoney, 0.0},
        {"bonusDropletNum", false, 0.0f, INT_MAX, bonus, GameplayManager::MaxSavedCounter},
        {"currentSpawnRateLevel", false, 0.0f, INT_MAX - 1, spawnLevel, UpgradeManager::MaxLevel},
        {"currentIncomeLevel", false, 0.0f, -7, incomeLevel, 0.0},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(std::string(c.key) + (c.isFloat ? " float" : " int"));
        // A new store per case, so one damaged key is tested at a time. It is made current
        // straight away, since the previous store is destroyed by the assignment and the game must
        // load from this one.
        store = std::make_unique<SaveStore>("");
        SaveStore::SetCurrent(store.get());
        if (c.isFloat) {
            store->SaveFloat(c.key, c.storedFloat);
        } else {
            store->SaveInt(c.key, c.storedInt);
        }
        // Wraps Launch alone, because the message is expected while the save is being loaded.
        testing::internal::CaptureStderr();
        Launch();
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_NE(errors.find(std::string("\"") + c.key + "\""), std::string::npos) << errors;
        // A frame has run, so a timer may be one frame on.
        EXPECT_NEAR(c.field(*this), c.expected, std::max(0.05, std::fabs(c.expected) * 1e-6));
        // Play goes on; the corrected value is what the next save keeps.
        Seconds(1.0f);
        engine->SendQuit();
        // An int cannot hold NaN or infinity, so there is nothing to look for in the int cases.
        if (c.isFloat) {
            EXPECT_FALSE(std::isnan(store->LoadFloat(c.key, 0.0f)));
            EXPECT_FALSE(std::isinf(store->LoadFloat(c.key, 0.0f)));
        }
        // Ends this game before the next round replaces the store it was launched with.
        engine.reset();
    }
}
