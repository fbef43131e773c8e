// The options panel as scene data: the gear button on the display, the panel with its six switches,
// the music track list and the close button, and the panel's animator (opening, and the switches
// following the settings). Positions, sizes, colours and labels sit in tables at the top of
// OptionsPanelLayout.cpp.
#pragma once

class Options;
class Scene;
class UIManager;

namespace OptionsPanelLayout {

// Canvas sorting order of the panel: above the shop and the map, below the pop-ups.
inline constexpr int PanelLayer = 12;

// Builds the panel and the gear button (on the display's top bar) and wires them to a new Options.
Options& Build(Scene& scene, UIManager& hud);

}  // namespace OptionsPanelLayout
