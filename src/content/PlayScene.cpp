/*
 * Passes both calls on to GameScene, registering the video clips before its pool templates and
 * building with its default configuration.
 */
#include "content/PlayScene.h"

#include "content/GameScene.h"
#include "content/PlinkwellClips.h"
#include "platform/engine/Scene.h"
#include "platform/pool/ObjectPool.h"

namespace PlayScene {

void RegisterTemplates(ObjectPool& pool) {
    PlinkwellClips::Register();
    GameScene::RegisterTemplates(pool);
}

void Build(Scene& scene) {
    GameScene::Build(scene, GameScene::DefaultConfig());
}

}  // namespace PlayScene
