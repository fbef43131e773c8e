/*
 * Settles the anti-aliasing mode for a launch from the flag and the saved number, writing to the
 * store only when the flag parses.
 */
#include "app/AntiAliasingSetting.h"

#include <cstdio>

#include "platform/save/SaveStore.h"

Renderer::AntiAliasing AntiAliasingSetting::Resolve(const std::optional<std::string>& flag,
                                                    SaveStore& store) {
    // Multisample's number is the upper bound for a saved value, so a mode added after it would be
    // refused as damaged until Last is moved.
    constexpr int Last = static_cast<int>(Renderer::AntiAliasing::Multisample);
    Renderer::AntiAliasing mode = Renderer::AntiAliasing::Auto;
    if (flag && Renderer::ParseAntiAliasing(*flag, mode)) {
        store.SaveInt(Key, static_cast<int>(mode));
        return mode;
    }
    const int saved = store.LoadInt(Key, 0);
    if (saved < 0 || saved > Last) {
        // Not the nearest choice: a damaged value says nothing of what was chosen.
        std::fprintf(stderr,
                     "plinkwell: save store: \"%s\" held %d, which is no anti-aliasing choice; "
                     "drawing with auto\n",
                     Key, saved);
        return Renderer::AntiAliasing::Auto;
    }
    return static_cast<Renderer::AntiAliasing>(saved);
}
