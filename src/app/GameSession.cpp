#include "app/GameSession.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <stdexcept>
#include <system_error>

#include "app/AntiAliasingSetting.h"
#include "app/Options.h"
#include "content/GameSounds.h"
#include "content/MusicTracks.h"
#include "content/PlayScene.h"
#include "platform/ads/AdService.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/audio/AudioManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/engine/WindowPresence.h"
#include "platform/haptics/Haptics.h"
#include "platform/notifications/NotificationService.h"
#include "platform/render/Renderer.h"
#include "platform/render/UiPainter.h"
#include "platform/render/VectorDrawList.h"
#include "platform/review/ReviewPrompt.h"
#include "platform/save/SaveStore.h"
#include "platform/ui/UiSystem.h"

PlatformBackends GameSession::Checked(PlatformBackends backends) {
    const char* missing = !backends.events          ? "input events"
                          : !backends.audio         ? "a sound device"
                          : !backends.rumble        ? "a haptics device"
                          : !backends.notifications ? "a notification backend"
                          : !backends.clock         ? "a clock"
                                                    : nullptr;
    if (missing != nullptr) {
        throw std::invalid_argument(std::string("the platform gave the game no ") + missing);
    }
    return backends;
}

GameSession::GameSession(const CommandLine& options, PlatformBackends backends)
    : platform(Checked(std::move(backends))) {
    dataDir = platform.saveDir;
    // The save opens on a worker while the renderer starts (a new store waits on the disk); a run
    // that draws nothing, or a platform without threads, opens it right here.
    auto openStore = [dir = dataDir] { return std::make_unique<SaveStore>(dir); };
    std::future<std::unique_ptr<SaveStore>> opening;
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
    if (platform.glLoader != nullptr) {
        try {
            opening = std::async(std::launch::async, openStore);
        } catch (const std::system_error&) {
            // No thread to be had: opened below.
        }
    }
#endif
    if (platform.glLoader != nullptr) {
        renderer = std::make_unique<Renderer>();
        renderer->SetProgramCacheDirectory(platform.cacheDir);
        std::string error;
        if (!renderer->Initialize(platform.glLoader, platform.assetDir, error)) {
            throw std::runtime_error("cannot start the renderer: " + error);
        }
        layout.Update({platform.drawableWidth, platform.drawableHeight, platform.safeInsets});
    } else {
        // Nothing drawn: the game's screen is the whole drawable, as it is.
        layout.drawableWidth = layout.width = Screen::width;
        layout.drawableHeight = layout.height = Screen::height;
    }
    saveStore = opening.valid() ? opening.get() : openStore();
    if (dataDir.empty()) {
        std::fprintf(
            stderr,
            "plinkwell: no data directory could be determined (set HOME or pass --data-dir); "
            "running in memory, progress of this run will not be kept\n");
    }
    SaveStore::SetCurrent(saveStore.get());
    if (renderer) {
        renderer->SetAntiAliasing(AntiAliasingSetting::Resolve(options.antiAliasing, *saveStore));
        if (std::getenv("PLINKWELL_VERBOSE") != nullptr) {
            std::fprintf(stderr, "plinkwell: %s\n", renderer->Describe().c_str());
        }
    }
    // A store that fell back to memory keeps the events in memory too.
    analytics =
        std::make_unique<AnalyticsService>(saveStore->IsPersistent() ? saveStore->DataDir() : "");
    AnalyticsService::SetCurrent(analytics.get());
    std::string adsError;
    std::optional<AdOptions> adOptions =
        options.ads ? AdOptions::FromFlag(*options.ads, adsError) : AdOptions{};
    AdOptions chosenAds = adOptions.value_or(AdOptions{});
    // The fill draws get a stream of their own, so ads never shift the game's random sequence.
    chosenAds.fillSeed = options.seed.value_or(1);
    ads = std::make_unique<AdService>(chosenAds);
    AdService::SetCurrent(ads.get());
    notifications = std::make_unique<NotificationService>(std::move(platform.notifications));
    NotificationService::SetCurrent(notifications.get());
    haptics = std::make_unique<Haptics>(std::move(platform.rumble));
    Haptics::SetCurrent(haptics.get());
    audio = std::make_unique<AudioManager>();
    AudioManager::SetCurrent(audio.get());
    GameSounds::Register(*audio);
    MusicTracks::Register(*audio);
    // A launch starts with everything audible and the playlist from its first song; the options
    // panel then applies the saved settings.
    audio->StartPlaylist(0, MusicTracks::PlaylistName);
    Options::ForgetRunSettings();
    review = std::make_unique<ReviewPrompt>();
    ReviewPrompt::SetCurrent(review.get());
    Time::Reset();
    Input::Reset();
    engine = std::make_unique<Engine>();
    presence = std::make_unique<WindowPresence>(*engine);
    // Where nothing is drawn, nobody sees the droplets' poses, the grass or the props sway.
    engine->SetPresenting(options.presents.value_or(renderer != nullptr));
    PlayScene::RegisterTemplates(engine->GetPool());
    engine->LoadScene(PlayScene::Build);
    engine->SendFocus(true);
    // The sound device joins last and picks the playlist up where it is.
    audio->SetBackend(std::move(platform.audio));
}

