// The shop as scene data: the shop button on the heads-up display and the shop panel with its
// six item cards (title, live preview, ad and unlocked markers), the notice shown while no video
// is ready, the close button and the panel's slide in and out. Positions, colours and captions
// sit in tables at the top of ShopPanelLayout.cpp.
#pragma once

class Scene;
class ShopParent;

namespace ShopPanelLayout {

inline constexpr int ShopLayer = 10;  // canvas sorting order: above the display, below pop-ups

// Object names a script presses.
inline constexpr const char* ShopToggleName = "shopButton";
inline constexpr const char* CloseButtonName = "shopGO.closeButton";

// Builds the panel and the display's shop button; call after the interface is built, whose
// bottom bar carries the button.
ShopParent& Build(Scene& scene);

}  // namespace ShopPanelLayout
