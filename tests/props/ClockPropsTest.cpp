#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "NativeOnly.h"
#include "PropsTestScene.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"
#include "props/AnalogClock.h"
#include "props/DisplayTimeOnText.h"

namespace {

class ClockPropsTest : public PropsTestScene {};

// Whether two rotations turn things the same way.
bool SameRotation(const glm::quat& a, const glm::quat& b) {
    return std::abs(glm::dot(a, b)) > 0.99999f;
}

TEST_F(ClockPropsTest, HandsShowTheLocalTimeAndKeepTheirTilt) {
    AnalogClock* clock = nullptr;
    Transform* hour = nullptr;
    Transform* minute = nullptr;
    Build([&](Scene& scene) {
        GameObject& face = scene.CreateObject("Clock");
        clock = &face.AddComponent<AnalogClock>();
        hour = &scene.CreateObject("Hour", &face.transform).transform;
        minute = &scene.CreateObject("Minute", &face.transform).transform;
    });
    clock->hourHand = hour;
    clock->minuteHand = minute;
    hour->localRotation = Transform::EulerToQuat({10.0f, 20.0f, 0.0f});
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

// The local clock reads the wall clock in the device's time zone.
TEST_F(ClockPropsTest, LocalClockIsTheWallClockInTheLocalZone) {
    PLINKWELL_NATIVE_ONLY("sets the time zone through TZ");
    const char* saved = std::getenv("TZ");
    const std::optional<std::string> previous =
        saved != nullptr ? std::optional<std::string>(saved) : std::nullopt;
    setenv("TZ", "EST5", 1);  // five hours behind UTC, no summer time
    tzset();
    // 2026-01-01 18:45:10 UTC.
    WallClock::Set(Timestamp::FromUnixSeconds(1767293110.0));
    const LocalTime now = LocalClock::Now();
    if (previous) {
        setenv("TZ", previous->c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
    EXPECT_EQ(now.hour, 13);
    EXPECT_EQ(now.minute, 45);
    EXPECT_EQ(now.second, 10);
}

}  // namespace
