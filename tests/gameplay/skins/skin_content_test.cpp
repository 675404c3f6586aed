// The skins read from content files: what a good file registers, and what a bad value costs.

#include "gameplay/skins/skin_content.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "gameplay/skins/world_skin_group.h"
#include "platform/engine/log.h"
#include "platform/engine/player.h"
#include "platform/engine/resources.h"

namespace {

using testing::ElementsAre;
using zindle::BallSkinDefinition;
using zindle::SkinUnlockType;

// Writes small JSON files into a temporary directory and loads them as skins, checking three
// outcomes: good values become registered assets, a bad value costs only itself and a warning, and
// a file that cannot be read as skins throws. Each test writes its text, loads the path, then
// compares the returned object with the file's values or with what engine::Resources holds under
// the same name. Every test gets its own directory, which is removed after the player has been
// destroyed.
class SkinContentTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so this must be a writable array, and dir_ can
    // only be taken from it after the call.
    char pattern[] = "/tmp/zindle-skins-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    player_.reset();
    // With an error_code, remove_all reports a failure through it instead of throwing out of the
    // teardown.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::string Write(const std::string& text) {
    const std::string path = (dir_ / "skins.json").string();
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // path is returned. The file name is fixed and the file truncated, so a second call in one
    // test replaces the first text.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    return path;
  }
  std::unique_ptr<engine::Player> player_ = std::make_unique<engine::Player>();
  std::filesystem::path dir_;
};

TEST_F(SkinContentTest, AGoodBallFileRegistersItsMeshesMaterialsSkinsAndList) {
  const std::string path = Write(R"({
    "name": "Balls", "default": "Neon",
    "meshes": ["Meshes/Ball"],
    "materials": [{"name": "Materials/Neon", "mainTexture": "Textures/Neon"}],
    "skins": [
      {"name": "Classic", "UnlockType": "UnlockedByDefault", "Mesh": "Meshes/Ball"},
      {"name": "Neon", "DisplayName": "Skins/Neon", "UnlockType": "Purchase",
       "UnlockPrice": {"currency": "coins", "value": 250}, "Quality": "Q3Star", "IsSecret": true,
       "OverrideThumbnailRotation": true, "ThumbnailRotationOverride": {"x": 0, "y": 90, "z": 0},
       "Mesh": "Meshes/Ball", "Materials": ["Materials/Neon"], "BleedColor": {"x": 0, "y": 1, "z": 0, "w": 0.5}}]})");
  zindle::BallSkinDefinitions* list = zindle::LoadBallSkins(path);
  ASSERT_NE(list, nullptr);
  // The file's "name" is the key the list is registered under.
  EXPECT_EQ(engine::Resources::Load<zindle::BallSkinDefinitions>("Balls"), list);
  ASSERT_EQ(list->Items.size(), 2u);
  BallSkinDefinition* neon = list->Items[1].Get();
  // The default is the second skin on purpose: falling back to the first one would not pass.
  EXPECT_EQ(list->Default.Get(), neon);
  EXPECT_EQ(neon->Name(), "Neon");
  EXPECT_EQ(neon->DisplayName._term, "Skins/Neon");
  EXPECT_EQ(neon->UnlockType, SkinUnlockType::Purchase);
  EXPECT_EQ(neon->UnlockPrice.Currency, "coins");
  EXPECT_EQ(neon->UnlockPrice.Value, 250.0);
  EXPECT_EQ(neon->Quality, zindle::SkinQuality::Q3Star);
  EXPECT_TRUE(neon->IsSecret);
  EXPECT_TRUE(neon->OverrideThumbnailRotation);
  EXPECT_EQ(neon->ThumbnailRotationOverride, glm::vec3(0.0f, 90.0f, 0.0f));
  // The same pointer is expected, so the skin refers to the registered mesh and holds no copy of
  // its own.
  EXPECT_EQ(neon->Mesh.Get(), engine::Resources::Load<engine::Mesh>("Meshes/Ball"));
  ASSERT_EQ(neon->Materials.size(), 1u);
  EXPECT_EQ(neon->Materials[0]->mainTexture(), "Textures/Neon");
  EXPECT_EQ(neon->BleedColor, glm::vec4(0.0f, 1.0f, 0.0f, 0.5f));
}

