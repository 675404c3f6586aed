/*
 * Gives the state tests their shared setup and short builders. Tests make styles and animators
 * through the fixture, wrap single value writes with V, bind a list of them to one target with On,
 * and then apply the result. Raw pointers handed out by the style helpers stay valid for the whole
 * test, because the fixture keeps the owning pointers.
 */
#pragma once
// A fresh run per test for the state presets and toggleables: the reload reset, a player, style
// assets made on demand and unloaded at the end, and an animator with two states.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/reload/domain_reload_handler.h"
#include "core/variables/style_presets.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/player.h"
#include "platform/engine/rendering/animator.h"
#include "platform/engine/rendering/animator_controller.h"
#include "platform/engine/rendering/shader.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/image.h"
#include "view/state/a_state_value_preset.h"
#include "view/state/object_state_preset.h"

namespace statetest {

using engine::GameObject;
using namespace zindle;

inline const glm::vec4 kRed{1, 0, 0, 1};
inline const glm::vec4 kBlue{0, 0, 1, 1};
inline const glm::vec4 kGreen{0, 1, 0, 1};

class StateTest : public ::testing::Test {
 protected:
  void SetUp() override { DomainReloadHandler::OnRuntimeLoad(); }
  // Unload runs here, in the destructor body, while the members still exist; the objects behind
  // these raw pointers are freed only afterwards, with owned.
  ~StateTest() override {
    for (auto* a : assets) a->Unload();
  }
  ColorStylePreset* ColorStyle(glm::vec4 c) {
    owned.push_back(std::make_unique<ColorStylePreset>());
    auto* p = static_cast<ColorStylePreset*>(owned.back().get());
    p->Color = c;
    p->Load();
    assets.push_back(p);
    return p;
  }
  SpriteStylePreset* SpriteStyle(std::string s) {
    owned.push_back(std::make_unique<SpriteStylePreset>());
    auto* p = static_cast<SpriteStylePreset*>(owned.back().get());
    p->Sprite = std::move(s);
    p->Load();
    assets.push_back(p);
    return p;
  }
  engine::Animator* MakeAnimator(GameObject* go) {
    auto* a = go->AddComponent<engine::Animator>();
    engine::AnimatorController c;
    c.AddState("Idle");
    c.AddState("Pop");
    a->SetRuntimeAnimatorController(std::move(c));
    return a;
  }
  static bool InState(engine::Animator* a, const char* name) {
    return a->GetCurrentAnimatorStateInfo(0).IsName(name);
  }

  std::vector<std::unique_ptr<engine::ScriptableObject>> owned;
  std::vector<engine::ScriptableObject*> assets;
  // Declared last, so it is destroyed first and the style objects in owned outlive it.
  engine::Player player;
};

// Returns the base pointer type so that different kinds of preset can go into one ValuePresetList.
template <class P, class... A>
std::unique_ptr<AStateValuePreset> V(A&&... a) {
  return std::make_unique<P>(std::forward<A>(a)...);
}

// Takes over the values; target may be null, which the tests use for a preset without a target.
inline std::unique_ptr<ObjectStatePreset> On(engine::Object* target, ValuePresetList values) {
  auto o = std::make_unique<ObjectStatePreset>(target);
  o->ValuePresets = std::move(values);
  return o;
}

}  // namespace statetest
