/*
 * Keeps a scaled and a real clock that Advance moves together.
 */
#include "platform/engine/Time.h"

float Time::deltaTime = 0.0f;
float Time::unscaledDeltaTime = 0.0f;
float Time::timeScale = 1.0f;
double Time::time = 0.0;
double Time::unscaledTime = 0.0;
long Time::frameCount = 0;
int Time::targetFrameRate = -1;

void Time::Advance(float unscaledSeconds) {
    unscaledDeltaTime = unscaledSeconds;
    deltaTime = unscaledSeconds * timeScale;
    // The scale applies only to the step being added, so changing it leaves past time alone: 0.02
    // s at scale 0.5 adds 0.01 s.
    time += static_cast<double>(deltaTime);
    unscaledTime += static_cast<double>(unscaledSeconds);
    ++frameCount;
}

void Time::Reset() {
    deltaTime = 0.0f;
    unscaledDeltaTime = 0.0f;
    timeScale = 1.0f;
    time = 0.0;
    unscaledTime = 0.0;
    frameCount = 0;
    targetFrameRate = -1;
}
