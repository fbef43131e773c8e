// Plays a named clip into a render texture. Time runs in real (unscaled) seconds, so a clip keeps
// playing while the game is paused for an ad. Headless runs advance the time and draw nothing.
// A live clip's set is built when the player first plays it, runs while it plays and is freed
// when the player stops, is disabled or is given another clip.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"

class Camera;
class Scene;
struct VideoClip;

class VideoPlayer : public Component {
public:
    VideoPlayer();
    ~VideoPlayer() override;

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

    // The set of the live clip playing, and the camera that films it; null for a drawn clip.
    const Scene* GetLiveSet() const { return liveSet.get(); }
    const Camera* GetLiveSetCamera() const { return liveSetCamera; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    static const std::vector<VideoPlayer*>& GetActive();

private:
    bool isPaused = false;
    bool hasFinished = false;
    std::unique_ptr<Scene> liveSet;
    std::string liveSetClip;
    Camera* liveSetCamera = nullptr;
    // Runs the clip's live set, if it has one, a frame on; false when no hook of a set ran (no set
    // to run and none to free), so that the clip found before is still the player's.
    bool UpdateLiveSet(const VideoClip* clip);
    void DropLiveSet();
    static std::vector<VideoPlayer*> active;
};
