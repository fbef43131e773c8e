// Runs the game in fixed steps, as headless runs take, in a window nobody sees, and saves the
// last frame as a PNG, so the picture is the same every time. PLINKWELL_SCREENSHOT_PRESS="a,b[@N]"
// presses those widgets after frame N (the first unless given), so a screenshot can show an open
// panel; PLINKWELL_SCREENSHOT_TAP="X,Y[@N]" taps the scene at that pixel (from the top left) N
// frames (8 unless given) before the picture, to show what a tap answers with.
#pragma once

#include <string>

#include "platform/host/PlatformBackends.h"

struct CommandLine;

namespace ScreenshotRunner {
// Returns the process exit code.
int Run(const CommandLine& options, PlatformBackends backends, const std::string& path);
}  // namespace ScreenshotRunner
