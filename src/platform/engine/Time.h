// Frame time as the game sees it. The engine sets these once per frame; game code only reads them.
// Scaled time stops while timeScale is 0 (an ad is playing); unscaled time always runs.
#pragma once

class Time {
public:
    static float deltaTime;          // scaled seconds of this frame
    static float unscaledDeltaTime;  // real seconds of this frame
    static float timeScale;          // 0 pauses everything that counts game time
    static double time;              // scaled seconds since start
    static double unscaledTime;      // unscaled seconds since start
    static long frameCount;
    static int targetFrameRate;  // a request to the desktop loop; headless runs ignore it

    // Called by the engine at the start of a frame with the real frame length.
    static void Advance(float unscaledSeconds);
    static void Reset();
};
