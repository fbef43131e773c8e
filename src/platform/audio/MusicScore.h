// A piece of music written as notes for the synthesiser: each note has its instrument, pitch,
// loudness and place in the stereo field. The score is one loop; a MusicStream plays it.
#pragma once

#include <string>
#include <vector>

// The synthesiser's instruments: plucked strings, a piano, a soft pad and a drum kit.
enum class Instrument { PluckedString, PluckedBass, Piano, Pad, Kick, Snare, Brush, HiHat };

struct ScoreNote {
    float beat = 0.0f;         // start, in beats from the start of the loop
    float lengthBeats = 1.0f;  // how long it is held; it rings on for its release afterwards
    float midi = 60.0f;        // pitch; the drums ignore it
    float velocity = 0.7f;     // 0..1
    float pan = 0.0f;          // -1 left .. 1 right
    Instrument instrument = Instrument::PluckedString;
};

struct MusicScore {
    std::string name;
    float beatsPerMinute = 100.0f;
    float lengthBeats = 0.0f;  // the loop; notes ringing past its end carry on into the next pass
    float gain = 1.0f;         // of the whole mix
    std::vector<ScoreNote> notes;

    float SecondsPerBeat() const { return 60.0f / beatsPerMinute; }
    float LoopSeconds() const { return lengthBeats * SecondsPerBeat(); }
};
