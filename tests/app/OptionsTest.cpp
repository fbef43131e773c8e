// The options panel in the game scene: the first frame with and without saved settings, the six
// switches and what they reach, the camera blur, the track list, saving at quit only, and damaged
// settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../gameplay/CoreLoopFixture.h"
#include "NativeOnly.h"
#include "app/MusicDropdown.h"
#include "app/Options.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioManager.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/engine/Camera.h"
#include "platform/haptics/Haptics.h"
#include "platform/haptics/RecordingHapticsBackend.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiSystem.h"

namespace {

// Widget names count from 1, so "MusicDropdown.option2" picks Tracks[1], "Soft Drums". A launch
// with no usable saved track plays the first name.
const std::vector<std::string> Tracks{"Pleasant Guitar", "Soft Drums", "Quiet Piano"};

// Adds a playlist and a haptics service to the core loop fixture, both on recording backends, so a
// test can press a switch and read what reached the device.
class OptionsTest : public CoreLoopFixture {
protected:
    // The services must be current before a test launches the game, so nothing here starts a
    // scene. The playlist is only registered; LaunchGame starts it.
    void SetUp() override {
        CoreLoopFixture::SetUp();
        AudioManager::SetCurrent(&audio);
        auto device = std::make_unique<RecordingAudioBackend>();
        // The raw pointer has to be taken before the move on the next line, which hands the
        // backend to the audio manager and leaves the local pointer null.
        music = device.get();
        audio.SetBackend(std::move(device));
        std::vector<PlaylistSong> songs;
        for (const std::string& track : Tracks) {
            AudioClip clip;
            clip.name = track;
            clip.samples.assign(44100 * 2, 0);  // two seconds each
            audio.AddClip(clip);
            songs.push_back({track, track, false});
        }
        audio.RegisterPlaylist("Music", songs);
        auto recorder = std::make_unique<RecordingHapticsBackend>();
        haptics = recorder.get();
        hapticsService = std::make_unique<Haptics>(std::move(recorder));
        Haptics::SetCurrent(hapticsService.get());
    }

    // The base goes first, while the audio manager and the haptics service still exist. The run
    // settings live outside the fixture, so they are dropped last to keep one test's switches out
    // of the next.
    void TearDown() override {
        CoreLoopFixture::TearDown();
        hapticsService.reset();
        AudioManager::SetCurrent(nullptr);
        Options::ForgetRunSettings();
    }

    // A launch as the game session makes it: everything audible, the playlist from the start.
    void LaunchGame() {
        // The audio manager outlives each engine, so mutes from an earlier run in the same test
        // are undone here. Whatever is muted after the launch therefore comes from the saved
        // settings.
        audio.MutePlaylist(false);
        audio.UnmuteBus("SFX");
        audio.StartPlaylist(0, "Music");
        Options::ForgetRunSettings();
        Launch();
    }

    // The quit has to come before the engine is destroyed, because that is when the settings are
    // written. LaunchGame then forgets the run's settings, so the new run can only know what was
    // saved.
    void RelaunchGame() {
        engine->SendQuit();
        engine.reset();
        LaunchGame();
    }

    // The flags are stored in the negative: true means muted or disabled. Since isMusicMuted is
    // written whatever its value, a launch after this reads the settings. The track goes in as raw
    // bytes, which lets a test plant a damaged name.
    void SaveSettings(bool musicMuted, bool soundMuted, bool option3, bool option4,
                      bool vibrationsDisabled, bool loopingDisabled, const std::string& track) {
        store->SaveBool("isMusicMuted", musicMuted);
        store->SaveBool("isSoundMuted", soundMuted);
        store->SaveBool("isOption3Disabled", option3);
        store->SaveBool("isOption4Disabled", option4);
        store->SaveBool("isVibrationsDisabled", vibrationsDisabled);
        store->SaveBool("isLoopingDisabled", loopingDisabled);
        store->WriteRawFile(track, "track.txt");
    }

