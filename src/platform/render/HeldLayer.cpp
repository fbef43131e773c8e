/*
 * Decides each frame whether a picture of the renderers that stay still can be reused, has to be
 * redrawn or is not worth keeping. BeginFrame comes first, then AddToKey and Track, then Decide,
 * which compares the collected key and held list with the last frame's. Both are compared in
 * order, so the same things must be added in the same sequence to count as unchanged.
 */
#include "platform/render/HeldLayer.h"

#include <bitset>

namespace {

// Entries of renderers not drawn for this long are dropped.
constexpr long ForgetAfterFrames = 600;

}  // namespace

void HeldLayer::BeginFrame() {
    ++frame;
    key.clear();
    held.clear();
    // Since the sweep runs only every 600 frames, an unseen entry goes after 601 to 1200 frames.
    if (frame % ForgetAfterFrames == 0) {
        for (auto it = entries.begin(); it != entries.end();) {
            it = frame - it->second.lastSeen > ForgetAfterFrames ? entries.erase(it) : ++it;
        }
    }
}

void HeldLayer::AddToKey(const void* bytes, std::size_t size) {
    const auto* begin = static_cast<const unsigned char*>(bytes);
    key.insert(key.end(), begin, begin + size);
}

bool HeldLayer::Track(const MeshRenderer* renderer, std::uint64_t worldVersion,
                      const std::shared_ptr<const Mesh>& shown, const std::vector<Material>& look,
                      bool isBackdrop) {
    auto [it, isNew] = entries.try_emplace(renderer);
    Entry& entry = it->second;
    // The same mesh by its ownership, not its address: the entry's weak pointer keeps the old
    // one's name from being reused.
    const bool isSameMesh = !entry.shown.owner_before(shown) && !shown.owner_before(entry.shown) &&
                            !entry.shown.expired();
    const bool isSameLook = entry.look == look;
    if (isNew || entry.worldVersion != worldVersion || !isSameMesh || !isSameLook ||
        entry.isBackdrop != isBackdrop) {
        entry.worldVersion = worldVersion;
        if (!isSameMesh) {
            entry.shown = shown;
        }
        if (!isSameLook) {
            entry.look = look;
            entry.isTextured = false;
            for (const Material& m : look) {
                entry.isTextured = entry.isTextured || m.textureId >= 0;
            }
        }
        entry.isBackdrop = isBackdrop;
        entry.stillSince = frame;
        // Keeps a renderer that changed and came to rest again from passing for its earlier self
        // in the held list.
        entry.stamp = ++nextStamp;
    }
    entry.lastSeen = frame;
    if (entry.isTextured || frame - entry.stillSince < StillFrames) {
        return false;
    }
    held.push_back({renderer, entry.stamp});
    return true;
}

HeldLayer::Use HeldLayer::Decide() {
    const bool isChanged = key != lastKey || held != lastHeld;
    changes = (changes << 1) | (isChanged ? 1u : 0u);
    if (isPaused) {
        // Resuming is stricter than pausing, so the layer does not flip back and forth: it pauses
        // when more than half of the recent frames changed, and resumes only after RecentFrames /
        // 2 frames in a row without a change.
        constexpr std::uint32_t settled = (1u << (RecentFrames / 2)) - 1u;
        isPaused = (changes & settled) != 0;
    } else {
        isPaused = std::bitset<RecentFrames>(changes).count() > RecentFrames / 2;
    }
    // From here on lastKey and lastHeld are this frame's; BeginFrame clears the older ones swapped
    // out.
    key.swap(lastKey);
    held.swap(lastHeld);
    if (isPaused || lastHeld.empty()) {
        hasPicture = false;
        return Use::None;
    }
    if (hasPicture && !isChanged) {
        return Use::Reuse;
    }
    hasPicture = true;
    ++rebuilds;
    return Use::Rebuild;
}

void HeldLayer::Forget() {
    // Makes the next Decide return Rebuild where it would have returned Reuse.
    hasPicture = false;
}
