#include "app/PersistentObject.h"

#include "app/TransitionOverlay.h"
#include "gameplay/GameplayManager.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/WallClock.h"
#include "platform/notifications/NotificationService.h"
#include "platform/save/SaveStore.h"
#include "platform/ui/Image.h"
#include "ui/UIManager.h"

PersistentObject* PersistentObject::Instance = nullptr;
PersistentObject::GoldenBoyReady PersistentObject::OnGoldenBoyReady;
PersistentObject::DualAdReady PersistentObject::OnDualAdReady;

using std::chrono::hours;

// 18 hours, 3 days and 7 days after leaving, in hours: the web toolchain's library has no days.
// "H20" and "H204" are written with the digit zero; the last body ends in "!.".
const PersistentObject::Reminder PersistentObject::Reminders[3] = {
    {hours(18), "Water You Up To?", "Why not come play some Plinkwell to relax?"},
    {hours(3 * 24), "Dew You Want To Help?", "Your droplets need help filling up the pool."},
    {hours(7 * 24), "H20 is water, but what is H204?",
     "It's for filling up cups with your droplets!."},
};

const Component::InvokeTable* PersistentObject::GetInvokeTable() const {
    static const InvokeTable table = MakeInvokeTable<PersistentObject>(
        {{"LoadLevel", &PersistentObject::LoadLevel},
         {"DisableTransitionObject", &PersistentObject::DisableTransitionObject}});
    return &table;
}

void PersistentObject::Awake() {
    if (Instance != nullptr && Instance != this && !Instance->GetGameObject().IsDestroyed()) {
        // The copy that comes with a reloaded scene. The engine frees objects at the end of the
        // frame; deactivating it now means none of its hooks runs before then.
        GameObject& self = GetGameObject();
        self.SetActive(false);
        GetScene().Destroy(self);
        return;
    }
    Instance = this;
    ELoad();
    appHasStarted = false;
    GetGameObject().MarkToSurvive();
    if (transitionAnim != nullptr && transitionGO != nullptr) {
        if (Image* water = transitionGO->GetComponent<Image>()) {
            TransitionOverlay::AttachDefault(*transitionAnim, *water);
        }
    }
}

void PersistentObject::Start() {
    NotificationService& notifications = NotificationService::Get();
    notifications.Initialize();
    if (notifications.IsInitialized()) {
        // Reminders left at the last departure are for a player who has not come back.
        notifications.CancelAll();
    }
    dualAdTimer = 10.0f;
}

void PersistentObject::OnDestroy() {
    if (Instance == this) {
        Instance = nullptr;
    }
}

void PersistentObject::OnApplicationFocus(bool hasFocus) {
    NotificationService& notifications = NotificationService::Get();
    if (hasFocus) {
        if (appHasStarted) {
            if (hasLostFocus && GameplayManager::Instance != nullptr) {
                GameplayManager::Instance->CalculateMissingIncome(savedDateTime);
            }
        } else {
            appHasStarted = true;
        }
        hasLostFocus = false;
        if (notifications.IsInitialized()) {
            notifications.CancelAll();
        }
        return;
    }
    hasLostFocus = true;
    savedDateTime = WallClock::Now();
    ESave();
    if (notifications.IsInitialized()) {
        for (const Reminder& reminder : Reminders) {
            ScheduleNotification(reminder.delay, reminder.subtitle, reminder.body);
        }
    }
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
    // A transition begun while the last one still uncovers must not be hidden by its end.
    CancelInvoke("DisableTransitionObject");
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

void PersistentObject::ScheduleNotification(std::chrono::seconds timeSchedule,
                                            const std::string& subtitleString,
                                            const std::string& bodyString) {
    const LocalNotification content = PrepareNotificationContent(subtitleString, bodyString);
    // The desktop shows a title and a body: the subtitle leads the body, on a line of its own.
    NotificationService::Get().Schedule(ReminderId(timeSchedule), content.title,
                                        content.subtitle + "\n" + content.body,
                                        static_cast<double>(timeSchedule.count()));
}

PersistentObject::LocalNotification PersistentObject::PrepareNotificationContent(
    const std::string& subtitleString, const std::string& bodyString) {
    LocalNotification content;
    content.title = NotificationTitle;
    content.subtitle = subtitleString;
    content.body = bodyString;
    content.userInfo["string"] = std::string("OK");
    content.userInfo["number"] = 3;
    content.userInfo["bool"] = true;
    content.smallIcon = SmallIconName;
    content.largeIcon = LargeIconName;
    return content;
}

std::string PersistentObject::ReminderId(std::chrono::seconds timeSchedule) {
    return "plinkwell-reminder-" + std::to_string(timeSchedule.count()) + "s";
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