TEST_F(SkinContentTest, ABadValueIsLoggedAndTheBuiltInValueKept) {
  const std::string path = Write(R"({
    "default": "Nowhere",
    "skins": [
      {"name": "A", "UnlockType": "Stolen", "UnlockPrice": {"currency": "coins", "value": -5}, "Quality": 3,
       "IsSecret": "yes", "Mesh": "Meshes/None", "BleedColor": {"x": "red"}},
      {"name": "A"},
      {"UnlockType": "Gift"},
      {"name": "B", "UnlockPrice": {"value": 10}}]})");
  // The capture has to start before the load, since the warnings are logged while the file is
  // read.
  engine::ScopedLogCapture log;
  zindle::BallSkinDefinitions* list = zindle::LoadBallSkins(path);
  // Four entries leave two skins: the repeated "A" and the entry without a name are dropped, which
  // makes "B" index 1.
  ASSERT_EQ(list->Items.size(), 2u);
  BallSkinDefinition* a = list->Items[0].Get();
  // Purchase is the built-in kind here, kept because "Stolen" names no known one.
  EXPECT_EQ(a->UnlockType, SkinUnlockType::Purchase);
  EXPECT_EQ(a->UnlockPrice.Value, 0.0);
  // Quality is given by name, as "Q3Star" is in the good file, so the bare number 3 is refused.
  EXPECT_EQ(a->Quality, zindle::SkinQuality::Undefined);
  EXPECT_FALSE(a->IsSecret);
  EXPECT_EQ(a->Mesh.Get(), nullptr);
  EXPECT_EQ(a->BleedColor, glm::vec4(0.0f));
  // A price without a currency keeps the amount.
  EXPECT_EQ(list->Items[1]->UnlockPrice.Value, 10.0);
  // The default named is not there: the first skin is.
  EXPECT_EQ(list->Default.Get(), a);
  // With no "name" in the file, the list is registered under this fallback name.
  EXPECT_EQ(engine::Resources::Load<zindle::BallSkinDefinitions>("BallSkinDefinitions"), list);
  // Six bad values in the first skin, the repeated name, the missing name and the unknown default
  // make nine, which leaves no warning for the price without a currency.
  EXPECT_EQ(log.Count(engine::LogType::Warning, "[SkinContent]"), 9);
}

TEST_F(SkinContentTest, AFileThatDoesNotReadAsSkinsIsAnErrorNamingIt) {
  // In turn: text that is no JSON, a top level that is no object, "skins" that is no array, and no
  // "skins" at all.
  for (const char* text : {"not json", "[]", R"({"skins": {}})", R"({"default": "A"})"}) {
    const std::string path = Write(text);
    try {
      zindle::LoadCharacterSkins(path);
      // Reached only when the load did not throw. The try block is used because the message has to
      // be checked for the path as well.
      ADD_FAILURE() << text;
    } catch (const std::runtime_error& e) {
      EXPECT_THAT(e.what(), testing::HasSubstr(path)) << text;
    }
  }
  EXPECT_THROW(zindle::LoadCharacterSkins((dir_ / "absent.json").string()), std::runtime_error);
}

TEST_F(SkinContentTest, TheWorldFileRegistersSkinsGroupsAndTheSwitcher) {
  const std::string path = Write(R"({
    "materials": [{"name": "Ground"}, {"name": "Obstacles"}, {"name": "Lines"}],
    "skins": [{"name": "Park", "GroundTexture": "Grass", "ObstaclesTexture": "Crates", "FieldLinesTexture": "Chalk"},
              {"name": "Snow", "GroundTexture": "Snow", "GroundTiling": 24},
              {"name": "Ice", "GroundTiling": 0}],
    "groups": [{"name": "Cycle", "skins": ["Snow", "Gone", "Park"]}],
    "switcher": {"ObstaclesMaterial": "Obstacles", "GroundMaterial": "Ground", "FieldLinesMaterial": "Lines",
                 "DefaultSkin": "Park"}})");
  engine::ScopedLogCapture log;
  zindle::WorldSkinSwitcher* switcher = zindle::LoadWorldSkins(path);
  ASSERT_NE(switcher, nullptr);
  EXPECT_EQ(engine::Resources::Load<zindle::WorldSkinSwitcher>("WorldSkinSwitcher"), switcher);
  EXPECT_EQ(switcher->DefaultSkin->Name(), "Park");
  EXPECT_EQ(switcher->GroundMaterial->Name(), "Ground");
  auto* group = engine::Resources::Load<zindle::WorldSkinGroup>("Cycle");
  ASSERT_NE(group, nullptr);
  // "Gone" names no skin and is left out. The rest keep the group's own order, Snow before Park,
  // although the skins are listed the other way round.
  ASSERT_EQ(group->Skins.size(), 2u);
  EXPECT_EQ(group->Skins[0]->Name(), "Snow");
  EXPECT_EQ(group->Skins[0]->GroundTiling, 24);
  // A tiling of 0 is refused and the built-in 30 stays. Park gives no tiling at all, and the
  // warning count below shows that a missing key is not reported.
  EXPECT_EQ(engine::Resources::Load<zindle::WorldSkin>("Ice")->GroundTiling, 30);
  EXPECT_EQ(log.Count(engine::LogType::Warning, "[SkinContent]"), 2);  // the tiling 0 and "Gone"
}

}  // namespace
