// The desktop main loop: the window, its input and sound, drawing each frame.
#pragma once

struct CommandLine;

namespace DesktopApp {
int Run(const CommandLine& options);
}
