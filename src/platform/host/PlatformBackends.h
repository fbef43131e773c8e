// Everything a platform hands the game session, in one place: the devices the game reaches outside
// itself. The desktop fills it from the window system; a web page would fill it with its canvas's
// WebGL context, page events, Web Audio, the vibration API, a notification backend that never
// initialises and a save directory on browser storage; headless runs and tests fill it with
// recorders on purpose. The session owns what it is given; a platform that leaves out a required
// backend gets a clear error from the session, never a quiet stand-in.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/audio/AudioBackend.h"
#include "platform/engine/ScreenShape.h"
#include "platform/haptics/HapticsBackend.h"
#include "platform/host/EventSource.h"
#include "platform/host/MonotonicClock.h"
#include "platform/notifications/NotificationBackend.h"

struct PlatformBackends {
    using GlLoader = void* (*)(const char* name);

    // Drawing: the GL procedure loader of a current context, the drawable's size in pixels and
    // where the font is. No loader means the session draws nothing (headless runs).
    GlLoader glLoader = nullptr;
    int drawableWidth = 0;
    int drawableHeight = 0;
    // Pixels at the drawable's edges that the device keeps for itself (a notch, a home bar); the
    // interface keeps its widgets inside them. A desktop window has none.
    ScreenShape::Insets safeInsets;
    std::string assetDir;
    // Where the driver's compiled shader programs are kept between launches; empty keeps none.
    std::string cacheDir;
    // Shows a drawn frame (swaps the window's buffers); empty where the platform shows frames by
    // itself, as a browser does after each animation frame.
    std::function<void()> present;

    // Required: input and window events, the sound device, the pulse device, reminders, the
    // steady clock.
    std::unique_ptr<EventSource> events;
    std::unique_ptr<AudioBackend> audio;
    std::unique_ptr<HapticsBackend> rumble;
    std::unique_ptr<NotificationBackend> notifications;
    std::unique_ptr<MonotonicClock> clock;

    // The folder of the save; empty keeps this run's progress in memory only (the session says
    // so on stderr).
    std::string saveDir;
};
