// Plays a named clip into a render texture. Time runs in real (unscaled) seconds, so a clip keeps
// playing while the game is paused for an ad. Headless runs advance the time and draw nothing.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"

class VideoPlayer : public Component {
public:
    std::string clipName;
    bool isPlaying = false;
    bool isLooping = true;
    bool playOnEnable = false;
    float time = 0.0f;  // seconds into the clip
    float playbackSpeed = 1.0f;
    int targetTextureId = -1;

    // Starts from the beginning, or resumes after Pause.
    void Play();
    void Pause();
    // Stops and rewinds.
    void Stop();
    // Length of the clip, 0 when the name is unknown.
    float GetLength() const;
    // A non-looping clip that ran to its end.
    bool HasFinished() const { return hasFinished; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    static const std::vector<VideoPlayer*>& GetActive();

private:
    bool isPaused = false;
    bool hasFinished = false;
    static std::vector<VideoPlayer*> active;
};