    // Looked up afresh on each call, because a relaunch or a change of stage builds a new Options
    // object. A reference kept across either one would dangle.
    Options& options() { return *engine->GetScene().Find("Options")->GetComponent<Options>(); }
    Animator& panelAnimator() { return *options().optionsCanvas->GetComponent<Animator>(); }
    Camera& camera() { return *ui().camPP; }
    Dropdown& dropdown() { return *FindWidget("MusicDropdown")->GetComponent<Dropdown>(); }

    // Gives nullptr when no widget of that name is shown, which the closing test uses to see that
    // the picture has gone.
    GameObject* FindWidget(const std::string& name) {
        return UiSystem::Get().FindShownWidget(engine->GetScene(), name);
    }
    // Returns whether the press found its widget. Tests assert on it, since an unnoticed miss
    // would leave later checks looking at an unchanged state.
    bool Press(const std::string& name) {
        return UiSystem::Get().PressWidget(engine->GetScene(), name);
    }

    // Counts since SetUp, including the starts made by launches, so a test compares two readings
    // rather than the number itself.
    int MusicStarts() const {
        const auto& calls = music->GetCalls();
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [](const auto& call) {
            return call.kind == RecordingAudioBackend::Call::Kind::PlayMusic;
        }));
    }
    int MediumPulses() const {
        const auto& played = haptics->GetPlayed();
        return static_cast<int>(std::count(played.begin(), played.end(), HapticType::MediumImpact));
    }
    // The audio manager answers only for the current song, so this switches to the track, reads
    // its flag and switches back. Those switches go through PlaySong too, so do not call this
    // between two readings of MusicStarts.
    bool IsLooping(const std::string& track) {
        const std::string playing = audio.CurrentSongClipName();
        audio.PlaySong(track);
        const bool isLooping = audio.IsSongLooping();
        audio.PlaySong(playing);
        return isLooping;
    }

    AudioManager audio;
    // Borrowed: the backend belongs to the audio manager above, and the haptics recorder below
    // belongs to hapticsService.
    RecordingAudioBackend* music = nullptr;
    RecordingHapticsBackend* haptics = nullptr;
    std::unique_ptr<Haptics> hapticsService;
};

// The store is empty here, so no setting is read and the fields keep their starting values.
// Looping and vibrations start disabled, everything else enabled.
TEST_F(OptionsTest, AFirstLaunchSetsNothingAndLeavesVibrationsOff) {
    LaunchGame();
    Options& o = options();
    EXPECT_FALSE(o.isMusicMuted);
    EXPECT_FALSE(o.isSoundMuted);
    EXPECT_TRUE(o.isLoopingDisabled) << "the field starts true";
    EXPECT_TRUE(o.isVibrationsDisabled);
    EXPECT_TRUE(gm().disableVibrations);
    EXPECT_FALSE(gm().disableOption3);
    EXPECT_FALSE(gm().disableOption4);
    EXPECT_FALSE(audio.IsPlaylistMuted());
    EXPECT_FALSE(audio.IsBusMuted("SFX"));
    EXPECT_FALSE(audio.IsSongLooping());
    // The widgets keep their scene-data state: the features on, looping off.
    EXPECT_TRUE(o.music->IsOn());
    EXPECT_TRUE(o.sound->IsOn());
    EXPECT_FALSE(o.loop->IsOn());
    EXPECT_FALSE(o.IsOpen());

    // Set by hand so that the closed panel has something to remove: 0.35 drops a tenth a frame to
    // 0.25, 0.15 and 0.05. The fourth frame must stop at exactly 0 instead of going on to -0.05.
    camera().blurAmount = 0.35f;
    Frames(3);
    EXPECT_NEAR(camera().blurAmount, 0.05f, 1e-6f);
    Frames(1);
    EXPECT_EQ(camera().blurAmount, 0.0f) << "closed, the blur falls to 0 and stays there";
}

