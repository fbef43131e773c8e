/*
 * Gives time as counter ticks over ticks per second; sleeping drops fractions, so 0.0169 s asks
 * for 16 ms.
 */
#include "platform/desktop/SdlClock.h"

#include <SDL.h>

double SdlClock::Seconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

void SdlClock::Sleep(double seconds) {
    if (seconds > 0.0) {
        SDL_Delay(static_cast<Uint32>(seconds * 1000.0));
    }
}
