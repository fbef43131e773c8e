// Shows the text of the Text on its object ("hh:mm") as glowing seven-segment digits on a sign
// in the scene. The digits face the object's +Z side.
#pragma once

#include <array>
#include <string>

#include "platform/engine/Component.h"

class MeshRenderer;
class Text;

class SegmentDisplay : public Component {
public:
    SegmentDisplay() { SetPresentationOnly(true); }  // lights the digits
    static constexpr int Digits = 4;
    // Segments a to g of each digit, lit or not, then the colon.
    std::array<std::array<MeshRenderer*, 7>, Digits> segments{};
    MeshRenderer* colon = nullptr;

    void Start() override;
    void LateUpdate() override;

    // Which of segments a..g light up for a character ('0'..'9'; anything else lights none).
    static std::array<bool, 7> SegmentsOf(char c);

private:
    Text* source = nullptr;
    std::string shown;
};
