#include "platform/video/VideoClipLibrary.h"

std::vector<VideoClip> VideoClipLibrary::clips;

void VideoClipLibrary::Register(VideoClip clip) {
    for (VideoClip& existing : clips) {
        if (existing.name == clip.name) {
            existing = std::move(clip);
            return;
        }
    }
    clips.push_back(std::move(clip));
}

const VideoClip* VideoClipLibrary::Find(const std::string& name) {
    for (const VideoClip& clip : clips) {
        if (clip.name == name) {
            return &clip;
        }
    }
    return nullptr;
}

std::vector<std::string> VideoClipLibrary::Names() {
    std::vector<std::string> names;
    for (const VideoClip& clip : clips) {
        names.push_back(clip.name);
    }
    return names;
}

void VideoClipLibrary::Clear() {
    clips.clear();
}
