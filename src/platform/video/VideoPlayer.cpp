/*
 * Keeps the clock of a named clip and, for a clip with buildSet, owns a private Scene that it
 * steps once per update. Update finds the clip by name, lets UpdateLiveSet build or run the set,
 * then moves the time on and either loops or finishes. The drawing itself is done elsewhere:
 * players that are enabled stand in the static active list, and a set's first camera is pointed at
 * the target texture.
 */
#include "platform/video/VideoPlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/video/VideoClipLibrary.h"

std::vector<VideoPlayer*> VideoPlayer::active;

VideoPlayer::VideoPlayer() = default;

VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::Play() {
    // Only Pause sets isPaused, so Play on a clip that is running or has finished starts it again
    // from 0.
    if (!isPaused) {
        time = 0.0f;
    }
    isPaused = false;
    hasFinished = false;
    isPlaying = true;
}

void VideoPlayer::Pause() {
    if (isPlaying) {
        isPlaying = false;
        isPaused = true;
    }
}

void VideoPlayer::Stop() {
    DropLiveSet();
    isPlaying = false;
    isPaused = false;
    hasFinished = false;
    time = 0.0f;
}

float VideoPlayer::GetLength() const {
    const VideoClip* clip = VideoClipLibrary::Find(clipName);
    return clip != nullptr ? clip->length : 0.0f;
}

void VideoPlayer::OnEnable() {
    active.push_back(this);
    if (playOnEnable) {
        Play();
    }
}

void VideoPlayer::OnDisable() {
    std::erase(active, this);
    DropLiveSet();
}

void VideoPlayer::OnDestroy() {
    DropLiveSet();
}

void VideoPlayer::Update() {
    if (!isPlaying) {
        return;
    }
    const VideoClip* clip = VideoClipLibrary::Find(clipName);
    const bool hasRunSet = UpdateLiveSet(clip);
    // Real seconds: ads pause the game's time while their clip plays.
    time += Time::unscaledDeltaTime * playbackSpeed;
    // A set's hooks may have changed anything, the library and the clip's name too.
    const float length = hasRunSet ? GetLength() : clip != nullptr ? clip->length : 0.0f;
    // An unknown name gives length 0: the time then runs on without an end, and fmod below never
    // divides by zero.
    if (length <= 0.0f || time < length) {
        return;
    }
    if (isLooping) {
        // The overshoot is kept, so the loop does not drift: with length 5, a time of 5.2 goes on
        // from 0.2.
        time = std::fmod(time, length);
    } else {
        time = length;
        isPlaying = false;
        hasFinished = true;
    }
}

const std::vector<VideoPlayer*>& VideoPlayer::GetActive() {
    return active;
}

bool VideoPlayer::UpdateLiveSet(const VideoClip* clip) {
    if (clip == nullptr || !clip->buildSet) {
        // Asked before the drop empties liveSet. True warns Update that the freed set's hooks ran
        // and its clip pointer may be stale.
        const bool hadSet = liveSet != nullptr;
        DropLiveSet();
        return hadSet;
    }
    if (liveSet != nullptr && liveSetClip != clipName) {
        DropLiveSet();
    }
    if (liveSet == nullptr) {
        liveSet = std::make_unique<Scene>();
        liveSetClip = clipName;
        liveSet->BeginBatch();
        clip->buildSet(*liveSet);
        liveSet->EndBatch();
        for (const auto& object : liveSet->GetObjects()) {
            if (Camera* camera = object->GetComponent<Camera>()) {
                liveSetCamera = camera;
                break;
            }
        }
    }
    // Set again on each update, so a changed targetTextureId also reaches a set that is already
    // built.
    if (liveSetCamera != nullptr) {
        // A camera with a target is never the game's main camera.
        liveSetCamera->targetTextureId = targetTextureId;
    }
    liveSet->RunStarts();
    liveSet->RunUpdates();
    liveSet->RunSequences();
    liveSet->RunLateUpdates();
    liveSet->FlushDestroyed();
    return true;
}

void VideoPlayer::DropLiveSet() {
    // Freeing the set runs its objects' disable and destroy hooks.
    liveSetCamera = nullptr;
    liveSet.reset();
    liveSetClip.clear();
}
