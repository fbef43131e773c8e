/*
 * Checks the audio manager from the outside: each test registers clips, groups or playlists, asks
 * for a sound or a song, and then reads what a recording backend was told. The manager owns its
 * backend, so the tests take a raw pointer or reference before handing it over and watch the calls
 * through that. Song progress comes from explicit Update calls and variation picks from the seeded
 * global Random, so neither depends on the clock. The later tests cover clips made on demand, the
 * current-manager pointer and the recorder's own limit.
 */
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioManager.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/engine/Random.h"

namespace {

using Kind = RecordingAudioBackend::Call::Kind;

// One second of silence at a low rate, so song lengths are easy to step through.
AudioClip Clip(const std::string& name, float seconds = 1.0f) {
    AudioClip clip;
    clip.name = name;
    clip.sampleRate = 1000;
    // The sample count is the length times 1000, matching the rate above: 0.25 seconds gives 250
    // samples. Tests that check sizes rely on this.
    clip.samples.assign(static_cast<std::size_t>(seconds * 1000.0f), 100);
    return clip;
}

class AudioManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto owned = std::make_unique<RecordingAudioBackend>();
        // The pointer is taken before the move, because afterwards the unique_ptr here is empty
        // and the manager owns the device.
        device = owned.get();
        audio.SetBackend(std::move(owned));
        for (const char* name : {"drip1", "drip2", "drip3", "ding", "song-a", "song-b", "song-c"}) {
            // Only song-b lasts two seconds. The playlist test picks its Update steps to fit these
            // lengths.
            audio.AddClip(Clip(name, std::string(name) == "song-b" ? 2.0f : 1.0f));
        }
        // The two groups sit on different buses, and Splash has a volume of its own, so a group's
        // volume can be told apart from the default.
        audio.RegisterSoundGroup("Splash", {"drip1", "drip2", "drip3"}, "SFX", 0.5f);
        audio.RegisterSoundGroup("Ding", {"ding"}, "Interface");
        audio.RegisterPlaylist(
            "Music",
            {{"First", "song-a", false}, {"Second", "song-b", false}, {"Third", "song-c", true}});
    }

    int CountOf(Kind kind) const {
        int count = 0;
        for (const auto& call : device->GetCalls()) {
            count += call.kind == kind ? 1 : 0;
        }
        return count;
    }

    AudioManager audio;
    // Not owned: it points into the backend held by the manager above and is good only while that
    // backend stays set.
    RecordingAudioBackend* device = nullptr;
};

TEST_F(AudioManagerTest, SoundGroupPlaysTheNamedVariationOrARandomOne) {
    audio.PlaySoundGroup("Splash", "drip2");
    ASSERT_EQ(device->PlayedClips(), (std::vector<std::string>{"drip2"}));
    EXPECT_FLOAT_EQ(device->GetCalls().back().volume, 0.5f);  // group volume times bus volume

    // Forgets the drip2 call, so the empty check below sees only the two requests that must fail
    // quietly.
    device->Clear();
    audio.PlaySoundGroup("Splash", "drip9");  // no such variation
    audio.PlaySoundGroup("Nothing");          // no such group
    EXPECT_TRUE(device->PlayedClips().empty());

    // With a fixed seed the draws repeat on each run. If the three variations are equally likely,
    // 60 draws miss a given one with a chance of about (2/3)^60, or 3 in 10^11.
    Random::Seed(3);
    std::set<std::string> heard;
    for (int i = 0; i < 60; ++i) {
        audio.PlaySoundGroup("Splash");
    }
    for (const std::string& clip : device->PlayedClips()) {
        heard.insert(clip);
    }
    EXPECT_EQ(heard, (std::set<std::string>{"drip1", "drip2", "drip3"}));
}

