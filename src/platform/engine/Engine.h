// Owns the scene and the engine's services, and runs one frame in the fixed order:
// input, physics triggers, Start/Update, sequences and delayed calls, LateUpdate, tweens, debug
// controls; then destroyed objects are freed and a requested scene reload happens. Drawing is the
// caller's: the desktop loop renders after Step, headless runs do not.
#pragma once

#include <functional>
#include <memory>

#include "platform/engine/Scene.h"
#include "platform/pool/ObjectPool.h"
#include "platform/ui/DebugGui.h"
#include "platform/ui/UiSystem.h"

class PhysicsWorld;
class TweenManager;

class Engine {
public:
    Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    static Engine& Get();
    static bool Exists();

    Scene& GetScene() { return *scene; }
    ObjectPool& GetPool() { return pool; }
    PhysicsWorld& GetPhysics() { return *physics; }
    TweenManager& GetTweens() { return *tweens; }
    DebugGui& GetDebugGui() { return debugGui; }

    // Builds the scene now (the first load) or, when called during a frame, at the end of it.
    void LoadScene(Scene::Builder builder);
    bool IsReloadPending() const { return static_cast<bool>(pendingLoad); }

    // Whether the host presents the frames (a window or a page shows them, a screenshot draws
    // them) or nothing is ever shown (headless runs, scripts, the bot): then the components marked
    // presentation-only do not run. The host chooses once, at start; a new engine presents.
    void SetPresenting(bool isPresenting) { scene->SetPresenting(isPresenting); }
    bool IsPresenting() const { return scene->IsPresenting(); }

    // One frame of the given real length; the time scale applies to the game's share of it.
    void Step(float unscaledSeconds);

    // Application notifications, delivered to every active component.
    void SendFocus(bool hasFocus);
    void SendPause(bool isPaused);
    void SendQuit();

private:
    void DispatchTaps();

    std::unique_ptr<Scene> scene;
    ObjectPool pool;
    std::unique_ptr<PhysicsWorld> physics;
    std::unique_ptr<TweenManager> tweens;
    UiSystem ui;
    DebugGui debugGui;
    Scene::Builder pendingLoad;
    bool isInFrame = false;
};
