// What a developer can ask of a drawn run to look at things: another scene instead of the play
// scene (PLINKWELL_SCENE), a video clip's picture over the view (PLINKWELL_SHOW_CLIP), the
// on-screen debug controls (--debug-controls or PLINKWELL_DEBUG_GUI=1) and a phone's safe-area
// insets on the window (PLINKWELL_SAFE_INSETS).
#pragma once

struct CommandLine;
class GameSession;

namespace DeveloperAids {
void Apply(GameSession& session, const CommandLine& options);
}  // namespace DeveloperAids
