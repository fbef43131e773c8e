#include "platform/desktop/DesktopApp.h"

#include <cstdio>

#include "app/CommandLine.h"

namespace DesktopApp {

int Run(const CommandLine&) {
    std::fprintf(stderr,
                 "plinkwell: the window is not available in this build yet; use --headless\n");
    return 1;
}

}  // namespace DesktopApp
