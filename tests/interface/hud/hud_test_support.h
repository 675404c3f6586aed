#pragma once
// Shared by the head-up display and button tests: the toast set-up of a play screen (a canvas, the
// "hintMessages" pool of the game root with its toast template, the hint manager with its terms),
// and a fresh run with a game root on a manual clock whose frames last an exact binary fraction of
// a second, so scaled times add up without rounding.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/reload/domain_reload_handler.h"
#include "gameplay/root/zindle_game.h"
#include "interface/hud/hint_message_controller.h"
#include "interface/hud/hint_messages_manager.h"
#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/player.h"
#include "platform/engine/random.h"
#include "platform/engine/rendering/animator.h"
#include "platform/engine/resources.h"
#include "platform/engine/time.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/text.h"
#include "platform/localization/localizer.h"
#include "view/loc/localize.h"

namespace hudtest {

inline constexpr const char* kTryAgainLater = "Hints/TryAgainLater";
inline constexpr const char* kUnavailableOffline = "Hints/UnavailableOffline";
inline constexpr const char* kInsufficientFunds = "Hints/InsufficientFunds";
inline constexpr const char* kQuestNotFinished = "Hints/QuestNotFinished";
inline const glm::vec4 kNegative{0.9f, 0.1f, 0.1f, 1.0f};

// The toast template: a canvas of its own with a localised text, a child object, and an animator
// whose single state raises "Despawn" when it ends.
inline engine::Template* RegisterToastTemplate(const std::string& path = "hud/toast") {
  return engine::Resources::RegisterTemplate(path, [](engine::GameObject& root) {
    engine::RectTransform::Ensure(&root);
    auto* canvas = root.AddComponent<engine::Canvas>();
    auto* text = root.AddComponent<engine::Text>();
    auto* localize = root.AddComponent<zindle::Localize>();
    engine::GameObject::Create("shadow", root.GetTransform());
    engine::AnimatorController animation;
    animation.AddState("Toast", 1.0f).AddEvent(1.0f, "Despawn");
    root.AddComponent<engine::Animator>()->SetRuntimeAnimatorController(std::move(animation));
    auto* toast = root.AddComponent<zindle::HintMessageController>();
    toast->MessageLocalize = localize;
    toast->MessageText = text;
    toast->MessageCanvas = canvas;
    toast->LerpToCenterParameter = 0.5f;
  });
}

// The game root's "hintMessages" pool over the toast template.
inline std::shared_ptr<zindle::PooledObjects> MakeToastPool(engine::Template* toast) {
  return zindle::ZindleGame::SpawnPools()->CreatePool(zindle::HintMessagesManager::kPoolID, toast, 0, false, nullptr);
}

inline zindle::HintMessagesManager* MakeHintManager() {
  engine::GameObject* go = engine::GameObject::Create("hints");
  go->SetActive(false);
  auto* hints = go->AddComponent<zindle::HintMessagesManager>();
  hints->_tryAgainLaterTerm = kTryAgainLater;
  hints->_unavailableOfflineTerm = kUnavailableOffline;
  hints->_insufficientFundsTerm = kInsufficientFunds;
  hints->_questNotFinishedTerm = kQuestNotFinished;
  hints->_colorNegative = kNegative;
  go->SetActive(true);
  return hints;
}

// A canvas drawn in sorting layer 3, on layer 5; in world space, so that nothing moves it.
inline engine::Canvas* MakeCanvas(const std::string& name = "screen") {
  engine::RectTransform* rect = engine::RectTransform::Create(name);
  rect->GetGameObject()->SetLayer(5);
  auto* canvas = rect->GetGameObject()->AddComponent<engine::Canvas>();
  canvas->SetRenderMode(engine::RenderMode::WorldSpace);
  canvas->SetSortingLayerID(3);
  return canvas;
}

// The toasts on screen under the canvas, in sibling order.
inline std::vector<zindle::HintMessageController*> ShownToasts(const engine::Canvas* canvas) {
  std::vector<zindle::HintMessageController*> out;
  for (engine::Transform* child : canvas->GetTransform()->children()) {
    auto* toast = child->GetGameObject()->GetComponent<zindle::HintMessageController>();
    if (toast != nullptr && child->GetGameObject()->activeSelf()) out.push_back(toast);
  }
  return out;
}

inline std::vector<std::string> TermsOf(const std::vector<zindle::HintMessageController*>& toasts) {
  std::vector<std::string> out;
  for (auto* t : toasts) out.push_back(t->MessageLocalize->Term());
  return out;
}

// A fresh run with a game root; 0.25 s frames.
class HudTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 0.25f;

  void SetUp() override {
    zindle::DomainReloadHandler::OnRuntimeLoad();
    engine::Application::Reset();
    engine::Localizer::ResetShared();
    engine::Random::InitState(11);
    player = std::make_unique<engine::Player>();
    player->SetManualDelta(kFrame);
    zindle::ZindleGame::CreateInstance();
  }

  void TearDown() override {
    player.reset();
    zindle::DomainReloadHandler::OnRuntimeLoad();
    engine::Localizer::ResetShared();
    engine::Application::Reset();
  }

  void Frames(int n) { player->RunFrames(n); }
  static float Now() { return engine::Time::time(); }

  engine::ScopedLogCapture logs;
  std::unique_ptr<engine::Player> player;
};

}  // namespace hudtest
