#include "content/PlayScene.h"

#include "platform/engine/Scene.h"
#include "platform/pool/ObjectPool.h"

namespace PlayScene {

void RegisterTemplates(ObjectPool&) {}

void Build(Scene&) {}

}  // namespace PlayScene
