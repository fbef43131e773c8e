// The game's sound set: synthesises every clip, registers the sound groups the game plays and the
// music playlist, and starts that playlist on the first controller, so music runs from launch.
#pragma once

class AudioManager;

class DefaultSounds {
public:
    static constexpr const char* kPlaylistName = "Music";
    // The music tracks, in playlist order; each song's alias is its clip name.
    static constexpr const char* kTrackNames[] = {"Pleasant Guitar", "Soft Drums", "Quiet Piano"};

    // Synthesises and registers the game's sounds and starts the music; a manager that has them
    // already is left as it is.
    static void Register(AudioManager& audio);
};
