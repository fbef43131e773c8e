#include "platform/tween/Ease.h"

float ApplyEase(Ease, float t) {
    return t;
}
