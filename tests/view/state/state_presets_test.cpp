/*
 * Checks that applying a preset writes its values to engine objects and passes over entries it
 * cannot use. Most tests build a StatePreset from per-target value lists, call Apply, and read the
 * result back from the image, animator or scene object. Two style and sprite presets are instead
 * applied directly to their target. The last test hangs presets on behaviours, so that one preset
 * can run another, and closes the chain into a loop.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "tests/view/state/state_fixture.h"
#include "view/state/animator_play_preset.h"
#include "view/state/behaviour_enabled_preset.h"
#include "view/state/game_object_active_preset.h"
#include "view/state/graphic_color_preset.h"
#include "view/state/graphic_material_preset.h"
#include "view/state/graphic_style_color_preset.h"
#include "view/state/image_sprite_preset.h"
#include "view/state/state_preset.h"
#include "view/state/state_preset_apply.h"
#include "view/state/state_preset_behaviour.h"
#include "view/state/toggle_game_object.h"
#include "view/state/toggleable_state_preset.h"

namespace {

using namespace statetest;

// Red and then blue go to the same image, so blue must remain. The other targets get one value
// each, which shows that a single Apply reaches every kind of target in the list.
TEST_F(StateTest, PresetWritesEveryKindInOrderAndTheLaterWriteWins) {
  GameObject* go = GameObject::Create("widget");
  auto* image = go->AddComponent<engine::Image>();
  auto* badge = GameObject::Create("badge");
  auto* animator = MakeAnimator(GameObject::Create("anim"));
  auto* sound = GameObject::Create("switch")->AddComponent<ToggleGameObject>();
  GameObject* lamp = GameObject::Create("lamp");
  // Only the on object is set, so switching this toggle off shows up as the lamp going inactive.
  sound->OnGameObject = lamp;
  image->SetSprite("old");

  StatePreset preset;
  ValuePresetList imageValues;
  imageValues.push_back(V<GraphicColorPreset>(kRed));
  imageValues.push_back(V<GraphicColorPreset>(kBlue));
  imageValues.push_back(V<ImageSpritePreset>(std::string("star")));
  // The null stands before the last value on purpose: the image ends up disabled only if the loop
  // skips the null and carries on. The null object preset below does the same for the outer list.
  imageValues.push_back(nullptr);
  imageValues.push_back(V<BehaviourEnabledPreset>(false));
  preset.ObjectPresets.push_back(On(image, std::move(imageValues)));
  preset.ObjectPresets.push_back(nullptr);
  ValuePresetList badgeValues;
  badgeValues.push_back(V<GameObjectActivePreset>(false));
  preset.ObjectPresets.push_back(On(badge, std::move(badgeValues)));
  ValuePresetList animValues;
  animValues.push_back(V<AnimatorPlayPreset>(std::string("Pop")));
  preset.ObjectPresets.push_back(On(animator, std::move(animValues)));
  ValuePresetList toggleValues;
  toggleValues.push_back(V<ToggleableStatePreset>(false));
  preset.ObjectPresets.push_back(On(sound, std::move(toggleValues)));

  preset.Apply();
  EXPECT_EQ(image->color(), kBlue);
  EXPECT_EQ(image->sprite(), "star");
  EXPECT_FALSE(image->Enabled());
  EXPECT_FALSE(badge->activeSelf());
  EXPECT_TRUE(InState(animator, "Pop"));
  EXPECT_FALSE(lamp->activeSelf());
}

TEST_F(StateTest, AMaterialPresetSwapsTheGraphicsMaterialAndMarksItForRedrawing) {
  auto* image = GameObject::Create("widget")->AddComponent<engine::Image>();
  engine::Shader shader("UI/Glow");
  engine::Material glow(&shader);
  // The count is compared with this starting value, since setting up the image may already have
  // marked it. The first Apply must add exactly one and the second none.
  const int dirtyBefore = image->materialDirtyCount();
  StatePreset preset;
  ValuePresetList values;
  values.push_back(V<GraphicMaterialPreset>(engine::Ref<engine::Material>(&glow)));
  preset.ObjectPresets.push_back(On(image, std::move(values)));
  preset.Apply();
  EXPECT_EQ(image->material(), &glow);
  EXPECT_EQ(image->materialDirtyCount(), dirtyBefore + 1);
  preset.Apply();  // the same material again: nothing to redraw
  EXPECT_EQ(image->materialDirtyCount(), dirtyBefore + 1);
}

// Four cases must pass without a write or a crash: a target of the wrong type, a null target, a
// target destroyed before Apply, and a preset with no entries.
TEST_F(StateTest, MissingMistypedOrDestroyedTargetsAreSkipped) {
  GameObject* go = GameObject::Create("plain");
  auto* image = go->AddComponent<engine::Image>();
  image->SetColor(kGreen);
  image->SetSprite("keep");

  StatePreset preset;
  ValuePresetList onObject;
  // A colour aimed at the scene object, not its graphic.
  onObject.push_back(V<GraphicColorPreset>(kRed));
  onObject.push_back(V<ImageSpritePreset>(std::string("x")));
  // The image sits on this very object, yet it must stay green with its old sprite: a graphic
  // preset acts on the target it is given and does not search the object for a graphic.
  preset.ObjectPresets.push_back(On(go, std::move(onObject)));
  ValuePresetList onNothing;
  onNothing.push_back(V<GameObjectActivePreset>(false));
  preset.ObjectPresets.push_back(On(nullptr, std::move(onNothing)));
  GameObject* doomed = GameObject::Create("doomed");
  ValuePresetList onDead;
  onDead.push_back(V<GameObjectActivePreset>(false));
  preset.ObjectPresets.push_back(On(doomed, std::move(onDead)));
  // Destroyed only after the preset has taken it as target, so Apply meets a reference whose
  // object is gone.
  engine::DestroyImmediate(doomed);

  preset.Apply();
  EXPECT_EQ(image->color(), kGreen);
  EXPECT_EQ(image->sprite(), "keep");
  StatePreset empty;
  empty.Apply();
}

TEST_F(StateTest, SpriteOfNoneClearsAndStyleColourNeedsAStyle) {
  auto* image = GameObject::Create("i")->AddComponent<engine::Image>();
  image->SetSprite("coin");
  image->SetColor(kGreen);
  // Braces are needed here; with round brackets the line would declare a function instead of a
  // variable.
  ImageSpritePreset clear{std::string()};
  clear.ApplyTo(static_cast<engine::Object*>(image));
  EXPECT_EQ(image->sprite(), "");

  // Has no style, so the green set above must survive; the styled preset further down then turns
  // the same image red.
  GraphicStyleColorPreset none;
  none.ApplyTo(static_cast<engine::Object*>(image));
  EXPECT_EQ(image->color(), kGreen);
  GraphicStyleColorPreset styled{engine::Ref<ColorStylePreset>(ColorStyle(kRed))};
  styled.ApplyTo(static_cast<engine::Object*>(image));
  EXPECT_EQ(image->color(), kRed);
}

// Outer writes blue and then runs inner, which writes red to the same image. Red at the end shows
// that the nested preset runs at its place in the list, after the entry before it.
TEST_F(StateTest, NestedPresetRunsInPlaceAndACycleIsCut) {
  auto* image = GameObject::Create("i")->AddComponent<engine::Image>();
  auto* inner = GameObject::Create("inner")->AddComponent<StatePresetBehaviour>();
  ValuePresetList innerValues;
  innerValues.push_back(V<GraphicColorPreset>(kRed));
  inner->_statePreset->ObjectPresets.push_back(On(image, std::move(innerValues)));

  auto* outer = GameObject::Create("outer")->AddComponent<StatePresetBehaviour>();
  ValuePresetList a;
  a.push_back(V<GraphicColorPreset>(kBlue));
  outer->_statePreset->ObjectPresets.push_back(On(image, std::move(a)));
  ValuePresetList nest;
  nest.push_back(std::make_unique<StatePresetApply>());
  outer->_statePreset->ObjectPresets.push_back(On(inner, std::move(nest)));
  outer->Apply();
  EXPECT_EQ(image->color(), kRed);

  // inner -> outer -> inner: each behaviour runs once and the loop is reported.
  ValuePresetList back;
  back.push_back(std::make_unique<StatePresetApply>());
  inner->_statePreset->ObjectPresets.push_back(On(outer, std::move(back)));
  // Must exist before the Apply below so that it catches the warning. Outer runs inner, inner asks
  // for outer again, and that second entry is refused with a single warning.
  engine::ScopedLogCapture capture;
  outer->Apply();
  EXPECT_EQ(capture.Count(engine::LogType::Warning, "StatePresetBehaviour"), 1);
  EXPECT_EQ(image->color(), kRed);
}

}  // namespace
