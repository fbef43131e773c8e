// A sound: mono 16-bit samples held in memory (the sound effects, made at start-up), or a score
// that is synthesised while it plays (the music).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/MusicScore.h"

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<std::int16_t> samples;
    // Music: played as a stream, `samples` stays empty.
    std::shared_ptr<const MusicScore> score;
    // How long the last notes of a score ring past its end.
    float tailSeconds = 0.0f;

    // One pass: the samples, or the score's loop.
    float DurationSeconds() const {
        if (score) {
            return score->LoopSeconds();
        }
        return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate)
                              : 0.0f;
    }
    // When a song that does not repeat is over: after its last notes have rung out.
    float EndSeconds() const { return DurationSeconds() + tailSeconds; }
};
