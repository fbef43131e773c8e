#include "content/ShopPreviewClips.h"

namespace ShopPreviewClips {

std::string NameOf(DropletAnimationType type) {
    return std::string("ShopPreview-") + DropletAnimationTypeName(type);
}

std::string NameOf(DropletEquipmentType type) {
    return std::string("ShopPreview-") + DropletEquipmentTypeName(type);
}

void Register() {}

}  // namespace ShopPreviewClips
