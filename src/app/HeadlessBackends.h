// The backends of a run with no window: recorders for the sound, pulse and reminder devices (a long
// run keeps only their latest calls), an event queue nobody pushes to, the steady clock, no
// drawing, and the save directory the command line names.
#pragma once

#include "platform/host/PlatformBackends.h"

struct CommandLine;

namespace HeadlessBackends {
PlatformBackends Make(const CommandLine& options);
}  // namespace HeadlessBackends
