// Cuts what its object's descendants draw to the object's rectangle (the scrolled content of a
// panel), and lets touches reach them only inside it.
#pragma once

#include "platform/engine/Component.h"

class RectMask : public Component {};
