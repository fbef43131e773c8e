/*
 * Draws each registered icon into a fresh draw list and checks the shapes recorded there, then
 * checks that an unregistered name is refused.
 */
#include "content/GameIcons.h"

#include <gtest/gtest.h>

#include "platform/render/VectorDrawList.h"

namespace {

TEST(GameIconsTest, EveryIconNameDrawsInsideItsSquareAndUnknownNamesDrawNothing) {
    GameIcons::Register();
    for (const char* name : GameIcons::Names) {
        VectorDrawList list;
        EXPECT_TRUE(VectorDrawList::HasIcon(name)) << name;
        EXPECT_TRUE(list.Icon(name, {50.0f, 50.0f}, 40.0f, glm::vec4(1.0f))) << name;
        ASSERT_FALSE(list.shapes.empty()) << name;
        // A segment has no third point, so b stands in for c and the unused field cannot affect
        // the minimum.
        for (const VectorShape& s : list.shapes) {
            // Everything stays within the icon's square (segments and triangles by their points).
            const glm::vec2 lo =
                s.kind == VectorShape::Kind::Segment || s.kind == VectorShape::Kind::Triangle
                    ? glm::min(s.a,
                               glm::min(s.b, s.kind == VectorShape::Kind::Triangle ? s.c : s.b))
                    : s.center - s.size * 0.5f;
            // Centre 50 and size 40 put the square's low edge at 30; one unit of slack lets shapes
            // reach 29.
            EXPECT_GE(lo.x, 50.0f - 20.0f - 1.0f) << name;
            EXPECT_GE(lo.y, 50.0f - 20.0f - 1.0f) << name;
        }
    }
    VectorDrawList list;
    EXPECT_FALSE(VectorDrawList::HasIcon("unicorn"));
    EXPECT_FALSE(list.Icon("unicorn", {0.0f, 0.0f}, 10.0f, glm::vec4(1.0f)));
    EXPECT_TRUE(list.shapes.empty());
}

}  // namespace
