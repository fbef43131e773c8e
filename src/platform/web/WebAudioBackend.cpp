/*
 * Joins the page's audio graph to the software mixer: the two exported C functions reach the live
 * backend through a static pointer that the constructor sets and the destructor clears.
 */
#include "platform/web/WebAudioBackend.h"

#include <emscripten.h>

#include <algorithm>

WebAudioBackend* WebAudioBackend::current = nullptr;

WebAudioBackend::WebAudioBackend() {
    current = this;
}

WebAudioBackend::~WebAudioBackend() {
    // A backend made later may have taken the place already; its pointer must stay.
    if (current == this) {
        current = nullptr;
    }
}

const float* WebAudioBackend::Render(int frames) {
    // At most 32768 frames a call; a negative count becomes 0.
    frames = std::clamp(frames, 0, 1 << 15);
    buffer.resize(2 * static_cast<std::size_t>(frames));
    mixer.Render(buffer.data(), frames);
    // The buffer is reused, so the pointer holds only until the next Render.
    return buffer.data();
}

extern "C" {

EMSCRIPTEN_KEEPALIVE void plinkwell_audio_open(int sampleRate) {
    if (WebAudioBackend* backend = WebAudioBackend::Current()) {
        backend->Open(sampleRate);
    }
}

// Left and right interleaved; null while the game has no sound backend (the page plays silence).
EMSCRIPTEN_KEEPALIVE const float* plinkwell_audio_render(int frames) {
    WebAudioBackend* backend = WebAudioBackend::Current();
    return backend != nullptr ? backend->Render(frames) : nullptr;
}
}
