// One song of a playlist: the alias the player picks it by, the clip it plays, and whether it
// repeats instead of moving on to the next song when it ends.
#pragma once

#include <string>

struct PlaylistSong {
    std::string alias;
    std::string clipName;
    bool isLooped = false;
};
