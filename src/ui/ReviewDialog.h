// The store-review dialog on screen: while the review prompt asks for a rating it grows in over
// the game, pauses it, takes every touch, and hands the player's stars or "Not now" to the prompt.
#pragma once

#include <array>
#include <glm/glm.hpp>

#include "platform/engine/Component.h"

class Button;
class GameObject;
class Image;

class ReviewDialog : public Component {
public:
    static constexpr int StarCount = 5;

    // Everything here runs on real time: the game stands still while the dialog is up.
    GameObject* dialogGO = nullptr;                // the layer: the dim over the game and the card
    Image* dimImage = nullptr;                     // fades in to its colour's alpha
    GameObject* cardGO = nullptr;                  // grows in and shrinks away
    std::array<Button*, StarCount> starButtons{};  // 1 to 5 stars, left to right
    Button* notNowButton = nullptr;
    glm::vec4 starColor{1.0f};    // a star not chosen
    glm::vec4 chosenColor{1.0f};  // the stars up to the one tapped
    float openSeconds = 0.3f;     // the buttons take presses once the card is fully in
    float closeSeconds = 0.2f;

    void Start() override;
    void Update() override;
    void OnDisable() override;

    // Shown, opening or closing.
    bool IsVisible() const { return phase != Phase::Hidden; }
    // Fully in, its buttons usable.
    bool IsOpen() const { return phase == Phase::Open; }

private:
    enum class Phase { Hidden, Opening, Open, Closing };

    void Choose(int stars);
    void SetButtonsUsable(bool isUsable);
    void TintStars(int chosen);
    void Apply();
    void PauseGame();
    void ResumeGame();

    Phase phase = Phase::Hidden;
    float shown = 0.0f;            // 0 hidden .. 1 fully in
    bool isHiddenApplied = false;  // applied since it was last hidden
    float dimAlpha = 0.0f;
    bool isPausing = false;
    float resumeTimeScale = 1.0f;
};
