// Draws the game's icon (content/IconScene) and saves it as plinkwell-SIZE.png at every size of
// IconSizes (the build installs them). The platform gives a drawable of at least 512 pixels.
#pragma once

#include <string>

#include "platform/host/PlatformBackends.h"

namespace IconRunner {
inline constexpr int IconSizes[] = {16, 24, 32, 48, 64, 128, 256, 512};
// Returns the process exit code.
int Run(const std::string& dir, const PlatformBackends& backends);
}  // namespace IconRunner
