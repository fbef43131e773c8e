// Asks for the cache line that holds an address ahead of its use: a pass over a crowd of objects
// spread over the heap asks for the ones a few places ahead, so that their fetches overlap
// instead of each visit waiting for its own.
#pragma once

inline void Prefetch(const void* address) {
#if defined(__GNUC__) && !defined(__clang__)
    // GCC drops a prefetch of an address it loaded behind a test (a slot that may be empty); an
    // address it cannot see through keeps it.
    asm volatile("" : "+r"(address));
#endif
    __builtin_prefetch(address);
}
