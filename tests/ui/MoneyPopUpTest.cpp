// The floating money amounts: clear of the money counter from their first frame, spread out when
// many come at once, rising a little and fading before they leave.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "../gameplay/CoreLoopFixture.h"
#include "content/FloatingAmount.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

class MoneyPopUpTest : public CoreLoopFixture {
protected:
    std::vector<GameObject*> Amounts() {
        return engine->GetPool().GetSpawned("SpawnedMoneyCounter");
    }
    static bool Overlap(const Rect& a, const Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
               b.y < a.y + a.height;
    }
};

TEST_F(MoneyPopUpTest, AShowerOfAmountsStaysClearOfTheCounterAndOfEachOtherAndFades) {
    Launch();
    KeepPoolFromFilling();
    const Rect counter =
        engine->GetScene().Find("MoneyPanel")->GetComponent<RectTransform>()->GetScreenRect();
    for (int i = 0; i < 6; ++i) {
        gm().AddMoney(123456.0f);
    }
    const std::vector<GameObject*> amounts = Amounts();
    ASSERT_EQ(amounts.size(), 6u);
    float firstAlpha = 0.0f;
    float lastAlpha = 1.0f;
    int frames = 0;
    while (!Amounts().empty() && frames < 180) {
        Frames(1);
        ++frames;
        std::vector<Rect> shown;
        for (GameObject* amount : Amounts()) {
            shown.push_back(amount->GetComponent<RectTransform>()->GetScreenRect());
            EXPECT_FALSE(Overlap(shown.back(), counter)) << "frame " << frames;
        }
        for (std::size_t a = 0; a < shown.size(); ++a) {
            for (std::size_t b = a + 1; b < shown.size(); ++b) {
                EXPECT_FALSE(Overlap(shown[a], shown[b])) << "frame " << frames;
            }
        }
        if (!Amounts().empty()) {
            const float alpha = Amounts()[0]->GetComponentInChildren<Text>()->color.a;
            firstAlpha = frames == 1 ? alpha : firstAlpha;
            lastAlpha = alpha;
        }
    }
    EXPECT_LT(frames, 90) << "gone within a second and a half";
    EXPECT_GT(firstAlpha, 0.9f);
    EXPECT_LT(lastAlpha, 0.1f);
}

TEST_F(MoneyPopUpTest, AnAmountRisesFromWhereItStarted) {
    Launch();
    KeepPoolFromFilling();
    gm().AddMoney(5.0f);
    ASSERT_EQ(Amounts().size(), 1u);
    RectTransform& rect = *Amounts()[0]->GetComponent<RectTransform>();
    const float start = rect.GetScreenRect().Center().y;
    Frames(40);
    EXPECT_GT(rect.GetScreenRect().Center().y, start + 5.0f);
}

// More amounts than places: each takes the first free place, else the place whose oldest amount is
// the oldest of all; one that leaves frees its place, or hands it to the next oldest there.
TEST_F(MoneyPopUpTest, AnAmountTakesAFreePlaceOrTheOldestOnesPlace) {
    Launch();
    KeepPoolFromFilling();
    std::vector<FloatingAmount*> made;
    auto add = [&] {  // the pool lists what is out in the order it came out
        gm().AddMoney(1.0f);
        made.push_back(Amounts().back()->GetComponent<FloatingAmount>());
        return made.back()->GetPlace();
    };
    auto leave = [&](std::size_t index) {
        engine->GetPool().Despawn(made[index]->GetGameObject());
    };
    std::vector<int> places;
    for (int i = 0; i < 6; ++i) {
        places.push_back(add());  // 0 to 5, at once
    }
    Frames(1);
    places.push_back(add());  // all held, all as old: the first place (#6)
    leave(3);
    places.push_back(add());  // the free place (#7)
    Frames(1);
    places.push_back(add());  // the oldest ones hold 0, 1, 2, 4, 5: the first of them (#8)
    leave(0);                 // #6 is now the oldest at place 0
    places.push_back(add());  // so place 1 holds the oldest (#9)
    EXPECT_EQ(places, (std::vector<int>{0, 1, 2, 3, 4, 5, 0, 3, 0, 1}));
}

// Unseen, an amount is not placed or faded, but it takes the same place and leaves on the same
// frame as a seen one: the pool sees no difference.
TEST_F(MoneyPopUpTest, AnUnseenAmountKeepsItsPlaceAndLeavesOnTheSameFrame) {
    Launch();
    KeepPoolFromFilling();
    auto play = [&] {
        std::vector<int> places;
        for (int i = 0; i < 3; ++i) {
            gm().AddMoney(1.0f);
            places.push_back(Amounts().back()->GetComponent<FloatingAmount>()->GetPlace());
            Frames(7);
        }
        int frames = 0;
        while (!Amounts().empty() && frames < 300) {
            Frames(1);
            ++frames;
        }
        return std::make_pair(places, frames);
    };
    const auto seen = play();
    engine->SetPresenting(false);
    const auto unseen = play();
    EXPECT_EQ(unseen.first, seen.first);
    EXPECT_EQ(unseen.second, seen.second);
    EXPECT_GT(seen.second, 0);
}

}  // namespace
