// The options panel: the six settings (music, sound effects, two further options, vibrations and
// looping of the current track), applied to the audio manager, the haptics and the gameplay; the
// panel's animator and the camera blur while it is open; the settings kept in the save store.
#pragma once

#include <optional>
#include <string>

#include "platform/engine/Component.h"

class Animator;
class GameObject;
class Toggle;

class Options : public Component {
public:
    GameObject* optionsCanvas = nullptr;
    Toggle* music = nullptr;
    Toggle* sound = nullptr;
    Toggle* option3 = nullptr;
    Toggle* option4 = nullptr;
    Toggle* vibrations = nullptr;
    Toggle* loop = nullptr;

    bool isMusicMuted = false;
    bool isSoundMuted = false;
    bool isOption3Disabled = false;
    bool isOption4Disabled = false;  // no money pop-ups
    bool isVibrationsDisabled = false;
    // Read by the music dropdown: the track playing does not repeat.
    bool isLoopingDisabled = true;
    std::string musicTrack;  // the track to resume, from "track.txt"
    Animator* anima = nullptr;

    static constexpr const char* TrackFileName = "track.txt";
    // Longer contents of "track.txt" are no track name.
    static constexpr std::size_t MaxTrackNameBytes = 256;
    static constexpr float BlurStep = 0.1f;

    // First frame: the saved settings, if any were ever saved, reach the widgets, the audio and the
    // gameplay; vibrations are off at every launch. After a change of stage (the scene is built
    // afresh in the same run) the panel takes up the run's settings instead, as they were left.
    void Start() override;
    void OnDestroy() override;
    // The camera blur follows the panel by a fixed step per frame.
    void Update() override;
    // The settings are written at quit only.
    void OnApplicationQuit() override;

    void EnableOptions();
    void CloseOptions();
    void MuteMusic();
    void MuteSounds();
    void ToggleOption3();
    void ToggleOption4();
    void DisableVibrations();
    void ToggleMusicLoop();
    // Shows the five settings on the panel's animator.
    void CheckToggles();

    void ESave();
    // Reads the settings when the marker key "isMusicMuted" exists; true when it did.
    bool ELoad();

    bool IsOpen() const;
    // The text of "track.txt" as a track name, or empty (with a one-line report on stderr) when
    // it cannot be one: empty, not plain text, or too long.
    static std::string TrackNameFrom(const std::string& fileText);

    // A launch starts from the saved settings, not from those of an earlier run in this process.
    static void ForgetRunSettings();

private:
    struct Settings {
        bool isMusicMuted;
        bool isSoundMuted;
        bool isOption3Disabled;
        bool isOption4Disabled;
        bool isVibrationsDisabled;
        bool isLoopingDisabled;
    };
    void SetWidgets();
    void TakeUpRunSettings(const Settings& settings);
    void SetAnimatorBool(const char* name, bool value);

    // The settings as the last panel of this run left them; the audio manager outlives the scene
    // and is still in that state.
    static std::optional<Settings> runSettings;
    // Until the first frame the fields hold no settings yet, and a quit then writes none.
    bool hasStarted = false;
};
