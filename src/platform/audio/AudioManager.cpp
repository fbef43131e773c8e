/*
 * Keeps clips, sound groups, buses and one running playlist, and turns requests into calls on the
 * backend when there is one. Sounds and songs both get their clip through FindClip, which may
 * first have to collect clips that are still being made. StartPlaylist, PlaySong and Update choose
 * a song by setting songIndex and songTime, then call PlayCurrentSong to tell the device. The song
 * clock runs on the time given to Update and not on the device, so playlists advance even without
 * a backend. A songIndex of -1 means that no song is chosen.
 */
#include "platform/audio/AudioManager.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <system_error>

#include "platform/engine/Random.h"

namespace {
// Not owned; SetCurrent stores it and the destructor clears it.
AudioManager* current = nullptr;
}

AudioManager::AudioManager() = default;

AudioManager::~AudioManager() {
    // Destroying a manager that is not the published one leaves the published one in place.
    if (current == this) {
        current = nullptr;
    }
    // The device goes before the clips it may still be playing.
    backend.reset();
}

AudioManager& AudioManager::Get() {
    if (current == nullptr) {
        throw std::logic_error("the audio manager used with none published");
    }
    return *current;
}

void AudioManager::SetCurrent(AudioManager* manager) {
    current = manager;
}

void AudioManager::SetBackend(std::unique_ptr<AudioBackend> newBackend) {
    if (backend) {
        backend->StopMusic();
    }
    backend = std::move(newBackend);
    // A new device picks the music up where the playlist is.
    if (backend && CurrentSong() != nullptr) {
        PlayCurrentSong();
    }
}

void AudioManager::AddClip(AudioClip clip) {
    // Gives up the name's claim on a batch still being made, so TakeIn will not overwrite this
    // clip later.
    laterClips.erase(clip.name);
    auto found = clips.find(clip.name);
    if (found != clips.end()) {
        if (backend) {
            // Must come before the clip's content is replaced. The AudioClip object itself is
            // kept, so pointers handed out by FindClip stay valid and see the new sound.
            backend->ReleaseClip(*found->second);
        }
        *found->second = std::move(clip);
        return;
    }
    // Copied out first, because the clip that holds the name is moved from in the same call.
    std::string name = clip.name;
    clips.emplace(std::move(name), std::make_unique<AudioClip>(std::move(clip)));
}

void AudioManager::AddClipsLater(std::vector<ClipRecipe> recipes) {
    // Captures nothing and touches no member, so it can run on the worker without a lock. The
    // result keeps the order of the list, which TakeIn relies on to match clips with names.
    auto made = [](std::vector<ClipRecipe> list) {
        std::vector<AudioClip> out;
        out.reserve(list.size());
        for (ClipRecipe& recipe : list) {
            out.push_back(recipe.make());
            out.back().name = std::move(recipe.name);
        }
        return out;
    };
    auto add = [&](std::vector<ClipRecipe> list, std::launch policy) {
        // One batch is shared by its names in laterClips: asking for any of them collects the
        // whole batch.
        auto later = std::make_shared<LaterClips>();
        for (const ClipRecipe& recipe : list) {
            later->names.push_back(recipe.name);
            const auto old = clips.find(recipe.name);
            // An old clip of this name has to go, or FindClip would return it and never look in
            // laterClips. Pointers to it end here.
            if (old != clips.end()) {
                if (backend) {
                    backend->ReleaseClip(*old->second);
                }
                clips.erase(old);
            }
            // Takes the name over from an earlier batch. If that was the batch's last name, its
            // future is destroyed, which waits for a worker still running.
            laterClips[recipe.name] = later;
        }
        if (policy == std::launch::async) {
            try {
                // The list is copied, not moved, so it is still whole for the deferred call below
                // if no thread can be started.
                later->made = std::async(std::launch::async, made, list);
                return;
            } catch (const std::system_error&) {
                // No thread to be had: made on first use instead.
            }
        }
        later->made = std::async(std::launch::deferred, made, std::move(list));
    };
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // No threads: each clip is made on its first use.
    for (ClipRecipe& recipe : recipes) {
        // One batch per clip: a shared batch would make every clip at the first request for one of
        // them.
        std::vector<ClipRecipe> one;
        one.push_back(std::move(recipe));
        add(std::move(one), std::launch::deferred);
    }
#else
    add(std::move(recipes), std::launch::async);
#endif
}

