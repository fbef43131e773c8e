/*
 * Reads the steady clock as fractional seconds from an unspecified start, so only differences
 * between readings mean anything.
 */
#include "platform/host/SteadyClock.h"

#include <chrono>
#include <thread>

double SteadyClock::Seconds() {
    using Seconds = std::chrono::duration<double>;
    return std::chrono::duration_cast<Seconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void SteadyClock::Sleep(double seconds) {
    // Zero, negative and NaN waits return at once.
    if (seconds > 0.0) {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }
}
