// Whether the player is with the game's window: a minimised or hidden window is the player
// leaving (focus and pause events, no stepping); an unfocused window still on screen plays on.
#pragma once

class Engine;

class WindowPresence {
public:
    enum class WindowEvent { FocusGained, FocusLost, Minimised, Restored, Hidden, Shown };

    explicit WindowPresence(Engine& engine) : engine(&engine) {}

    // Sends the engine its focus and pause events when the event makes the player leave or come
    // back; returns true when it did either.
    bool OnWindowEvent(WindowEvent event);
    // While away the game is not stepped: the time away is paid once, as offline earnings.
    bool IsAway() const { return isAway; }
    bool HasFocus() const { return hasFocus; }

private:
    Engine* engine;
    bool isMinimised = false;
    bool isHidden = false;
    bool hasFocus = true;
    bool isAway = false;
};
