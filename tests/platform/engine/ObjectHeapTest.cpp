#include "platform/engine/ObjectHeap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "NativeOnly.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

namespace {

std::uintptr_t Address(const void* block) {
    return reinterpret_cast<std::uintptr_t>(block);
}

struct Held {
    unsigned char* block;
    std::size_t bytes;
};

// Blocks of every kind of size held at once: each starts a line and none overlaps another, which
// the fill of each, read back after all were written, shows.
TEST(ObjectHeapTest, BlocksStartALineAndDoNotOverlap) {
    const std::size_t sizes[] = {1,   8,   56,   64,   65,   96,   128,  168,
                                 320, 576, 1024, 1152, 4095, 4096, 4097, 10000};
    std::vector<Held> held;
    for (int round = 0; round < 40; ++round) {
        for (std::size_t bytes : sizes) {
            auto* block = static_cast<unsigned char*>(ObjectHeap::Allocate(bytes));
            EXPECT_EQ(Address(block) % ObjectHeap::BlockAlignment, 0u) << bytes;
            std::memset(block, static_cast<int>(held.size() % 251), bytes);
            held.push_back({block, bytes});
        }
    }
    for (std::size_t i = 0; i < held.size(); ++i) {
        const unsigned char fill = static_cast<unsigned char>(i % 251);
        const Held& h = held[i];
        EXPECT_TRUE(std::all_of(h.block, h.block + h.bytes, [&](unsigned char b) {
            return b == fill;
        })) << h.bytes;
    }
    for (const Held& h : held) {
        ObjectHeap::Free(h.block, h.bytes);
    }
}

// A freed block is the next one handed out for a size of as many lines, and only for that.
TEST(ObjectHeapTest, AFreedBlockGoesToTheNextRequestOfItsLines) {
    if (!ObjectHeap::KeepsRuns) {
        GTEST_SKIP() << "the general heap serves every block here";
    }
    void* first = ObjectHeap::Allocate(576);
    void* other = ObjectHeap::Allocate(100);
    ObjectHeap::Free(first, 576);
    void* wider = ObjectHeap::Allocate(577);  // ten lines, not nine
    EXPECT_NE(wider, first);
    void* again = ObjectHeap::Allocate(520);  // nine lines, as 576
    EXPECT_EQ(again, first);
    ObjectHeap::Free(again, 520);
    ObjectHeap::Free(wider, 577);
    ObjectHeap::Free(other, 100);
}

// Past a small scene's worth, the blocks of one size are cut from runs of their own: a crowd's
// blocks of one size follow one another, whatever is made between them. (Sizes nothing else here
// makes, so that no freed block of theirs is handed out instead; a run's end breaks the chain.)
TEST(ObjectHeapTest, ACrowdsBlocksOfOneSizeFollowOneAnother) {
    if (!ObjectHeap::KeepsRuns) {
        GTEST_SKIP() << "the general heap serves every block here";
    }
    constexpr std::size_t Bytes = 62 * ObjectHeap::BlockAlignment;
    constexpr std::size_t Between = 61 * ObjectHeap::BlockAlignment;
    constexpr int Count = 400;  // some 1.5 MiB of each
    std::vector<Held> held;
    int following = 0;
    for (int i = 0; i < Count; ++i) {
        held.push_back({static_cast<unsigned char*>(ObjectHeap::Allocate(Bytes)), Bytes});
        held.push_back({static_cast<unsigned char*>(ObjectHeap::Allocate(Between)), Between});
        if (i > 0 && held[held.size() - 2].block == held[held.size() - 4].block + Bytes) {
            ++following;
        }
    }
    EXPECT_GE(following, Count * 3 / 4);
    for (const Held& h : held) {
        ObjectHeap::Free(h.block, h.bytes);
    }
}

// A component of a class aligned to more than a line still gets its alignment.
struct alignas(256) WideAligned : Component {
    unsigned char payload[300] = {};
};

// Objects and components are made and freed through the heap: a scene's objects, a component's
// derived class of any size and alignment, and what a template builds.
TEST(ObjectHeapTest, ObjectsAndComponentsOfAnyClassLiveOnIt) {
    Scene scene;
    GameObject& root = scene.CreateObject("Root");
    WideAligned& wide = root.AddComponent<WideAligned>();
    EXPECT_EQ(Address(&wide) % 256, 0u);
    EXPECT_EQ(Address(&root) % ObjectHeap::BlockAlignment, 0u);
    GameObject& child = scene.CreateObject("Child", &root.transform);
    EXPECT_EQ(Address(&child) % ObjectHeap::BlockAlignment, 0u);
    scene.Destroy(root);
    scene.FlushDestroyed();
    EXPECT_EQ(scene.ObjectCount(), 0u);
}

// Two threads that make and free blocks at once never get the same one.
TEST(ObjectHeapTest, ThreadsNeverShareABlock) {
    PLINKWELL_NATIVE_ONLY("a second thread");
#ifndef __EMSCRIPTEN__
    constexpr int Blocks = 4000;
    std::vector<void*> made[2];
    auto work = [](std::vector<void*>& out) {
        for (int i = 0; i < Blocks; ++i) {
            out.push_back(ObjectHeap::Allocate(192));
            if (i % 3 == 0) {
                ObjectHeap::Free(out.back(), 192);
                out.pop_back();
            }
        }
    };
    std::thread other(work, std::ref(made[1]));
    work(made[0]);
    other.join();
    std::vector<void*> all(made[0]);
    all.insert(all.end(), made[1].begin(), made[1].end());
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
    for (void* block : all) {
        ObjectHeap::Free(block, 192);
    }
#endif
}

}  // namespace
