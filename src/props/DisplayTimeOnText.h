// A text clock: shows the device's local time as "hh:mm" on the 12-hour clock, without AM or PM.
#pragma once

#include <string>

#include "platform/engine/Component.h"

class Text;

class DisplayTimeOnText : public Component {
public:
    DisplayTimeOnText() { SetPresentationOnly(true); }  // the board's text
    Text* clockText = nullptr;

    void Start() override;
    void Update() override;

    // "01:45" for 13:45, "12:05" for 00:05.
    static std::string Format(int hour, int minute);

private:
    int shownHour = -1;
    int shownMinute = -1;
    std::string shownText;
};
