// One launch of the game: the save store, the analytics log, the engine and its services, and the
// play scene. Ending a session as a quitting player would and starting a new one on the same data
// directory is a restart.
#pragma once

#include <memory>
#include <string>

#include "app/CommandLine.h"

class AdService;
class AnalyticsService;
class NotificationService;
class ReviewPrompt;
class Engine;
class SaveStore;

class GameSession {
public:
    // Builds the scene and, as a device does when an application comes to the front, tells it
    // that it has focus.
    explicit GameSession(const CommandLine& options);
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;
    ~GameSession();

    Engine& GetEngine() { return *engine; }
    SaveStore& GetSaveStore() { return *saveStore; }
    const std::string& DataDir() const { return dataDir; }

    void Step(float unscaledSeconds);
    // The application-quit notification: every owner saves.
    void Quit();

    static constexpr float HeadlessStep = 1.0f / 60.0f;

private:
    std::string dataDir;
    std::unique_ptr<SaveStore> saveStore;
    std::unique_ptr<AnalyticsService> analytics;
    std::unique_ptr<AdService> ads;
    std::unique_ptr<NotificationService> notifications;
    std::unique_ptr<ReviewPrompt> review;
    std::unique_ptr<Engine> engine;
};
