// A data asset for taking screenshots while the scenes are edited; the game never uses it.
#pragma once

struct TakeScreenshotInEditor {};
