// The anchored rectangle of an interface object, laid out on a canvas of at least 1080x1920
// units: the reference canvas is scaled to fit the screen's safe area on its limiting side, and the
// canvas grows along the other side, so a widget anchored to an edge stays at that edge.
//
// Anchors are fractions of the parent's rectangle: equal anchors pin the object to a point of the
// parent, with sizeDelta as its size; spread anchors stretch it with the parent, with sizeDelta
// added to the anchored span. anchoredPosition moves the pivot from the anchors' reference point.
// The root of every interface tree is the safe area. The object's Transform mirrors the layout:
// its local position is the pivot relative to the parent's pivot, in canvas units, so a position
// tween (or spawning at a position) moves the widget; its local scale scales the rectangle and its
// children about the pivot.
#pragma once

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/ui/Rect.h"

class RectTransform : public Component {
public:
    static constexpr float kCanvasWidth = 1080.0f;
    static constexpr float kCanvasHeight = 1920.0f;

    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};
    // For a backdrop that fills the safe area: it is drawn, and takes touches, over the safe-area
    // insets as well, out to the screen's edges. Its children are still laid out in its rectangle.
    bool coversInsets = false;

    // Shorthands for the common set-ups.
    void SetAnchors(glm::vec2 min, glm::vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    // Fills the parent, with an inset of `inset` canvas units on every side.
    void Stretch(float inset = 0.0f);

    // The layout rectangle in canvas units (origin at the screen's bottom left), through every
    // parent; the root is the safe area, 0, 0, 1080, 1920 on a 9:16 screen without insets.
    Rect GetCanvasRect() const;
    // Where it is drawn and touched, in screen pixels: the layout rectangle, grown over the insets
    // when it covers them.
    Rect GetScreenRect() const;
    bool ContainsScreenPoint(glm::vec2 screenPoint) const;

    // Pixels per canvas unit for the current Screen, the same on both axes.
    static float CanvasScale();
    static glm::vec2 CanvasToScreenScale() { return glm::vec2(CanvasScale()); }
    // The whole screen in canvas units, and the safe area inside it.
    static Rect CanvasRect();
    static Rect SafeCanvasRect();
    static Rect CanvasToScreen(const Rect& canvasRect);
    static glm::vec2 ScreenToCanvas(glm::vec2 screenPoint);

    // How one object's local frame (origin at its pivot, canvas units) maps onto the canvas:
    // canvas = origin + scale * local. Layout walks pass this from parent to child.
    struct Frame {
        glm::vec2 origin{0.0f};
        glm::vec2 scale{1.0f};
        Rect localRect;  // the object's rectangle in its own frame
        Rect ToCanvas() const {
            return {origin.x + scale.x * localRect.x, origin.y + scale.y * localRect.y,
                    scale.x * localRect.width, scale.y * localRect.height};
        }
        // A canvas point in this frame (the origin where the frame is scaled to nothing).
        glm::vec2 ToLocal(glm::vec2 canvasPoint) const;
    };
    // The frame of the interface's root: the safe area.
    static Frame CanvasFrame();
    // This object's frame inside its parent's frame; keeps the Transform in step (see above).
    Frame LayoutIn(const Frame& parent) const;
    // This object's frame, through every parent.
    Frame GetFrame() const;
    // The frame that children of `object` are laid out in: its own when it has a RectTransform,
    // else its parent's (an object without one passes its parent's rectangle through); the canvas
    // frame at the root or at an object holding a Canvas.
    static Frame FrameOf(const GameObject& object);
    // The canvas rectangle it is drawn in for one of its frames (see GetScreenRect).
    Rect ShownRectIn(const Frame& frame) const;

    void OnEnable() override;

private:
    mutable glm::vec2 lastSyncedLocal{0.0f};
};
