// The store-review dialog as scene data: a card over a dim layer with a title, a short line, five
// stars to tap and "Not now", laid out on the 1080x1920 portrait canvas. Positions, sizes,
// colours and texts sit in tables at the top of ReviewDialogLayout.cpp.
#pragma once

class ReviewDialog;
class Scene;

namespace ReviewDialogLayout {

// Canvas sorting order: above the pop-ups, below the stage transition and the ad.
inline constexpr int ReviewLayer = 30;

// The dialog's texts, for the interface and its tests.
inline constexpr const char* Title = "Enjoying Plinkwell?";
inline constexpr const char* Message = "Tap a star to rate the game.";
inline constexpr const char* NotNowCaption = "Not now";

ReviewDialog& Build(Scene& scene);

}  // namespace ReviewDialogLayout
