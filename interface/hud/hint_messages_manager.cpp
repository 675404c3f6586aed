/*
 * Shows and takes back toasts through static calls that need no scene instance. A spawn finds the
 * pool, takes an object out under the caller's canvas, places it and then dresses it through its
 * HintMessageController; a despawn hands it back to the pool. Both go through Pool(), which caches
 * the pool weakly. Only the terms and the refusal colour depend on the instance.
 */
#include "interface/hud/hint_messages_manager.h"

#include <glm/gtc/quaternion.hpp>

#include "core/reload/domain_reload_handler.h"
#include "gameplay/root/zindle_game.h"
#include "interface/hud/hint_message_controller.h"
#include "platform/engine/log.h"
#include "platform/engine/transform.h"

namespace zindle {

namespace {

// The constant exists for its initializer, which registers the reset as a side effect.
const bool kResetRegistered =
    DomainReloadHandler::RegisterClearOnReload("HintMessagesManager::_pool", [] { HintMessagesManager::ResetClassState(); });

// The scene manager's value, or the fallback while there is none.
template <class T>
T FromInstance(T HintMessagesManager::*field, T fallback) {
  // The member pointer lets one helper serve the term and colour readers alike. The value is
  // returned as a copy, so it stays valid after the instance is gone.
  const HintMessagesManager* instance = HintMessagesManager::Instance();
  return instance != nullptr ? instance->*field : fallback;
}

}  // namespace

std::string HintMessagesManager::TryAgainLaterTerm() {
  return FromInstance(&HintMessagesManager::_tryAgainLaterTerm, std::string());
}

std::string HintMessagesManager::UnavailableOfflineTerm() {
  return FromInstance(&HintMessagesManager::_unavailableOfflineTerm, std::string());
}

std::string HintMessagesManager::InsufficientFundsTerm() {
  return FromInstance(&HintMessagesManager::_insufficientFundsTerm, std::string());
}

std::string HintMessagesManager::QuestNotFinishedTerm() {
  return FromInstance(&HintMessagesManager::_questNotFinishedTerm, std::string());
}

glm::vec4 HintMessagesManager::ColorNegative() {
  return FromInstance(&HintMessagesManager::_colorNegative, glm::vec4(1.0f));
}

void HintMessagesManager::ResetClassState() { _pool.reset(); }

std::shared_ptr<PooledObjects> HintMessagesManager::Pool() {
  (void)kResetRegistered;
  // The weak pointer does not keep a pool alive after its owner drops it; the locked one holds it
  // for the length of the call.
  std::shared_ptr<PooledObjects> pool = _pool.lock();
  // A pool the registry dropped (or one not registered yet) is looked up again.
  if (pool == nullptr) {
    // With no registry the result stays null, and since a null is never taken as cached, the next
    // call tries again.
    if (GameObjectPools* pools = ZindleGame::SpawnPools()) pool = pools->GetPool(kPoolID);
    _pool = pool;
  }
  return pool;
}

engine::GameObject* HintMessagesManager::SpawnMessage(const std::string& term, const glm::vec4& color,
                                                      const glm::vec3& worldPosition, engine::Canvas* canvas) {
  if (canvas == nullptr) {
    engine::Log::Warning("[HintMessagesManager] SpawnMessage() - no canvas to show \"" + term + "\" on");
    return nullptr;
  }
  std::shared_ptr<PooledObjects> pool = Pool();
  if (pool == nullptr || !pool->IsInitialized()) {
    engine::Log::Warning("[HintMessagesManager] SpawnMessage() - there is no \"hintMessages\" pool to show \"" + term + "\"");
    return nullptr;
  }
  engine::GameObject* message = pool->TakeOut(canvas->GetTransform(), true);
  if (message == nullptr) return nullptr;
  engine::Transform* t = message->GetTransform();
  // A reused toast may still have the place it drifted to, so scale, position and rotation are all
  // set again, after it has been put under the canvas. The quaternion takes w first, so this one
  // is no rotation.
  t->SetLocalScale(glm::vec3(1.0f));
  t->SetPosition(worldPosition);
  t->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  // An object without the controller is still placed and returned, only without term, colour or
  // layers.
  if (auto* controller = message->GetComponent<HintMessageController>()) {
    controller->SetTerm(term);
    controller->SetColor(color);
    controller->SetSortingLayer(canvas->sortingLayerID(), canvas->GetGameObject()->layer());
  }
  return message;
}

void HintMessagesManager::DespawnMessage(engine::GameObject* message) {
  if (message == nullptr) return;
  std::shared_ptr<PooledObjects> pool = Pool();
  if (pool == nullptr) {
    // Without its pool a toast would stay on screen.
    message->SetActive(false);
    return;
  }
  pool->Recycle(message);
}

}  // namespace zindle
