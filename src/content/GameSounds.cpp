#include "content/GameSounds.h"

#include <string>
#include <utility>
#include <vector>

#include "content/ClipSynth.h"
#include "platform/audio/AudioManager.h"

void GameSounds::Register(AudioManager& audio) {
    // Synthesis takes a while: a manager that has the set already (a restarted session in the same
    // process) keeps it.
    if (audio.HasSoundGroup("Splash")) {
        return;
    }
    // The groups are known at once; the clips are synthesised meanwhile, so the first frame does
    // not wait for them.
    std::vector<AudioManager::ClipRecipe> recipes;
    std::vector<std::string> splashes;
    for (int v = 0; v < ClipSynth::kSplashVariations; ++v) {
        splashes.push_back("splash" + std::to_string(v + 1));
        recipes.push_back({splashes.back(), [v] { return ClipSynth::Splash(v); }});
    }
    // A droplet lands in the pool many times a second once the game runs: keep it soft.
    audio.RegisterSoundGroup("Splash", splashes, "SFX", 0.55f);

    recipes.push_back({"MoneyPop", ClipSynth::Coin});
    recipes.push_back({"Cash", ClipSynth::Cash});
    audio.RegisterSoundGroup("GoldSounds", {"MoneyPop", "Cash"});

    const std::pair<const char*, AudioClip (*)()> singles[] = {
        {"Coin", ClipSynth::Coin},     {"Pop", ClipSynth::Pop},
        {"Click", ClipSynth::Click},   {"LevelUp", ClipSynth::LevelUp},
        {"Whoosh", ClipSynth::Whoosh}, {"Fanfare", ClipSynth::Fanfare},
    };
    for (const auto& [group, make] : singles) {
        recipes.push_back({group, make});
        audio.RegisterSoundGroup(group, {group}, "SFX",
                                 std::string(group) == "Click" ? 0.6f : 1.0f);
    }
    audio.AddClipsLater(std::move(recipes));
}
