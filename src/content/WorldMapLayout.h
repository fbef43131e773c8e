// The world map as scene data: the scrolling panel with one slot per stage (picture, number, name,
// the current-stage and lock markers), the dotted path between neighbouring slots, the close
// button, the map button on the display and the panel's slide in and out. Positions, sizes and
// colours sit in tables at the top of WorldMapLayout.cpp.
#pragma once

class Scene;
class WorldMenu;

namespace WorldMapLayout {

// Canvas sorting order: above the display and the shop, below the options and the pop-ups.
inline constexpr int MapLayer = 11;

// Builds the world menu with `slotCount` slots (enough for every stage with every bonus stage
// placed) and, when the display has been built, its map button. Call after the display.
WorldMenu& Build(Scene& scene, int slotCount);

}  // namespace WorldMapLayout
