/*
 * Queues raw finger and key events as they arrive and turns them into one frame's state when
 * BeginFrame runs. All state is static, so the feeding side and the reading side meet in these
 * lists without an instance. Touches persist from frame to frame until they have shown Ended once,
 * while key flags are rebuilt each frame. Events fed after BeginFrame wait for the next call.
 */
#include "platform/engine/Input.h"

#include <algorithm>

std::vector<Touch> Input::touches;
std::vector<Input::RawEvent> Input::pending;
std::vector<KeyCode> Input::pendingKeys;
bool Input::keysDown[static_cast<int>(KeyCode::Count)] = {};

const Touch& Input::GetTouch(int index) {
    return touches.at(static_cast<std::size_t>(index));
}

void Input::PressFinger(int fingerId, glm::vec2 position) {
    pending.push_back({RawKind::Press, fingerId, position});
}

void Input::MoveFinger(int fingerId, glm::vec2 position) {
    pending.push_back({RawKind::Move, fingerId, position});
}

void Input::ReleaseFinger(int fingerId) {
    pending.push_back({RawKind::Release, fingerId, {}});
}

void Input::PressKey(KeyCode key) {
    pendingKeys.push_back(key);
}

void Input::BeginFrame() {
    // With no finger down and nothing pending, as in most frames, only the keys change.
    if (!touches.empty() || !pending.empty()) {
        BeginTouches();
    }
    // A key reads as down for one frame only, and one queued twice still counts once.
    std::fill(std::begin(keysDown), std::end(keysDown), false);
    for (KeyCode key : pendingKeys) {
        keysDown[static_cast<int>(key)] = true;
    }
    pendingKeys.clear();
}

void Input::BeginTouches() {
    // Runs before the new events, so a finger that ended last frame can begin a new touch under
    // the same id.
    std::erase_if(touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& touch : touches) {
        touch.phase = TouchPhase::Stationary;
    }
    std::vector<RawEvent> events;
    // Empties pending first, so the Release case can queue events again without touching the list
    // being walked.
    events.swap(pending);
    for (std::size_t i = 0; i < events.size(); ++i) {
        const RawEvent& event = events[i];
        auto found = std::find_if(touches.begin(), touches.end(),
                                  [&](const Touch& t) { return t.fingerId == event.fingerId; });
        switch (event.kind) {
            case RawKind::Press:
                // A press for a finger already listed is ignored, which keeps ids unique.
                if (found == touches.end()) {
                    touches.push_back({event.fingerId, event.position, TouchPhase::Began});
                }
                break;
            case RawKind::Move:
                if (found != touches.end()) {
                    found->position = event.position;
                    // Began outlasts a move in the same frame: pressed at x 10 and moved to 14,
                    // the touch reads as Began at 14.
                    if (found->phase != TouchPhase::Began) {
                        found->phase = TouchPhase::Moved;
                    }
                }
                break;
            case RawKind::Release:
                if (found != touches.end()) {
                    if (found->phase == TouchPhase::Began) {
                        // Pressed in this same frame: it ends next frame, with what came after it.
                        pending.insert(pending.end(),
                                       events.begin() + static_cast<std::ptrdiff_t>(i),
                                       events.end());
                        // Ends the loop, since the remaining events, other fingers' included, now
                        // wait in pending in their order.
                        i = events.size();
                    } else {
                        found->phase = TouchPhase::Ended;
                    }
                }
                break;
        }
    }
}

void Input::Reset() {
    touches.clear();
    pending.clear();
    pendingKeys.clear();
    std::fill(std::begin(keysDown), std::end(keysDown), false);
}
