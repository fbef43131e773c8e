// The game's music: three pieces written as scores ("Pleasant Guitar", "Soft Drums" and "Quiet
// Piano"), each a loop of over a minute, and the playlist that plays them in that order.
#pragma once

#include <memory>

#include "platform/audio/MusicScore.h"

class AudioManager;

namespace MusicTracks {

inline constexpr const char* PlaylistName = "Music";
inline constexpr const char* TrackNames[] = {"Pleasant Guitar", "Soft Drums", "Quiet Piano"};

// The score of track 0..2.
MusicScore Score(int track);
// Adds the three songs (alias = clip name) and the playlist; synthesis happens while they play,
// so this takes no time to speak of. A manager that has them keeps them.
void Register(AudioManager& audio);

}  // namespace MusicTracks
