// Marks a koi pond decoration and the grass material around it; it does nothing by itself.
#pragma once

#include "platform/engine/Component.h"

struct Material;

class KoiPond : public Component {
public:
    Material* grassMat = nullptr;
};
