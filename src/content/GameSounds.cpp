#include "content/GameSounds.h"

#include <string>
#include <utility>
#include <vector>

#include "content/ClipSynth.h"
#include "platform/audio/AudioManager.h"

namespace {
AudioClip Named(AudioClip clip, std::string name) {
    clip.name = std::move(name);
    return clip;
}
}  // namespace

void GameSounds::Register(AudioManager& audio) {
    // Synthesis takes a while: a manager that has the set already (a restarted session in the same
    // process) keeps it.
    if (audio.HasSoundGroup("Splash")) {
        return;
    }
    std::vector<std::string> splashes;
    for (int v = 0; v < ClipSynth::kSplashVariations; ++v) {
        AudioClip clip = ClipSynth::Splash(v);
        splashes.push_back(clip.name);
        audio.AddClip(std::move(clip));
    }
    // A droplet lands in the pool many times a second once the game runs: keep it soft.
    audio.RegisterSoundGroup("Splash", splashes, "SFX", 0.55f);

    const AudioClip coin = ClipSynth::Coin();
    audio.AddClip(Named(coin, "MoneyPop"));
    audio.AddClip(Named(ClipSynth::Cash(), "Cash"));
    audio.RegisterSoundGroup("GoldSounds", {"MoneyPop", "Cash"});

    const std::pair<const char*, AudioClip> singles[] = {
        {"Coin", coin},
        {"Pop", ClipSynth::Pop()},
        {"Click", ClipSynth::Click()},
        {"LevelUp", ClipSynth::LevelUp()},
        {"Whoosh", ClipSynth::Whoosh()},
        {"Fanfare", ClipSynth::Fanfare()},
    };
    for (const auto& [group, clip] : singles) {
        audio.AddClip(Named(clip, group));
        audio.RegisterSoundGroup(group, {group}, "SFX",
                                 std::string(group) == "Click" ? 0.6f : 1.0f);
    }
}
