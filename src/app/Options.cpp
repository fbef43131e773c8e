/*
 * Keeps the player's settings in step between the options panel, the audio, the gameplay and the
 * save. Start takes them from the copy OnDestroy left earlier in the same launch, or else from the
 * save through ELoad. After that each toggle flips its flag and passes the change on at once,
 * while the save is written when the application quits. The flags say what is off, so the animator
 * is given their opposites.
 */
#include "app/Options.h"

#include <cstdio>

#include "app/UISetExtensions.h"
#include "gameplay/GameplayManager.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioManager.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/haptics/Haptics.h"
#include "platform/save/SaveStore.h"
#include "platform/ui/Toggle.h"
#include "ui/UIManager.h"

namespace {

constexpr const char* SfxBus = "SFX";

void SetWidget(Toggle* toggle, bool value) {
    if (toggle != nullptr) {
        UISetExtensions::Set(*toggle, value, false);
    }
}

Camera* BlurredCamera() {
    return UIManager::Instance != nullptr ? UIManager::Instance->camPP : nullptr;
}

Animator* HudAnimator() {
    return UIManager::Instance != nullptr ? UIManager::Instance->uiAnim : nullptr;
}

}  // namespace

// Static, so it outlives the scene: OnDestroy fills it and the next Start reads it. Empty means no
// started panel has been destroyed since the launch began.
std::optional<Options::Settings> Options::runSettings;

// GameSession calls this while it starts, so a restart within one process reads the save again
// instead of the previous session's values.
void Options::ForgetRunSettings() {
    runSettings.reset();
}

std::string Options::TrackNameFrom(const std::string& fileText) {
    std::string name = fileText;
    // An editor's line ending after the name is not part of it.
    if (!name.empty() && name.back() == '\n') {
        // Only one line ending is removed: "Soft Drums\r\n" becomes "Soft Drums", but a second
        // line break stays and fails the check for control characters below.
        name.pop_back();
        if (!name.empty() && name.back() == '\r') {
            name.pop_back();
        }
    }
    const char* problem = nullptr;
    if (name.empty()) {
        problem = "is empty";
    } else if (name.size() > MaxTrackNameBytes) {
        problem = "is too long to be a track name";
    } else {
        for (const char c : name) {
            // Where char is signed, bytes from 0x80 up are negative and would count as below 0x20;
            // the cast lets names with UTF-8 letters through.
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x20 || byte == 0x7F) {
                problem = "is not plain text";
                break;
            }
        }
    }
    if (problem != nullptr) {
        std::fprintf(stderr, "plinkwell: %s %s; the saved music track is ignored\n", TrackFileName,
                     problem);
        return {};
    }
    return name;
}

void Options::SetWidgets() {
    SetWidget(music, !isMusicMuted);
    SetWidget(sound, !isSoundMuted);
    SetWidget(option3, !isOption3Disabled);
    SetWidget(option4, !isOption4Disabled);
    // The flag itself, not its negation as for the others.
    SetWidget(vibrations, isVibrationsDisabled);
    SetWidget(loop, !isLoopingDisabled);
}

// Leaves the audio alone on purpose: its mutes are toggles, so applying them a second time would
// undo them.
void Options::TakeUpRunSettings(const Settings& settings) {
    isMusicMuted = settings.isMusicMuted;
    isSoundMuted = settings.isSoundMuted;
    isOption3Disabled = settings.isOption3Disabled;
    isOption4Disabled = settings.isOption4Disabled;
    isVibrationsDisabled = settings.isVibrationsDisabled;
    isLoopingDisabled = settings.isLoopingDisabled;
    SetWidgets();
    // The fresh gameplay starts with the launch values; the audio kept its state.
    if (GameplayManager* gm = GameplayManager::Instance) {
        gm->disableOption3 = isOption3Disabled;
        gm->disableOption4 = isOption4Disabled;
        gm->disableVibrations = isVibrationsDisabled;
    }
}

void Options::OnDestroy() {
    // A panel that never started has nothing worth handing on, and would replace good values with
    // its initial ones.
    if (!hasStarted) {
        return;
    }
    runSettings = Settings{isMusicMuted,      isSoundMuted,         isOption3Disabled,
                           isOption4Disabled, isVibrationsDisabled, isLoopingDisabled};
}

