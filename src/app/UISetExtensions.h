// Sets a widget's value the way loading saved settings needs it: without running the listeners that
// a player's click would run.
#pragma once

class Dropdown;
class Toggle;

class UISetExtensions {
public:
    // The toggle's state; with sendCallback false its value-changed listeners are not called.
    static void Set(Toggle& toggle, bool value, bool sendCallback);
    // The dropdown's selected position, with no listener called, and the caption refreshed.
    static void Set(Dropdown& dropdown, int value);
};
