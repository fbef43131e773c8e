// The shop's preview clips, one per item: the droplet doing the jump, or wearing the piece of
// equipment. Registered once per launch into the VideoClipLibrary.
#pragma once

#include <string>

#include "shop/DropletAnimationType.h"
#include "shop/DropletEquipmentType.h"

namespace ShopPreviewClips {

std::string NameOf(DropletAnimationType type);
std::string NameOf(DropletEquipmentType type);

void Register();

}  // namespace ShopPreviewClips
