/*
 * Drives a session frame by frame: Play either lifts the finger of the last tap or lets Think act,
 * then runs the frame. Think deals with a running clip first and then, on every sixth frame, with
 * the review dialog, pop-ups, video offers, special droplets, upgrades and a field tap, in that
 * order. Buttons are pressed by widget name through UiSystem, while droplets and the field get a
 * finger press that lasts one frame. The answer to an offer is drawn once and remembered while the
 * offer stands, so repeated looks do not draw again.
 */
#include "app/Bot.h"

#include <algorithm>
#include <cmath>

#include "app/GameSession.h"
#include "droplets/BonusDroplet.h"
#include "platform/ads/AdService.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Random.h"
#include "platform/engine/Screen.h"
#include "platform/physics/Collider.h"
#include "platform/review/ReviewPrompt.h"
#include "platform/ui/UiSystem.h"
#include "upgrades/UpgradeManager.h"

// Taps every one to four seconds, shops twice a second, takes every other video.
const Bot::Tuning Bot::Default{1.0f, 4.0f, 0.5f, 0.5f, 4.0f};

namespace {

// Converts the tuning's seconds to frames; the gaps come out right only while
// GameSession::HeadlessStep is a sixtieth of a second.
constexpr float FramesPerSecond = 60.0f;
// How often, in frames, the bot looks at the screen: a player reacts in about a tenth of a second.
constexpr long ThinkEveryFrames = 6;

// Base names: CollectPopups adds ".mainButton" and ".bonusButton" to them, and deals with the
// pop-ups in this order.
const char* const PopupNames[] = {"missingIncomePopup", "levelCompletePopup", "bonusStagePopup"};
// Full widget names, which also serve as keys in the same offers map as the pop-ups, so no name
// may appear in both lists.
const char* const OfferButtonNames[] = {"doubleMoneyButton", "dualAdButton",
                                        "Speed.adUpgradeButton", "Size.adUpgradeButton",
                                        "Income.adUpgradeButton"};

// A snapshot of the shown widgets. Find returns a pointer into list, valid only while the snapshot
// lives, and null for a widget that is not shown.
struct ShownWidgets {
    std::vector<WidgetInfo> list;
    const WidgetInfo* Find(const std::string& name) const {
        for (const WidgetInfo& widget : list) {
            if (widget.name == name) {
                return &widget;
            }
        }
        return nullptr;
    }
    bool IsPressable(const std::string& name) const {
        const WidgetInfo* widget = Find(name);
        return widget != nullptr && widget->isInteractable;
    }
};

// A press can change what is shown, so the methods that answer widgets each take a new snapshot
// instead of sharing one.
ShownWidgets Look(GameSession& session) {
    return {UiSystem::Get().ListShownWidgets(session.GetEngine().GetScene())};
}

bool Press(GameSession& session, const std::string& name) {
    return UiSystem::Get().PressWidget(session.GetEngine().GetScene(), name);
}

}  // namespace

Bot::Bot(const Tuning& botTuning) : tuning(botTuning) {}

const char* Bot::TypeName(BonusDropletType type) {
    switch (type) {
        case BonusDropletType::GoldenDroplet:
            return "GoldenDroplet";
        case BonusDropletType::DoubleSpeedDroplet:
            return "DoubleSpeedDroplet";
        case BonusDropletType::BigDroplet:
            return "BigDroplet";
    }
    return "Unknown";
}

// Lists the enabled bonus droplets with the point to tap. One that cannot be placed on screen is
// still listed, at -1, -1, which IsOnScreen turns down.
std::vector<Bot::SpecialDroplet> Bot::SpecialDropletsOut(Scene& scene) {
    std::vector<SpecialDroplet> found;
    const Camera* camera = Camera::GetMain();
    for (const auto& object : scene.GetObjects()) {
        const BonusDroplet* bonus = object->GetComponent<BonusDroplet>();
        if (bonus == nullptr || !bonus->IsActiveAndEnabled()) {
            continue;
        }
        // Where the tap ray test finds it: the centre of its solid collider.
        glm::vec3 point = object->transform.GetPosition();
        std::vector<Collider*> colliders;
        object->GetComponentsInChildren(colliders);
        for (const Collider* collider : colliders) {
            if (!collider->isTrigger && collider->IsActiveAndEnabled()) {
                // The first enabled solid collider wins; without one the object's own position
                // stands.
                point = collider->GetWorldShape().center;
                break;
            }
        }
        SpecialDroplet droplet;
        droplet.type = bonus->bonusDropletType;
        droplet.object = object->GetHandle();
        if (camera != nullptr) {
            const glm::vec3 viewport = camera->WorldToViewportPoint(point);
            droplet.x = viewport.x;
            // The viewport's y grows upwards and a tap's y downwards: a droplet at viewport height
            // 0.75 is tapped at 0.25.
            droplet.y = 1.0f - viewport.y;
            if (viewport.z <= 0.0f) {  // behind the camera: nowhere on screen
                droplet.x = droplet.y = -1.0f;
            }
        } else {
            droplet.x = droplet.y = -1.0f;
        }
        found.push_back(droplet);
    }
    return found;
}

