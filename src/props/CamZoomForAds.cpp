/*
 * Logs a fixed line when a collider tagged "zoom" enters its trigger.
 */
#include "props/CamZoomForAds.h"

#include "platform/engine/DebugLog.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"

void CamZoomForAds::OnTriggerEnter(Collider& other) {
    if (other.GetGameObject().tag == "zoom") {
        DebugLog::Log("help me");
    }
}
