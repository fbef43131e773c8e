#include "content/MusicTracks.h"

#include <array>
#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "platform/audio/AudioManager.h"
#include "platform/audio/MusicStream.h"
#include "platform/json/JsonWriter.h"

namespace {

// "C4" = 60, "F#3" = 54, "Bb4" = 70.
float Pitch(const std::string& name) {
    static const int steps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const int letter = std::toupper(static_cast<unsigned char>(name.at(0))) - 'A';
    int midi = steps[letter];
    std::size_t i = 1;
    if (i < name.size() && (name[i] == '#' || name[i] == 'b')) {
        midi += name[i] == '#' ? 1 : -1;
        ++i;
    }
    const int octave = std::stoi(name.substr(i));
    return static_cast<float>(midi + 12 * (octave + 1));
}

// Writes notes into a score bar by bar, in beats.
class Writer {
public:
    Writer(MusicScore& target, int beatsPerBar) : score(target), barBeats(beatsPerBar) {}

    float Bar(int bar) const { return static_cast<float>(bar * barBeats); }

    void Note(float beat, float length, float midi, float velocity, float pan, Instrument sound) {
        score.notes.push_back({beat, length, midi, velocity, pan, sound});
    }
    void Hit(float beat, float velocity, Instrument drum, float pan = 0.0f, float length = 0.25f) {
        Note(beat, length, 60.0f, velocity, pan, drum);
    }
    // A line of "pitch:beats" words from a bar's start ("r" rests), e.g. "E5:1 D5:.5 C5:.5".
    void Line(int bar, const std::string& words, float velocity, float pan, Instrument sound,
              float legato = 0.95f) {
        std::istringstream in(words);
        std::string word;
        float at = Bar(bar);
        while (in >> word) {
            const std::size_t colon = word.find(':');
            const std::string pitch = word.substr(0, colon);
            // Read with '.' whatever the player's locale: a German desktop would otherwise stop
            // at the point (or throw) and garble every score.
            double parsed = 0.0;
            const float beats = colon != std::string::npos &&
                                        JsonWriter::ParseNumber(word.substr(colon + 1), parsed)
                                    ? static_cast<float>(parsed)
                                    : 0.0f;
            if (pitch != "r") {
                // The first note of each bar leans in a little.
                const bool onBar = at == static_cast<float>(static_cast<int>(at)) &&
                                   static_cast<int>(at) % barBeats == 0;
                Note(at, beats * legato, Pitch(pitch), velocity * (onBar ? 1.08f : 1.0f), pan,
                     sound);
            }
            at += beats;
        }
    }

private:
    MusicScore& score;
    int barBeats;
};

struct Voicing {
    const char* bass;
    std::array<const char*, 3> upper;
};

// ---------------------------------------------------------------------------------------------
// Pleasant Guitar: a finger-picked guitar in G, 100 beats a minute, 32 bars (77 s). The guitar
// alone, then a second guitar's tune with a bass, a quieter bridge in E minor, and the tune an
// octave up before the turnaround leads back to the start.

MusicScore PleasantGuitar() {
    MusicScore score;
    score.name = "Pleasant Guitar";
    score.beatsPerMinute = 100.0f;
    score.lengthBeats = 32.0f * 4.0f;
    score.gain = 0.5f;
    Writer w(score, 4);

    const Voicing G{"G2", {"B3", "D4", "G4"}};
    const Voicing DF{"F#2", {"A3", "D4", "F#4"}};
    const Voicing Em{"E2", {"G3", "B3", "E4"}};
    const Voicing C{"C3", {"G3", "C4", "E4"}};
    const Voicing D{"D3", {"A3", "D4", "F#4"}};
    const Voicing Am{"A2", {"E3", "A3", "C4"}};
    const Voicing* bars[32] = {&G,  &DF, &Em, &C, &G,  &D, &C,  &D,   // A
                               &G,  &DF, &Em, &C, &Am, &D, &G,  &G,   // B
                               &Em, &C,  &G,  &D, &Em, &C, &Am, &D,   // bridge
                               &G,  &DF, &Em, &C, &C,  &D, &G,  &D};  // A'
    // Loudness of each section: the bridge breathes out, the last section sings.
    const float sectionLevel[4] = {0.55f, 0.68f, 0.5f, 0.75f};

    for (int bar = 0; bar < 32; ++bar) {
        const Voicing& v = *bars[bar];
        const float level = sectionLevel[bar / 8];
        const float bass = Pitch(v.bass);
        const float alternate = bass + 7.0f > Pitch(v.upper[0]) ? bass - 5.0f : bass + 7.0f;
        const float pattern[8] = {
            bass,      Pitch(v.upper[1]), Pitch(v.upper[0]), Pitch(v.upper[2]),
            alternate, Pitch(v.upper[1]), Pitch(v.upper[0]), Pitch(v.upper[1])};
        for (int step = 0; step < 8; ++step) {
            const bool isBass = step == 0 || step == 4;
            const float accent = step % 2 == 0 ? 1.0f : 0.78f;
            w.Note(w.Bar(bar) + 0.5f * static_cast<float>(step), isBass ? 1.9f : 1.4f,
                   pattern[step], level * accent * (isBass ? 0.95f : 0.8f), -0.25f,
                   Instrument::PluckedString);
        }
        if (bar >= 4) {
            // A soft bass under the guitar from the fifth bar on.
            w.Note(w.Bar(bar), 1.8f, bass - 12.0f + (bass < 43.0f ? 12.0f : 0.0f), level * 0.8f,
                   0.0f, Instrument::PluckedBass);
            w.Note(w.Bar(bar) + 2.0f, 1.8f, alternate - 12.0f + (alternate < 43.0f ? 12.0f : 0.0f),
                   level * 0.65f, 0.0f, Instrument::PluckedBass);
        }
    }

    const char* tune[32] = {
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        "r:2 D5:.5 E5:.5 F#5:1",
        // B
        "G5:1.5 F#5:.5 D5:1 B4:1",
        "A4:1 D5:1 F#5:1.5 E5:.5",
        "E5:1 G5:1 B5:1 A5:.5 G5:.5",
        "G5:1.5 E5:.5 C5:1 E5:1",
        "E5:1 A5:1 C6:1 B5:.5 A5:.5",
        "F#5:1 E5:.5 D5:.5 A4:2",
        "B4:1 D5:1 G5:2",
        "r:2 D5:.5 B4:.5 D5:1",
        // bridge
        "G4:2 B4:2",
        "C5:3 B4:1",
        "D5:2 B4:2",
        "A4:4",
        "G4:1 B4:1 E5:2",
        "E5:2 G5:2",
        "E5:1.5 D5:.5 C5:2",
        "D5:2 F#5:1 A5:1",
        // A'
        "B5:1 A5:.5 G5:.5 D5:2",
        "A5:1 F#5:1 D5:2",
        "G5:1 F#5:.5 E5:.5 B4:2",
        "C5:1 E5:1 G5:2",
        "E5:1 G5:1 C6:1 B5:1",
        "A5:2 F#5:2",
        "G5:3 r:1",
        "r:2 A4:.5 B4:.5 C5:.5 D5:.5",
    };
    for (int bar = 0; bar < 32; ++bar) {
        if (tune[bar] != nullptr) {
            const float level = sectionLevel[bar / 8] * 1.1f;
            w.Line(bar, tune[bar], level, 0.3f, Instrument::PluckedString);
        }
    }
    return score;
}

// ---------------------------------------------------------------------------------------------
// Soft Drums: a laid-back beat at 86 beats a minute in F, 24 bars (67 s). Brushes and hats with
// soft piano chords, then the kick, snare and bass groove, a plucked tune over the second
// progression, and a breakdown that leaves the beat to the hats before the top comes round.

MusicScore SoftDrums() {
    MusicScore score;
    score.name = "Soft Drums";
    score.beatsPerMinute = 86.0f;
    score.lengthBeats = 24.0f * 4.0f;
    score.gain = 0.3f;
    Writer w(score, 4);

    struct ChordBar {
        const char* root;
        std::array<const char*, 4> notes;
    };
    const ChordBar first[4] = {{"F2", {"A3", "C4", "E4", "G4"}},
                               {"E2", {"G3", "B3", "D4", "E4"}},
                               {"D2", {"F3", "A3", "C4", "E4"}},
                               {"C2", {"E3", "G3", "B3", "D4"}}};
    const ChordBar second[4] = {{"Bb1", {"A3", "D4", "F4", "C5"}},
                                {"A1", {"G3", "C4", "E4", "G4"}},
                                {"G1", {"F3", "Bb3", "D4", "F4"}},
                                {"C2", {"E3", "Bb3", "D4", "G4"}}};
    const float swing = 0.08f;  // the off-beats lean late

    for (int bar = 0; bar < 24; ++bar) {
        const bool isIntro = bar < 4;
        const bool isBreak = bar >= 20;
        const ChordBar& chord = (bar >= 12 && bar < 20) ? second[bar % 4] : first[bar % 4];
        const float b = w.Bar(bar);

        // Hats on every eighth, the off-beats softer and late; an open hat closes every phrase.
        for (int step = 0; step < 8; ++step) {
            const bool isOff = step % 2 == 1;
            const bool isOpen = step == 7 && bar % 4 == 3;
            w.Hit(b + 0.5f * static_cast<float>(step) + (isOff ? swing : 0.0f),
                  (isOff ? 0.45f : 0.7f) * (isIntro ? 0.7f : 1.0f), Instrument::HiHat, 0.35f,
                  isOpen ? 0.5f : 0.25f);
        }
        if (isIntro || isBreak) {
            w.Hit(b + 1.0f, 0.55f, Instrument::Brush, -0.1f);
            w.Hit(b + 3.0f, 0.6f, Instrument::Brush, -0.1f);
            w.Hit(b + 2.5f + swing, 0.35f, Instrument::Brush, -0.1f);
        } else {
            w.Hit(b, 0.95f, Instrument::Kick);
            w.Hit(b + 1.5f + swing, 0.55f, Instrument::Kick);
            w.Hit(b + 2.5f + swing, 0.8f, Instrument::Kick);
            w.Hit(b + 1.0f, 0.62f, Instrument::Snare, -0.05f);
            w.Hit(b + 3.0f, 0.66f, Instrument::Snare, -0.05f);
            if (bar % 4 == 3) {
                // A little fill into the next phrase.
                w.Hit(b + 3.5f + swing, 0.35f, Instrument::Snare, -0.05f);
                w.Hit(b + 3.75f + swing, 0.45f, Instrument::Snare, -0.05f);
            }
        }

        // Piano chords: on the bar and pushed onto the off-beat of two.
        const float chordLevel = isIntro ? 0.38f : 0.45f;
        for (const char* note : chord.notes) {
            w.Note(b, 1.4f, Pitch(note), chordLevel, -0.2f, Instrument::Piano);
            w.Note(b + 1.5f + swing, 2.2f, Pitch(note), chordLevel * 0.8f, -0.2f,
                   Instrument::Piano);
        }
        if (!isIntro) {
            const float root = Pitch(chord.root) + 12.0f;
            const float level = isBreak ? 0.55f : 0.85f;
            w.Note(b, 1.2f, root, level, 0.0f, Instrument::PluckedBass);
            w.Note(b + 1.5f + swing, 0.8f, root + 7.0f, level * 0.75f, 0.0f,
                   Instrument::PluckedBass);
            if (!isBreak) {
                w.Note(b + 2.5f + swing, 0.9f, root + 12.0f, level * 0.8f, 0.0f,
                       Instrument::PluckedBass);
                w.Note(b + 3.5f + swing, 0.45f, root + 10.0f, level * 0.6f, 0.0f,
                       Instrument::PluckedBass);
            }
        }
    }

    // The tune, over the second progression and once more in the groove before it.
    const char* tune[8] = {
        "F5:1.5 D5:.5 C5:1 A4:1", "G4:1 C5:1 E5:2", "D5:.5 F5:.5 A5:1 G5:1 F5:1", "E5:3 r:1",
        "F5:1.5 G5:.5 A5:1 C6:1", "G5:2 E5:1 C5:1", "D5:1 F5:1 Bb5:1 A5:1",       "G5:2.5 r:1.5"};
    for (int i = 0; i < 8; ++i) {
        w.Line(12 + i, tune[i], 0.55f, 0.4f, Instrument::PluckedString, 0.9f);
    }
    w.Line(8, "C5:1.5 A4:.5 G4:1 F4:1", 0.42f, 0.4f, Instrument::PluckedString, 0.9f);
    w.Line(10, "D5:1 C5:1 A4:2", 0.42f, 0.4f, Instrument::PluckedString, 0.9f);
    return score;
}

// ---------------------------------------------------------------------------------------------
// Quiet Piano: a slow piece in A minor at 72 beats a minute, 20 bars (67 s). Broken chords in the
// left hand, a singing tune in the right that swells through the middle and settles again.

MusicScore QuietPiano() {
    MusicScore score;
    score.name = "Quiet Piano";
    score.beatsPerMinute = 72.0f;
    score.lengthBeats = 20.0f * 4.0f;
    score.gain = 0.65f;
    Writer w(score, 4);

    // Root, fifth, octave and tenth of each bar's chord.
    struct Broken {
        const char* root;
        int third;  // semitones to the third: 3 minor, 4 major
    };
    const Broken bars[20] = {
        {"A2", 3}, {"F2", 4}, {"C3", 4}, {"G2", 4},
        {"A2", 3}, {"F2", 4}, {"D3", 3}, {"E2", 4},  // A
        {"F2", 4}, {"G2", 4}, {"E2", 3}, {"A2", 3},
        {"D3", 3}, {"G2", 4}, {"C3", 4}, {"E2", 4},  // B
        {"A2", 3}, {"F2", 4}, {"G2", 4}, {"E2", 4},  // coda
    };
    // The swell: quiet, rising through the middle section, quiet again.
    auto level = [](int bar) {
        if (bar < 8) {
            return 0.42f + 0.01f * static_cast<float>(bar);
        }
        if (bar < 16) {
            return 0.5f + 0.035f * static_cast<float>(bar - 8);
        }
        return 0.5f - 0.04f * static_cast<float>(bar - 16);
    };
    for (int bar = 0; bar < 20; ++bar) {
        const float root = Pitch(bars[bar].root);
        const float third = root + static_cast<float>(bars[bar].third);
        const float broken[8] = {root,         root + 7.0f,   root + 12.0f, third + 12.0f,
                                 root + 19.0f, third + 12.0f, root + 12.0f, root + 7.0f};
        for (int step = 0; step < 8; ++step) {
            w.Note(w.Bar(bar) + 0.5f * static_cast<float>(step), step == 0 ? 3.5f : 0.9f,
                   broken[step], level(bar) * (step == 0 ? 0.85f : 0.55f), -0.3f,
                   Instrument::Piano);
        }
    }
    const char* tune[20] = {
        "E5:2 C5:1 B4:1",      "A4:3 C5:1",      "G4:2 E5:2",      "D5:3 r:1",
        "E5:1 A5:1 G5:1 E5:1", "F5:2 E5:1 C5:1", "D5:2 F5:1 A5:1", "B4:2 G#4:2",
        "A5:1 G5:1 F5:1 C5:1", "D5:1 G5:1 B5:2", "G5:1 E5:1 B4:2", "C5:1 E5:1 A5:2",
        "F5:2 A5:1 F5:1",      "D5:2 B4:1 D5:1", "E5:2 G5:1 C6:1", "B5:3 G#5:1",
        "A5:2 E5:2",           "F5:2 C5:2",      "D5:2 B4:2",      "G#4:3 r:1",
    };
    for (int bar = 0; bar < 20; ++bar) {
        w.Line(bar, tune[bar], level(bar) * 1.25f, 0.25f, Instrument::Piano, 1.0f);
    }
    return score;
}

}  // namespace

namespace MusicTracks {

MusicScore Score(int track) {
    switch (track) {
        case 0:
            return PleasantGuitar();
        case 1:
            return SoftDrums();
        default:
            return QuietPiano();
    }
}

void Register(AudioManager& audio) {
    if (audio.FindClip(TrackNames[0]) != nullptr) {
        return;
    }
    std::vector<PlaylistSong> songs;
    for (int track = 0; track < 3; ++track) {
        auto score = std::make_shared<MusicScore>(Score(track));
        AudioClip clip;
        clip.name = score->name;
        clip.tailSeconds = MusicStream::TailSeconds(*score);
        clip.score = std::move(score);
        songs.push_back({clip.name, clip.name, false});
        audio.AddClip(std::move(clip));
    }
    audio.RegisterPlaylist(PlaylistName, songs);
}

}  // namespace MusicTracks
