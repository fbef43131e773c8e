#include "platform/engine/ObjectHeap.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <mutex>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

// One large page of the processor's, and as much as a run is given at a time. A cut's first runs
// are smaller, of ordinary pages, so that a small scene does not hold whole large pages it barely
// uses: each is twice the last, from FirstRunBytes.
constexpr std::size_t RunBytes = std::size_t{2} << 20;
constexpr std::size_t FirstRunBytes = std::size_t{256} << 10;
constexpr std::size_t Sizes = ObjectHeap::LargestBlock / ObjectHeap::BlockAlignment;
// What each size takes from the shared run before it has runs of its own.
constexpr std::size_t OwnRunsAfter = std::size_t{64} << 10;

struct FreeBlock {
    FreeBlock* next;
};

// What is left of a run being cut into blocks.
struct Cut {
    char* next = nullptr;
    char* end = nullptr;
    std::size_t runBytes = FirstRunBytes;  // of its next run
};

struct Heap {
    std::mutex lock;
    // The freed blocks of each size, in lines: the last freed first.
    std::array<FreeBlock*, Sizes> freed{};
    // Every size is cut from one shared run until it has taken OwnRunsAfter bytes of it, then
    // from runs of its own: a small scene keeps to a page or two, and a crowd's objects of one
    // size (its transforms' objects, or its droplets, animators and particle systems) lie
    // together, so that a pass over them finds what it reads of each close to the last one's.
    Cut shared;
    std::array<Cut, Sizes> own{};
    std::array<std::size_t, Sizes> sharedBytes{};
};

Heap& TheHeap() {
    // Never destroyed: objects may be freed while the program's statics go.
    static Heap* heap = new Heap();
    return *heap;
}

std::size_t SizeIndex(std::size_t bytes) {
    return (bytes + ObjectHeap::BlockAlignment - 1) / ObjectHeap::BlockAlignment - 1;
}

char* NewRun(std::size_t bytes) {
    void* run = std::aligned_alloc(bytes, bytes);
    if (run == nullptr) {
        throw std::bad_alloc();
    }
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // Only advice: where the system has no large pages to give, the run is ordinary pages.
    if (bytes == RunBytes) {
        madvise(run, bytes, MADV_HUGEPAGE);
    }
#endif
    return static_cast<char*>(run);
}

// A block of `blockBytes` cut from the run, which is replaced by a new one when too little of it
// is left; what was left goes to the free lists in the largest blocks it holds.
void* CutBlock(Heap& heap, Cut& cut, std::size_t blockBytes) {
    if (static_cast<std::size_t>(cut.end - cut.next) < blockBytes) {
        while (cut.next != cut.end) {
            const std::size_t left = static_cast<std::size_t>(cut.end - cut.next);
            const std::size_t leftIndex = left / ObjectHeap::BlockAlignment - 1;
            auto* spare = reinterpret_cast<FreeBlock*>(cut.next);
            spare->next = heap.freed[leftIndex];
            heap.freed[leftIndex] = spare;
            cut.next += (leftIndex + 1) * ObjectHeap::BlockAlignment;
        }
        cut.next = NewRun(cut.runBytes);
        cut.end = cut.next + cut.runBytes;
        cut.runBytes = std::min(cut.runBytes * 2, RunBytes);
    }
    void* block = cut.next;
    cut.next += blockBytes;
    return block;
}

}  // namespace

namespace ObjectHeap {

void* Allocate(std::size_t bytes) {
#if defined(PLINKWELL_OBJECT_HEAP_OFF)
    return ::operator new (bytes == 0 ? 1 : bytes, std::align_val_t{BlockAlignment});
#else
    if (bytes > LargestBlock) {
        return ::operator new (bytes, std::align_val_t{BlockAlignment});
    }
    const std::size_t index = SizeIndex(bytes == 0 ? 1 : bytes);
    Heap& heap = TheHeap();
    const std::lock_guard<std::mutex> guard(heap.lock);
    if (FreeBlock* reused = heap.freed[index]) {
        heap.freed[index] = reused->next;
        return reused;
    }
    const std::size_t blockBytes = (index + 1) * BlockAlignment;
    if (heap.sharedBytes[index] < OwnRunsAfter) {
        heap.sharedBytes[index] += blockBytes;
        return CutBlock(heap, heap.shared, blockBytes);
    }
    return CutBlock(heap, heap.own[index], blockBytes);
#endif
}

void Free(void* block, std::size_t bytes) noexcept {
    if (block == nullptr) {
        return;
    }
#if defined(PLINKWELL_OBJECT_HEAP_OFF)
    ::operator delete (block, std::align_val_t{BlockAlignment});
    (void)bytes;
#else
    if (bytes > LargestBlock) {
        ::operator delete (block, std::align_val_t{BlockAlignment});
        return;
    }
    Heap& heap = TheHeap();
    const std::lock_guard<std::mutex> guard(heap.lock);
    const std::size_t index = SizeIndex(bytes == 0 ? 1 : bytes);
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = heap.freed[index];
    heap.freed[index] = freed;
#endif
}

}  // namespace ObjectHeap
