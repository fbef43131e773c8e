// The one scene object that outlives scene loads: it runs the covering transition around the reload
// that starts the next stage, keeps the time the player last left, for the offline earnings, and
// leaves three reminders behind whenever the player goes away.
#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <variant>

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

    // The local notification record the game fills before handing it to the notifications service.
    struct LocalNotification {
        using UserInfoValue = std::variant<std::string, int, bool>;

        std::string title;
        std::string subtitle;
        std::string body;
        std::optional<int> badge;  // unset: the service's default
        std::map<std::string, UserInfoValue> userInfo;
        std::optional<std::string> categoryId;
        std::string smallIcon;  // resource names the device resolves
        std::string largeIcon;
    };

    // A reminder left when the player goes away, in the order they are scheduled.
    struct Reminder {
        std::chrono::seconds delay;
        const char* subtitle;
        const char* body;
    };

    static PersistentObject* Instance;
    // Nothing in the game raises these yet; GameplayManager and UIManager listen.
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
    // The scene that a transition loads again: the active scene.
    Scene::Builder sceneBuilder;

    static constexpr float LoadLevelDelay = 1.366f;
    static constexpr float DisableTransitionDelay = 1.1f;
    static constexpr const char* NotificationTitle = "Plinkwell";
    static constexpr const char* SmallIconName = "YOUR_CUSTOM_SMALL_ICON";
    static constexpr const char* LargeIconName = "YOUR_CUSTOM_LARGE_ICON";
    static const Reminder Reminders[3];

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool isPaused) override;
    void OnApplicationQuit() override;

    // Covers the screen and, 1.366 s of game time later, loads the scene again behind the cover;
    // the overlay uncovers and hides 1.1 s after that. A transition whose reload is still to come
    // is not started twice.
    void TransitionStart();
    void LoadLevel();
    void TransitionEnd();
    void DisableTransitionObject();
    // The time of leaving loaded at launch, on the first call of the run; the current time after.
    Timestamp GetSavedDateTime();
    bool IsTransitionPending() const { return IsInvoking("LoadLevel"); }

    // Schedules one reminder `timeSchedule` from now. Its id is named after the delay, so leaving
    // twice without coming back between replaces the reminders instead of doubling them.
    void ScheduleNotification(std::chrono::seconds timeSchedule, const std::string& subtitleString,
                              const std::string& bodyString);
    static LocalNotification PrepareNotificationContent(const std::string& subtitleString,
                                                        const std::string& bodyString);
    static std::string ReminderId(std::chrono::seconds timeSchedule);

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
