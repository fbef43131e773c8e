// A clock face whose hands show the device's local time: the hour hand turns half a degree a
// minute, the minute hand six; seconds are not shown.
#pragma once

#include "platform/engine/Component.h"

class Transform;

class AnalogClock : public Component {
public:
    Transform* hourHand = nullptr;
    Transform* minuteHand = nullptr;

    void Update() override;

    // The hands' angles about z, in degrees, for a time of day (hour 0..23).
    static float HourHandDegrees(int hour, int minute);
    static float MinuteHandDegrees(int minute);
};
