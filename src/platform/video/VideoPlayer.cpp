#include "platform/video/VideoPlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Time.h"
#include "platform/video/VideoClipLibrary.h"

std::vector<VideoPlayer*> VideoPlayer::active;

void VideoPlayer::Play() {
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
}

void VideoPlayer::Update() {
    if (!isPlaying) {
        return;
    }
    // Real seconds: ads pause the game's time while their clip plays.
    time += Time::unscaledDeltaTime * playbackSpeed;
    const float length = GetLength();
    if (length <= 0.0f || time < length) {
        return;
    }
    if (isLooping) {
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
