#include "platform/engine/Screen.h"

// Headless runs keep the desktop window's default portrait size.
int Screen::width = 540;
int Screen::height = 960;
