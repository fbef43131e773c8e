// The progression table and the stage files meet by stage name: every stage gets its row, no row
// is left without a stage, and a recipe without a row is refused rather than played with zeros.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "content/StageCatalog.h"
#include "content/StageProgression.h"

namespace {

void ExpectRowsApplied(const std::vector<StageRecipe>& recipes,
                       const std::vector<StageProgression::StageRow>& rows) {
    ASSERT_EQ(recipes.size(), rows.size()) << "a stage without a row or a row without a stage";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const StageData& data = recipes[i].data;
        const StageProgression::StageRow& row = rows[i];
        SCOPED_TRACE(data.name);
        // The table lists the stages in the catalog's order, so it reads as the progression.
        EXPECT_EQ(data.name, row.stage);
        EXPECT_EQ(data.waterLevelGoal, row.waterLevelGoal);
        EXPECT_EQ(data.levelReward, row.levelReward);
        EXPECT_EQ(data.levelCompleteDelay, row.levelCompleteDelay);
        EXPECT_EQ(data.stageSpeedMulti, row.stageSpeedMulti);
        EXPECT_EQ(data.stageSpecificDropletScale, row.stageSpecificDropletScale);
    }
}

}  // namespace

TEST(StageProgression, EveryStageOfTheCatalogPlaysWithItsRow) {
    ExpectRowsApplied(StageCatalog::NormalRecipes(), StageProgression::NormalStages());
    ExpectRowsApplied(StageCatalog::BonusRecipes(), StageProgression::BonusStages());
}

TEST(StageProgression, AStageWithoutARowIsRefused) {
    StageRecipe recipe{};
    recipe.data.name = "Unlisted Lagoon";
    EXPECT_THROW(StageProgression::Apply(recipe, StageProgression::NormalStages()),
                 std::logic_error);
    // A bonus stage's row is not looked for among the normal stages.
    recipe.data.name = "Golden Rush";
    EXPECT_THROW(StageProgression::Apply(recipe, StageProgression::NormalStages()),
                 std::logic_error);
}
