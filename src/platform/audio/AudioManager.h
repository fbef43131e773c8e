// The game's sounds and music: named sound groups with variations played through named buses, and
// a playlist controller that plays songs by alias, pauses, mutes and loops. It knows no device:
// a backend does the mixing, and with none every request is simply dropped.
//
// Random variations are drawn from the engine's seeded Random whether or not anything is audible,
// so muting the sound does not change a replayed run.
#pragma once

#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/PlaylistSong.h"

class AudioManager {
public:
    AudioManager();
    AudioManager(const AudioManager&) = delete;
    AudioManager& operator=(const AudioManager&) = delete;
    ~AudioManager();

    // The published manager (the session's); with none, throws std::logic_error. Destroying the
    // published manager unpublishes it.
    static AudioManager& Get();
    static void SetCurrent(AudioManager* manager);

    void SetBackend(std::unique_ptr<AudioBackend> newBackend);
    AudioBackend* GetBackend() const { return backend.get(); }

    // Clips, by name; adding one with a known name replaces it.
    void AddClip(AudioClip clip);
    // A clip known by name now and made later, so that making it holds nothing up.
    struct ClipRecipe {
        std::string name;
        std::function<AudioClip()> make;  // the clip's own name is replaced by `name`
    };
    // Where there are threads, the clips are made on one worker in the given order; where there
    // are none, each is made when it is first asked for. Asking for one still being made waits
    // for it, so a sound played that early is neither lost nor cut short.
    void AddClipsLater(std::vector<ClipRecipe> recipes);
    const AudioClip* FindClip(const std::string& clipName) const;

    // Sound groups. A variation is named after its clip.
    void RegisterSoundGroup(const std::string& groupName, std::vector<std::string> clipNames,
                            std::string bus = "SFX", float volume = 1.0f);
    bool HasSoundGroup(const std::string& groupName) const;
    std::vector<std::string> SoundGroupVariations(const std::string& groupName) const;
    // Plays one variation: the named one, or a random one when the name is empty. An unknown
    // group or variation plays nothing.
    void PlaySoundGroup(const std::string& groupName, const std::string& variationName = "");

    // Buses. Unknown buses start at volume 1, unmuted.
    void SetBusVolume(const std::string& bus, float volume);
    float GetBusVolume(const std::string& bus) const;
    void MuteBus(const std::string& bus);
    void UnmuteBus(const std::string& bus);
    void ToggleMuteBus(const std::string& bus);
    bool IsBusMuted(const std::string& bus) const;
    // Every sound effect, whatever its bus.
    void SetSoundEffectsMuted(bool muted) { areSoundEffectsMuted = muted; }
    bool AreSoundEffectsMuted() const { return areSoundEffectsMuted; }

    // Playlists. There is one playlist controller, index 0; another index is a programming fault
    // and throws std::out_of_range.
    void RegisterPlaylist(const std::string& playlistName, std::vector<PlaylistSong> songs);
    // Starts the playlist from its first song; false (and nothing changes) for an unknown one.
    bool StartPlaylist(int controllerIndex, const std::string& playlistName);
    // Plays the song of the current playlist with this alias or clip name; false when it holds
    // none, and then the song playing goes on.
    bool PlaySong(const std::string& aliasOrClipName, int controllerIndex = 0);
    void StopPlaylist(int controllerIndex = 0);
    void PausePlaylist();
    void UnpausePlaylist();
    bool IsPlaylistPaused() const { return isPlaylistPaused; }
    void MutePlaylist(bool muted);
    void ToggleMutePlaylist() { MutePlaylist(!isPlaylistMuted); }
    bool IsPlaylistMuted() const { return isPlaylistMuted; }
    std::string CurrentPlaylistName(int controllerIndex = 0) const;
    // The clip of the song playing; empty when none.
    std::string CurrentSongClipName(int controllerIndex = 0) const;
    std::string CurrentSongAlias(int controllerIndex = 0) const;
    // The loop flag of the song playing (kept for that song while the playlist runs).
    void SetSongLooping(bool isLooped, int controllerIndex = 0);
    bool IsSongLooping(int controllerIndex = 0) const;
    // The aliases of a playlist's songs, in order; empty for an unknown playlist.
    std::vector<std::string> SongAliases(const std::string& playlistName) const;
    void SetMusicVolume(float volume);
    float GetMusicVolume() const { return musicVolume; }

    // Advances the song clock by real (unscaled) time: a song that is not looped gives way to the
    // next one of its playlist when it has played through. The frame loop calls it.
    void Update(float unscaledDeltaSeconds);

private:
    struct SoundGroup {
        std::vector<std::string> clipNames;
        std::string bus;
        float volume = 1.0f;
    };
    struct Bus {
        float volume = 1.0f;
        bool isMuted = false;
    };
    // Clips being made together: taken in all at once, when the first of them is asked for.
    struct LaterClips {
        std::vector<std::string> names;
        std::future<std::vector<AudioClip>> made;
    };

    void TakeIn(const std::shared_ptr<LaterClips>& later) const;
    void CheckController(int controllerIndex) const;
    void PlayCurrentSong();
    float EffectiveMusicVolume() const;
    const PlaylistSong* CurrentSong() const;

    std::unique_ptr<AudioBackend> backend;
    // Taking in a clip that was made later changes nothing a caller can tell, so even a lookup
    // may do it.
    mutable std::map<std::string, std::unique_ptr<AudioClip>> clips;
    mutable std::map<std::string, std::shared_ptr<LaterClips>> laterClips;  // by clip name
    std::map<std::string, SoundGroup> groups;
    std::map<std::string, Bus> buses;
    std::map<std::string, std::vector<PlaylistSong>> playlists;
    bool areSoundEffectsMuted = false;

    // The playlist controller.
    std::string playlistName;
    std::vector<PlaylistSong> songs;  // the running playlist's songs, with their loop flags
    int songIndex = -1;
    double songTime = 0.0;
    bool isPlaylistPaused = false;
    bool isPlaylistMuted = false;
    float musicVolume = 1.0f;
};
