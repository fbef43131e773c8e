// Where scene objects, components and the particles of particle systems live: blocks of whole
// cache lines, cut in the order they are asked for from runs of memory of their own.
//
// A crowd of thousands of droplets is mostly cache and page misses. From the general heap, one
// droplet's dozen objects and their components lie among strings, lists and other droplets'
// leftovers, over some fourteen kilobytes and four or five pages, and a crowd of ten thousand
// over more pages than the processor keeps at hand. Here each block starts a cache line (so a
// class whose per-frame fields start at 64 has them in one line); a small scene's blocks share
// runs, and past that each size of block has runs of its own, so that a crowd's blocks of one size
// (its objects; its droplets, animators and particle systems) follow one another in the order
// they were made, which is the order the passes visit them in; and the runs are large pages where
// the system offers them, so that a crowd's passes find their pages at hand. A freed block goes to
// a list of its size and is the next one of that size handed out; runs are kept for the life of
// the program.
#pragma once

#include <cstddef>
#include <new>

// Under the address sanitizer every block comes from the general heap, so that it still sees each
// object's bounds and its use after it was freed.
#if defined(__SANITIZE_ADDRESS__)
#define PLINKWELL_OBJECT_HEAP_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PLINKWELL_OBJECT_HEAP_OFF 1
#endif
#endif

namespace ObjectHeap {

#if defined(PLINKWELL_OBJECT_HEAP_OFF)
constexpr bool KeepsRuns = false;
#else
// Whether blocks come from the heap's own runs (and a freed one is handed out again).
constexpr bool KeepsRuns = true;
#endif

// Blocks up to this size come from the runs; larger ones from the general heap.
constexpr std::size_t LargestBlock = 4096;
// Every block starts a line of this size.
constexpr std::size_t BlockAlignment = 64;

// A block of at least `bytes`, aligned to BlockAlignment; throws std::bad_alloc when out of memory.
void* Allocate(std::size_t bytes);
// Gives back a block from Allocate, with the size it was asked for.
void Free(void* block, std::size_t bytes) noexcept;

// Class-level allocation for a class whose objects live on this heap: `new` and `delete` of it and
// of every class derived from it go through these (a derived class's delete passes its own size,
// through the virtual destructor).
#define PLINKWELL_OBJECT_HEAP_ALLOCATION                                       \
    static void* operator new(std::size_t bytes) {                             \
        return ObjectHeap::Allocate(bytes);                                    \
    }                                                                          \
    static void* operator new(std::size_t bytes, std::align_val_t alignment) { \
        return ObjectHeap::AllocateAligned(bytes, alignment);                  \
    }                                                                          \
    static void operator delete(void* block, std::size_t bytes) noexcept {     \
        ObjectHeap::Free(block, bytes);                                        \
    }                                                                          \
    static void operator delete(void* block, std::size_t bytes,                \
                                std::align_val_t alignment) noexcept {         \
        ObjectHeap::FreeAligned(block, bytes, alignment);                      \
    }

// As Allocate and Free, for a type aligned to more than the general heap's 16 bytes: up to
// BlockAlignment the block is an ordinary one; beyond, it comes from the general heap.
inline void* AllocateAligned(std::size_t bytes, std::align_val_t alignment) {
    if (static_cast<std::size_t>(alignment) <= BlockAlignment) {
        return Allocate(bytes);
    }
    return ::operator new(bytes, alignment);
}
inline void FreeAligned(void* block, std::size_t bytes, std::align_val_t alignment) noexcept {
    if (static_cast<std::size_t>(alignment) <= BlockAlignment) {
        Free(block, bytes);
    } else {
        ::operator delete(block, alignment);
    }
}

// A standard allocator over the heap, for the lists that a crowd's components read every frame (a
// particle system's particles), so that they too lie on the heap's few large pages.
template <class T>
struct Allocator {
    using value_type = T;
    Allocator() = default;
    template <class U>
    Allocator(const Allocator<U>& /*other*/) noexcept {}
    T* allocate(std::size_t count) {
        if (count > static_cast<std::size_t>(-1) / sizeof(T)) {
            throw std::bad_alloc();
        }
        return static_cast<T*>(AllocateAligned(count * sizeof(T), std::align_val_t{alignof(T)}));
    }
    void deallocate(T* block, std::size_t count) noexcept {
        FreeAligned(block, count * sizeof(T), std::align_val_t{alignof(T)});
    }
    template <class U>
    bool operator==(const Allocator<U>& /*other*/) const noexcept {
        return true;
    }
};

}  // namespace ObjectHeap
