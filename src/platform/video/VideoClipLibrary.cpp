#include "platform/video/VideoClipLibrary.h"

std::vector<VideoClip> VideoClipLibrary::clips;
std::size_t VideoClipLibrary::lastFound = 0;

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
    // Names are unique, and the players that run every frame ask for the same clip again and
    // again: the one found last is looked at first.
    if (lastFound < clips.size() && clips[lastFound].name == name) {
        return &clips[lastFound];
    }
    for (std::size_t i = 0; i < clips.size(); ++i) {
        if (clips[i].name == name) {
            lastFound = i;
            return &clips[i];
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
