/*
 * Fills one shop button's widgets and switches its markers; each widget is optional, and a null
 * one is skipped while the rest are still set.
 */
#include "shop/ShopButtonData.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/video/VideoPlayer.h"

void ShopButtonData::SetupButton(std::function<void()> buttonFunction,
                                 const std::string& buttonTitle, int videoTexture,
                                 const std::string& videoClip) {
    if (titleTMP != nullptr) {
        titleTMP->text = buttonTitle;
    }
    if (shopButton != nullptr) {
        // Cleared first, so that a second setup doesn't leave two actions running on one press.
        shopButton->onClick.Clear();
        shopButton->onClick.Join(std::move(buttonFunction));
    }
    if (videoRawImage != nullptr) {
        videoRawImage->textureId = videoTexture;
    }
    if (videoPlayer != nullptr) {
        // The same texture id as the image above: the player draws into what the image displays.
        videoPlayer->targetTextureId = videoTexture;
        videoPlayer->clipName = videoClip;
    }
}

void ShopButtonData::SetButtonAvailability(bool isAvailable) {
    if (shopButton != nullptr) {
        // Inverted, because an item already in effect can't be bought again during its stage.
        shopButton->SetInteractable(!isAvailable);
    }
    if (adAvailableGO != nullptr) {
        adAvailableGO->SetActive(!isAvailable);
    }
    if (unlockedGO != nullptr) {
        unlockedGO->SetActive(isAvailable);
    }
}
