// The whole interface of the play scene as scene data: the heads-up display, the upgrade buttons,
// the timed offer buttons, the three stage pop-ups and the house-ad layer, laid out on the
// 1080x1920 portrait canvas. The positions, sizes, colours and captions sit in tables at the top
// of InterfaceLayout.cpp.
#pragma once

class ObjectPool;
class Scene;
class UIManager;

namespace InterfaceLayout {

// Canvas sorting orders, back to front. The transition overlay covers the play interface while
// the stage reloads; the ad covers everything while it plays.
inline constexpr int HudLayer = 0;
inline constexpr int PopupLayer = 20;
inline constexpr int TransitionLayer = 200;
inline constexpr int AdLayer = 300;

// Builds every interface object of the scene and wires the UIManager to them.
UIManager& Build(Scene& scene);
// Registers the interface's pool templates ("Ring", "RingRectangle") and its clip (the scrolling
// water of the bar); once per launch.
void RegisterTemplates(ObjectPool& pool);

}  // namespace InterfaceLayout
