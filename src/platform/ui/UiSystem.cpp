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

void UiSystem::SetCurrent(UiSystem* system) {
    current = system;
}

// Placeholder until the widget layer lands: no widgets, nothing is over the interface.
void UiSystem::ProcessInput(Scene&) {}

bool UiSystem::IsPointerOverUI(Scene&, glm::vec2) const {
    return false;
}

bool UiSystem::IsFingerOverUI(Scene&, int) const {
    return false;
}