void AudioManager::TakeIn(const std::shared_ptr<LaterClips>& later) const {
    // Kept alive here: erasing its names below drops the map's holds on it.
    const std::shared_ptr<LaterClips> hold = later;
    // The names are claimed before get() is called. If a recipe throws, its batch is already out
    // of laterClips, and no later lookup calls get() on the spent future.
    std::vector<bool> isStillLater(hold->names.size(), false);
    for (std::size_t i = 0; i < hold->names.size(); ++i) {
        const auto found = laterClips.find(hold->names[i]);
        // A clip added by name meanwhile stays.
        if (found != laterClips.end() && found->second == hold) {
            isStillLater[i] = true;
            laterClips.erase(found);
        }
    }
    // Waits for the worker, or runs a deferred batch here on the calling thread.
    std::vector<AudioClip> made = hold->made.get();
    for (std::size_t i = 0; i < made.size() && i < isStillLater.size(); ++i) {
        // Say a batch made "a" and "b", and AddClip replaced "b" meanwhile: only "a" is stored and
        // the batch's "b" is dropped.
        if (isStillLater[i]) {
            clips[hold->names[i]] = std::make_unique<AudioClip>(std::move(made[i]));
        }
    }
}

const AudioClip* AudioManager::FindClip(const std::string& clipName) const {
    auto found = clips.find(clipName);
    if (found == clips.end()) {
        const auto later = laterClips.find(clipName);
        if (later == laterClips.end()) {
            return nullptr;
        }
        // This may block until the whole batch is made. The clips map has changed afterwards, so
        // the name is looked up again.
        TakeIn(later->second);
        found = clips.find(clipName);
    }
    return found != clips.end() ? found->second.get() : nullptr;
}

void AudioManager::RegisterSoundGroup(const std::string& groupName,
                                      std::vector<std::string> clipNames, std::string bus,
                                      float volume) {
    // Replaces a group of the same name. Clip names are not checked here; one without a clip is
    // silent when played.
    groups[groupName] = SoundGroup{std::move(clipNames), std::move(bus), volume};
}

bool AudioManager::HasSoundGroup(const std::string& groupName) const {
    return groups.count(groupName) > 0;
}

std::vector<std::string> AudioManager::SoundGroupVariations(const std::string& groupName) const {
    const auto found = groups.find(groupName);
    return found != groups.end() ? found->second.clipNames : std::vector<std::string>{};
}

void AudioManager::PlaySoundGroup(const std::string& groupName, const std::string& variationName) {
    const auto found = groups.find(groupName);
    if (found == groups.end() || found->second.clipNames.empty()) {
        return;
    }
    const SoundGroup& group = found->second;
    std::string clipName;
    if (variationName.empty()) {
        // Drawn before any mute test, so a muted run replays like an audible one.
        const int pick = Random::Range(0, static_cast<int>(group.clipNames.size()));
        clipName = group.clipNames[static_cast<std::size_t>(pick)];
    } else if (std::find(group.clipNames.begin(), group.clipNames.end(), variationName) !=
               group.clipNames.end()) {
        clipName = variationName;
    } else {
        // A variation outside the group plays nothing, even if a clip of that name exists.
        return;
    }
    const float volume = group.volume * GetBusVolume(group.bus);
    // Tested before FindClip, so an inaudible sound neither waits for a clip nor causes one to be
    // made.
    if (!backend || areSoundEffectsMuted || IsBusMuted(group.bus) || volume <= 0.0f) {
        return;
    }
    if (const AudioClip* clip = FindClip(clipName)) {
        // Group volumes are not clamped when registered: 1.5 on a bus at 0.8 gives 1.2, which is
        // cut to 1.
        backend->PlayClip(*clip, std::min(volume, 1.0f));
    }
}

