#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"

void RectTransform::Stretch(float inset) {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    anchoredPosition = {0.0f, 0.0f};
    sizeDelta = {-2.0f * inset, -2.0f * inset};
}

namespace {

// The smallest scale a degenerate screen gets, so canvas sizes stay finite.
constexpr float MinimumScale = 1e-6f;

}  // namespace

float RectTransform::CanvasScale() {
    const ScreenShape::Insets& insets = Screen::safeInsets;
    const float safeWidth = static_cast<float>(Screen::width) - insets.left - insets.right;
    const float safeHeight = static_cast<float>(Screen::height) - insets.top - insets.bottom;
    return std::max(std::min(safeWidth / kCanvasWidth, safeHeight / kCanvasHeight), MinimumScale);
}

Rect RectTransform::CanvasRect() {
    const float scale = CanvasScale();
    return {0.0f, 0.0f, static_cast<float>(Screen::width) / scale,
            static_cast<float>(Screen::height) / scale};
}

Rect RectTransform::SafeCanvasRect() {
    const float scale = CanvasScale();
    const ScreenShape::Insets& insets = Screen::safeInsets;
    return {insets.left / scale, insets.bottom / scale,
            (static_cast<float>(Screen::width) - insets.left - insets.right) / scale,
            (static_cast<float>(Screen::height) - insets.bottom - insets.top) / scale};
}

Rect RectTransform::CanvasToScreen(const Rect& canvasRect) {
    const float scale = CanvasScale();
    return {canvasRect.x * scale, canvasRect.y * scale, canvasRect.width * scale,
            canvasRect.height * scale};
}

glm::vec2 RectTransform::ScreenToCanvas(glm::vec2 screenPoint) {
    return screenPoint / CanvasScale();
}

glm::vec2 RectTransform::Frame::ToLocal(glm::vec2 canvasPoint) const {
    const glm::vec2 offset = canvasPoint - origin;
    return {scale.x != 0.0f ? offset.x / scale.x : 0.0f,
            scale.y != 0.0f ? offset.y / scale.y : 0.0f};
}

RectTransform::Frame RectTransform::CanvasFrame() {
    return {{0.0f, 0.0f}, {1.0f, 1.0f}, SafeCanvasRect()};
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

Rect RectTransform::ShownRectIn(const Frame& frame) const {
    Rect shown = frame.ToCanvas();
    if (!coversInsets) {
        return shown;
    }
    // The insets in canvas units, scaled with the object (a backdrop popping in grows from
    // nothing, insets and all).
    const float scale = CanvasScale();
    const ScreenShape::Insets& insets = Screen::safeInsets;
    const float left = insets.left / scale * std::abs(frame.scale.x);
    const float right = insets.right / scale * std::abs(frame.scale.x);
    const float bottom = insets.bottom / scale * std::abs(frame.scale.y);
    const float top = insets.top / scale * std::abs(frame.scale.y);
    shown.x -= left;
    shown.y -= bottom;
    shown.width += left + right;
    shown.height += bottom + top;
    return shown;
}

Rect RectTransform::GetScreenRect() const {
    return CanvasToScreen(ShownRectIn(GetFrame()));
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screenPoint) const {
    return GetScreenRect().Contains(screenPoint);
}

void RectTransform::OnEnable() {
    // Bring the Transform in step at once, so a position read before the first layout pass (the
    // start of a tween) sees where the widget is.
    GetFrame();
}
