#include "app/GameSession.h"

#include "content/PlayScene.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/save/SaveStore.h"

GameSession::GameSession(const CommandLine& options)
    : dataDir(SaveStore::ResolveDataDir(options.dataDir)),
      saveStore(std::make_unique<SaveStore>(dataDir)) {
    SaveStore::SetCurrent(saveStore.get());
    // A store that fell back to memory keeps the events in memory too.
    analytics =
        std::make_unique<AnalyticsService>(saveStore->IsPersistent() ? saveStore->DataDir() : "");
    AnalyticsService::SetCurrent(analytics.get());
    Time::Reset();
    Input::Reset();
    engine = std::make_unique<Engine>();
    PlayScene::RegisterTemplates(engine->GetPool());
    engine->LoadScene(PlayScene::Build);
    engine->SendFocus(true);
}

GameSession::~GameSession() {
    engine.reset();
    AnalyticsService::SetCurrent(nullptr);
    analytics.reset();
    SaveStore::SetCurrent(nullptr);
}

void GameSession::Step(float unscaledSeconds) {
    engine->Step(unscaledSeconds);
}

void GameSession::Quit() {
    engine->SendQuit();
}