TEST_F(AudioManagerTest, MutedOrSilentBusPlaysNothingButDrawsTheSameRandomNumbers) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing, and it lets the
        // expectation below recognise a case by comparing pointers.
        void (*silence)(AudioManager&);
    };
    const Case cases[] = {
        {"bus muted", [](AudioManager& a) { a.MuteBus("SFX"); }},
        {"bus toggled", [](AudioManager& a) { a.ToggleMuteBus("SFX"); }},
        {"bus at zero", [](AudioManager& a) { a.SetBusVolume("SFX", 0.0f); }},
        {"effects muted", [](AudioManager& a) { a.SetSoundEffectsMuted(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own manager, so one way of silencing cannot leak into the next.
        AudioManager quiet;
        auto owned = std::make_unique<RecordingAudioBackend>();
        RecordingAudioBackend& quietDevice = *owned;
        quiet.SetBackend(std::move(owned));
        quiet.AddClip(Clip("drip1"));
        quiet.AddClip(Clip("drip2"));
        quiet.AddClip(Clip("ding"));
        // No bus is named here, yet silencing SFX must silence this group, so the test also relies
        // on SFX being the default bus.
        quiet.RegisterSoundGroup("Splash", {"drip1", "drip2"});
        quiet.RegisterSoundGroup("Ding", {"ding"}, "Interface");
        c.silence(quiet);

        // Both plays start from the same seed, and the value drawn afterwards shows how far each
        // moved the generator. If the muted play skipped its draw, its next value would be the one
        // the audible play had already used up.
        Random::Seed(11);
        quiet.PlaySoundGroup("Splash");
        const float afterMuted = Random::Value();
        Random::Seed(11);
        audio.PlaySoundGroup("Splash");
        EXPECT_EQ(Random::Value(), afterMuted);  // a muted run replays like an audible one

        quiet.PlaySoundGroup("Splash", "drip1");
        quiet.PlaySoundGroup("Ding");
        // Only the last case mutes all effects, including Ding on the Interface bus. The other
        // three silence SFX alone, so ding is still heard while the named drip1 is not.
        const std::vector<std::string> expected = c.silence == cases[3].silence
                                                      ? std::vector<std::string>{}
                                                      : std::vector<std::string>{"ding"};
        EXPECT_EQ(quietDevice.PlayedClips(), expected);  // other buses are not touched
    }
    audio.ToggleMuteBus("SFX");
    audio.ToggleMuteBus("SFX");
    EXPECT_FALSE(audio.IsBusMuted("SFX"));
}

TEST_F(AudioManagerTest, PlaylistPlaysPausesAndMovesOnAfterASongThatDoesNotLoop) {
    EXPECT_EQ(audio.CurrentSongClipName(), "");
    EXPECT_FALSE(audio.StartPlaylist(0, "Unknown"));
    ASSERT_TRUE(audio.StartPlaylist(0, "Music"));
    EXPECT_EQ(audio.CurrentPlaylistName(), "Music");
    EXPECT_EQ(audio.CurrentSongClipName(), "song-a");
    EXPECT_EQ(device->MusicClip(), "song-a");

    audio.PausePlaylist();
    audio.PausePlaylist();  // pausing twice pauses once
    EXPECT_TRUE(audio.IsPlaylistPaused());
    EXPECT_TRUE(device->IsMusicPaused());
    EXPECT_EQ(CountOf(Kind::PauseMusic), 1);
    // Five seconds is well past the end of the one-second song-a, so any paused time that counted
    // would show as a change of song.
    audio.Update(5.0f);  // paused time does not count
    EXPECT_EQ(audio.CurrentSongClipName(), "song-a");
    audio.UnpausePlaylist();
    EXPECT_FALSE(device->IsMusicPaused());

    // The first step leaves song-a at 0.6 of its 1.0 seconds; the second brings it to 1.2 and so
    // over the end.
    audio.Update(0.6f);
    EXPECT_EQ(audio.CurrentSongClipName(), "song-a");
    audio.Update(0.6f);  // one second played through: the next song
    EXPECT_EQ(audio.CurrentSongClipName(), "song-b");
    EXPECT_EQ(device->MusicClip(), "song-b");

    audio.SetSongLooping(true);
    audio.Update(2.5f);  // a looped song repeats
    EXPECT_EQ(audio.CurrentSongClipName(), "song-b");
    EXPECT_TRUE(audio.IsSongLooping());
    audio.SetSongLooping(false);
    // Song-b is two seconds long, so a further 2.0 seconds reaches its end from any position the
    // loop left it at. With looping off, that end must lead to song-c.
    audio.Update(2.0f);
    EXPECT_EQ(audio.CurrentSongClipName(), "song-c");
    // Turning looping off applied to song-b only; starting song-c takes the flag from its own
    // playlist entry again.
    EXPECT_TRUE(audio.IsSongLooping());  // the third song loops by the playlist's data
    EXPECT_TRUE(device->GetCalls().back().isLooped);
}

TEST_F(AudioManagerTest, SongsArePickedByClipNameOrAlias) {
    audio.StartPlaylist(0, "Music");
    EXPECT_TRUE(audio.PlaySong("song-c"));
    EXPECT_EQ(audio.CurrentSongAlias(), "Third");
    // "Second" is an alias and "song-c" above a clip name; the same call accepts both.
    EXPECT_TRUE(audio.PlaySong("Second"));
    EXPECT_EQ(audio.CurrentSongClipName(), "song-b");
    EXPECT_FALSE(audio.PlaySong("Not In The Playlist"));
    EXPECT_EQ(audio.CurrentSongClipName(), "song-b");  // the playing song goes on
    EXPECT_EQ(audio.SongAliases("Music"), (std::vector<std::string>{"First", "Second", "Third"}));
    EXPECT_TRUE(audio.SongAliases("Unknown").empty());

    // A song started while the game is paused for an ad stays paused.
    audio.PausePlaylist();
    // The device must be given the new song and still report a pause, so starting a song may not
    // undo PausePlaylist.
    audio.PlaySong("First");
    EXPECT_TRUE(device->IsMusicPaused());
    EXPECT_EQ(device->MusicClip(), "song-a");
}

TEST_F(AudioManagerTest, MutingThePlaylistSilencesTheMusicWithoutStoppingIt) {
    audio.StartPlaylist(0, "Music");
    audio.SetMusicVolume(0.8f);
    audio.ToggleMutePlaylist();
    EXPECT_TRUE(audio.IsPlaylistMuted());
    EXPECT_FLOAT_EQ(device->MusicVolume(), 0.0f);
    EXPECT_TRUE(device->IsMusicPlaying());
    // The 0.8 volume has to outlast both the mute and the change of song, since unmuting below
    // must restore it for song-b.
    audio.PlaySong("Second");  // a song started while muted starts silent
    EXPECT_FLOAT_EQ(device->MusicVolume(), 0.0f);
    audio.ToggleMutePlaylist();
    EXPECT_FLOAT_EQ(device->MusicVolume(), 0.8f);
    EXPECT_EQ(device->MusicClip(), "song-b");
}

TEST_F(AudioManagerTest, OnlyTheFirstPlaylistControllerExists) {
    // Index 0 is the one valid controller. Other indexes throw even when the playlist name is
    // known, and the failed start must leave no current song.
    EXPECT_THROW(audio.StartPlaylist(1, "Music"), std::out_of_range);
    EXPECT_THROW(audio.CurrentSongClipName(2), std::out_of_range);
    EXPECT_EQ(audio.CurrentSongClipName(), "");  // nothing was started
}

TEST_F(AudioManagerTest, WorksWithNoDeviceAndPicksTheMusicUpWhenOneArrives) {
    AudioManager silent;
    silent.AddClip(Clip("song-a"));
    silent.RegisterPlaylist("Music", {{"First", "song-a", false}});
    silent.StartPlaylist(0, "Music");
    // This manager has neither a device nor a Splash group, and the call must still return
    // quietly.
    silent.PlaySoundGroup("Splash");
    // Half of the one-second song passes without a device, so the playlist keeps its place and
    // song-a is still current when the backend arrives.
    silent.Update(0.5f);
    EXPECT_EQ(silent.CurrentSongClipName(), "song-a");

    auto owned = std::make_unique<RecordingAudioBackend>();
    RecordingAudioBackend& late = *owned;
    // Setting the backend must itself start the current song on it, as no further playlist call
    // follows.
    silent.SetBackend(std::move(owned));
    EXPECT_EQ(late.MusicClip(), "song-a");
}

// What a device would hand to its mixer: the clip's name and how many samples it had.
class SampleCountingBackend : public RecordingAudioBackend {
public:
    void PlayClip(const AudioClip& clip, float volume) override {
        // The base class still records the call, so its own queries keep working beside the sample
        // counts.
        RecordingAudioBackend::PlayClip(clip, volume);
        played.emplace_back(clip.name, clip.samples.size());
    }
    std::vector<std::pair<std::string, std::size_t>> played;
};

TEST(AudioManagerLaterClips, ASoundPlayedBeforeItsClipIsMadePlaysInFull) {
    AudioManager audio;
    auto owned = std::make_unique<SampleCountingBackend>();
    SampleCountingBackend& device = *owned;
    audio.SetBackend(std::move(owned));
    // The worker is held until the play has been asked for (most likely: the opener is a thread
    // of its own, so either order may happen, and both must play the whole clip).
    std::promise<void> gate;
    // A shared_future can be copied, and so can the lambda that captures it; a plain future would
    // make the lambda move-only.
    const std::shared_future<void> opened = gate.get_future().share();
    audio.AddClipsLater({{"ding",
                          [opened] {
                              opened.wait();
                              // The maker's own clip name must give way to the registered one: the
                              // device is expected to see "ding" with 500 samples, not "made-as".
                              return Clip("made-as", 0.5f);
                          }},
                         {"dong", [] { return Clip("other", 0.25f); }}});
    audio.RegisterSoundGroup("Ding", {"ding"});
#ifdef __EMSCRIPTEN__
    // The gate has to open before the play here. The clip is made on this same thread, which would
    // otherwise wait for itself forever.
    gate.set_value();  // no threads: the clip is made when it is first asked for
#else
    std::thread opener([&gate] { gate.set_value(); });
#endif
    audio.PlaySoundGroup("Ding");
#ifndef __EMSCRIPTEN__
    // The thread uses the gate by reference and must be joined before either is destroyed;
    // destroying a joinable std::thread ends the program.
    opener.join();
#endif
    using Played = std::vector<std::pair<std::string, std::size_t>>;
    EXPECT_EQ(device.played, (Played{{"ding", 500u}}));
    const AudioClip* dong = audio.FindClip("dong");
    ASSERT_NE(dong, nullptr);
    EXPECT_EQ(dong->name, "dong");
    EXPECT_EQ(dong->samples.size(), 250u);
    // A second lookup returns the same address, so the clip is not made again and the earlier
    // pointer still holds.
    EXPECT_EQ(audio.FindClip("dong"), dong);
}

TEST(AudioManagerLaterClips, AClipAddedByNameMeanwhileStaysAndUnknownNamesStayUnknown) {
    AudioManager audio;
    audio.AddClip(Clip("early", 0.1f));
    audio.AddClipsLater({{"early", [] { return Clip("x", 0.2f); }},
                         {"replaced", [] { return Clip("x", 0.2f); }},
                         {"kept", [] { return Clip("x", 0.3f); }}});
    // The latest registration of a name wins in both directions: "early" goes from 100 samples to
    // the maker's 200, while "replaced" drops its maker's 200 for the 400 added here.
    audio.AddClip(Clip("replaced", 0.4f));
    const struct {
        const char* name;
        std::size_t samples;  // 0: no clip
    } cases[] = {{"early", 200u}, {"replaced", 400u}, {"kept", 300u}, {"never", 0u}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AudioClip* clip = audio.FindClip(c.name);
        // Stops the test if a clip is missing or unexpected; "never" was not registered and must
        // give null.
        ASSERT_EQ(clip != nullptr, c.samples > 0);
        if (clip != nullptr) {
            EXPECT_EQ(clip->samples.size(), c.samples);
        }
    }
}

TEST(AudioManagerCurrent, FollowsSetCurrentAndWithNoneIsAnError) {
    {
        // The inner scope destroys the manager before the last check, so its destructor has to
        // clear the current pointer or Get would return a dangling one.
        AudioManager mine;
        AudioManager::SetCurrent(&mine);
        EXPECT_EQ(&AudioManager::Get(), &mine);
    }
    // A manager that goes away stops being the current one; no silent one stands in.
    EXPECT_THROW(AudioManager::Get(), std::logic_error);
}

TEST(RecordingAudioBackendTest, ALongRunsRecorderKeepsOnlyItsLatestCallsButTheMusicState) {
    // The recorder keeps two calls, so after three plays "a" has been pushed out and "b" and "c"
    // remain.
    RecordingAudioBackend recorder(2);
    AudioClip clip;
    for (const char* name : {"a", "b", "c"}) {
        clip.name = name;
        recorder.PlayClip(clip, 1.0f);
    }
    EXPECT_EQ(recorder.PlayedClips(), (std::vector<std::string>{"b", "c"}));
    clip.name = "song";
    recorder.PlayMusic(clip, true, 0.5f);
    // Two more plays push the PlayMusic call out of the list, so the music state must be stored
    // apart from it.
    recorder.PlayClip(clip, 1.0f);
    recorder.PlayClip(clip, 1.0f);
    // The calls are gone, the stream as a device would have it is not.
    EXPECT_EQ(recorder.GetCalls().size(), 2u);
    EXPECT_EQ(recorder.MusicClip(), "song");
    EXPECT_TRUE(recorder.IsMusicPlaying());
}

}  // namespace
