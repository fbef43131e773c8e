// A play-testing player for headless runs: between frames it looks at the shown widgets, the
// special droplets and the ad clip, and acts as a reasonable player would: taps the field now and
// then, buys the cheapest upgrade it can afford, collects every reward, takes half of the offered
// videos (drawn from the game's seeded random source, so a seeded run replays), closes a
// video once it has played to its end and puts off the store-review dialog with "Not now".
#pragma once

#include <map>
#include <string>
#include <vector>

#include "droplets/BonusDropletType.h"
#include "platform/engine/ObjectHandle.h"

class GameSession;
class Scene;

class Bot {
public:
    struct Tuning {
        float minTapGapSeconds;  // game time between two taps on the field
        float maxTapGapSeconds;
        float shopGapSeconds;  // how often it looks at the upgrade buttons
        float takeVideoChance;
        // A reward it meant to triple but whose video is not ready is collected plain after this.
        float videoPatienceSeconds;
    };
    static const Tuning Default;

    // A special droplet in play, where a tap finds it: x and y from 0 to 1 from the top left of
    // the screen, as a script's tap takes them.
    struct SpecialDroplet {
        BonusDropletType type = BonusDropletType::GoldenDroplet;
        float x = 0.0f;
        float y = 0.0f;
        ObjectHandle object;
        bool IsOnScreen() const { return x >= 0.0f && x <= 1.0f && y >= 0.0f && y <= 1.0f; }
    };
    static std::vector<SpecialDroplet> SpecialDropletsOut(Scene& scene);
    static const char* TypeName(BonusDropletType type);

    explicit Bot(const Tuning& tuning = Default);

    // Plays exactly this many frames of the fixed headless step; every tap it begins also ends
    // within them.
    void Play(GameSession& session, long frames);
    // Forgets what it has seen; for a relaunch, when every object it knew is gone.
    void Forget();

private:
    struct Offer {
        bool isTaken = false;
        bool isAnswered = false;
        long seenAtFrame = 0;
    };

    void Think(GameSession& session);
    bool WatchVideo(GameSession& session);
    bool AnswerReviewDialog(GameSession& session);
    void CollectPopups(GameSession& session);
    void AnswerOfferButtons(GameSession& session);
    void AnswerSpecialDroplets(GameSession& session);
    void BuyCheapestUpgrade(GameSession& session);
    void TapField(GameSession& session);
    void TapAt(float x, float y);
    Offer& Decide(const std::string& key);
    long FramesOf(float seconds) const;

    Tuning tuning;
    long frame = 0;
    long nextTapFrame = 0;
    long nextShopFrame = 0;
    int pendingReleaseFinger = 0;
    int nextFingerId = 1000000;  // clear of the script's own fingers
    std::map<std::string, Offer> offers;
    std::vector<std::pair<ObjectHandle, Offer>> droplets;
};
