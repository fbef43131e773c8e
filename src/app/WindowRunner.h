// Runs the game in a window the platform opened, until the player closes it or --frames frames
// have run: each frame steps the measured time (at most 0.1 s), a frame-rate request is honoured
// where vsync did not already hold the loop back, and nothing runs while the player is away.
#pragma once

#include "platform/host/PlatformBackends.h"

struct CommandLine;

namespace WindowRunner {
// Returns the process exit code.
int Run(const CommandLine& options, PlatformBackends backends);
}  // namespace WindowRunner
