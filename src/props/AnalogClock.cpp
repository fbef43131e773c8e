#include "props/AnalogClock.h"

#include "platform/engine/LocalClock.h"
#include "platform/engine/Transform.h"

namespace {

// Turns the hand about its z axis to the angle, keeping its x and y angles.
void SetRoll(Transform* hand, float degrees) {
    if (hand == nullptr) {
        return;
    }
    glm::vec3 euler = Transform::QuatToEuler(hand->localRotation);
    euler.z = degrees;
    hand->localRotation = Transform::EulerToQuat(euler);
}

}  // namespace

float AnalogClock::HourHandDegrees(int hour, int minute) {
    return static_cast<float>(hour) * 30.0f + static_cast<float>(minute) * 0.5f;
}

float AnalogClock::MinuteHandDegrees(int minute) {
    return static_cast<float>(minute) * 6.0f;
}

void AnalogClock::Update() {
    const LocalTime now = LocalClock::Now();
    SetRoll(hourHand, HourHandDegrees(now.hour, now.minute));
    SetRoll(minuteHand, MinuteHandDegrees(now.minute));
}
