// The desktop main loop: the window, its input and sound, drawing each frame.
#pragma once

#include <string>

struct CommandLine;

namespace DesktopApp {
int Run(const CommandLine& options);
// Draws the game's icon offscreen and saves it as plinkwell-SIZE.png in dir at every size of
// IconSizes (the build installs them); returns the exit status.
int RenderIcon(const std::string& dir);
inline constexpr int IconSizes[] = {16, 24, 32, 48, 64, 128, 256, 512};
}  // namespace DesktopApp
