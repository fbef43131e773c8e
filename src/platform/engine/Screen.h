// Size of the game's view in pixels. Screen positions everywhere in the engine are pixels with the
// origin at the bottom left and y up; viewport positions are the same divided by the size (0..1).
#pragma once

class Screen {
public:
    static int width;
    static int height;
    static float Aspect() {
        return height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    }
};
