// The one scene object that outlives scene loads: it runs the covering transition around the reload
// that starts the next stage, and keeps the time the player last left, for the offline earnings.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Scene.h"
#include "platform/save/Timestamp.h"

class Animator;
class GameObject;

class PersistentObject : public Component {
public:
    using GoldenBoyReady = Event<>;
    using DualAdReady = Event<bool /*isSpeedAd*/>;

    static PersistentObject* Instance;
    static GoldenBoyReady OnGoldenBoyReady;
    static DualAdReady OnDualAdReady;

    GameObject* transitionGO = nullptr;  // the overlay; a child, so it survives the reload too
    Animator* transitionAnim = nullptr;
    Timestamp savedDateTime;
    bool isLoadedDateTime = false;
    bool appHasStarted = false;
    float goldenBoyTimer = 0.0f;
    bool isSpeedAd = true;
    float dualAdTimer = 10.0f;
    // The scene that a transition loads again.
    Scene::Builder sceneBuilder;

    static constexpr float LoadLevelDelay = 1.366f;
    static constexpr float DisableTransitionDelay = 1.1f;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool isPaused) override;
    void OnApplicationQuit() override;

    // Covers the screen and, 1.366 s later, loads the scene again. A transition already under way
    // is not started twice.
    void TransitionStart();
    void LoadLevel();
    void TransitionEnd();
    void DisableTransitionObject();
    // The time of leaving loaded at launch, on the first call of the run; the current time after.
    Timestamp GetSavedDateTime();
    bool IsTransitionPending() const { return IsInvoking("LoadLevel"); }

    void ESave();
    void ELoad();

protected:
    const InvokeTable* GetInvokeTable() const override;

private:
    // A focus gain pays the time since the last focus loss; a repeated gain with no loss between
    // (a window system announcing the focus twice at launch) has no time away to pay, and paying
    // the launch's time of leaving again would pay it twice.
    bool hasLostFocus = false;
};
