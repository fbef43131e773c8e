/*
 * Fills the dropdown from the playing playlist whenever the component is enabled, marks the
 * current song, and plays the one the player picks. The option text doubles as the song name given
 * to PlaySong, so it must stay a name the audio manager knows.
 */
#include "app/MusicDropdown.h"

#include <string>
#include <vector>

#include "app/Options.h"
#include "app/UISetExtensions.h"
#include "platform/audio/AudioManager.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Dropdown.h"

void MusicDropdown::OnEnable() {
    musicDropdown = GetGameObject().GetComponent<Dropdown>();
    if (musicDropdown == nullptr) {
        return;
    }
    AudioManager& audio = AudioManager::Get();
    musicDropdown->ClearOptions();
    musicDropdown->AddOptions(audio.SongAliases(audio.CurrentPlaylistName()));
    // Once: the panel opening again enables the dropdown again.
    if (!hasRegisteredHandler) {
        hasRegisteredHandler = true;
        musicDropdown->onValueChanged.Join([this](int) {
            if (musicDropdown != nullptr) {
                DropdownItemSelected(*musicDropdown);
            }
        });
    }
    const std::string playing = audio.CurrentSongClipName();
    // The position comes from TrackTable but the options come from the playlist, so both must list
    // the songs in the same order. A clip the table lacks selects nothing here.
    for (int position = 0; position < static_cast<int>(std::size(TrackTable)); ++position) {
        if (playing == TrackTable[position]) {
            UISetExtensions::Set(*musicDropdown, position);
            break;
        }
    }
}

void MusicDropdown::DropdownItemSelected(Dropdown& dropdown) {
    const int value = dropdown.GetValue();
    if (value < 0 || value >= static_cast<int>(dropdown.options.size())) {
        return;
    }
    // Without a linked options panel, or with looping disabled there, the loop flag is left alone.
    const bool isLooping = optionsObject != nullptr && !optionsObject->isLoopingDisabled;
    AudioManager& audio = AudioManager::Get();
    if (isLooping) {
        audio.SetSongLooping(false);
    }
    audio.PlaySong(dropdown.options[static_cast<std::size_t>(value)]);
    if (isLooping) {
        audio.SetSongLooping(true);
    }
}
