/*
 * Keeps a text component on the local time, writing to it only when its text differs.
 */
#include "props/DisplayTimeOnText.h"

#include <cstdio>

#include "platform/engine/GameObject.h"
#include "platform/engine/LocalClock.h"
#include "platform/ui/Text.h"

std::string DisplayTimeOnText::Format(int hour, int minute) {
    int hour12 = hour % 12;
    // Midnight and noon both leave 0 here and become 12; 13 leaves 1 and stays.
    if (hour12 <= 0) {
        hour12 += 12;
    }
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", hour12, minute);
    return text;
}

void DisplayTimeOnText::Start() {
    if (clockText == nullptr) {
        clockText = GetGameObject().GetComponent<Text>();
    }
}

void DisplayTimeOnText::Update() {
    if (clockText == nullptr) {
        return;
    }
    const LocalTime now = LocalClock::Now();
    // Formatted once a minute; the text is set whenever it differs from the time.
    if (now.hour != shownHour || now.minute != shownMinute) {
        // These start at -1, which no real time matches, so the first update formats.
        shownHour = now.hour;
        shownMinute = now.minute;
        shownText = Format(now.hour, now.minute);
    }
    if (clockText->text != shownText) {
        clockText->text = shownText;
    }
}