void Options::Start() {
    hasStarted = true;
    if (runSettings) {
        TakeUpRunSettings(*runSettings);
        return;
    }
    // False means no settings were ever saved: the flags keep their initial values, and neither
    // audio nor gameplay is touched.
    if (ELoad()) {
        SetWidgets();

        AudioManager& audio = AudioManager::Get();
        // The audio manager only offers a toggle. It is right here because a launch begins with
        // everything audible, so a single call mutes.
        if (isMusicMuted) {
            audio.ToggleMutePlaylist();
        }
        if (isSoundMuted) {
            audio.ToggleMuteBus(SfxBus);
        }
        if (GameplayManager* gm = GameplayManager::Instance) {
            if (isOption3Disabled) {
                gm->disableOption3 = true;
            }
            if (isOption4Disabled) {
                gm->disableOption4 = true;
            }
            if (isVibrationsDisabled) {
                gm->disableVibrations = true;
            }
        }
        // The saved track is started only when looping is on; otherwise the playlist goes on with
        // its own song and the name is just kept.
        if (!isLoopingDisabled) {
            // With no usable name the song already playing is the one that repeats.
            if (!musicTrack.empty() && !audio.PlaySong(musicTrack)) {
                std::fprintf(stderr,
                             "plinkwell: %s names no known music track; the saved music track "
                             "is ignored\n",
                             TrackFileName);
            }
            audio.SetSongLooping(true);
        }
    }
    // Vibrations are off at every launch; the player turns them on for the run.
    isVibrationsDisabled = true;
}

// Moves the blur by one BlurStep a frame, towards 1 while the panel is open and back to 0 once it
// is closed. The fade therefore depends on the number of frames, not on elapsed time, and each
// overshoot is cut back to the limit.
void Options::Update() {
    Camera* camera = BlurredCamera();
    if (camera == nullptr || optionsCanvas == nullptr) {
        return;
    }
    float& blur = camera->blurAmount;
    if (optionsCanvas->IsActiveSelf()) {
        if (blur < 1.0f) {
            blur += BlurStep;
            if (blur > 1.0f) {
                blur = 1.0f;
            }
        }
    } else if (blur > 0.0f) {
        blur -= BlurStep;
        if (blur < 0.0f) {
            blur = 0.0f;
        }
    }
}

void Options::OnApplicationQuit() {
    // Without a Start the saved settings were never read, and saving now would overwrite them with
    // initial values.
    if (hasStarted) {
        ESave();
    }
}

bool Options::IsOpen() const {
    return optionsCanvas != nullptr && optionsCanvas->IsActiveSelf();
}

void Options::EnableOptions() {
    if (optionsCanvas == nullptr) {
        return;
    }
    optionsCanvas->SetActive(true);
    if (Animator* hud = HudAnimator()) {
        hud->SetTrigger("hide");
    }
    // Fetched before CheckToggles, which does nothing without an animator.
    anima = optionsCanvas->GetComponent<Animator>();
    CheckToggles();
}

void Options::CloseOptions() {
    if (optionsCanvas != nullptr) {
        optionsCanvas->SetActive(false);
    }
    // Sent even when there is no canvas, whereas EnableOptions then returns before it touches the
    // HUD.
    if (Animator* hud = HudAnimator()) {
        hud->SetTrigger("show");
    }
}

void Options::SetAnimatorBool(const char* name, bool value) {
    if (anima != nullptr) {
        anima->SetBool(name, value);
    }
}

void Options::CheckToggles() {
    SetAnimatorBool("Music", !isMusicMuted);
    SetAnimatorBool("Sounds", !isSoundMuted);
    SetAnimatorBool("Option3", !isOption3Disabled);
    SetAnimatorBool("Option4", !isOption4Disabled);
    SetAnimatorBool("Vibrations", !isVibrationsDisabled);
    // The trigger comes after the bools, so they already hold the current settings when it is
    // raised. The loop setting has no bool here.
    if (anima != nullptr) {
        anima->SetTrigger("init");
    }
}

