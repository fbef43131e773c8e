#include "platform/ui/UiSystem.h"

#include <stdexcept>

namespace {
UiSystem* current = nullptr;
}

UiSystem& UiSystem::Get() {
    if (current == nullptr) {
        throw std::logic_error("UiSystem used before the engine made one");
    }
    return *current;
}

bool UiSystem::Exists() {
    return current != nullptr;
}

void UiSystem::SetCurrent(UiSystem* system) {
    current = system;
}

void UiSystem::ProcessInput(Scene&) {}

bool UiSystem::IsPointerOverUI(Scene&, glm::vec2) const {
    return false;
}

bool UiSystem::IsFingerOverUI(Scene&, int) const {
    return false;
}

void UiSystem::CollectDrawList(Scene&, std::vector<UiDrawItem>&) const {}

std::vector<WidgetInfo> UiSystem::ListShownWidgets(Scene&) const {
    return {};
}

GameObject* UiSystem::FindShownWidget(Scene&, const std::string&) const {
    return nullptr;
}

bool UiSystem::PressWidget(Scene&, const std::string&) {
    return false;
}
