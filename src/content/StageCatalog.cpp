/*
 * Turns the hand-listed stage recipes into playable templates. Each list is gathered from the
 * Stages functions, gets its gameplay numbers from the StageProgression rows, and for the template
 * functions then goes through Assemble. Nothing is cached, so each call builds its whole list
 * anew.
 */
#include "content/StageCatalog.h"

#include "content/StageProgression.h"
#include "content/stages/StageAssembler.h"
#include "content/stages/Stages.h"

namespace {

// Rows are matched by stage name, not by position, so the order of `recipes` alone sets the order
// of the result. A recipe without a row makes Apply throw, and no list is returned.
std::vector<StageRecipe> WithProgression(std::vector<StageRecipe> recipes,
                                         const std::vector<StageProgression::StageRow>& rows) {
    for (StageRecipe& recipe : recipes) {
        StageProgression::Apply(recipe, rows);
    }
    return recipes;
}

std::vector<StageTemplate> Assemble(const std::vector<StageRecipe>& recipes) {
    std::vector<StageTemplate> templates;
    templates.reserve(recipes.size());
    for (const StageRecipe& recipe : recipes) {
        templates.push_back(StageAssembler::Make(recipe));
    }
    return templates;
}

}  // namespace

namespace StageCatalog {

std::vector<StageRecipe> NormalRecipes() {
    return WithProgression(
        {Stages::Meadow(), Stages::Beach(), Stages::AutumnForest(), Stages::SnowyHills(),
         Stages::DesertOasis(), Stages::CandyLand(), Stages::NightGarden(), Stages::VolcanoRim(),
         Stages::Jungle(), Stages::SkyIslands()},
        StageProgression::NormalStages());
}

std::vector<StageRecipe> BonusRecipes() {
    return WithProgression({Stages::GoldenRush(), Stages::ChubbyParty(), Stages::SpeedFrenzy()},
                           StageProgression::BonusStages());
}

std::vector<StageTemplate> NormalStages() {
    return Assemble(NormalRecipes());
}

std::vector<StageTemplate> BonusStages() {
    return Assemble(BonusRecipes());
}

}  // namespace StageCatalog
