// Touches and keys as the game reads them each frame. Backends (the desktop window, the script
// runner) feed raw presses; BeginFrame turns them into this frame's touches with their phases.
// A touch that begins and ends between two frames still shows Began for one frame and Ended the
// next.
#pragma once

#include <glm/glm.hpp>
#include <vector>

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};  // screen pixels, origin bottom left
    TouchPhase phase = TouchPhase::Began;
};

enum class KeyCode { Space, Z, X, C, Escape, F11, Count };

class Input {
public:
    // Inline: every frame asks, with no finger down most of the time.
    static int TouchCount() { return static_cast<int>(touches.size()); }
    static const Touch& GetTouch(int index);
    static bool GetKeyDown(KeyCode key) { return keysDown[static_cast<int>(key)]; }

    // Backend side.
    static void PressFinger(int fingerId, glm::vec2 position);
    static void MoveFinger(int fingerId, glm::vec2 position);
    static void ReleaseFinger(int fingerId);
    static void PressKey(KeyCode key);
    static void BeginFrame();
    static void Reset();

private:
    enum class RawKind { Press, Move, Release };
    struct RawEvent {
        RawKind kind;
        int fingerId;
        glm::vec2 position;
    };
    // The touches' part of BeginFrame: last frame's ended ones go, the pending presses, moves
    // and releases come in.
    static void BeginTouches();
    static std::vector<Touch> touches;
    static std::vector<RawEvent> pending;
    static std::vector<KeyCode> pendingKeys;
    static bool keysDown[static_cast<int>(KeyCode::Count)];
};