void Options::MuteMusic() {
    isMusicMuted = !isMusicMuted;
    SetAnimatorBool("Music", !isMusicMuted);
    // This flips the manager's own state, so the flag and the audio agree only if they agreed
    // before the call.
    AudioManager::Get().ToggleMutePlaylist();
}

void Options::MuteSounds() {
    isSoundMuted = !isSoundMuted;
    SetAnimatorBool("Sounds", !isSoundMuted);
    AudioManager::Get().ToggleMuteBus(SfxBus);
}

void Options::ToggleOption3() {
    isOption3Disabled = !isOption3Disabled;
    SetAnimatorBool("Option3", !isOption3Disabled);
    if (GameplayManager* gm = GameplayManager::Instance) {
        // Flipped, not copied from the flag above: the two must be equal beforehand to be equal
        // afterwards.
        gm->disableOption3 = !gm->disableOption3;
    }
}

void Options::ToggleOption4() {
    isOption4Disabled = !isOption4Disabled;
    SetAnimatorBool("Option4", !isOption4Disabled);
    if (GameplayManager* gm = GameplayManager::Instance) {
        gm->disableOption4 = !gm->disableOption4;
    }
}

void Options::DisableVibrations() {
    isVibrationsDisabled = !isVibrationsDisabled;
    SetAnimatorBool("Vibrations", !isVibrationsDisabled);
    if (GameplayManager* gm = GameplayManager::Instance) {
        gm->disableVibrations = !gm->disableVibrations;
    }
    // Tested after the flip, so the pulse answers switching vibrations on, not off.
    if (!isVibrationsDisabled) {
        Haptics::Play(HapticType::MediumImpact);
    }
}

void Options::ToggleMusicLoop() {
    isLoopingDisabled = !isLoopingDisabled;
    // Looping is set to a value, not toggled, so the audio follows the flag whatever its state
    // was.
    AudioManager::Get().SetSongLooping(!isLoopingDisabled);
}

void Options::ESave() {
    SaveStore* store = SaveStore::Current();
    if (store == nullptr) {
        return;
    }
    // With no song playing there is no newer name: the one loaded is kept.
    const std::string playing = AudioManager::Get().CurrentSongClipName();
    if (!playing.empty()) {
        musicTrack = playing;
    }
    {
        // The block closes the transaction before the track file is written. The flags are
        // committed together, which lets ELoad take one key as proof of them all.
        SaveStore::Transaction transaction(*store);
        store->SaveBool("isMusicMuted", isMusicMuted);
        store->SaveBool("isSoundMuted", isSoundMuted);
        store->SaveBool("isOption3Disabled", isOption3Disabled);
        store->SaveBool("isOption4Disabled", isOption4Disabled);
        store->SaveBool("isVibrationsDisabled", isVibrationsDisabled);
        store->SaveBool("isLoopingDisabled", isLoopingDisabled);
        transaction.Commit();
    }
    // The name goes to a file of its own, outside the transaction, and TrackNameFrom checks it
    // when it is read back.
    store->WriteRawFile(musicTrack, TrackFileName);
}

bool Options::ELoad() {
    const SaveStore* store = SaveStore::Current();
    // This key stands for the whole set; without it nothing is loaded and the fields stay as they
    // were.
    if (store == nullptr || !store->KeyExists("isMusicMuted")) {
        return false;
    }
    isMusicMuted = store->LoadBool("isMusicMuted", false);
    isSoundMuted = store->LoadBool("isSoundMuted", false);
    isOption3Disabled = store->LoadBool("isOption3Disabled", false);
    isOption4Disabled = store->LoadBool("isOption4Disabled", false);
    // The fallback is true here, unlike the others: with no stored value, vibrations count as
    // disabled.
    isVibrationsDisabled = store->LoadBool("isVibrationsDisabled", true);
    isLoopingDisabled = store->LoadBool("isLoopingDisabled", false);
    const std::optional<std::string> text = store->ReadRawFile(TrackFileName);
    // A file that cannot be read gives an empty name without a message; one with unusable text
    // gives an empty name and a line on stderr.
    musicTrack = text ? TrackNameFrom(*text) : std::string();
    return true;
}