// Every flag is saved as true except the vibrations one, so each feature but vibrations is saved
// as off.
TEST_F(OptionsTest, SavedSettingsReachTheWidgetsTheAudioAndTheGameplayOnce) {
    SaveSettings(true, true, true, true, false, true, "Soft Drums");
    LaunchGame();
    Options& o = options();
    EXPECT_FALSE(o.music->IsOn());
    EXPECT_FALSE(o.sound->IsOn());
    EXPECT_FALSE(o.option3->IsOn());
    EXPECT_FALSE(o.option4->IsOn());
    // The other switches show the opposite of their flag, but this one takes isVibrationsDisabled
    // as it is: saved false, it shows off, although false means that vibrations are enabled.
    EXPECT_FALSE(o.vibrations->IsOn()) << "the saved flag itself, not its negation";
    EXPECT_FALSE(o.loop->IsOn());
    EXPECT_TRUE(audio.IsPlaylistMuted());
    EXPECT_TRUE(audio.IsBusMuted("SFX"));
    EXPECT_TRUE(gm().disableOption3);
    EXPECT_TRUE(gm().disableOption4);
    EXPECT_EQ(audio.CurrentSongClipName(), "Pleasant Guitar") << "looping off: no track resumed";

    // Vibrations were saved on, and are nevertheless off at launch.
    EXPECT_TRUE(o.isVibrationsDisabled);
    EXPECT_TRUE(gm().disableVibrations);
    // The animator is looked at once the panel is open. Its Vibrations bool follows the launch
    // state, which is off, and not the saved flag.
    ASSERT_TRUE(Press("optionsButton"));
    EXPECT_FALSE(panelAnimator().GetBool("Vibrations"));
    EXPECT_FALSE(panelAnimator().GetBool("Music"));
    EXPECT_FALSE(panelAnimator().GetBool("Sounds"));
    EXPECT_FALSE(panelAnimator().GetBool("Option3"));
    EXPECT_FALSE(panelAnimator().GetBool("Option4"));
    EXPECT_TRUE(panelAnimator().IsTriggerSet("init"));
}

// A two-second clip ends at 2 s and again at 4 s. Had the playlist moved on at either point,
// another name would be current after 5 s.
TEST_F(OptionsTest, WithLoopingSavedTheSavedTrackStartsAndRepeats) {
    SaveSettings(false, false, false, false, true, false, "Quiet Piano");
    LaunchGame();
    EXPECT_EQ(audio.CurrentSongClipName(), "Quiet Piano");
    EXPECT_TRUE(audio.IsSongLooping());
    EXPECT_TRUE(options().loop->IsOn());
    Seconds(5.0f);  // more than twice the two-second clip
    EXPECT_EQ(audio.CurrentSongClipName(), "Quiet Piano");
    EXPECT_EQ(music->MusicClip(), "Quiet Piano");
}

TEST_F(OptionsTest, TheMarkerKeyAloneDecidesWhetherAnythingIsRead) {
    // Only the marker: looping comes back enabled (its load default), vibrations off.
    store->SaveBool("isMusicMuted", false);
    // The marker's value is false, the same as if it were missing, so only its presence can make
    // the difference. Compare the first launch, where isLoopingDisabled stays true because nothing
    // is loaded.
    LaunchGame();
    EXPECT_FALSE(options().isLoopingDisabled);
    EXPECT_TRUE(audio.IsSongLooping());
    EXPECT_TRUE(options().vibrations->IsOn()) << "the vibrations flag loads true when missing";
}

