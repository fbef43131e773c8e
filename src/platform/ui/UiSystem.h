// The interface layer's entry points that the engine's frame calls: touches reach the widgets
// before the game sees them, and the game asks whether a touch is over the interface. The
// renderer takes the draw list from here, so what is drawn is what is hit-tested.
//
// Only widgets of enabled canvases, on objects active in the hierarchy, with an enabled component
// and a RectTransform, are shown. The topmost shown graphic with raycastTarget under a touch takes
// it; the press goes to the nearest Selectable on that graphic's object or above it.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/engine/Input.h"
#include "platform/engine/ObjectHandle.h"
#include "platform/ui/UiDrawItem.h"
#include "platform/ui/WidgetInfo.h"

class GameObject;
class Scene;
class Selectable;

class UiSystem {
public:
    static UiSystem& Get();
    static bool Exists();
    static void SetCurrent(UiSystem* system);

    // Input phase: presses, releases and clicks of the shown widgets.
    // With no finger down and no press held, as in most frames, there is nothing to hit and
    // nothing to release: asked inline.
    void ProcessInput(Scene& scene) {
        if (!presses.empty() || Input::TouchCount() != 0) {
            ProcessTouches(scene);
        }
    }
    // Whether a screen point (pixels, origin bottom left) is over a shown widget that takes
    // touches.
    bool IsPointerOverUI(Scene& scene, glm::vec2 screenPoint) const;
    // Same, for a finger that is down: the touch began over a widget.
    bool IsFingerOverUI(Scene& scene, int fingerId) const;

    // Everything to draw in the interface pass, back to front (appended to `out`).
    void CollectDrawList(Scene& scene, std::vector<UiDrawItem>& out) const;

    // For the script runner: the shown pressable widgets, in draw order.
    std::vector<WidgetInfo> ListShownWidgets(Scene& scene) const;
    // The first shown pressable widget with this object name (in draw order), else the first
    // shown interface object with it; null when none is shown. "Parent/Name" narrows the search
    // to objects under a parent of that name, for names that repeat.
    GameObject* FindShownWidget(Scene& scene, const std::string& objectName) const;
    // Clicks the named shown widget as a player would; false when none is shown under that name.
    bool PressWidget(Scene& scene, const std::string& objectName);

private:
    struct Press {
        int fingerId = 0;
        ObjectHandle object;  // the object of the pressed widget, to notice it being destroyed
        Selectable* selectable = nullptr;
        bool isOverUi = false;
        bool isEnded = false;  // kept for the rest of the frame, for IsFingerOverUI
    };
    void ProcessTouches(Scene& scene);
    Press* FindPress(int fingerId);
    const Press* FindPress(int fingerId) const;

    std::vector<Press> presses;
};
