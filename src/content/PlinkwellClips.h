// The game's procedural video clips: the house ad about Plinkwell and the three bonus-stage
// previews. Registered once per launch into the VideoClipLibrary.
#pragma once

namespace PlinkwellClips {
inline constexpr const char* AboutPlinkwell = "AboutPlinkwell";
inline constexpr const char* GoldenRushPreview = "BonusPreview-GoldenRush";
inline constexpr const char* ChubbyPartyPreview = "BonusPreview-ChubbyParty";
inline constexpr const char* SpeedFrenzyPreview = "BonusPreview-SpeedFrenzy";

void Register();
}  // namespace PlinkwellClips
