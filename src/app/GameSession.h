// One launch of the game: the save store, the engine and its services, and the play scene. A
// restart ends one session as a quitting player would and starts a new one on the same data.
#pragma once

#include <memory>
#include <string>

#include "app/CommandLine.h"

class Engine;
class SaveStore;

class GameSession {
public:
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
    std::unique_ptr<Engine> engine;
};
