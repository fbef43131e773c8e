/*
 * Clamps a requested fill share to 0..1 before storing it.
 */
#include "platform/ui/Image.h"

#include <algorithm>

void Image::SetFillAmount(float amount) {
    fillAmount = std::clamp(amount, 0.0f, 1.0f);
}