GameSession::~GameSession() {
    // The sound device stops before the scene that plays on it goes.
    audio->SetBackend(nullptr);
    presence.reset();
    engine.reset();
    ReviewPrompt::SetCurrent(nullptr);
    review.reset();
    AudioManager::SetCurrent(nullptr);
    audio.reset();
    Haptics::SetCurrent(nullptr);
    haptics.reset();
    NotificationService::SetCurrent(nullptr);
    AdService::SetCurrent(nullptr);
    AnalyticsService::SetCurrent(nullptr);
    analytics.reset();
    SaveStore::SetCurrent(nullptr);
}

GameSession::FrameResult GameSession::Frame(float unscaledSeconds) {
    events.clear();
    platform.events->Poll(events);
    bool isQuitting = false;
    for (const PlatformEvent& event : events) {
        isQuitting = isQuitting || event.kind == PlatformEvent::Kind::Quit;
        Apply(event);
    }
    if (isQuitting) {
        return FrameResult::Quit;
    }
    if (presence->IsAway()) {
        // Nothing steps while away: the time is paid once, on return, as offline earnings.
        return FrameResult::Away;
    }
    // Ad events land before the frame, so a video's start pauses the game in the same frame.
    ads->Tick(unscaledSeconds);
    engine->Step(unscaledSeconds);
    // Between frames, outside any save: a few pages of the last good copy at a time.
    const auto sinceStart = std::chrono::duration<double>(platform.clock->Seconds());
    saveStore->MaintainBackup(std::chrono::steady_clock::time_point(
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(sinceStart)));
    if (afterStep) {
        const std::function<void()> action = std::move(afterStep);
        afterStep = nullptr;
        action();
    }
    if (renderer && isDrawing) {
        Draw();
        if (platform.present) {
            platform.present();
        }
    }
    return FrameResult::Ran;
}

void GameSession::Apply(const PlatformEvent& event) {
    DebugGui& debugGui = engine->GetDebugGui();
    const glm::vec2 point = layout.FromDrawable(event.position);
    switch (event.kind) {
        case PlatformEvent::Kind::PointerDown:
            // A press that lands on a debug control is the control's, not the game's.
            if (debugPointer < 0 && debugGui.IsVisible() &&
                debugGui.IsOverControl(layout.ToTopLeft(point))) {
                debugPointer = event.pointerId;
                debugGui.SetClick(true, layout.ToTopLeft(point));
            } else {
                Input::PressFinger(event.pointerId, point);
            }
            break;
        case PlatformEvent::Kind::PointerMove:
            if (event.pointerId == debugPointer) {
                debugGui.SetPointer(true, layout.ToTopLeft(point));
            } else {
                Input::MoveFinger(event.pointerId, point);
            }
            break;
        case PlatformEvent::Kind::PointerUp:
            if (event.pointerId == debugPointer) {
                debugPointer = -1;
                debugGui.SetPointer(false, layout.ToTopLeft(point));
            } else {
                Input::ReleaseFinger(event.pointerId);
            }
            break;
        case PlatformEvent::Kind::Key:
            Input::PressKey(event.key);
            break;
        case PlatformEvent::Kind::ToggleDebugControls:
            debugGui.SetVisible(!debugGui.IsVisible());
            break;
        case PlatformEvent::Kind::Window:
            presence->OnWindowEvent(event.window);
            break;
        case PlatformEvent::Kind::Resized:
            if (renderer) {
                layout.Update({event.drawableWidth, event.drawableHeight, event.safeInsets});
            }
            break;
        case PlatformEvent::Kind::Quit:
            break;
    }
}

void GameSession::Draw() {
    std::vector<UiDrawItem> items;
    UiSystem::Get().CollectDrawList(engine->GetScene(), items);
    VectorDrawList overlay;
    UiPainter::AppendUi(items, overlay);
    if (engine->GetDebugGui().IsVisible()) {
        UiPainter::AppendDebugGui(engine->GetDebugGui(), static_cast<float>(layout.height),
                                  overlay);
    }
    if (overlayImage >= 0) {
        const glm::vec2 size{static_cast<float>(layout.width), static_cast<float>(layout.height)};
        overlay.Image(overlayImage, size * 0.5f, size);
    }
    Renderer::Frame frame;
    frame.drawableWidth = layout.drawableWidth;
    frame.drawableHeight = layout.drawableHeight;
    frame.viewportX = layout.x;
    frame.viewportY = layout.y;
    frame.viewportWidth = layout.width;
    frame.viewportHeight = layout.height;
    frame.time = static_cast<float>(Time::unscaledTime);
    renderer->RenderFrame(engine->GetScene(), overlay, frame);
}

bool GameSession::RestartRenderer(std::string& error) {
    if (platform.glLoader == nullptr) {
        error = "this run draws nothing";
        return false;
    }
    const Renderer::AntiAliasing antiAliasing =
        renderer ? renderer->GetAntiAliasing() : Renderer::AntiAliasing::Auto;
    // The old renderer's names died with the old context: deleting them is harmless.
    renderer.reset();
    auto restarted = std::make_unique<Renderer>();
    restarted->SetProgramCacheDirectory(platform.cacheDir);
    if (!restarted->Initialize(platform.glLoader, platform.assetDir, error)) {
        return false;
    }
    restarted->SetAntiAliasing(antiAliasing);
    renderer = std::move(restarted);
    return true;
}

bool GameSession::ReadView(std::vector<std::uint8_t>& rgba) const {
    return renderer && renderer->ReadPixels(layout.x, layout.y, layout.width, layout.height, rgba);
}

void GameSession::Quit() {
    engine->SendQuit();
}
