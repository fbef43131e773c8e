// Marks a test that needs what only the desktop's test program has: child processes, stderr
// captured through its file descriptor, or the C library reading TZ. The web build's test
// program (run under node) reports such a test as skipped, with the reason.
#pragma once

#include <gtest/gtest.h>

#ifdef __EMSCRIPTEN__
#define PLINKWELL_NATIVE_ONLY(reason) GTEST_SKIP() << "native only: " << (reason)
#else
#define PLINKWELL_NATIVE_ONLY(reason) static_cast<void>(reason)
#endif
