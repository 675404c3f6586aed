#pragma once
// A fresh run per test (the reload reset, no tweens, no pictures) and a player on a manual clock
// of 1/16 s frames, so tween times add up exactly. Events are written into one ordered list.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/reload/domain_reload_handler.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/player.h"
#include "platform/engine/rendering/render_texture.h"
#include "platform/tween/tween.h"
#include "view/windows/animation/a_window_animation_controller.h"

namespace windowanimtest {

using Events = std::vector<std::string>;

class WindowAnimationTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 0.0625f;

  void SetUp() override {
    zindle::DomainReloadHandler::OnRuntimeLoad();
    engine::TweenManager::Reset();
    engine::RenderTexture::Reset();
    player = std::make_unique<engine::Player>();
    player->SetManualDelta(kFrame);
  }

  void TearDown() override {
    player.reset();
    engine::TweenManager::Reset();
    engine::RenderTexture::Reset();
    zindle::DomainReloadHandler::OnRuntimeLoad();
  }

  void Frames(int n) { player->RunFrames(n); }
  std::uint64_t Frame() const { return player->FrameCount(); }

  // Something to hand a controller as its callback and to listen to its signals with.
  zindle::WindowAnimationCallback Note(std::string what) {
    return [this, what] { events.push_back(what); };
  }
  void Listen(zindle::AWindowAnimationController* c) {
    c->OnOpenAnimationFinishedSignal().Connect(this, [this] { events.push_back("open signal"); });
    c->OnCloseAnimationFinishedSignal().Connect(this, [this] { events.push_back("close signal"); });
  }

  std::unique_ptr<engine::Player> player;
  engine::ScopedLogCapture log;
  Events events;
};

}  // namespace windowanimtest
