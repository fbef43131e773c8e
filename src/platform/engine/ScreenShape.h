// The shape of the screen a platform draws on: its size in pixels and the safe-area insets, the
// pixels at each edge that the device keeps for itself (a notch, rounded corners, a home bar).
// A platform hands it to Screen::SetShape whenever the window or the page changes size.
#pragma once

struct ScreenShape {
    struct Insets {
        float top = 0.0f;
        float bottom = 0.0f;
        float left = 0.0f;
        float right = 0.0f;
        bool operator==(const Insets&) const = default;
    };

    int width = 540;
    int height = 960;
    Insets safeInsets;

    bool operator==(const ScreenShape&) const = default;
};
