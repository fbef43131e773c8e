#include "platform/ui/RectTransform.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"

void RectTransform::Stretch(float inset) {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    anchoredPosition = {0.0f, 0.0f};
    sizeDelta = {-2.0f * inset, -2.0f * inset};
}

glm::vec2 RectTransform::CanvasToScreenScale() {
    return {static_cast<float>(Screen::width) / kCanvasWidth,
            static_cast<float>(Screen::height) / kCanvasHeight};
}

Rect RectTransform::CanvasToScreen(const Rect& canvasRect) {
    const glm::vec2 scale = CanvasToScreenScale();
    return {canvasRect.x * scale.x, canvasRect.y * scale.y, canvasRect.width * scale.x,
            canvasRect.height * scale.y};
}

RectTransform::Frame RectTransform::CanvasFrame() {
    return {{0.0f, 0.0f}, {1.0f, 1.0f}, CanvasRect()};
}

RectTransform::Frame RectTransform::LayoutIn(const Frame& parent) const {
    const Rect& parentRect = parent.localRect;
    const glm::vec2 anchorLow = parentRect.Min() + anchorMin * parentRect.Size();
    const glm::vec2 anchorHigh = parentRect.Min() + anchorMax * parentRect.Size();
    const glm::vec2 size = anchorHigh - anchorLow + sizeDelta;
    const glm::vec2 anchorReference = anchorLow + (anchorHigh - anchorLow) * pivot;

    // The Transform mirrors the pivot. When someone moved the Transform since the last layout (a
    // position tween, a spawn at a position), that move wins and becomes the anchored position.
    // Layout reads keep the mirror current, hence the writes from a const read.
    Transform& transform = GetTransform();
    auto& self = const_cast<RectTransform&>(*this);
    const glm::vec2 local{transform.localPosition.x, transform.localPosition.y};
    if (local != lastSyncedLocal) {
        self.anchoredPosition = local - anchorReference;
    }
    const glm::vec2 pivotPoint = anchorReference + anchoredPosition;
    transform.localPosition.x = pivotPoint.x;
    transform.localPosition.y = pivotPoint.y;
    lastSyncedLocal = pivotPoint;

    Frame frame;
    frame.origin = parent.origin + parent.scale * pivotPoint;
    frame.scale = parent.scale * glm::vec2(transform.localScale.x, transform.localScale.y);
    frame.localRect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    return frame;
}

RectTransform::Frame RectTransform::GetFrame() const {
    const Transform* parent = GetTransform().GetParent();
    if (parent == nullptr) {
        return CanvasFrame();
    }
    return LayoutIn(FrameOf(parent->GetGameObject()));
}

RectTransform::Frame RectTransform::FrameOf(const GameObject& object) {
    const Transform* parent = object.transform.GetParent();
    if (parent == nullptr) {
        return CanvasFrame();
    }
    if (const RectTransform* rect = object.GetComponent<RectTransform>()) {
        return rect->LayoutIn(FrameOf(parent->GetGameObject()));
    }
    return FrameOf(parent->GetGameObject());
}

Rect RectTransform::GetCanvasRect() const {
    return GetFrame().ToCanvas();
}

Rect RectTransform::GetScreenRect() const {
    return CanvasToScreen(GetCanvasRect());
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screenPoint) const {
    return GetScreenRect().Contains(screenPoint);
}

void RectTransform::OnEnable() {
    // Bring the Transform in step at once, so a position read before the first layout pass (the
    // start of a tween) sees where the widget is.
    GetFrame();
}
