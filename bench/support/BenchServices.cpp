// Benchmarks run game code with no session: the game's services are published for the whole run
// with recording devices, on purpose, before any benchmark starts.
#include "platform/host/RecordingServices.h"

namespace {
// Never freed: the benchmarks may use them until the process ends.
const RecordingServices* const services = new RecordingServices();
}  // namespace
