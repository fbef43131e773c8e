// The music track list of the options panel: the songs of the playing playlist as the options of a
// dropdown, and the chosen one started, its loop flag following the looping setting.
#pragma once

#include "platform/engine/Component.h"

class Dropdown;
class Options;

class MusicDropdown : public Component {
public:
    Dropdown* musicDropdown = nullptr;
    Options* optionsObject = nullptr;

    // The clip names the list knows, each at its list position.
    static constexpr const char* TrackTable[] = {"Pleasant Guitar", "Soft Drums", "Quiet Piano"};

    void OnEnable() override;
    void DropdownItemSelected(Dropdown& dropdown);

private:
    bool hasRegisteredHandler = false;
};
