// A marker left on objects used to check how scene data compresses; it does nothing.
#pragma once

#include "platform/engine/Component.h"

class TestCompression : public Component {};
