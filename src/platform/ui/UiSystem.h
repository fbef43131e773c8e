// The interface layer's entry points that the engine's frame calls: touches reach the widgets
// before the game sees them, and the game asks whether a touch is over the interface.
#pragma once

#include <glm/glm.hpp>

class Scene;

class UiSystem {
public:
    static UiSystem& Get();
    static void SetCurrent(UiSystem* system);

    // Input phase: presses, releases and clicks of the shown widgets.
    void ProcessInput(Scene& scene);
    // Whether a screen point (pixels, origin bottom left) is over a shown widget that takes
    // touches.
    bool IsPointerOverUI(Scene& scene, glm::vec2 screenPoint) const;
    // Same, for a finger that is down: the touch began over a widget.
    bool IsFingerOverUI(Scene& scene, int fingerId) const;
};
