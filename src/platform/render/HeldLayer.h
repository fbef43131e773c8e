// The bookkeeping of the held layer: which opaque meshes have stood still long enough to be drawn
// once and kept between frames, and whether the kept picture of them still holds this frame.
// It draws nothing; the renderer tells it what it is about to draw and asks it what to do.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

class MeshRenderer;

class HeldLayer {
public:
    // A mesh renderer is held once it has been drawn unchanged for this many frames in a row
    // (half a second): one that moves now and then is not drawn into the layer, and the layer
    // not rebuilt, each time it moves, yet one that rests between moves (the spawner between
    // two bulges) is held while it rests.
    static constexpr long StillFrames = 30;
    // Holding stops while the layer changed on more than half of this many recent frames (a
    // moving camera, a turning sun) and starts again once it has not changed for half as many.
    static constexpr int RecentFrames = 32;

    enum class Use {
        None,     // draw every mesh as usual; there is no picture kept
        Rebuild,  // draw the held meshes, keep the picture of them, then draw the rest
        Reuse     // start from the kept picture and draw only the rest
    };

    // Starts a frame: the key and the held set are gathered anew.
    void BeginFrame();
    // Adds to this frame's key: everything other than the held meshes themselves that their
    // picture depends on (view, lights, size, where the interface hides the view...), compared
    // bit for bit with the kept picture's.
    void AddToKey(const void* bytes, std::size_t size);
    template <typename T>
    void AddToKey(const T& value) {
        AddToKey(&value, sizeof(T));
    }
    // An opaque mesh renderer about to be drawn with this world matrix version, shown mesh and
    // look. True when it is held: unchanged for StillFrames frames and untextured (a texture may
    // be a video that changes every frame). The renderer is only told apart by its address, and
    // a frame it was not drawn in (out of view) does not count against its stillness: its world
    // version tells whether its matrix changed meanwhile.
    bool Track(const MeshRenderer* renderer, std::uint64_t worldVersion,
               const std::shared_ptr<const Mesh>& shown, const std::vector<Material>& look,
               bool isBackdrop);
    // After every Track of the frame: what to do with the layer.
    Use Decide();
    // The kept picture is gone (its target was remade or could not be made): the next frame that
    // holds rebuilds it.
    void Forget();

    // Meshes held in the frame decided last (0 when it held none).
    std::size_t HeldCount() const { return hasPicture ? lastHeld.size() : 0; }
    // Pictures built since the start.
    long RebuildCount() const { return rebuilds; }
    bool IsPaused() const { return isPaused; }

private:
    struct Entry {
        std::uint64_t worldVersion = 0;
        std::weak_ptr<const Mesh> shown;  // kept alive as a name: a freed mesh's address returns
        std::vector<Material> look;
        bool isBackdrop = false;
        bool isTextured = false;
        long stillSince = 0;
        long lastSeen = 0;
        std::uint64_t stamp = 0;  // new whenever anything above changes
    };
    struct Member {
        const MeshRenderer* renderer;
        std::uint64_t stamp;
        bool operator==(const Member& other) const {
            return renderer == other.renderer && stamp == other.stamp;
        }
    };

    std::unordered_map<const MeshRenderer*, Entry> entries;
    std::vector<unsigned char> key, lastKey;
    std::vector<Member> held, lastHeld;
    long frame = 0;
    std::uint64_t nextStamp = 0;
    std::uint32_t changes = 0;  // one bit a frame, the newest lowest: whether anything changed
    bool isPaused = false;
    bool hasPicture = false;
    long rebuilds = 0;
};
