#include "app/PersistentObject.h"

#include "gameplay/GameplayManager.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/WallClock.h"
#include "platform/save/SaveStore.h"
#include "ui/UIManager.h"

PersistentObject* PersistentObject::Instance = nullptr;
PersistentObject::GoldenBoyReady PersistentObject::OnGoldenBoyReady;
PersistentObject::DualAdReady PersistentObject::OnDualAdReady;

const Component::InvokeTable* PersistentObject::GetInvokeTable() const {
    static const InvokeTable table = MakeInvokeTable<PersistentObject>(
        {{"LoadLevel", &PersistentObject::LoadLevel},
         {"DisableTransitionObject", &PersistentObject::DisableTransitionObject}});
    return &table;
}

void PersistentObject::Awake() {
    if (Instance != nullptr && Instance != this && !Instance->GetGameObject().IsDestroyed()) {
        // The copy that comes with a reloaded scene: inert at once, gone at the end of the frame.
        GameObject& self = GetGameObject();
        self.SetActive(false);
        GetScene().Destroy(self);
        return;
    }
    Instance = this;
    ELoad();
    appHasStarted = false;
    GetGameObject().MarkToSurvive();
}

void PersistentObject::Start() {
    // No reminder service is wired yet: nothing to initialise or cancel.
    dualAdTimer = 10.0f;
}

void PersistentObject::OnDestroy() {
    if (Instance == this) {
        Instance = nullptr;
    }
}

void PersistentObject::OnApplicationFocus(bool hasFocus) {
    if (hasFocus) {
        if (appHasStarted) {
            if (hasLostFocus && GameplayManager::Instance != nullptr) {
                GameplayManager::Instance->CalculateMissingIncome(savedDateTime);
            }
        } else {
            appHasStarted = true;
        }
        hasLostFocus = false;
        return;
    }
    hasLostFocus = true;
    savedDateTime = WallClock::Now();
    ESave();
}

void PersistentObject::OnApplicationPause(bool isPaused) {
    if (isPaused) {
        ESave();
    }
}

void PersistentObject::OnApplicationQuit() {
    ESave();
}

void PersistentObject::TransitionStart() {
    if (IsTransitionPending()) {
        return;
    }
    if (transitionGO != nullptr) {
        transitionGO->SetActive(true);
    }
    if (transitionAnim != nullptr) {
        transitionAnim->SetTrigger("startTransition");
    }
    if (UIManager::Instance != nullptr && UIManager::Instance->uiAnim != nullptr) {
        UIManager::Instance->uiAnim->SetTrigger("transitionHide");
    }
    Invoke("LoadLevel", LoadLevelDelay);
}

void PersistentObject::LoadLevel() {
    if (sceneBuilder && Engine::Exists()) {
        Engine::Get().LoadScene(sceneBuilder);
    }
    TransitionEnd();
}

void PersistentObject::TransitionEnd() {
    if (transitionAnim != nullptr) {
        transitionAnim->SetTrigger("endTransition");
    }
    Invoke("DisableTransitionObject", DisableTransitionDelay);
}

void PersistentObject::DisableTransitionObject() {
    if (transitionGO != nullptr) {
        transitionGO->SetActive(false);
    }
}

Timestamp PersistentObject::GetSavedDateTime() {
    if (!isLoadedDateTime) {
        return WallClock::Now();
    }
    isLoadedDateTime = false;
    return savedDateTime;
}

void PersistentObject::ESave() {
    SaveStore* store = SaveStore::Current();
    if (store == nullptr) {
        return;
    }
    SaveStore::Transaction transaction(*store);
    // The moment of writing, not the field: a pause or quit saves when the player leaves.
    store->SaveTimestamp("savedDateTime", WallClock::Now());
    transaction.Commit();
}

void PersistentObject::ELoad() {
    const Timestamp now = WallClock::Now();
    SaveStore* store = SaveStore::Current();
    savedDateTime = store != nullptr ? store->LoadTimestamp("savedDateTime", now) : now;
    isLoadedDateTime = true;
}
