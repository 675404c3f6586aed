/*
 * Checks that colour, sprite and tween calls on a MonoGraphic arrive at the renderer on the same
 * object.
 */
#include "visuals/effects/mono_graphic.h"

#include <gtest/gtest.h>

#include "tests/support/visual_materials_fixture.h"

namespace {

using zindle::visuals::MonoGraphic;

class MonoGraphicTest : public visualstest::VisualMaterialsTest {};

TEST_F(MonoGraphicTest, ARendererAddedAfterTheWakeIsFoundByTheProperties) {
  engine::GameObject* go = engine::GameObject::Create("late");
  auto* graphic = go->AddComponent<MonoGraphic>();
  // With no renderer on the object yet, the colour reads as opaque white.
  EXPECT_EQ(graphic->color(), glm::vec4(1.0f));
  // The renderer joins after that first read, so having found none must not be remembered.
  auto* sprite = go->AddComponent<engine::SpriteRenderer>();
  graphic->set_color({0, 1, 0, 1});
  EXPECT_EQ(sprite->color(), glm::vec4(0, 1, 0, 1));
  graphic->set_sprite("coin");
  EXPECT_EQ(sprite->sprite(), "coin");
  EXPECT_EQ(graphic->sprite(), "coin");
}

TEST_F(MonoGraphicTest, FadesAndColourTweensReachTheRenderer) {
  engine::Image* image = MakeRenderer("fade");
  auto* graphic = image->GetGameObject()->AddComponent<MonoGraphic>();
  graphic->DOFade(0.0f, 0.25f);
  // Three frames of 0.125 s outlast the 0.25 s tween.
  Frames(3);
  EXPECT_FLOAT_EQ(image->color().a, 0.0f);
  graphic->DOColor({1, 0, 0, 1}, 0.25f);
  Frames(3);
  EXPECT_EQ(image->color(), glm::vec4(1, 0, 0, 1));
}

}  // namespace
