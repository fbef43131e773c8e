// The game's sound effects, filled into the engine's audio manager: synthesises every clip and
// registers the sound groups the game plays.
// (The music is content of its own: content/MusicTracks.)
#pragma once

class AudioManager;

class GameSounds {
public:
    // Synthesises and registers the game's sounds; a manager that has them already is left as it
    // is.
    static void Register(AudioManager& audio);
};
