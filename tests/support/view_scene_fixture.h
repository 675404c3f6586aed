#pragma once
// A fresh run per test: the reload reset, no tweens, a player on a manual clock of 0.125 s frames,
// a game root and a sequencer registered as the ISequencer service (the root steps it each frame).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/game/a_game.h"
#include "core/reload/domain_reload_handler.h"
#include "core/sequencer/sequencer.h"
#include "platform/audio/audio_mixer.h"
#include "platform/engine/game_object.h"
#include "platform/engine/player.h"
#include "platform/tween/tween.h"

namespace viewtest {

class SceneTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 0.125f;

  void SetUp() override {
    zindle::DomainReloadHandler::OnRuntimeLoad();
    engine::TweenManager::Reset();
    engine::AudioMixer::ResetShared();
    player = std::make_unique<engine::Player>();
    player->SetManualDelta(kFrame);
    root = engine::GameObject::Create("root")->AddComponent<zindle::DefaultGame>();
    sequencer = std::make_unique<zindle::Sequencer>();
    zindle::AGame::RegisterService<zindle::ISequencer>(sequencer.get());
  }

  void TearDown() override {
    player.reset();
    sequencer.reset();
    engine::TweenManager::Reset();
    engine::AudioMixer::ResetShared();
    zindle::DomainReloadHandler::OnRuntimeLoad();
  }

  // An inactive object to wire before it wakes.
  static engine::GameObject* Inactive(const std::string& name, engine::Transform* parent = nullptr) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->SetActive(false);
    return go;
  }

  void Frames(int n) { player->RunFrames(n); }

  std::unique_ptr<engine::Player> player;
  zindle::DefaultGame* root = nullptr;
  std::unique_ptr<zindle::Sequencer> sequencer;
};

}  // namespace viewtest