// The frame counter runs on, so both timers are set to the current frame: the bot may tap and shop
// at its next look instead of waiting out old gaps.
void Bot::Forget() {
    offers.clear();
    droplets.clear();
    pendingReleaseFinger = 0;
    nextTapFrame = frame;
    nextShopFrame = frame;
}

long Bot::FramesOf(float seconds) const {
    // At least one frame, so that a tiny gap still moves a timer forward: 0.5 s gives 30 frames,
    // while 0.004 s would round to 0 and gives 1.
    return std::max(1L, std::lround(seconds * FramesPerSecond));
}

void Bot::Play(GameSession& session, long frames) {
    for (long i = 0; i < frames; ++i) {
        // The press was made before the previous frame ran, so the game has seen the finger down
        // for one whole frame before it is lifted here. Thinking is skipped on this frame.
        if (pendingReleaseFinger != 0) {
            Input::ReleaseFinger(pendingReleaseFinger);
            pendingReleaseFinger = 0;
        } else if (i + 1 < frames) {
            // Nothing new on the last frame: a tap begun there could not end within the run.
            Think(session);
        }
        session.Frame(GameSession::HeadlessStep);
        ++frame;
    }
}

void Bot::Think(GameSession& session) {
    // Checked on every frame, not just every sixth, and ahead of everything else: while a clip is
    // opening or showing, the bot touches nothing in the game.
    if (WatchVideo(session)) {
        return;
    }
    if (frame % ThinkEveryFrames != 0) {
        return;
    }
    if (AnswerReviewDialog(session)) {
        return;
    }
    // The order matters: a droplet tap leaves a finger pending, which makes BuyCheapestUpgrade and
    // TapField pass until a later look.
    CollectPopups(session);
    AnswerOfferButtons(session);
    AnswerSpecialDroplets(session);
    BuyCheapestUpgrade(session);
    TapField(session);
}

bool Bot::WatchVideo(GameSession& session) {
    AdService& ads = AdService::Get();
    const AdService::State state = ads.GetState();
    if (state == AdService::State::Opening) {
        return true;
    }
    if (!ads.IsShowing()) {
        return false;
    }
    // Both conditions must hold, so a clip that can already be closed is still watched until its
    // reward is earned.
    if (ads.CanClose() && ads.HasEarnedReward()) {
        // The clip's own close button; were it not drawn, the bot would wait forever.
        if (!Press(session, AdService::CloseButtonName)) {
            ads.Close();
        }
    }
    return true;
}

// The dialog covers the game and pauses it: nothing else can be done until it is answered.
bool Bot::AnswerReviewDialog(GameSession& session) {
    if (!ReviewPrompt::Get().IsDialogShown()) {
        return false;
    }
    const ShownWidgets shown = Look(session);
    if (shown.IsPressable(ReviewPrompt::NotNowButtonName)) {
        Press(session, ReviewPrompt::NotNowButtonName);
    }
    // True even when the button could not be pressed yet, so the bot waits and tries again at its
    // next look.
    return true;
}

// The chance is drawn on the first sight of a key only; drawing at every look would soon turn
// nearly every refusal into a yes. The reference stays good while other keys are added, since a
// map does not move its entries, but not after its own key is erased.
Bot::Offer& Bot::Decide(const std::string& key) {
    auto found = offers.find(key);
    if (found == offers.end()) {
        Offer offer;
        offer.isTaken = Random::Value() < tuning.takeVideoChance;
        offer.seenAtFrame = frame;
        found = offers.emplace(key, offer).first;
    }
    return found->second;
}

void Bot::CollectPopups(GameSession& session) {
    const ShownWidgets shown = Look(session);
    for (const char* popup : PopupNames) {
        const std::string mainName = std::string(popup) + ".mainButton";
        const std::string bonusName = std::string(popup) + ".bonusButton";
        if (shown.Find(mainName) == nullptr && shown.Find(bonusName) == nullptr) {
            // Neither button is shown, so this showing is over and the pop-up's next one gets a
            // fresh draw and a fresh patience time.
            offers.erase(popup);
            continue;
        }
        Offer& offer = Decide(popup);
        // The entry is kept after the press, with isAnswered set, so that a pop-up still standing
        // after its video is collected through the main button below.
        if (offer.isTaken && !offer.isAnswered && shown.IsPressable(bonusName)) {
            if (Press(session, bonusName)) {
                offer.isAnswered = true;
            }
            return;
        }
        // Counted from the first look that saw the pop-up: with 4 seconds of patience, an offer
        // seen at frame 600 is collected plain from frame 840 on.
        const bool isPatienceOver =
            frame - offer.seenAtFrame >= FramesOf(tuning.videoPatienceSeconds);
        // An answered offer whose pop-up is still up had its video cut short: take it plain.
        if (shown.IsPressable(mainName) && (!offer.isTaken || offer.isAnswered || isPatienceOver)) {
            if (Press(session, mainName)) {
                offers.erase(popup);
            }
            return;
        }
    }
}

