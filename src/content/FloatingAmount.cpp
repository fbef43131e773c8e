/*
 * Runs the short life of a money label from the pool. Enabling picks a place and joins that
 * place's list of holders, each update ages the label and draws it through Show, and at the end of
 * its life the object is despawned. Disabling unlinks it. The lists are static and shared by all
 * amounts, so an enabled amount must be disabled before it is enabled again.
 */
#include "content/FloatingAmount.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Prefetch.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/pool/ObjectPool.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

std::vector<FloatingAmount::Holders> FloatingAmount::holders;

const std::vector<glm::vec2>& FloatingAmount::Places() {
    // Three columns under the counter, then a second row below them.
    static const std::vector<glm::vec2> places{{60.0f, 0.0f},     {-240.0f, 0.0f},
                                               {-540.0f, 0.0f},   {60.0f, -78.0f},
                                               {-240.0f, -78.0f}, {-540.0f, -78.0f}};
    return places;
}

void FloatingAmount::Awake() {
    rect = GetGameObject().GetComponent<RectTransform>();
}

void FloatingAmount::PrefetchForPass() const {
    Prefetch(&GetGameObject());  // its scene: whether it presents
    if (rect != nullptr) {
        Prefetch(&rect->anchoredPosition);
        Prefetch(&rect->sizeDelta);
    }
    if (pill != nullptr) {
        Prefetch(&pill->color);
    }
    if (label != nullptr) {
        Prefetch(&label->color);
        Prefetch(&label->outlineColor);
        Prefetch(&label->text);
    }
}

void FloatingAmount::OnEnable() {
    age = 0.0f;
    // Read only on the first enabling: Show overwrites these alphas, so a reused label would
    // otherwise take its faded values for full opacity.
    if (!hasRestAlphas) {
        hasRestAlphas = true;
        pillAlpha = pill != nullptr ? pill->color.a : 0.0f;
        textAlpha = label != nullptr ? label->color.a : 1.0f;
        outlineAlpha = label != nullptr ? label->outlineColor.a : 1.0f;
    }
    const int count = static_cast<int>(Places().size());
    holders.resize(Places().size());
    place = 0;
    // With every place held, the oldest amount's place is taken: it is nearly faded.
    float oldest = -1.0f;
    int oldestPlace = 0;
    for (int candidate = 0; candidate < count; ++candidate) {
        const FloatingAmount* holder = holders[static_cast<std::size_t>(candidate)].first;
        // A free place ends the search and resets oldest, so the check below the loop leaves it
        // alone: with places 0 and 1 held and 2 empty, place stays 2.
        if (holder == nullptr) {
            place = candidate;
            oldest = -1.0f;
            break;
        }
        if (holder->age > oldest) {
            oldest = holder->age;
            oldestPlace = candidate;
        }
    }
    if (oldest >= 0.0f) {
        place = oldestPlace;
    }
    Holders& mine = holders[static_cast<std::size_t>(place)];
    // Joins at the tail, which keeps the first holder the oldest.
    before = mine.last;
    after = nullptr;
    (before != nullptr ? before->after : mine.first) = this;
    mine.last = this;
    isHolding = true;
    // Where it sits and how faded it is only shows: a scene that presents nothing skips them.
    if (GetScene().IsPresenting()) {
        Show(0.0f);
    }
}

void FloatingAmount::OnDisable() {
    // Without a held place the unlinking below would overwrite the list's ends with null.
    if (!isHolding) {
        return;
    }
    isHolding = false;
    Holders& mine = holders[static_cast<std::size_t>(place)];
    (before != nullptr ? before->after : mine.first) = after;
    (after != nullptr ? after->before : mine.last) = before;
    before = after = nullptr;
}

void FloatingAmount::Update() {
    age += Time::deltaTime;
    if (age >= lifeSeconds) {
        ObjectPool::Get().Despawn(GetGameObject());
        return;
    }
    if (GetScene().IsPresenting()) {
        Show(age);
    }
}

void FloatingAmount::Show(float at) {
    const float t = std::clamp(at / lifeSeconds, 0.0f, 1.0f);
    // Fast at first, then slowing: at half the life this is 0.75, so 21 of the default 28 units
    // are done.
    const float eased = 1.0f - (1.0f - t) * (1.0f - t);
    const float fadeStart = 1.0f - fadeShare;
    // With a share of 0.45 the fade starts at t = 0.55 and is half done at 0.775. A share of 0
    // never reaches the division, as t stays at most 1.
    const float shown01 = t <= fadeStart ? 1.0f : std::max(0.0f, (1.0f - t) / fadeShare);
    if (rect != nullptr) {
        rect->anchoredPosition =
            Places()[static_cast<std::size_t>(place)] + glm::vec2(0.0f, rise * eased);
        if (label != nullptr) {
            rect->sizeDelta.x =
                pillPadding + widthPerLetter * static_cast<float>(label->text.size());
        }
    }
    if (pill != nullptr) {
        pill->color.a = pillAlpha * shown01;
    }
    if (label != nullptr) {
        label->color.a = textAlpha * shown01;
        label->outlineColor.a = outlineAlpha * shown01;
    }
}
