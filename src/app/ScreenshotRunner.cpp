/*
 * Plays a game session for a set number of frames with no outside input, then reads back the last
 * frame and writes it as a PNG. The environment variables for clock, presses and tap are read
 * before the frame loop begins. In the loop the tap travels through an event queue handed to the
 * session, while presses are queued as a callback after a step. A failure prints one line to
 * stderr and gives exit code 1.
 */
#include "app/ScreenshotRunner.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

#include "app/CommandLine.h"
#include "app/DeveloperAids.h"
#include "app/GameSession.h"
#include "platform/engine/Engine.h"
#include "platform/engine/WallClock.h"
#include "platform/host/EventQueue.h"
#include "platform/ui/UiSystem.h"

namespace ScreenshotRunner {

namespace {

constexpr long DefaultFrames = 120;
// Frames between the pictures drawn on the way, which keep lazily drawn textures as they are
// in a window.
constexpr long DrawEvery = 30;

// Splits at commas: the last name ends at the clamped npos, and begin then passes the size, which
// ends the loop. Empty pieces, as in "a,,b", are skipped, and a failed press is reported without
// stopping the rest.
void PressWidgets(Engine& engine, const std::string& names) {
    std::size_t begin = 0;
    while (begin <= names.size()) {
        const std::size_t end = std::min(names.find(',', begin), names.size());
        const std::string name = names.substr(begin, end - begin);
        if (!name.empty() && !UiSystem::Get().PressWidget(engine.GetScene(), name)) {
            std::fprintf(stderr, "plinkwell: no widget \"%s\" is shown to press\n", name.c_str());
        }
        begin = end + 1;
    }
}

// "100,200" leaves lead at the caller's value and "100,200@3" sets it to 3; fewer than two numbers
// mean no tap.
std::optional<glm::vec2> RequestedTap(long& lead) {
    const char* request = std::getenv("PLINKWELL_SCREENSHOT_TAP");
    float x = 0.0f;
    float y = 0.0f;
    if (request == nullptr || std::sscanf(request, "%f,%f@%ld", &x, &y, &lead) < 2) {
        return std::nullopt;
    }
    // A lead of 0 would put the tap at frame number frames, which the loop does not reach.
    lead = std::max(lead, 1L);
    return glm::vec2(x, y);
}

}  // namespace

int Run(const CommandLine& options, PlatformBackends backends, const std::string& path) {
    // PLINKWELL_SCREENSHOT_CLOCK=UNIX_SECONDS pins the wall clock, and with it the clocks some
    // stages show, so that two runs draw the same picture whenever they run.
    if (const char* clock = std::getenv("PLINKWELL_SCREENSHOT_CLOCK")) {
        WallClock::Set(Timestamp::FromUnixSeconds(std::strtod(clock, nullptr)));
    }
    // Only the runner's own tap reaches the game, and the frame is read before anything shows it.
    auto queue = std::make_unique<EventQueue>();
    // Taken before the pointer is moved away; the move changes the owner, not the queue's address.
    EventQueue& taps = *queue;
    backends.events = std::move(queue);
    backends.present = nullptr;
    std::unique_ptr<GameSession> session;
    try {
        session = std::make_unique<GameSession>(options, std::move(backends));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "plinkwell: %s\n", error.what());
        return 1;
    }
    DeveloperAids::Apply(*session, options);
    if (!session->CanDraw()) {
        std::fprintf(stderr, "plinkwell: cannot take a screenshot without drawing\n");
        return 1;
    }
    // At least one frame, so that a last frame exists to be drawn and read.
    const long frames = std::max(1L, options.frames.value_or(DefaultFrames));
    const char* press = std::getenv("PLINKWELL_SCREENSHOT_PRESS");
    std::string pressNames = press != nullptr ? press : "";
    long pressFrame = 0;
    // "a,b@30" gives the names "a,b" and frame 30; text after the @ that is no number gives frame
    // 0.
    if (const std::size_t at = pressNames.rfind('@'); at != std::string::npos) {
        pressFrame = std::max(0L, std::strtol(pressNames.c_str() + at + 1, nullptr, 10));
        pressNames.resize(at);
    }
    long tapLead = 8;
    const std::optional<glm::vec2> tap = RequestedTap(tapLead);
    // 120 frames with a lead of 8 press at frame 112 and release at 113; a run shorter than the
    // lead presses at frame 0.
    const long tapFrame = std::max(0L, frames - tapLead);
    for (long i = 0; i < frames; ++i) {
        if (tap && i == tapFrame) {
            taps.Push(PlatformEvent::Pointer(PlatformEvent::Kind::PointerDown, 0, *tap));
        } else if (tap && i == tapFrame + 1) {
            taps.Push(PlatformEvent::Pointer(PlatformEvent::Kind::PointerUp, 0, *tap));
        }
        if (i == pressFrame && press != nullptr) {
            Engine& engine = session->GetEngine();
            // The names are copied because the callback runs later, inside the Frame call below.
            session->AfterNextStep([&engine, pressNames] { PressWidgets(engine, pressNames); });
        }
        // The last frame is drawn whatever its number, since ReadView needs it.
        session->SetDrawing(i + 1 == frames || i % DrawEvery == 0);
        session->Frame(GameSession::HeadlessStep);
    }
    int exitCode = 0;
    std::vector<std::uint8_t> pixels;
    const ViewLayout& view = session->Layout();
    if (!session->ReadView(pixels)) {
        std::fprintf(stderr, "plinkwell: cannot save the screenshot: reading the frame failed\n");
        exitCode = 1;
    } else if (stbi_write_png(path.c_str(), view.width, view.height, 4, pixels.data(),
                              view.width * 4) == 0) {
        std::fprintf(stderr, "plinkwell: cannot save the screenshot: cannot write %s\n",
                     path.c_str());
        exitCode = 1;
    }
    session->Quit();
    return exitCode;
}

}  // namespace ScreenshotRunner
