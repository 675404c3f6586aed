/*
 * Checks the small data assets: constants that convert to their value, animator parameters that
 * hold a hash of their name, and style presets that load as scriptable objects. No state is shared
 * between the tests.
 */
#include "core/variables/animator_parameter.h"
#include "core/variables/constants.h"
#include "core/variables/style_presets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace zindle;

TEST(Constants, ValueAndConversion) {
  AConstant<int> maxLevel("maxLevel", 50);
  const int& asInt = maxLevel;
  EXPECT_EQ(maxLevel.Value(), 50);
  EXPECT_EQ(asInt, 50);

  PrefabReference ball("ballPrefab", "prefabs/ball");
  // The base without a type argument lets different constants be handled alike; dynamic_cast
  // recovers the concrete type.
  AConstant<>* typeFree = &ball;
  EXPECT_NE(dynamic_cast<PrefabReference*>(typeFree), nullptr);
  EXPECT_EQ(ball.Value(), "prefabs/ball");
}

struct HashCase {
  const char* name;
  std::uint32_t expected;  // 32-bit FNV-1a
};

TEST(AnimatorParameterHash, IsThirtyTwoBitFnv1a) {
  const std::vector<HashCase> cases = {
      {"", 0x811c9dc5u},
      {"a", 0xe40c292cu},
      {"foobar", 0xbf9cf968u},
  };
  for (const auto& c : cases) {
    // The hash is held as a signed int, so 0xe40c292c would be negative; the cast compares the
    // bits as unsigned.
    EXPECT_EQ(static_cast<std::uint32_t>(AnimatorParameter::StringToHash(c.name)), c.expected) << c.name;
  }
}

TEST(AnimatorParameterHash, HoldsTheHashOfItsName) {
  static_assert(AnimatorParameter::StringToHash("Kick") == AnimatorParameter("Kick").AnimatorHash,
                "usable at compile time");
  const AnimatorParameter kick("Kick");
  const int asInt = kick;
  EXPECT_EQ(asInt, AnimatorParameter::StringToHash("Kick"));
  // The hash is case-sensitive, so a parameter name must match exactly.
  EXPECT_NE(AnimatorParameter("Kick"), AnimatorParameter("kick"));
  EXPECT_EQ(AnimatorParameter().AnimatorHash, 0);
}

TEST(StylePresets, AreAssetsWithOneValue) {
  ColorStylePreset color("selected");
  color.Color = {1.0f, 0.5f, 0.0f, 1.0f};
  SpriteStylePreset sprite("lockIcon");
  sprite.Sprite = "icons/lock";
  engine::ScriptableObject* assets[] = {&color, &sprite};
  for (auto* a : assets) {
    a->Load();
    EXPECT_TRUE(a->IsLoaded());
  }
  EXPECT_EQ(color.Color.g, 0.5f);
  EXPECT_EQ(sprite.Sprite, "icons/lock");
}

}  // namespace
