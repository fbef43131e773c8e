// One launch of the game: the save store, the analytics log, the engine and every service, the
// play scene, and the devices the platform handed over (PlatformBackends). Every runner (the
// desktop window, a web page, headless runs, scripts, screenshots) drives it through Frame. Ending
// a session as a quitting player would and starting a new one on the same data directory is a
// restart.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "platform/host/PlatformBackends.h"
#include "platform/host/ViewLayout.h"

class AdService;
class AnalyticsService;
class AudioManager;
class Haptics;
class NotificationService;
class ReviewPrompt;
class Engine;
class Renderer;
class SaveStore;
class WindowPresence;

class GameSession {
public:
    enum class FrameResult {
        Ran,   // stepped (and drawn, where the session draws)
        Away,  // the player is away (minimised or hidden): nothing stepped
        Quit,  // the platform asked to quit: nothing stepped; the runner calls Quit and ends
    };

    // Takes the platform's backends (a required one missing throws std::invalid_argument; a GL
    // loader whose renderer cannot start throws std::runtime_error), builds the scene and, as a
    // device does when an application comes to the front, tells it that it has focus.
    GameSession(const CommandLine& options, PlatformBackends backends);
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;
    ~GameSession();

    Engine& GetEngine() { return *engine; }
    SaveStore& GetSaveStore() { return *saveStore; }
    const std::string& DataDir() const { return dataDir; }
    MonotonicClock& Clock() { return *platform.clock; }
    const ViewLayout& Layout() const { return layout; }
    bool CanDraw() const { return static_cast<bool>(renderer); }

    // One frame: the platform's events, then (unless the player is away or quits) the ad clock,
    // the engine's step, the save's background copy, then drawing and showing the frame.
    FrameResult Frame(float unscaledSeconds);
    // Runs once, in the next frame, right after the step and before drawing: a runner's scripted
    // press shows in the very frame it belongs to.
    void AfterNextStep(std::function<void()> action) { afterStep = std::move(action); }
    // Sleeps until the platform has an event or the seconds have passed (waiting while away).
    void WaitForEvents(double seconds) { platform.events->WaitForEvent(seconds); }
    // Whether frames are drawn (when the session can draw at all); a screenshot draws only some.
    void SetDrawing(bool isOn) { isDrawing = isOn; }
    // The platform's GL context was lost and is back (a web page's may be taken at any time):
    // every GL resource is made anew, with the same settings. False, drawing nothing, when the
    // renderer cannot start again.
    bool RestartRenderer(std::string& error);
    // An image (a render texture's id, or -1 for none) shown over the whole view.
    void SetOverlayImage(int textureId) { overlayImage = textureId; }
    // The view of the last drawn frame as RGBA rows from top to bottom.
    bool ReadView(std::vector<std::uint8_t>& rgba) const;

    // The application-quit notification: every owner saves.
    void Quit();

    static constexpr float HeadlessStep = 1.0f / 60.0f;

private:
    static PlatformBackends Checked(PlatformBackends backends);
    void Apply(const PlatformEvent& event);
    void Draw();

    PlatformBackends platform;
    std::unique_ptr<Renderer> renderer;
    ViewLayout layout;
    std::string dataDir;
    std::unique_ptr<SaveStore> saveStore;
    std::unique_ptr<AnalyticsService> analytics;
    std::unique_ptr<AdService> ads;
    std::unique_ptr<NotificationService> notifications;
    std::unique_ptr<Haptics> haptics;
    std::unique_ptr<AudioManager> audio;
    std::unique_ptr<ReviewPrompt> review;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<WindowPresence> presence;
    std::vector<PlatformEvent> events;
    std::function<void()> afterStep;
    bool isDrawing = true;
    int overlayImage = -1;
    int debugPointer = -1;  // the pointer held on a debug control, not the game's
};
