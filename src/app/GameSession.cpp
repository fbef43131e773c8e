#include "app/GameSession.h"

#include <chrono>
#include <cstdio>

#include "app/Options.h"
#include "content/MusicTracks.h"
#include "content/PlayScene.h"
#include "platform/ads/AdService.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/audio/AudioManager.h"
#include "platform/audio/DefaultSounds.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/notifications/NotificationService.h"
#include "platform/notifications/RecordingNotificationBackend.h"
#include "platform/notifications/SystemdNotificationBackend.h"
#include "platform/review/ReviewPrompt.h"
#include "platform/save/SaveStore.h"

GameSession::GameSession(const CommandLine& options)
    : dataDir(SaveStore::ResolveDataDir(options.dataDir)),
      saveStore(std::make_unique<SaveStore>(dataDir)) {
    if (dataDir.empty()) {
        std::fprintf(
            stderr,
            "plinkwell: no data directory could be determined (set HOME or pass --data-dir); "
            "running in memory, progress of this run will not be kept\n");
    }
    SaveStore::SetCurrent(saveStore.get());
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
    // Reminders go to the desktop only from a windowed run; headless runs record them.
    if (options.isHeadless) {
        notifications =
            std::make_unique<NotificationService>(std::make_unique<RecordingNotificationBackend>());
    } else {
        notifications =
            std::make_unique<NotificationService>(std::make_unique<SystemdNotificationBackend>());
    }
    NotificationService::SetCurrent(notifications.get());
    DefaultSounds::Register(AudioManager::Get());
    MusicTracks::Register(AudioManager::Get());
    {
        // A launch starts with everything audible and the playlist from its first song; the
        // options panel then applies the saved settings.
        AudioManager& audio = AudioManager::Get();
        audio.MutePlaylist(false);
        audio.UnmuteBus("SFX");
        audio.StartPlaylist(0, MusicTracks::PlaylistName);
        Options::ForgetRunSettings();
    }
    review = std::make_unique<ReviewPrompt>();
    ReviewPrompt::SetCurrent(review.get());
    Time::Reset();
    Input::Reset();
    engine = std::make_unique<Engine>();
    PlayScene::RegisterTemplates(engine->GetPool());
    engine->LoadScene(PlayScene::Build);
    engine->SendFocus(true);
}

GameSession::~GameSession() {
    engine.reset();
    ReviewPrompt::SetCurrent(nullptr);
    NotificationService::SetCurrent(nullptr);
    AdService::SetCurrent(nullptr);
    AnalyticsService::SetCurrent(nullptr);
    analytics.reset();
    SaveStore::SetCurrent(nullptr);
}

void GameSession::Step(float unscaledSeconds) {
    // Ad events land before the frame, so a video's start pauses the game in the same frame.
    ads->Tick(unscaledSeconds);
    engine->Step(unscaledSeconds);
    // Between frames, outside any save: a few pages of the last good copy at a time.
    saveStore->MaintainBackup(std::chrono::steady_clock::now());
}

void GameSession::Quit() {
    engine->SendQuit();
}
