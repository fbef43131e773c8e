#include "app/GameSession.h"

#include "content/PlayScene.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/save/SaveStore.h"

GameSession::GameSession(const CommandLine& options)
    : dataDir(SaveStore::ResolveDataDir(options.dataDir)),
      saveStore(std::make_unique<SaveStore>(dataDir)),
      engine(std::make_unique<Engine>()) {
    SaveStore::SetCurrent(saveStore.get());
    Time::Reset();
    Input::Reset();
    PlayScene::RegisterTemplates(engine->GetPool());
    engine->LoadScene(PlayScene::Build);
}

GameSession::~GameSession() {
    engine.reset();
    SaveStore::SetCurrent(nullptr);
}

void GameSession::Step(float unscaledSeconds) {
    engine->Step(unscaledSeconds);
}

void GameSession::Quit() {
    engine->SendQuit();
}