// Music, sound and the two options start on, so the first press turns them off. Looping starts
// off, so its first press turns it on; the second round must bring all five back.
TEST_F(OptionsTest, EachSwitchFlipsItsSettingTheAnimatorAndWhatItReaches) {
    LaunchGame();
    ASSERT_TRUE(Press("optionsButton"));
    Options& o = options();

    ASSERT_TRUE(Press("Options.music"));
    EXPECT_TRUE(o.isMusicMuted);
    EXPECT_TRUE(audio.IsPlaylistMuted());
    EXPECT_FALSE(panelAnimator().GetBool("Music"));
    ASSERT_TRUE(Press("Options.sound"));
    EXPECT_TRUE(o.isSoundMuted);
    EXPECT_TRUE(audio.IsBusMuted("SFX"));
    EXPECT_FALSE(panelAnimator().GetBool("Sounds"));
    ASSERT_TRUE(Press("Options.option3"));
    EXPECT_TRUE(o.isOption3Disabled);
    EXPECT_TRUE(gm().disableOption3);
    EXPECT_FALSE(panelAnimator().GetBool("Option3"));
    ASSERT_TRUE(Press("Options.option4"));
    EXPECT_TRUE(o.isOption4Disabled);
    EXPECT_TRUE(gm().disableOption4);
    EXPECT_FALSE(panelAnimator().GetBool("Option4"));
    ASSERT_TRUE(Press("Options.loop"));
    EXPECT_FALSE(o.isLoopingDisabled);
    EXPECT_TRUE(audio.IsSongLooping());

    // And back.
    for (const char* name :
         {"Options.music", "Options.sound", "Options.option3", "Options.option4", "Options.loop"}) {
        ASSERT_TRUE(Press(name)) << name;
    }
    EXPECT_FALSE(audio.IsPlaylistMuted());
    EXPECT_FALSE(audio.IsBusMuted("SFX"));
    EXPECT_FALSE(gm().disableOption3);
    EXPECT_FALSE(gm().disableOption4);
    EXPECT_FALSE(audio.IsSongLooping());
    EXPECT_TRUE(panelAnimator().GetBool("Music"));
    EXPECT_TRUE(panelAnimator().GetBool("Option4"));
}

// Vibrations are off after a launch, so the first press turns them on and gives the one pulse. The
// final size check also rules out a pulse of any other type.
TEST_F(OptionsTest, TurningVibrationsOnPulsesOnceAndTurningThemOffDoesNot) {
    LaunchGame();
    ASSERT_TRUE(Press("optionsButton"));
    ASSERT_TRUE(Press("Options.vibrations"));
    EXPECT_FALSE(options().isVibrationsDisabled);
    EXPECT_FALSE(gm().disableVibrations);
    EXPECT_TRUE(panelAnimator().GetBool("Vibrations"));
    EXPECT_EQ(MediumPulses(), 1);
    ASSERT_TRUE(Press("Options.vibrations"));
    EXPECT_TRUE(options().isVibrationsDisabled);
    EXPECT_TRUE(gm().disableVibrations);
    EXPECT_EQ(MediumPulses(), 1);
    EXPECT_EQ(haptics->GetPlayed().size(), 1u);
}

TEST_F(OptionsTest, TheBlurMovesATenthPerFrameWhateverTheFrameRate) {
    // Ten frames last a sixth of a second at 60 frames a second and a third at 30, yet the same
    // ten steps of 0.1 are expected for both.
    for (const float frame : {1.0f / 60.0f, 1.0f / 30.0f}) {
        SCOPED_TRACE(frame);
        LaunchGame();
        options().EnableOptions();
        EXPECT_TRUE(ui().uiAnim->IsTriggerSet("hide"));
        for (int i = 1; i <= 10; ++i) {
            engine->Step(frame);
            EXPECT_NEAR(camera().blurAmount, 0.1f * static_cast<float>(i), 1e-5f);
        }
        // Compared exactly, unlike the steps before it: ten tenths added as floats need not make
        // 1, so the blur has to land on its limit without a rounding remainder. The same goes for
        // 0 after closing.
        EXPECT_EQ(camera().blurAmount, 1.0f);
        engine->Step(frame);
        EXPECT_EQ(camera().blurAmount, 1.0f) << "held at 1 while open";
        ASSERT_TRUE(Press("Options.close"));
        EXPECT_FALSE(options().IsOpen());
        EXPECT_TRUE(ui().uiAnim->IsTriggerSet("show"));
        for (int i = 1; i <= 10; ++i) {
            engine->Step(frame);
            EXPECT_NEAR(camera().blurAmount, 1.0f - 0.1f * static_cast<float>(i), 1e-5f);
        }
        EXPECT_EQ(camera().blurAmount, 0.0f);
        // Dropped without a quit, so the second frame rate starts from a new scene and no settings
        // are written in between.
        engine.reset();
    }
}

