#include "platform/engine/ObjectHeap.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <mutex>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

// One large page of the processor's, and as much as a run is given at a time.
constexpr std::size_t RunBytes = std::size_t{2} << 20;
constexpr std::size_t Sizes = ObjectHeap::LargestBlock / ObjectHeap::BlockAlignment;

struct FreeBlock {
    FreeBlock* next;
};

struct Heap {
    std::mutex lock;
    // The freed blocks of each size, in lines: the last freed first.
    std::array<FreeBlock*, Sizes> freed{};
    // What is left of the newest run.
    char* next = nullptr;
    char* end = nullptr;
};

Heap& TheHeap() {
    // Never destroyed: objects may be freed while the program's statics go.
    static Heap* heap = new Heap();
    return *heap;
}

std::size_t SizeIndex(std::size_t bytes) {
    return (bytes + ObjectHeap::BlockAlignment - 1) / ObjectHeap::BlockAlignment - 1;
}

char* NewRun() {
    void* run = std::aligned_alloc(RunBytes, RunBytes);
    if (run == nullptr) {
        throw std::bad_alloc();
    }
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // Only advice: where the system has no large pages to give, the run is ordinary pages.
    madvise(run, RunBytes, MADV_HUGEPAGE);
#endif
    return static_cast<char*>(run);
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
    if (static_cast<std::size_t>(heap.end - heap.next) < blockBytes) {
        // The rest of the old run is too small for this block: cut it into blocks of the largest
        // size it holds, for later, rather than lose it.
        while (heap.next != heap.end) {
            const std::size_t left = static_cast<std::size_t>(heap.end - heap.next);
            const std::size_t leftIndex = left / BlockAlignment - 1;
            auto* spare = reinterpret_cast<FreeBlock*>(heap.next);
            spare->next = heap.freed[leftIndex];
            heap.freed[leftIndex] = spare;
            heap.next += (leftIndex + 1) * BlockAlignment;
        }
        heap.next = NewRun();
        heap.end = heap.next + RunBytes;
    }
    void* block = heap.next;
    heap.next += blockBytes;
    return block;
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
