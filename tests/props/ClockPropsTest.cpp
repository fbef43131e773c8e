#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <optional>
#include <string>

#include "NativeOnly.h"
#include "PropsTestScene.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"
#include "props/AnalogClock.h"
#include "props/DisplayTimeOnText.h"

namespace {

class ClockPropsTest : public PropsTestScene {
protected:
    // A clock face with its two hands under it, the hour hand tilted out of the face.
    void BuildClock() {
        AnalogClock* clock = nullptr;
        Build([&](Scene& scene) {
            GameObject& face = scene.CreateObject("Clock");
            clock = &face.AddComponent<AnalogClock>();
            hour = &scene.CreateObject("Hour", &face.transform).transform;
            minute = &scene.CreateObject("Minute", &face.transform).transform;
        });
        clock->hourHand = hour;
        clock->minuteHand = minute;
        hour->localRotation = Transform::EulerToQuat({10.0f, 20.0f, 0.0f});
    }

    Transform* hour = nullptr;
    Transform* minute = nullptr;
};

// Whether two rotations turn things the same way.
bool SameRotation(const glm::quat& a, const glm::quat& b) {
    return std::abs(glm::dot(a, b)) > 0.99999f;
}

TEST_F(ClockPropsTest, HandsShowTheLocalTimeAndKeepTheirTilt) {
    BuildClock();
    LocalClock::Set({13, 45, 30});
    Run(1);

    EXPECT_FLOAT_EQ(AnalogClock::HourHandDegrees(13, 45), 412.5f);
    EXPECT_FLOAT_EQ(AnalogClock::MinuteHandDegrees(45), 270.0f);
    EXPECT_TRUE(SameRotation(hour->localRotation, Transform::EulerToQuat({10.0f, 20.0f, 52.5f})));
    const glm::vec3 tilt = Transform::QuatToEuler(hour->localRotation);
    EXPECT_NEAR(tilt.x, 10.0f, 1e-3f);
    EXPECT_NEAR(tilt.y, 20.0f, 1e-3f);
    EXPECT_TRUE(SameRotation(minute->localRotation, Transform::EulerToQuat({0.0f, 0.0f, 270.0f})));

    LocalClock::Set({0, 5, 59});  // seconds are ignored
    Run(1);
    EXPECT_TRUE(SameRotation(hour->localRotation, Transform::EulerToQuat({10.0f, 20.0f, 2.5f})));
    EXPECT_TRUE(SameRotation(minute->localRotation, Transform::EulerToQuat({0.0f, 0.0f, 30.0f})));
}

TEST_F(ClockPropsTest, TextClockShowsTwelveHourTimeWithoutMarker) {
    struct Case {
        int hour, minute;
        const char* text;
    };
    const Case cases[] = {{13, 45, "01:45"}, {0, 5, "12:05"}, {12, 0, "12:00"},
                          {23, 59, "11:59"}, {9, 7, "09:07"}, {11, 30, "11:30"}};
    for (const Case& c : cases) {
        EXPECT_EQ(DisplayTimeOnText::Format(c.hour, c.minute), c.text) << c.hour << ":" << c.minute;
    }

    Text* text = nullptr;
    Build([&](Scene& scene) {
        GameObject& sign = scene.CreateObject("Sign");
        text = &sign.AddComponent<Text>();
        sign.AddComponent<DisplayTimeOnText>();  // finds the text on its own object
    });
    LocalClock::Set({13, 45, 0});
    Run(1);
    EXPECT_EQ(text->text, "01:45");
}

// The hands are turned from a cycle of remembered turns once they settle: each frame they must be
// bit for bit what turning them afresh from their last rotation gives, as the time moves on.
TEST_F(ClockPropsTest, HandsMatchTurningAfreshEveryFrame) {
    BuildClock();
    minute->localRotation = Transform::EulerToQuat({30.0f, 5.0f, 0.0f});
    glm::quat hourAfresh = hour->localRotation;
    glm::quat minuteAfresh = minute->localRotation;
    const auto turn = [](glm::quat& rotation, float degrees) {
        glm::vec3 euler = Transform::QuatToEuler(rotation);
        euler.z = degrees;
        rotation = Transform::EulerToQuat(euler);
    };
    const auto same = [](const glm::quat& a, const glm::quat& b) {
        return std::memcmp(&a, &b, sizeof a) == 0;
    };
    const LocalTime times[] = {{13, 45, 0}, {13, 46, 0}, {0, 0, 0}, {13, 45, 0}, {7, 29, 0}};
    for (const LocalTime& time : times) {
        LocalClock::Set(time);
        for (int frame = 0; frame < 100; ++frame) {
            Run(1);
            turn(hourAfresh, AnalogClock::HourHandDegrees(time.hour, time.minute));
            turn(minuteAfresh, AnalogClock::MinuteHandDegrees(time.minute));
            ASSERT_TRUE(same(hour->localRotation, hourAfresh))
                << time.hour << ":" << time.minute << " frame " << frame;
            ASSERT_TRUE(same(minute->localRotation, minuteAfresh))
                << time.hour << ":" << time.minute << " frame " << frame;
        }
    }
    // Turned by someone else in between, the hand goes on from where it was put.
    hour->localRotation = Transform::EulerToQuat({0.0f, 45.0f, 0.0f});
    hourAfresh = hour->localRotation;
    Run(1);
    turn(hourAfresh, AnalogClock::HourHandDegrees(7, 29));
    EXPECT_TRUE(same(hour->localRotation, hourAfresh));
}

// The text shows the wall clock's local time after every move of it, within a second, across
// minutes, hours and backwards, pinned and unpinned, and is put back when written over.
TEST_F(ClockPropsTest, TextClockFollowsEveryMoveOfTheClock) {
    Text* text = nullptr;
    Build([&](Scene& scene) {
        GameObject& sign = scene.CreateObject("Sign");
        text = &sign.AddComponent<Text>();
        sign.AddComponent<DisplayTimeOnText>();
    });
    const auto expected = [] {
        const std::time_t seconds = static_cast<std::time_t>(WallClock::Now().unixMicros / 1000000);
        std::tm local{};
        localtime_r(&seconds, &local);
        return DisplayTimeOnText::Format(local.tm_hour, local.tm_min);
    };
    WallClock::Set(Timestamp::FromUnixSeconds(1767293159.25));  // 18:45:59.25 UTC
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"nothing", [] {}},
        {"within the second", [] { WallClock::Advance(0.5); }},
        {"into the next minute", [] { WallClock::Advance(0.5); }},
        {"a minute on", [] { WallClock::Advance(60.0); }},
        {"five hours on", [] { WallClock::Advance(5.0 * 3600.0); }},
        {"two minutes back", [] { WallClock::Advance(-120.0); }},
        {"pinned",
         [] {
             LocalClock::Set({9, 7, 0});
         }},
        {"unpinned", [] { LocalClock::Reset(); }},
        {"written over", [&text] { text->text = "--:--"; }},
    };
    for (const Step& step : steps) {
        step.change();
        Run(1);
        const std::string shown = step.what == std::string("pinned") ? "09:07" : expected();
        EXPECT_EQ(text->text, shown) << step.what;
    }
}

// The local clock reads the wall clock in the device's time zone.
TEST_F(ClockPropsTest, LocalClockIsTheWallClockInTheLocalZone) {
    PLINKWELL_NATIVE_ONLY("sets the time zone through TZ");
    const char* saved = std::getenv("TZ");
    const std::optional<std::string> previous =
        saved != nullptr ? std::optional<std::string>(saved) : std::nullopt;
    setenv("TZ", "EST5", 1);  // five hours behind UTC, no summer time
    tzset();
    LocalClock::ForgetZone();
    // 2026-01-01 18:45:10 UTC.
    WallClock::Set(Timestamp::FromUnixSeconds(1767293110.0));
    const LocalTime now = LocalClock::Now();
    if (previous) {
        setenv("TZ", previous->c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
    LocalClock::ForgetZone();
    EXPECT_EQ(now.hour, 13);
    EXPECT_EQ(now.minute, 45);
    EXPECT_EQ(now.second, 10);
}

}  // namespace