// Opening is checked at both ends of its animation: visibly smaller than full size after one
// frame, and exactly full size after 30 more.
TEST_F(OptionsTest, OpeningPopsTheCardInAndClosingFadesAPictureOfItAway) {
    LaunchGame();
    ASSERT_TRUE(Press("optionsButton"));
    Frames(1);
    GameObject* card = FindWidget("OptionsPanel");
    ASSERT_NE(card, nullptr);
    EXPECT_LT(card->transform.localScale.x, 0.95f) << "the card grows in";
    Frames(30);
    EXPECT_FLOAT_EQ(card->transform.localScale.x, 1.0f);

    ASSERT_TRUE(Press("Options.close"));
    Frames(2);
    GameObject* echo = FindWidget("OptionsClosing/Echo");
    // Two frames into the fade the picture must already be faint but not gone, so its alpha lies
    // between 0 and 0.45.
    ASSERT_NE(echo, nullptr) << "the closing picture is shown";
    const float alpha = echo->GetComponent<Image>()->color.a;
    EXPECT_GT(alpha, 0.0f);
    EXPECT_LT(alpha, 0.45f);
    // It takes no touch: the game is played again at once.
    EXPECT_FALSE(UiSystem::Get().IsPointerOverUI(engine->GetScene(), {270.0f, 480.0f}));
    // These make fourteen frames since the close button was pressed, by which time the picture
    // must no longer be a shown widget.
    Frames(12);
    EXPECT_EQ(FindWidget("OptionsClosing/Echo"), nullptr) << "gone after the fade";
}

// A loop flag belongs to a track, not to the player, so changing tracks with looping on has to
// move it. Otherwise the old track would still repeat when it is next picked.
TEST_F(OptionsTest, PickingATrackMovesTheLoopFlagOnlyWhileLoopingIsOn) {
    LaunchGame();
    ASSERT_TRUE(Press("optionsButton"));
    EXPECT_EQ(dropdown().options, Tracks);
    EXPECT_EQ(dropdown().captionText->text, "Pleasant Guitar");

    // Looping off: the track changes and no loop flag does.
    ASSERT_TRUE(Press("MusicDropdown"));
    ASSERT_TRUE(Press("MusicDropdown.option2"));
    EXPECT_EQ(audio.CurrentSongClipName(), "Soft Drums");
    EXPECT_EQ(music->MusicClip(), "Soft Drums");
    EXPECT_FALSE(IsLooping("Pleasant Guitar"));
    EXPECT_FALSE(IsLooping("Soft Drums"));

    // Looping on: the old track's flag is cleared before the switch, the new one's set after it.
    ASSERT_TRUE(Press("Options.loop"));
    EXPECT_TRUE(audio.IsSongLooping());
    ASSERT_TRUE(Press("MusicDropdown"));
    ASSERT_TRUE(Press("MusicDropdown.option3"));
    EXPECT_EQ(audio.CurrentSongClipName(), "Quiet Piano");
    EXPECT_TRUE(audio.IsSongLooping());
    EXPECT_FALSE(IsLooping("Soft Drums"));
    EXPECT_EQ(dropdown().captionText->text, "Quiet Piano");
}

// The panel is opened four times in all. If each opening added a handler to the dropdown, the
// single pick at the end would start the music four times.
TEST_F(OptionsTest, OpeningThePanelAgainAddsNoSecondHandler) {
    LaunchGame();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(Press("optionsButton"));
        Frames(2);
        ASSERT_TRUE(Press("Options.close"));
        Frames(2);
    }
    // The track is changed behind the panel's back, so the next opening has to ask the audio
    // manager what is playing. "Soft Drums" is index 1 in the zero-based value.
    audio.PlaySong("Soft Drums");
    ASSERT_TRUE(Press("optionsButton"));
    EXPECT_EQ(dropdown().GetValue(), 1) << "shows the track playing";
    EXPECT_EQ(dropdown().captionText->text, "Soft Drums");
    // The launch and the PlaySong above have already started music, so only the difference counts.
    const int startsBefore = MusicStarts();
    ASSERT_TRUE(Press("MusicDropdown"));
    ASSERT_TRUE(Press("MusicDropdown.option1"));
    EXPECT_EQ(MusicStarts() - startsBefore, 1);
    EXPECT_EQ(audio.CurrentSongClipName(), "Pleasant Guitar");
}

