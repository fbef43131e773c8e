/*
 * Reads the local time on each update and rolls both hands to match. Every hand has its own ring
 * of recent turns, which is searched before the Euler conversion is done again.
 */
#include "props/AnalogClock.h"

#include <cstring>

#include "platform/engine/LocalClock.h"
#include "platform/engine/Transform.h"

// Turns the hand about its z axis to the angle, keeping its x and y angles.
void AnalogClock::Turns::SetRoll(Transform* hand, float degrees) {
    if (hand == nullptr) {
        return;
    }
    const glm::quat from = hand->localRotation;
    for (std::size_t i = 0; i < count; ++i) {
        const Turn& turn = recent[i];
        // Bitwise equality means a hit stands for exactly the same input.
        if (std::memcmp(&turn.from, &from, sizeof from) == 0 &&
            std::memcmp(&turn.degrees, &degrees, sizeof degrees) == 0) {
            hand->localRotation = turn.to;
            return;
        }
    }
    glm::vec3 euler = Transform::QuatToEuler(from);
    euler.z = degrees;
    const glm::quat to = Transform::EulerToQuat(euler);
    hand->localRotation = to;
    recent[next] = {from, degrees, to};
    // Once the ring is full, this overwrites the oldest turn.
    next = (next + 1) % recent.size();
    count = count < recent.size() ? count + 1 : count;
}

float AnalogClock::HourHandDegrees(int hour, int minute) {
    // 13:30 gives 390 + 15 = 405 degrees, a full turn plus 45.
    return static_cast<float>(hour) * 30.0f + static_cast<float>(minute) * 0.5f;
}

float AnalogClock::MinuteHandDegrees(int minute) {
    return static_cast<float>(minute) * 6.0f;
}

void AnalogClock::Update() {
    const LocalTime now = LocalClock::Now();
    hourTurns.SetRoll(hourHand, HourHandDegrees(now.hour, now.minute));
    minuteTurns.SetRoll(minuteHand, MinuteHandDegrees(now.minute));
}
