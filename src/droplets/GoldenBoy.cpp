#include "droplets/GoldenBoy.h"

#include <glm/gtc/quaternion.hpp>

#include "droplets/WaterDroplet.h"
#include "gameplay/GameplayManager.h"
#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/pool/ObjectPool.h"
#include "platform/tween/Tween.h"

namespace {

const glm::quat NoRotation{1.0f, 0.0f, 0.0f, 0.0f};

}  // namespace

const Component::InvokeTable* GoldenBoy::GetInvokeTable() const {
    static const InvokeTable table = MakeInvokeTable<GoldenBoy>({{"Pop", &GoldenBoy::Pop}});
    return &table;
}

void GoldenBoy::OnEnable() {
    // A pop still pending belongs to the droplet's earlier life; this life starts whole.
    CancelInvoke("Pop");
    shrinkTween.Cancel();
    isPopping = false;
    isHoldingStill = false;
    me = nullptr;
}

void GoldenBoy::OnTapped() {
    // A droplet already bursting has paid its video; it offers no second one.
    if (!isPopping) {
        BonusDroplet::OnTapped();
    }
}

void GoldenBoy::DropletRewarded() {
    if (isPopping || !IsRewardForCurrentRun()) {
        return;
    }
    GoldenBoyReward();
}

void GoldenBoy::GoldenBoyReward() {
    me = GetGameObject().GetComponent<WaterDroplet>();
    if (me != nullptr) {
        me->speedMultiplier = 0.0f;
    }
    isPopping = true;
    if (!isHoldingStill) {
        // Joined after the droplet's own listener, so it runs last and has the final word; the
        // next disable leaves it.
        isHoldingStill = true;
        Listen(GameplayManager::OnDoubleSpeedChanged, &GoldenBoy::HoldStill);
    }
    if (Animator* animator = GetGameObject().GetComponent<Animator>()) {
        animator->SetTrigger("GoldPop");
    }
    Invoke("Pop", PopDelaySeconds);
}

void GoldenBoy::HoldStill(float /*newSpeedMultiplier*/) {
    if (isPopping && me != nullptr) {
        me->speedMultiplier = 0.0f;
    }
}

void GoldenBoy::Pop() {
    GameObject& body = me != nullptr && me->meshBoy != nullptr ? *me->meshBoy : GetGameObject();
    ObjectPool::Get().Spawn("GoldExplode", body.transform.GetPosition(), NoRotation);
    shrinkTween = Tween::Scale(body, 0.0f, ShrinkSeconds).OnComplete([this] { SpawnCash(); });
}

void GoldenBoy::SpawnCash() {
    const GameObject& body =
        me != nullptr && me->meshBoy != nullptr ? *me->meshBoy : GetGameObject();
    const glm::vec3 at = body.transform.GetPosition();
    for (int i = 0; i < CashCount; ++i) {
        ObjectPool::Get().Spawn("Cash", at, NoRotation);
    }
    RemoveFromGrass(me);
    // A droplet that landed while it popped is back in the pool already; this does nothing then.
    ObjectPool::Get().Despawn(GetGameObject());
}