TEST_F(OptionsTest, SettingsAreWrittenAtQuitOnlyAndComeBackAfterARelaunch) {
    LaunchGame();
    ASSERT_TRUE(Press("optionsButton"));
    // Option 3 is left alone on purpose as a control: after the relaunch it must still be enabled
    // while its neighbours come back changed.
    for (const char* name : {"Options.music", "Options.sound", "Options.option4",
                             "Options.vibrations", "Options.loop"}) {
        ASSERT_TRUE(Press(name)) << name;
    }
    ASSERT_TRUE(Press("MusicDropdown"));
    ASSERT_TRUE(Press("MusicDropdown.option3"));
    // Losing focus and pausing are both tried, since either happens when a player leaves the game
    // without quitting it.
    engine->SendFocus(false);
    engine->SendPause(true);
    EXPECT_FALSE(store->KeyExists("isMusicMuted")) << "leaving the game writes no setting";
    EXPECT_FALSE(store->ReadRawFile("track.txt").has_value());

    // The quit inside writes the settings, and the launch that follows unmutes the audio before
    // reading them. The mutes checked below can only have come from the store.
    RelaunchGame();
    EXPECT_TRUE(store->LoadBool("isMusicMuted", false));
    EXPECT_EQ(store->ReadRawFile("track.txt"), "Quiet Piano");
    Options& o = options();
    EXPECT_TRUE(o.isMusicMuted);
    EXPECT_TRUE(o.isSoundMuted);
    EXPECT_FALSE(o.isOption3Disabled);
    EXPECT_TRUE(o.isOption4Disabled);
    EXPECT_FALSE(o.isLoopingDisabled);
    EXPECT_TRUE(o.isVibrationsDisabled) << "off again at every launch";
    EXPECT_TRUE(audio.IsPlaylistMuted());
    EXPECT_TRUE(audio.IsBusMuted("SFX"));
    EXPECT_TRUE(gm().disableOption4);
    EXPECT_EQ(audio.CurrentSongClipName(), "Quiet Piano");
    EXPECT_TRUE(audio.IsSongLooping());
    EXPECT_FALSE(o.music->IsOn());
    EXPECT_TRUE(o.loop->IsOn());
}

// If the quit wrote the fields without having read them, the saved mute would be overwritten with
// false and the track with another name.
TEST_F(OptionsTest, AQuitBeforeTheFirstFrameWritesNoSettings) {
    SaveSettings(true, false, false, false, true, true, "Soft Drums");
    // The scene is put together by hand because LaunchGame would go on to run it, and here no
    // frame may pass before the quit.
    engine = std::make_unique<Engine>();
    GameScene::RegisterTemplates(engine->GetPool());
    // A local copy lets the builder own its config. Naming the member in the lambda would capture
    // the fixture's this pointer instead.
    const GameScene::Config built = config;
    engine->LoadScene([built](Scene& scene) { GameScene::Build(scene, built); });
    engine->SendQuit();
    engine.reset();
    EXPECT_TRUE(store->LoadBool("isMusicMuted", false)) << "the saved settings were never read";
    EXPECT_EQ(store->ReadRawFile("track.txt"), "Soft Drums");
}

