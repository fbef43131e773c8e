/*
 * Gives the interface classes inert bodies: layout calls return default rectangles and frames,
 * setters store the value without clamping it or raising an event, and clicks do nothing.
 * Slider.cpp, Selectable.cpp, Text.cpp and Toggle.cpp define some of the same members, so a
 * program links either those or these.
 */
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

void RectTransform::Stretch(float) {}
Rect RectTransform::GetCanvasRect() const {
    return {};
}
Rect RectTransform::GetScreenRect() const {
    return {};
}
bool RectTransform::ContainsScreenPoint(glm::vec2) const {
    return false;
}
glm::vec2 RectTransform::CanvasToScreenScale() {
    return {1.0f, 1.0f};
}
Rect RectTransform::CanvasToScreen(const Rect& r) {
    return r;
}
RectTransform::Frame RectTransform::CanvasFrame() {
    return {};
}
RectTransform::Frame RectTransform::LayoutIn(const Frame& parent) const {
    return parent;
}
RectTransform::Frame RectTransform::GetFrame() const {
    return {};
}
RectTransform::Frame RectTransform::FrameOf(const GameObject&) {
    return {};
}
void RectTransform::OnEnable() {}
void Canvas::OnEnable() {}
void Canvas::OnDisable() {}
bool Canvas::IsSortingRoot() const {
    return true;
}
// The list is static because a reference to it is returned. It stays empty, so a UiSystem walk
// finds no root canvas and visits nothing.
const std::vector<Canvas*>& Canvas::GetEnabledCanvases() {
    static std::vector<Canvas*> none;
    return none;
}
void Image::SetFillAmount(float amount) {
    fillAmount = amount;
}
std::string Text::ExpandLineBreaks(const std::string& markup) {
    return markup;
}
// Unlike the body in Selectable.cpp, this one leaves a press in place when the widget is switched
// off.
void Selectable::SetInteractable(bool interactable) {
    isInteractable = interactable;
}
glm::vec4 Selectable::CurrentTint() const {
    return normalColor;
}
void Selectable::OnDisable() {}
void Button::Click() {}
void Toggle::SetIsOn(bool on, bool) {
    isOn = on;
}
void Toggle::Click() {}
void Toggle::OnEnable() {}
void Toggle::ShowGraphic() {}
void Slider::SetValue(float v, bool) {
    value = v;
}
float Slider::GetNormalizedValue() const {
    return 0.0f;
}
void Slider::OnEnable() {}
void Slider::Update() {}
void Slider::PointerDown(glm::vec2) {}
void Slider::PointerDrag(glm::vec2) {}
void Slider::RefreshFill() {}
void Slider::SetFromScreenPoint(glm::vec2) {}
void Dropdown::SetValue(int v, bool) {
    value = v;
}
void Dropdown::ClearOptions() {}
void Dropdown::AddOptions(const std::vector<std::string>&) {}
void Dropdown::RefreshShownValue() {}
void Dropdown::Show() {}
void Dropdown::Hide() {}
void Dropdown::Click() {}
void Dropdown::OnEnable() {}
void Dropdown::OnDisable() {}
// Given a null list object, IsInside answers false, so only the dropdown itself counts as part of
// its open list.
GameObject* Dropdown::GetListObject() const {
    return nullptr;
}
void Dropdown::BuildList() {}
void Dropdown::SelectFromList(int) {}
