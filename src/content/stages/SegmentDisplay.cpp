/*
 * Mirrors a Text onto a sign's meshes by switching segment renderers on and off. Start finds the
 * Text on the same object; LateUpdate then compares its string with the last one shown and, only
 * on a change, puts the characters other than colons through SegmentsOf. The segment and colon
 * pointers are public for outside code to fill, and null ones are skipped.
 */
#include "content/stages/SegmentDisplay.h"

#include "platform/engine/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Text.h"

std::array<bool, 7> SegmentDisplay::SegmentsOf(char c) {
    // a top, b top right, c bottom right, d bottom, e bottom left, f top left, g middle.
    static constexpr std::array<std::array<bool, 7>, 10> table = {{
        {true, true, true, true, true, true, false},
        {false, true, true, false, false, false, false},
        {true, true, false, true, true, false, true},
        {true, true, true, true, false, false, true},
        {false, true, true, false, false, true, true},
        {true, false, true, true, false, true, true},
        {true, false, true, true, true, true, true},
        {true, true, true, false, false, false, false},
        {true, true, true, true, true, true, true},
        {true, true, true, true, false, true, true},
    }};
    // Keeps the table index within 0 to 9; the empty braces give seven false values, so a space
    // blanks its digit.
    if (c < '0' || c > '9') {
        return {};
    }
    return table[static_cast<std::size_t>(c - '0')];
}

void SegmentDisplay::Start() {
    source = GetGameObject().GetComponent<Text>();
}

void SegmentDisplay::LateUpdate() {
    if (source == nullptr || source->text == shown) {
        return;
    }
    shown = source->text;
    // The digits of "hh:mm", skipping the colon.
    std::string digits;
    for (char c : shown) {
        if (c != ':') {
            digits.push_back(c);
        }
    }
    // For "12:05" digits holds "1205", so i = 3 shows '5'. Shorter text is padded with spaces, and
    // characters past Digits are ignored.
    for (int i = 0; i < Digits; ++i) {
        const char c =
            i < static_cast<int>(digits.size()) ? digits[static_cast<std::size_t>(i)] : ' ';
        const std::array<bool, 7> lit = SegmentsOf(c);
        for (int s = 0; s < 7; ++s) {
            if (MeshRenderer* segment =
                    segments[static_cast<std::size_t>(i)][static_cast<std::size_t>(s)]) {
                segment->isVisible = lit[static_cast<std::size_t>(s)];
            }
        }
    }
    if (colon != nullptr) {
        colon->isVisible = shown.find(':') != std::string::npos;
    }
}
