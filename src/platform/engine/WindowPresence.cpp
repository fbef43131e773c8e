/*
 * Folds window events into one away state and tells the engine only when that state flips.
 */
#include "platform/engine/WindowPresence.h"

#include "platform/engine/Engine.h"

bool WindowPresence::OnWindowEvent(WindowEvent event) {
    switch (event) {
        case WindowEvent::FocusGained:
            hasFocus = true;
            break;
        case WindowEvent::FocusLost:
            hasFocus = false;
            break;
        case WindowEvent::Minimised:
            isMinimised = true;
            break;
        case WindowEvent::Restored:
            isMinimised = false;
            break;
        case WindowEvent::Hidden:
            isHidden = true;
            break;
        case WindowEvent::Shown:
            isHidden = false;
            break;
    }
    // Focus alone never decides: a window on screen behind another one is still being watched.
    const bool shouldBeAway = isMinimised || isHidden;
    // A window hidden while already minimised stops here, and Restored alone does not end the
    // absence while isHidden is still set.
    if (shouldBeAway == isAway) {
        return false;
    }
    // Stored before the engine is called, so IsAway already gives the new answer during those
    // calls.
    isAway = shouldBeAway;
    if (isAway) {
        engine->SendFocus(false);
        engine->SendPause(true);
    } else {
        // Coming back mirrors leaving: the pause ends before focus returns.
        engine->SendPause(false);
        engine->SendFocus(true);
    }
    return true;
}
