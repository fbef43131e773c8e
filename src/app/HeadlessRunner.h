// Runs the game with no window, as fast as the CPU allows, in fixed 1/60 s frames: for a number of
// frames, or driven by a script.
#pragma once

struct CommandLine;

namespace HeadlessRunner {
// Returns the process exit code.
int Run(const CommandLine& options);
}  // namespace HeadlessRunner
