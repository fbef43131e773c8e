/*
 * Sets the engine's shared target frame rate as it awakes.
 */
#include "props/ApplicationFPS60.h"

#include "platform/engine/Time.h"

void ApplicationFPS60::Awake() {
    Time::targetFrameRate = 60;
}