// A stage change builds the scene again within the same run, so the settings have to come from
// what the run keeps, not from the store. The store still holds option 4 as enabled and vibrations
// as disabled.
TEST_F(OptionsTest, AChangeOfStageKeepsTheSettingsOfTheRun) {
    SaveSettings(true, false, false, false, true, true, "Pleasant Guitar");
    LaunchGame();
    ASSERT_TRUE(audio.IsPlaylistMuted());
    ASSERT_TRUE(Press("optionsButton"));
    ASSERT_TRUE(Press("Options.option4"));
    ASSERT_TRUE(Press("Options.vibrations"));
    ASSERT_TRUE(Press("Options.close"));
    // The goal is lowered so that a little play completes the stage.
    gm().activeStage->waterLevelGoal = 1.0f;
    ASSERT_TRUE(PlayUntilComplete());
    gm().TransitionToNextStage();
    Seconds(3.0f);
    ASSERT_EQ(gm().currentStageNum, 1);

    // Fetched again because the transition has replaced the object seen before it.
    Options& o = options();
    EXPECT_TRUE(o.isMusicMuted);
    EXPECT_TRUE(audio.IsPlaylistMuted()) << "the music, muted before, stays muted";
    EXPECT_TRUE(o.isOption4Disabled);
    EXPECT_TRUE(gm().disableOption4);
    EXPECT_FALSE(o.isVibrationsDisabled) << "turned on for the run";
    EXPECT_FALSE(gm().disableVibrations);
    EXPECT_FALSE(o.music->IsOn());
    EXPECT_FALSE(store->LoadBool("isOption4Disabled", false)) << "still written at quit only";
}

TEST_F(OptionsTest, AnUnusableTrackFileIsIgnoredWithOneLineAndTheMusicPlaysOn) {
    PLINKWELL_NATIVE_ONLY("reads what was reported on stderr");
    struct Case {
        const char* what;
        std::string text;
    };
    // The binary case gives its length, 9 bytes, because it begins with a zero byte; built from a
    // plain literal, the string would end there and repeat the empty case.
    const Case cases[] = {
        {"empty", ""},
        {"binary", std::string("\x00\x01\xff\xfe Soft", 9)},
        {"huge", std::string(100000, 'a')},
        {"unknown", "Loud Metal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own store. Assigning destroys the former one, so the current pointer
        // must be set again before anything is saved or launched, and the previous engine must
        // already be gone.
        store = std::make_unique<SaveStore>("");
        SaveStore::SetCurrent(store.get());
        SaveSettings(false, false, false, false, true, false, c.text);
        testing::internal::CaptureStderr();
        LaunchGame();
        const std::string err = testing::internal::GetCapturedStderr();
        // One newline means one report: the bad track must neither pass in silence nor be reported
        // again by a later step of the launch.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find("track.txt"), std::string::npos) << err;
        EXPECT_EQ(audio.CurrentSongClipName(), "Pleasant Guitar");
        EXPECT_TRUE(audio.IsSongLooping()) << "looping stays on for the track playing";
        Frames(10);
        engine.reset();
    }
    // A name with the line ending an editor adds is still the name.
    store = std::make_unique<SaveStore>("");
    SaveStore::SetCurrent(store.get());
    SaveSettings(false, false, false, false, true, false, "Soft Drums\n");
    LaunchGame();
    EXPECT_EQ(audio.CurrentSongClipName(), "Soft Drums");
}

// Only the marker has the right type; the others are stored as an int, a float or a list under
// keys read as bools. Nothing may be converted: a 7 taken as true would mute the sound, and a 1
// would disable looping.
TEST_F(OptionsTest, DamagedSettingsFallBackToTheirDefaults) {
    store->SaveBool("isMusicMuted", true);
    store->SaveInt("isSoundMuted", 7);
    store->SaveFloat("isOption4Disabled", 1.0f);
    store->SaveIntList("isVibrationsDisabled", {0});
    store->SaveInt("isLoopingDisabled", 1);
    LaunchGame();
    Options& o = options();
    EXPECT_TRUE(o.isMusicMuted);
    EXPECT_FALSE(o.isSoundMuted);
    EXPECT_FALSE(o.isOption4Disabled);
    EXPECT_TRUE(o.vibrations->IsOn()) << "loaded its default, true";
    EXPECT_FALSE(o.isLoopingDisabled) << "loaded its default, false";
    EXPECT_FALSE(audio.IsBusMuted("SFX"));
}

}  // namespace
