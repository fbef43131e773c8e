#include "app/HeadlessBackends.h"

#include <cstddef>
#include <memory>

#include "app/CommandLine.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/haptics/RecordingHapticsBackend.h"
#include "platform/host/EventQueue.h"
#include "platform/host/SteadyClock.h"
#include "platform/notifications/RecordingNotificationBackend.h"
#include "platform/save/SaveStore.h"

namespace HeadlessBackends {

namespace {
// Bounds the sound and pulse recorders; the reminder recorder is made without a limit.
constexpr std::size_t KeptCalls = 256;
}

PlatformBackends Make(const CommandLine& options) {
    PlatformBackends backends;
    backends.events = std::make_unique<EventQueue>();
    backends.audio = std::make_unique<RecordingAudioBackend>(KeptCalls);
    backends.rumble = std::make_unique<RecordingHapticsBackend>(KeptCalls);
    backends.notifications = std::make_unique<RecordingNotificationBackend>();
    backends.clock = std::make_unique<SteadyClock>();
    // The option may be empty: ResolveDataDir gets it as it is and settles the directory.
    backends.saveDir = SaveStore::ResolveDataDir(options.dataDir);
    return backends;
}

}  // namespace HeadlessBackends
