#include "props/RotateLight.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/render/Light.h"
#include "platform/ui/DebugGui.h"

namespace {
constexpr float MaxSpeed = 90.0f;
}

void RotateLight::Update() {
    if (mainLight == nullptr) {
        return;
    }
    const float degrees = YRotateSpeed * Time::deltaTime;
    if (degrees == 0.0f) {
        // No turn (a still sun, a paused game): left alone, since normalising again would nudge
        // it by a rounding step every frame and the sun would never stand still.
        return;
    }
    Transform& sun = mainLight->GetTransform();
    const glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f));
    sun.SetRotation(glm::normalize(turn * sun.GetRotation()));
}

void RotateLight::OnDebugGui(DebugGui& gui) {
    if (mainLight != nullptr) {
        const bool isOn = mainLight->IsEnabled();
        if (gui.Toggle({100.0f, 150.0f, 200.0f, 30.0f}, isOn, "Main Light On/OFF") != isOn) {
            mainLight->SetEnabled(!isOn);
        }
    }
    if (pointLight != nullptr) {
        const bool isOn = pointLight->IsEnabled();
        if (gui.Toggle({100.0f, 250.0f, 200.0f, 30.0f}, isOn, "PointLight Light On/OFF") != isOn) {
            pointLight->SetEnabled(!isOn);
        }
    }
    gui.Label({100.0f, 350.0f, 200.0f, 30.0f}, "Light Rotate Speed");
    const float value =
        gui.HorizontalSlider({100.0f, 400.0f, 200.0f, 30.0f}, YRotateSpeed, 0.0f, MaxSpeed);
    // Whole degrees per second, cut toward zero.
    YRotateSpeed = static_cast<float>(static_cast<int>(value));
}
