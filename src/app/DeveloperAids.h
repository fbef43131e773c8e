// What a developer can ask of a drawn run to look at things: another scene instead of the play
// scene (PLINKWELL_SCENE), a video clip's picture over the view (PLINKWELL_SHOW_CLIP) and the
// on-screen debug controls (--debug-controls or PLINKWELL_DEBUG_GUI=1).
#pragma once

struct CommandLine;
class GameSession;

namespace DeveloperAids {
void Apply(GameSession& session, const CommandLine& options);
}  // namespace DeveloperAids
