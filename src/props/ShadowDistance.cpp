/*
 * Copies its distance into the shared render settings when it wakes.
 */
#include "props/ShadowDistance.h"

#include "platform/render/RenderSettings.h"

void ShadowDistance::Awake() {
    RenderSettings::shadowDistance = shadowDistance;
}
