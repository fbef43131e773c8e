// The motion of a floating money amount: it takes a free place below the money counter, rises a
// little and fades, on a dark pill so that it reads over any ground.
#pragma once

#include <glm/glm.hpp>

#include <vector>

#include "platform/engine/Component.h"

class Image;
class RectTransform;
class Text;

class FloatingAmount : public Component {
public:
    float lifeSeconds = 1.1f;
    float rise = 28.0f;            // canvas units over the whole life
    float fadeShare = 0.45f;       // the last share of the life fades out
    float widthPerLetter = 24.0f;  // the pill's width follows the text
    float pillPadding = 44.0f;
    Image* pill = nullptr;
    Text* label = nullptr;

private:
    RectTransform* rect = nullptr;  // its object's, found once: every frame places it

public:
    // Where the amounts go when several are on screen at once, from the anchor, in the order
    // they are taken; an amount takes the first place no other amount holds.
    static const std::vector<glm::vec2>& Places();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void PrefetchForPass() const override;

    int GetPlace() const { return place; }

private:
    void Show(float age);

    float age = 0.0f;
    int place = 0;
    float pillAlpha = 0.0f;
    float textAlpha = 1.0f;
    float outlineAlpha = 1.0f;
    bool hasRestAlphas = false;
    // The amounts shown at each place, in the order they came: a place is free when it has none,
    // and its first one is its oldest.
    struct Holders {
        FloatingAmount* first = nullptr;
        FloatingAmount* last = nullptr;
    };
    static std::vector<Holders> holders;
    FloatingAmount* before = nullptr;  // at the same place
    FloatingAmount* after = nullptr;
    bool isHolding = false;
};
