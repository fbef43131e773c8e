/*
 * Gives a pooled object a fixed life: enabling it clears the age and anchored position, each
 * update adds frame time and any drift, and once the age reaches the limit the object goes back to
 * the pool, ready to be enabled again.
 */
#include "content/ReturnToPoolAfter.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/pool/ObjectPool.h"
#include "platform/ui/RectTransform.h"

void ReturnToPoolAfter::OnEnable() {
    age = 0.0f;
    // An interface object starts each life on the anchor it was spawned at.
    if (RectTransform* rect = GetGameObject().GetComponent<RectTransform>()) {
        rect->anchoredPosition = {0.0f, 0.0f};
    }
}

void ReturnToPoolAfter::Update() {
    age += Time::deltaTime;
    if (riseSpeed != 0.0f) {
        if (RectTransform* rect = GetGameObject().GetComponent<RectTransform>()) {
            rect->anchoredPosition.y += riseSpeed * Time::deltaTime;
        } else {
            GetTransform().localPosition.y += riseSpeed * Time::deltaTime;
        }
    }
    if (age >= seconds) {
        ObjectPool::Get().Despawn(GetGameObject());
    }
}
