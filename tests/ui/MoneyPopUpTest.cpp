// The floating money amounts: clear of the money counter from their first frame, spread out when
// many come at once, rising a little and fading before they leave.
#include <gtest/gtest.h>

#include <vector>

#include "../gameplay/CoreLoopFixture.h"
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

}  // namespace