void Bot::AnswerOfferButtons(GameSession& session) {
    const ShownWidgets shown = Look(session);
    for (const char* name : OfferButtonNames) {
        const WidgetInfo* widget = shown.Find(name);
        if (widget == nullptr) {
            offers.erase(name);
            continue;
        }
        Offer& offer = Decide(name);
        if (offer.isAnswered) {
            continue;
        }
        if (!offer.isTaken) {
            // A refusal counts as an answer and holds until the button disappears, which erases
            // the entry.
            offer.isAnswered = true;
            continue;
        }
        // Press comes last, so the button is tried only when a video is ready; otherwise the offer
        // stays open for a later look.
        if (widget->isInteractable && AdService::Get().IsRewardedVideoAvailable() &&
            Press(session, name)) {
            offer.isAnswered = true;
            return;
        }
    }
}

void Bot::AnswerSpecialDroplets(GameSession& session) {
    // Handles whose object is gone test false; dropping them keeps the list from growing over a
    // long run.
    std::erase_if(droplets, [](const auto& entry) { return !entry.first; });
    if (!AdService::Get().IsRewardedVideoAvailable()) {
        return;
    }
    for (const SpecialDroplet& droplet : SpecialDropletsOut(session.GetEngine().GetScene())) {
        auto known = std::find_if(droplets.begin(), droplets.end(),
                                  [&](const auto& entry) { return entry.first == droplet.object; });
        if (known == droplets.end()) {
            Offer offer;
            offer.isTaken = Random::Value() < tuning.takeVideoChance;
            offer.seenAtFrame = frame;
            if (!offer.isTaken) {
                offer.isAnswered = true;
            }
            droplets.emplace_back(droplet.object, offer);
            // Adding to the vector may move its entries, so the iterator is taken anew, and the
            // reference below only after that.
            known = droplets.end() - 1;
        }
        Offer& offer = known->second;
        // A droplet off screen is left unanswered, so it is tapped once it comes into view.
        if (offer.isAnswered || !droplet.IsOnScreen()) {
            continue;
        }
        TapAt(droplet.x, droplet.y);
        // Marked when the tap begins, whether or not it hits: a droplet gets one try.
        offer.isAnswered = true;
        return;
    }
}

void Bot::BuyCheapestUpgrade(GameSession& session) {
    if (frame < nextShopFrame || pendingReleaseFinger != 0) {
        return;
    }
    // Set before anything is bought, so a look that finds nothing affordable also waits out the
    // gap.
    nextShopFrame = frame + FramesOf(tuning.shopGapSeconds);
    const UpgradeManager* upgrades = UpgradeManager::Instance;
    if (upgrades == nullptr) {
        return;
    }
    const std::pair<const char*, float> choices[] = {
        {"Speed.upgradeButton", upgrades->nextSpawnRateCost},
        {"Size.upgradeButton", upgrades->nextDropletSizeCost},
        {"Income.upgradeButton", upgrades->nextIncomeCost},
    };
    const ShownWidgets shown = Look(session);
    const char* cheapest = nullptr;
    float cheapestPrice = 0.0f;
    for (const auto& [name, price] : choices) {
        // The button is only usable while the money covers its price.
        if (shown.IsPressable(name) && (cheapest == nullptr || price < cheapestPrice)) {
            // The strict comparison lets the earlier entry win a tie: at equal prices Speed goes
            // before Size, and Size before Income.
            cheapest = name;
            cheapestPrice = price;
        }
    }
    if (cheapest != nullptr && Press(session, cheapest)) {
    }
}

void Bot::TapField(GameSession& session) {
    if (frame < nextTapFrame || pendingReleaseFinger != 0) {
        return;
    }
    // The gap and the point are drawn before the UI test, so a covered spot uses up the same
    // random numbers as a tap and also costs a full gap.
    nextTapFrame =
        frame + FramesOf(Random::Range(tuning.minTapGapSeconds, tuning.maxTapGapSeconds));
    // Somewhere in the middle of the field, never on a button or a pop-up.
    const float x = Random::Range(0.2f, 0.8f);
    const float y = Random::Range(0.35f, 0.6f);
    // Input counts pixels from the bottom: on a screen 960 high, y 0.35 becomes 624.
    const glm::vec2 pixels{x * static_cast<float>(Screen::width),
                           (1.0f - y) * static_cast<float>(Screen::height)};
    if (UiSystem::Get().IsPointerOverUI(session.GetEngine().GetScene(), pixels)) {
        return;
    }
    TapAt(x, y);
}

void Bot::TapAt(float x, float y) {
    const glm::vec2 pixels{x * static_cast<float>(Screen::width),
                           (1.0f - y) * static_cast<float>(Screen::height)};
    // A new id for every tap, counted up from a million, so it is never 0, which in
    // pendingReleaseFinger means that no finger is down.
    const int finger = nextFingerId++;
    Input::PressFinger(finger, pixels);
    pendingReleaseFinger = finger;
}
