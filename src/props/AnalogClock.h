// A clock face whose hands show the device's local time: the hour hand turns half a degree a
// minute, the minute hand six; seconds are not shown.
#pragma once

#include <array>
#include <cstddef>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Component.h"

class Transform;

class AnalogClock : public Component {
public:
    AnalogClock() { SetPresentationOnly(true); }  // turns the hands
    Transform* hourHand = nullptr;
    Transform* minuteHand = nullptr;

    void Update() override;

    // The hands' angles about z, in degrees, for a time of day (hour 0..23).
    static float HourHandDegrees(int hour, int minute);
    static float MinuteHandDegrees(int minute);

private:
    // A hand's last turns: the rotation it had, the angle asked for and the rotation that gave.
    // Turning a hand through its Euler angles settles within some frames into a short cycle of
    // the same few rotations, which are then looked up bit for bit instead of worked out again.
    struct Turns {
        struct Turn {
            glm::quat from{1.0f, 0.0f, 0.0f, 0.0f};
            float degrees = 0.0f;
            glm::quat to{1.0f, 0.0f, 0.0f, 0.0f};
        };
        std::array<Turn, 8> recent{};
        std::size_t count = 0;
        std::size_t next = 0;

        void SetRoll(Transform* hand, float degrees);
    };
    Turns hourTurns;
    Turns minuteTurns;
};
