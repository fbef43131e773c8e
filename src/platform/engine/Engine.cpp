#include "platform/engine/Engine.h"

#include <stdexcept>

#include "platform/audio/AudioManager.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/ParticleSystem.h"
#include "platform/save/SaveStore.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/RectTransform.h"

namespace {
Engine* current = nullptr;
}

Engine::Engine()
    : scene(std::make_unique<Scene>()),
      physics(std::make_unique<PhysicsWorld>()),
      tweens(std::make_unique<TweenManager>()) {
    if (current != nullptr) {
        throw std::logic_error("only one Engine may exist at a time");
    }
    current = this;
    ParticleSystem::RestartSeeds();
    pool.SetScene(scene.get());
    ObjectPool::SetCurrent(&pool);
    PhysicsWorld::SetCurrent(physics.get());
    TweenManager::SetCurrent(tweens.get());
    UiSystem::SetCurrent(&ui);
}

Engine::~Engine() {
    // The scene goes first: its components leave events and services while those still exist.
    scene.reset();
    tweens->Clear();
    ObjectPool::SetCurrent(nullptr);
    PhysicsWorld::SetCurrent(nullptr);
    TweenManager::SetCurrent(nullptr);
    UiSystem::SetCurrent(nullptr);
    current = nullptr;
}

Engine& Engine::Get() {
    if (current == nullptr) {
        throw std::logic_error("no Engine exists");
    }
    return *current;
}

bool Engine::Exists() {
    return current != nullptr;
}

void Engine::LoadScene(Scene::Builder builder) {
    if (isInFrame) {
        pendingLoad = std::move(builder);
        return;
    }
    tweens->Clear();
    scene->Reload(builder);
}

void Engine::Step(float unscaledSeconds) {
    isInFrame = true;
    Time::Advance(unscaledSeconds);
    Input::BeginFrame();
    ui.ProcessInput(*scene);
    if (Input::TouchCount() != 0) {  // most frames: the camera is not even looked for
        DispatchTaps();
    }
    physics->Step(Time::deltaTime);
    scene->RunStarts();
    scene->RunUpdates();
    scene->RunSequences();
    scene->RunLateUpdates();
    tweens->Update(Time::deltaTime, Time::unscaledDeltaTime);
    AudioManager::Get().Update(Time::unscaledDeltaTime);
    debugGui.BeginFrame();
    if (debugGui.IsVisible()) {
        scene->ForEachActiveComponent([this](Component& c) { c.OnDebugGui(debugGui); });
    }
    debugGui.SetClick(false, {});
    scene->FlushDestroyed();
    isInFrame = false;
    if (pendingLoad) {
        Scene::Builder builder = std::move(pendingLoad);
        pendingLoad = nullptr;
        LoadScene(builder);
    }
}

namespace {

// The collider with a touch target whose target holds the screen point, the nearest one first.
Collider* NearestTouchTarget(Scene& scene, const Camera& camera, glm::vec2 point) {
    const float pixelsPerUnit = RectTransform::CanvasToScreenScale().x;
    Collider* nearest = nullptr;
    float nearestDistance = 0.0f;
    scene.ForEachActiveComponent([&](Component& component) {
        Collider* collider = dynamic_cast<Collider*>(&component);
        if (collider == nullptr || collider->touchTargetSize <= 0.0f) {
            return;
        }
        const glm::vec3 onScreen = camera.WorldToScreenPoint(collider->GetWorldShape().center);
        if (onScreen.z <= 0.0f) {
            return;
        }
        const float distance = glm::length(glm::vec2(onScreen) - point);
        if (distance <= collider->touchTargetSize * 0.5f * pixelsPerUnit &&
            (nearest == nullptr || distance < nearestDistance)) {
            nearest = collider;
            nearestDistance = distance;
        }
    });
    return nearest;
}

}  // namespace

void Engine::DispatchTaps() {
    Camera* camera = Camera::GetMain();
    if (camera == nullptr) {
        return;
    }
    for (int i = 0; i < Input::TouchCount(); ++i) {
        const Touch& touch = Input::GetTouch(i);
        // Where the finger came down decides, even if that widget has just hidden itself.
        if (touch.phase != TouchPhase::Began || ui.IsFingerOverUI(*scene, touch.fingerId)) {
            continue;
        }
        RaycastHit hit;
        Collider* target = nullptr;
        // Trigger volumes (the pool's water, the jump zone) must not swallow taps on droplets.
        if (physics->Raycast(camera->ScreenPointToRay(touch.position), hit, camera->farClip,
                             false)) {
            target = hit.collider;
        }
        // A small moving target is caught anywhere inside its touch target, ahead of whatever
        // else the ray met.
        if (target == nullptr || target->touchTargetSize <= 0.0f) {
            if (Collider* near = NearestTouchTarget(*scene, *camera, touch.position)) {
                target = near;
            }
        }
        if (target != nullptr) {
            GameObject& tapped = target->GetGameObject();
            const ObjectHandle handle = tapped.GetHandle();
            for (std::size_t c = 0; c < tapped.GetComponents().size() && handle; ++c) {
                tapped.GetComponents()[c]->OnTapped();
            }
        }
    }
}

namespace {

// Every component that saves in a notification writes inside this one transaction, so the save
// moment lands whole or not at all: a kill between two savers can never keep money paid for a
// level that was not written.
template <typename Notify>
void AsOneSave(Scene& scene, Notify&& notify) {
    SaveStore* store = SaveStore::Current();
    if (store == nullptr) {
        scene.ForEachActiveComponent(notify);
        return;
    }
    SaveStore::Transaction save(*store);
    scene.ForEachActiveComponent(notify);
    save.Commit();
}

}  // namespace

void Engine::SendFocus(bool hasFocus) {
    AsOneSave(*scene, [hasFocus](Component& c) { c.OnApplicationFocus(hasFocus); });
}

void Engine::SendPause(bool isPaused) {
    AsOneSave(*scene, [isPaused](Component& c) { c.OnApplicationPause(isPaused); });
}

void Engine::SendQuit() {
    AsOneSave(*scene, [](Component& c) { c.OnApplicationQuit(); });
}