void AudioManager::SetBusVolume(const std::string& bus, float volume) {
    // Indexing creates the bus when it is first mentioned; the getters use find and add nothing.
    buses[bus].volume = std::clamp(volume, 0.0f, 1.0f);
}

float AudioManager::GetBusVolume(const std::string& bus) const {
    const auto found = buses.find(bus);
    return found != buses.end() ? found->second.volume : 1.0f;
}

void AudioManager::MuteBus(const std::string& bus) {
    buses[bus].isMuted = true;
}

void AudioManager::UnmuteBus(const std::string& bus) {
    buses[bus].isMuted = false;
}

void AudioManager::ToggleMuteBus(const std::string& bus) {
    Bus& state = buses[bus];
    state.isMuted = !state.isMuted;
}

bool AudioManager::IsBusMuted(const std::string& bus) const {
    const auto found = buses.find(bus);
    return found != buses.end() && found->second.isMuted;
}

void AudioManager::RegisterPlaylist(const std::string& name, std::vector<PlaylistSong> list) {
    // A running playlist plays from its own copy, so registering its name again has no effect
    // until it is started again.
    playlists[name] = std::move(list);
}

void AudioManager::CheckController(int controllerIndex) const {
    if (controllerIndex != 0) {
        throw std::out_of_range("playlist controller " + std::to_string(controllerIndex) +
                                " does not exist; there is only controller 0");
    }
}

bool AudioManager::StartPlaylist(int controllerIndex, const std::string& name) {
    CheckController(controllerIndex);
    const auto found = playlists.find(name);
    if (found == playlists.end()) {
        return false;
    }
    playlistName = name;
    songs = found->second;
    // An empty playlist still starts, but chooses no song, and PlayCurrentSong then stops the
    // music.
    songIndex = songs.empty() ? -1 : 0;
    songTime = 0.0;
    PlayCurrentSong();
    return true;
}

bool AudioManager::PlaySong(const std::string& aliasOrClipName, int controllerIndex) {
    CheckController(controllerIndex);
    // Gives the index of the first song whose given field equals the name, or -1.
    auto matches = [&](auto field) {
        for (std::size_t i = 0; i < songs.size(); ++i) {
            if (songs[i].*field == aliasOrClipName) {
                return static_cast<int>(i);
            }
        }
        return -1;
    };
    // Clip names win over aliases: if a name is the alias of song 0 and the clip of song 2, song 2
    // plays.
    int index = matches(&PlaylistSong::clipName);
    if (index < 0) {
        index = matches(&PlaylistSong::alias);
    }
    if (index < 0) {
        return false;
    }
    songIndex = index;
    songTime = 0.0;
    PlayCurrentSong();
    return true;
}

void AudioManager::StopPlaylist(int controllerIndex) {
    CheckController(controllerIndex);
    playlistName.clear();
    songs.clear();
    songIndex = -1;
    songTime = 0.0;
    if (backend) {
        backend->StopMusic();
    }
}

void AudioManager::PausePlaylist() {
    // A repeated pause does not reach the device.
    if (isPlaylistPaused) {
        return;
    }
    isPlaylistPaused = true;
    if (backend) {
        backend->PauseMusic();
    }
}

void AudioManager::UnpausePlaylist() {
    if (!isPlaylistPaused) {
        return;
    }
    isPlaylistPaused = false;
    if (backend) {
        backend->ResumeMusic();
    }
}

void AudioManager::MutePlaylist(bool muted) {
    isPlaylistMuted = muted;
    if (backend) {
        // Muting sends volume 0 and leaves musicVolume alone, so unmuting brings the old level
        // back. The song clock keeps running.
        backend->SetMusicVolume(EffectiveMusicVolume());
    }
}

std::string AudioManager::CurrentPlaylistName(int controllerIndex) const {
    CheckController(controllerIndex);
    return playlistName;
}

