// The clips known by name. Content registers its clips once per launch; players and stills find
// them here.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/video/VideoClip.h"

class VideoClipLibrary {
public:
    // Replaces a clip of the same name.
    static void Register(VideoClip clip);
    static const VideoClip* Find(const std::string& name);
    static std::vector<std::string> Names();
    static void Clear();

private:
    static std::vector<VideoClip> clips;
    static std::size_t lastFound;  // where Find last found a clip
};