std::string AudioManager::CurrentSongClipName(int controllerIndex) const {
    CheckController(controllerIndex);
    const PlaylistSong* song = CurrentSong();
    return song != nullptr ? song->clipName : std::string();
}

std::string AudioManager::CurrentSongAlias(int controllerIndex) const {
    CheckController(controllerIndex);
    const PlaylistSong* song = CurrentSong();
    return song != nullptr ? song->alias : std::string();
}

void AudioManager::SetSongLooping(bool isLooped, int controllerIndex) {
    CheckController(controllerIndex);
    if (songIndex >= 0) {
        // Changes the running copy only; starting the playlist again brings back the registered
        // flag.
        songs[static_cast<std::size_t>(songIndex)].isLooped = isLooped;
        if (backend) {
            backend->SetMusicLooping(isLooped);
        }
    }
}

bool AudioManager::IsSongLooping(int controllerIndex) const {
    CheckController(controllerIndex);
    const PlaylistSong* song = CurrentSong();
    return song != nullptr && song->isLooped;
}

std::vector<std::string> AudioManager::SongAliases(const std::string& name) const {
    std::vector<std::string> aliases;
    const auto found = playlists.find(name);
    if (found != playlists.end()) {
        for (const PlaylistSong& song : found->second) {
            aliases.push_back(song.alias);
        }
    }
    return aliases;
}

void AudioManager::SetMusicVolume(float volume) {
    musicVolume = std::clamp(volume, 0.0f, 1.0f);
    if (backend) {
        backend->SetMusicVolume(EffectiveMusicVolume());
    }
}

void AudioManager::Update(float unscaledDeltaSeconds) {
    // The negated comparison also turns away a NaN time step.
    if (songIndex < 0 || isPlaylistPaused || !(unscaledDeltaSeconds > 0.0f)) {
        return;
    }
    const AudioClip* clip = FindClip(songs[static_cast<std::size_t>(songIndex)].clipName);
    const double duration = clip != nullptr ? clip->DurationSeconds() : 0.0;
    // A missing or empty clip holds the playlist at this song; this also keeps the fmod below from
    // dividing by zero.
    if (duration <= 0.0) {
        return;
    }
    songTime += unscaledDeltaSeconds;
    // With a 60 second pass and a 2 second tail, a looped song wraps at 60, while one that is not
    // looped gives way at 62.
    if (songs[static_cast<std::size_t>(songIndex)].isLooped) {
        if (songTime >= duration) {
            // The overrun is kept: 60.2 in a 60 second song becomes 0.2.
            songTime = std::fmod(songTime, duration);
        }
        return;
    }
    // songTime counts from the start of the pass playing; after the pass only its last notes
    // ring, and the song is over once they have.
    if (songTime < clip->EndSeconds()) {
        return;
    }
    // Wraps from the last song to the first, so a playlist of one song starts that song again. The
    // list cannot be empty here, as songIndex is not negative.
    songIndex = (songIndex + 1) % static_cast<int>(songs.size());
    songTime = 0.0;
    PlayCurrentSong();
}

void AudioManager::PlayCurrentSong() {
    if (!backend) {
        return;
    }
    const PlaylistSong* song = CurrentSong();
    const AudioClip* clip = song != nullptr ? FindClip(song->clipName) : nullptr;
    // Without a song or its clip the device is stopped, or the previous song would play on.
    if (clip == nullptr) {
        backend->StopMusic();
        return;
    }
    backend->PlayMusic(*clip, song->isLooped, EffectiveMusicVolume());
    // A song chosen during a pause is loaded but held until UnpausePlaylist; starting or stopping
    // a playlist does not lift the pause.
    if (isPlaylistPaused) {
        backend->PauseMusic();
    }
}

float AudioManager::EffectiveMusicVolume() const {
    return isPlaylistMuted ? 0.0f : musicVolume;
}

const PlaylistSong* AudioManager::CurrentSong() const {
    // Points into songs, so it must not be kept across a change of that list.
    return songIndex >= 0 ? &songs[static_cast<std::size_t>(songIndex)] : nullptr;
}
