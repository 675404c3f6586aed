// Level files and the levels list file: what a good file builds, what a bad one is refused with,
// and the stage set-up over the objects a level file places.

#include "gameplay/levels/level_loader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/game/a_game.h"
#include "core/reload/domain_reload_handler.h"
#include "gameplay/camera/relay_collisions.h"
#include "gameplay/levels/level.h"
#include "gameplay/levels/stage.h"
#include "gameplay/levels/stage_behaviour.h"
#include "gameplay/skins/runtime_world_skin_switcher.h"
#include "gameplay/skins/world_skin_group.h"
#include "gameplay/skins/world_skin_switcher.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/player.h"
#include "platform/engine/rendering/material.h"
#include "platform/engine/rendering/shader.h"
#include "platform/engine/resources.h"
#include "platform/physics/physics.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using zindle::Level;
using zindle::LevelData;
using zindle::LevelFileError;
using zindle::LevelLoader;
using zindle::Stage;
using zindle::StageBuildContext;
using zindle::StageObjectData;

// A stage behaviour that remembers what it was told.
class Marker : public engine::Behaviour, public zindle::IStageBehaviour {
 public:
  // Keeps the last stage given and counts the calls, so a test can tell a marker that was never
  // reached from one told twice.
  void SetParentStage(Stage* stage) override {
    parent = stage;
    ++calls;
  }
  // Stays null until a stage claims the marker; the tests read null as "not reached by any
  // set-up".
  engine::Ref<Stage> parent;
  int calls = 0;
};

// A kind with a collider and a stage behaviour on the same object.
class MarkerData : public StageObjectData {
 public:
  // Used when the file gives no radius, as for the object named "outside" in the good level.
  float radius = 0.25f;
  template <class V>
  void Describe(V& v) {
    // The base members have to be described too; without this call the name, transform, layer and
    // tag of a marker would not be among its known members, and an unknown member gets the file
    // refused.
    StageObjectData::Describe(v);
    v("radius", radius);
  }
  // Collider and behaviour sit on one object, which makes this the direct case of stage set-up:
  // the collider found in the volume leads straight to the Marker beside it.
  engine::GameObject* Build(StageBuildContext& context) const override {
    engine::GameObject* go = CreateObject(context);
    go->AddComponent<engine::SphereCollider>()->SetRadius(radius);
    go->AddComponent<Marker>();
    return go;
  }
};

// A compound: the stage behaviour on a parent without a collider, its part relaying to it.
class CompoundData : public StageObjectData {
 public:
  template <class V>
  void Describe(V& v) {
    // The compound adds no members of its own, so the base's description is all it reads and
    // writes.
    StageObjectData::Describe(v);
  }
  // Set-up finds colliders, and the only collider here is on the child, which has no Marker. The
  // parent can be reached only through the relay's _target, so leaving that unset would leave the
  // compound untold.
  engine::GameObject* Build(StageBuildContext& context) const override {
    engine::GameObject* go = CreateObject(context);
    auto* marker = go->AddComponent<Marker>();
    engine::GameObject* part = engine::GameObject::Create("part", go->GetTransform());
    part->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(0.5f));
    part->AddComponent<zindle::RelayCollisions>()->_target = marker;
    return go;
  }
};

// A registered type that is no stage object.
class Foreign {
 public:
  virtual ~Foreign() = default;
  template <class V>
  void Describe(V&) {}
};
// Registered under the base Foreign, so the name resolves to a real type that still cannot be used
// where a StageObjectData is wanted. This separates "cannot stand for" from "unknown type name".
class ForeignKind : public Foreign {
 public:
  template <class V>
  void Describe(V&) {}
};

// The first volume, centred at (0, 2, 10) with size (10, 4, 24), spans x -5 to 5, y 0 to 4 and z
// -2 to 22. "inside" at (1, 0.5, 5) falls within it, "outside" at x 30 and "wall" at y 40 do not.
// The second stage leaves out its name and most points to exercise the defaults. Several tests
// depend on these numbers and on the order of the objects.
const char* kGoodLevel = R"({
  "guid": "a1b2c3",
  "name": "Level Park",
  "IsBonusLevel": true,
  "WorldSkins": "ParkSkins",
  "Stages": [
    {
      "name": "First",
      "transform": {"position": {"x": 0, "y": 0, "z": 0}},
      "CameraPosition": {"position": {"x": 0, "y": 3, "z": -6}, "rotation": {"x": 15, "y": 0, "z": 0}},
      "BallOrigin": {"position": {"x": 0, "y": 0.25, "z": 0}},
      "PlayerCharacterOrigin": {"position": {"x": -0.5, "y": 0, "z": -0.5}},
      "LeftTarget": {"position": {"x": -3, "y": 1, "z": 20}},
      "RightTarget": {"position": {"x": 3, "y": 1, "z": 20}},
      "ExpectedShotAim": 0.25,
      "ShotHeight": 1.5,
      "BoundingVolume": {"center": {"x": 0, "y": 2, "z": 10}, "size": {"x": 10, "y": 4, "z": 24}},
      "Objects": [
        {"$type": "Marker", "name": "inside", "transform": {"position": {"x": 1, "y": 0.5, "z": 5}}, "radius": 0.5},
        {"$type": "Marker", "name": "outside", "transform": {"position": {"x": 30, "y": 0.5, "z": 5}}},
        {"$type": "Compound", "name": "wall", "transform": {"position": {"x": 0, "y": 40, "z": 12}}},
        {"name": "scenery", "layer": 8, "tag": "Car"}
      ]
    },
    {
      "transform": {"position": {"x": 0, "y": 0, "z": 100}, "rotation": {"x": 0, "y": 90, "z": 0}},
      "BallOrigin": {"position": {"x": 0, "y": 0.25, "z": 1}},
      "BoundingVolume": {"size": {"x": 4, "y": 4, "z": 4}},
      "Objects": [{"$type": "Compound", "name": "crate", "transform": {"position": {"x": 0, "y": 0.5, "z": 1}}}]
    }
  ]
})";

// Gives each test the object kinds its level texts name, a temporary directory of its own for
// level files and a running player. The directory and the type registrations are dropped again
// after the test, so names and files can be reused.
class LevelLoaderTest : public testing::Test {
 protected:
  void SetUp() override {
    zindle::DomainReloadHandler::OnRuntimeLoad();
    // The string is what "$type" holds in a level file; the second template argument is the family
    // in which the kind may be used.
    engine::json::TypeRegistry::Register<MarkerData, StageObjectData>("Marker");
    engine::json::TypeRegistry::Register<CompoundData, StageObjectData>("Compound");
    engine::json::TypeRegistry::Register<ForeignKind, Foreign>("Foreign");
    // mkdtemp overwrites the six X's in place, so this must be a writable array and not a pointer
    // to a literal.
    char pattern[] = "/tmp/zindle-levels-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    // The player goes first, while the registered kinds are still there; as a plain member it
    // would outlive this function.
    player_.reset();
    engine::json::TypeRegistry::Reset();
    std::error_code ec;
    // The error_code overload reports a failed removal instead of throwing, so leftover files do
    // not fail a test.
    std::filesystem::remove_all(dir_, ec);
  }

  // An existing file is replaced, which lets a loop rewrite the same list. The stream closes on
  // return, so the text is on disk before the loader opens the file.
  void Write(const std::string& name, const std::string& text) {
    std::ofstream out(dir_ / name, std::ios::binary | std::ios::trunc);
    out << text;
  }

  // A small level with one stage that passes every check. The id is pasted in unescaped, so it
  // must hold no quotes or backslashes.
  static std::string LevelText(const std::string& guid) {
    return R"({"guid": ")" + guid + R"(", "Stages": [{"BallOrigin": {"position": {"x": 0, "y": 0.25, "z": 0}}}]})";
  }

  // Held by pointer so that TearDown can destroy it at a chosen moment, before the type registry
  // is reset.
  std::unique_ptr<engine::Player> player_ = std::make_unique<engine::Player>();
  std::filesystem::path dir_;
};

// ---- a good level ----

TEST_F(LevelLoaderTest, ALevelFileBuildsItsLevelEveryTimeItIsInstantiated) {
  // Registered under the very name that "WorldSkins" holds in the level text, and before the level
  // is instantiated, so the reference can be resolved.
  auto* skins = engine::Resources::RegisterAsset("ParkSkins", std::make_unique<zindle::WorldSkinGroup>());
  auto data = std::make_shared<const LevelData>(LevelLoader::ParseLevel(kGoodLevel, "park.json"));
  // Registration only makes a template: the path is "levels/" followed by the file's guid, and
  // objects appear when that path is instantiated.
  const zindle::LevelReference ref = LevelLoader::RegisterLevel(data, "park.json");
  EXPECT_EQ(ref.AssetGUID, "a1b2c3");
  EXPECT_EQ(ref.TemplatePath, "levels/a1b2c3");

  engine::GameObject* root = engine::Instantiate(ref.TemplatePath);
  EXPECT_EQ(root->Name(), "Level Park");
  auto* level = root->GetComponent<Level>();
  // An ASSERT, because everything below goes through this pointer.
  ASSERT_NE(level, nullptr);
  EXPECT_TRUE(level->IsBonusLevel);
  EXPECT_EQ(level->WorldSkins.Get(), skins);
  ASSERT_EQ(level->Stages.size(), 2u);

  Stage* first = level->Stages[0].Get();
  EXPECT_EQ(first->GetGameObject()->Name(), "First");
  EXPECT_FLOAT_EQ(first->ExpectedShotAim, 0.25f);
  EXPECT_FLOAT_EQ(first->ShotHeight, 1.5f);
  EXPECT_EQ(first->LeftTarget->position(), glm::vec3(-3.0f, 1.0f, 20.0f));
  EXPECT_EQ(first->CameraPosition->position(), glm::vec3(0.0f, 3.0f, -6.0f));
  // Compared with a tolerance, because the angle is read back from the transform's rotation
  // instead of from the number in the file.
  EXPECT_NEAR(first->CameraPosition->eulerAngles().x, 15.0f, 1e-3f);
  ASSERT_TRUE(first->_boundingVolume);
  // The volume is a trigger on the stage's own object, which is why it also turns up among the
  // colliders found by stage set-up.
  EXPECT_TRUE(first->_boundingVolume->isTrigger());
  EXPECT_EQ(first->_boundingVolume->GetGameObject(), first->GetGameObject());
  engine::Transform* scenery = first->GetTransform()->Find("scenery");
  ASSERT_NE(scenery, nullptr);
  EXPECT_EQ(scenery->GetGameObject()->layer(), 8);
  EXPECT_EQ(scenery->GetGameObject()->tag(), "Car");

  // Stage points are local to their stage: the second stage stands at z 100, turned right.
  Stage* second = level->Stages[1].Get();
  // An unnamed stage is called after its place in the list, counting from 1, so index 1 becomes
  // "Stage 2".
  EXPECT_EQ(second->GetGameObject()->Name(), "Stage 2");
  // The ball origin is local (0, 0.25, 1). A turn of 90 degrees about y takes +z to +x, giving (1,
  // 0.25, 0), and the stage's own z of 100 is then added: (1, 0.25, 100).
  EXPECT_NEAR(second->BallOrigin->position().x, 1.0f, 1e-5f);
  EXPECT_NEAR(second->BallOrigin->position().z, 100.0f, 1e-5f);
  EXPECT_FLOAT_EQ(second->ShotHeight, 0.1f);  // the default

  // A second instance is a level of its own.
  engine::GameObject* again = engine::Instantiate(ref.TemplatePath);
  EXPECT_NE(again, root);
  // Different roots alone would not prove independence; the stages under them must be separate
  // objects as well.
  EXPECT_NE(again->GetComponent<Level>()->Stages[0].Get(), first);
}

TEST_F(LevelLoaderTest, ALevelWrittenBackReadsTheSame) {
  const LevelData data = LevelLoader::ParseLevel(kGoodLevel, "park.json");
  const std::string text = engine::json::Dump(engine::json::ToJson(data), true);
  EXPECT_THAT(text, HasSubstr(R"("$type": "Marker")"));
  const LevelData again = LevelLoader::ParseLevel(text, "written.json");
  // Both sides go through the same writer, so layout and defaults written out in full do not
  // matter, only whether reading the written text lost or changed a value.
  EXPECT_EQ(engine::json::Dump(engine::json::ToJson(again)), engine::json::Dump(engine::json::ToJson(data)));
  ASSERT_EQ(again.Stages[0].Objects.size(), 4u);
  // Checks that the kind survived the trip, not only the base members that each object shares.
  auto* inside = dynamic_cast<const MarkerData*>(again.Stages[0].Objects[0].get());
  ASSERT_NE(inside, nullptr);
  EXPECT_FLOAT_EQ(inside->radius, 0.5f);
  // typeid demands the exact type: an object without "$type" is read as StageObjectData itself,
  // whereas a dynamic_cast would also accept a derived kind.
  EXPECT_EQ(typeid(*again.Stages[0].Objects[3]), typeid(StageObjectData));
}

TEST_F(LevelLoaderTest, AnUnknownSkinGroupLeavesTheLevelWithoutSkins) {
  // Opened before registration and kept through instantiation, so the warning is counted whichever
  // of the two steps gives it.
  engine::ScopedLogCapture log;
  LevelLoader::RegisterLevel(std::make_shared<const LevelData>(LevelLoader::ParseLevel(kGoodLevel, "park.json")));
  auto* level = engine::Instantiate("levels/a1b2c3")->GetComponent<Level>();
  // A missing skin group is no reason to refuse the level: it is built with a null reference and a
  // single warning.
  EXPECT_FALSE(level->WorldSkins);
  EXPECT_EQ(log.Count(engine::LogType::Warning, "ParkSkins"), 1);
}

// ---- stage set-up ----

TEST_F(LevelLoaderTest, StageSetUpReachesTheBehavioursInsideItsVolumeDirectlyOrThroughARelay) {
  LevelLoader::RegisterLevel(std::make_shared<const LevelData>(LevelLoader::ParseLevel(kGoodLevel, "park.json")));
  engine::GameObject* root = engine::Instantiate("levels/a1b2c3");
  auto* level = root->GetComponent<Level>();
  // The markers are read only after this call, which goes through the level's stages and hands
  // each one to the behaviours in its volume.
  level->SetupStageBehaviours();

  Stage* first = level->Stages[0].Get();
  Stage* second = level->Stages[1].Get();
  // Looks a marker up by path from the level's root, such as "First/inside". The result of Find is
  // used unchecked, so a renamed stage or object in the level text crashes here instead of failing
  // an expectation.
  auto marker = [&](const char* path) { return root->GetTransform()->Find(path)->GetGameObject()->GetComponent<Marker>(); };
  EXPECT_EQ(marker("First/inside")->parent.Get(), first);
  EXPECT_EQ(marker("First/outside")->parent.Get(), nullptr);  // beyond the volume's x extent
  EXPECT_EQ(marker("First/wall")->parent.Get(), nullptr);     // its part is above the volume
  // The second stage's volume is turned with its stage; the crate's part relays to the crate.
  EXPECT_EQ(marker("Stage 2/crate")->parent.Get(), second);
  // One collider leads to the crate, so it is told exactly once; a second call would mean it was
  // reached by two ways.
  EXPECT_EQ(marker("Stage 2/crate")->calls, 1);
}

// The overlap buffer holds 150 colliders, the stage's own volume among them.
class ManyMarkersData : public StageObjectData {
 public:
  int count = 0;
  template <class V>
  void Describe(V& v) {
    StageObjectData::Describe(v);
    v("count", count);
  }
  // Lays the markers in a row 0.01 apart. With 160 of them the last stands at z 1.59, well within
  // a volume of size 10, so position cannot be why one is left out.
  engine::GameObject* Build(StageBuildContext& context) const override {
    engine::GameObject* group = CreateObject(context);
    for (int i = 0; i < count; ++i) {
      engine::GameObject* go = engine::GameObject::Create("m" + std::to_string(i), group->GetTransform());
      go->GetTransform()->SetLocalPosition({0.0f, 0.0f, 0.01f * static_cast<float>(i)});
      go->AddComponent<engine::SphereCollider>()->SetRadius(0.1f);
      go->AddComponent<Marker>();
    }
    return group;
  }
};

TEST_F(LevelLoaderTest, StageSetUpSeesAtMostTheFirstHundredAndFiftyColliders) {
  // Registered here because no other test needs this kind; TearDown clears it with the rest.
  engine::json::TypeRegistry::Register<ManyMarkersData, StageObjectData>("Many");
  const std::string text = R"({"guid": "crowd", "Stages": [{"BoundingVolume": {"size": {"x": 10, "y": 10, "z": 10}},
      "Objects": [{"$type": "Many", "name": "crowd", "count": 160}]}]})";
  LevelLoader::RegisterLevel(std::make_shared<const LevelData>(LevelLoader::ParseLevel(text, "crowd.json")));
  engine::GameObject* root = engine::Instantiate("levels/crowd");
  root->GetComponent<Level>()->SetupStageBehaviours();
  int told = 0;
  for (Marker* m : root->GetComponentsInChildren<Marker>()) told += m->parent ? 1 : 0;
  // The buffer's 150 places include one taken by the stage's own volume, which leaves 149 for
  // markers.
  EXPECT_EQ(told, Stage::kColliderBufferSize - 1);
  // The 149 markers told are m0 to m148, so m149 is the first left out. This pair also fixes which
  // markers are kept: the ones created earliest.
  EXPECT_EQ(root->GetTransform()->Find("Stage 1/crowd/m148")->GetGameObject()->GetComponent<Marker>()->calls, 1);
  EXPECT_EQ(root->GetTransform()->Find("Stage 1/crowd/m149")->GetGameObject()->GetComponent<Marker>()->calls, 0);
}

// ---- skins ----

TEST_F(LevelLoaderTest, ApplySkinPutsTheSkinOfTheCycleModuloTheSkinCountOnTheSharedMaterials) {
  // Built from the bottom up: the material needs the shader, and the switcher needs the material
  // whose texture the test watches.
  auto* shader = engine::Resources::RegisterAsset("Shaders/World", std::make_unique<engine::Shader>("World"));
  auto* ground = engine::Resources::RegisterAsset("Ground", std::make_unique<engine::Material>(shader));
  auto switcherAsset = std::make_unique<zindle::WorldSkinSwitcher>();
  switcherAsset->GroundMaterial = ground;
  engine::Resources::RegisterAsset("Switcher", std::move(switcherAsset));
  // The group lives on the stack and the level only refers to it, so it must last as long as the
  // level uses it. The skins in it are owned by the resources.
  zindle::WorldSkinGroup three;
  for (const char* texture : {"Park", "Night", "Snow"}) {
    auto skin = std::make_unique<zindle::WorldSkin>();
    skin->GroundTexture = texture;
    three.Skins.emplace_back(engine::Resources::RegisterAsset(texture, std::move(skin)));
  }
  auto* go = engine::GameObject::Create("level");
  auto* level = go->AddComponent<Level>();
  level->WorldSkins = &three;
  // No world-skin service yet: nothing to apply through.
  level->ApplySkin(1);
  EXPECT_EQ(ground->mainTexture(), "");

  engine::GameObject::Create("root")->AddComponent<zindle::DefaultGame>();
  auto* serviceObject = engine::GameObject::Create("worldSkins");
  // Kept inactive while its fields are filled, so that activation finds both the registration flag
  // and the switcher's name already set.
  serviceObject->SetActive(false);
  auto* service = serviceObject->AddComponent<zindle::RuntimeWorldSkinSwitcher>();
  service->RegInGlobalManager = true;
  service->_worldSkinSwitcherAssetRef = "Switcher";
  serviceObject->SetActive(true);
  // Gives the service a frame to start up; the ASSERT after it stops the test here, since skins
  // applied through an unready service would prove nothing.
  player_->Step();
  ASSERT_TRUE(service->IsInitialized());

  // Puts "Snow" on the material first, so that the empty group below has a visible texture to
  // leave alone.
  level->ApplySkin(2);  // a group without skins applies nothing
  zindle::WorldSkinGroup none;
  level->WorldSkins = &none;
  // With no skins there is no count to divide by, so this call must return before taking the
  // remainder.
  level->ApplySkin(0);
  EXPECT_EQ(ground->mainTexture(), "Snow");

  level->WorldSkins = &three;
  // With three skins the index is the cycle's remainder by 3: 2 gives 2 (Snow), 3 gives 0 (Park)
  // and 7 gives 1 (Night). -3 also leaves 0, so it shows Park.
  for (const auto& [cycle, texture] : std::vector<std::pair<int, std::string>>{
           {-3, "Park"}, {0, "Park"}, {2, "Snow"}, {3, "Park"}, {7, "Night"}}) {
    level->ApplySkin(cycle);
    EXPECT_EQ(ground->mainTexture(), texture) << cycle;
  }
}

// ---- refused files ----

struct BadFile {
  // Serves as the failure message and, with its other characters replaced, as the test's name, so
  // it must stay unique in the list.
  std::string what;
  std::string text;
  // The path to the fault inside the file, such as Stages[0].Objects[1]; empty when the fault
  // concerns the file as a whole.
  std::string place;
  // A fragment is enough, so the surrounding wording may change without touching the table.
  std::string detail;
};

// Each bad file runs as its own test with the full fixture, because several texts use the
// registered kinds and would otherwise fail for the wrong reason.
class RefusedLevelFile : public LevelLoaderTest, public testing::WithParamInterface<BadFile> {};

TEST_P(RefusedLevelFile, IsRefusedNamingTheFileAndThePlace) {
  const BadFile& bad = GetParam();
  try {
    // The name is only a label for messages: the text is passed in directly, and no such file is
    // written.
    LevelLoader::ParseLevel(bad.text, "levels/broken.json");
    // FAIL returns from the test without throwing, so the catch below sees only what the loader
    // threw. An exception of another type passes it by and is reported as a failure.
    FAIL() << bad.what << ": was read";
  } catch (const LevelFileError& e) {
    EXPECT_EQ(e.File(), "levels/broken.json") << bad.what;
    EXPECT_EQ(e.Place(), bad.place) << bad.what;
    EXPECT_THAT(e.Detail(), HasSubstr(bad.detail)) << bad.what;
    EXPECT_THAT(std::string(e.what()), HasSubstr("levels/broken.json")) << bad.what;
    // Without a place there is nothing to look for in the message, so the check is left out for
    // faults of the whole file.
    if (!bad.place.empty()) {
      EXPECT_THAT(std::string(e.what()), HasSubstr("(at " + bad.place + ")")) << bad.what;
    }
  }
}

// Stops inside the object list after one good object, so whatever is added becomes Objects[1].
// This shows that the reported index is counted, not fixed at 0; the user of the string must close
// the brackets.
const std::string kStageStart = R"({"guid": "g", "Stages": [{"Objects": [{"name": "ok"}, )";

// A level of `count` stages, each "{stage}", or of one stage with `count` objects "{object}".
std::string Repeated(const std::string& head, const std::string& entry, std::size_t count, const std::string& tail) {
  std::string text = head;
  // The separator goes before each entry but the first, so two entries "{}" give "{}, {}" and a
  // count of 0 leaves just the head and tail.
  for (std::size_t i = 0; i < count; ++i) text += (i == 0 ? "" : ", ") + entry;
  return text + tail;
}
std::string LevelOfStages(std::size_t count) {
  // An empty object is an acceptable stage, so only the number of stages can get the text refused.
  return Repeated(R"({"guid": "g", "Stages": [)", "{}", count, "]}");
}
std::string StageOfObjects(std::size_t count) {
  return Repeated(R"({"guid": "g", "Stages": [{"Objects": [)", R"({"name": "o"})", count, "]}]}");
}
// The members go into the only stage, so the places reported for these texts start with Stages[0].
std::string StageWith(const std::string& members) { return R"({"guid": "g", "Stages": [{)" + members + "}]}"; }

// Points are checked twice, by their own numbers and by where the stage carries them. A target at
// z 20 is fine alone but lands at 2000 under a scale of 100, and a ball origin at x -200 in a
// stage at x -900 ends at -1100. Those faults are reported on the stage, not on the point. The
// counts, 33 stages and 129 objects, are one past the limit.
INSTANTIATE_TEST_SUITE_P(
    Files, RefusedLevelFile,
    testing::Values(
        BadFile{"not JSON", R"({"guid": "g", "Stages": [)", "", "parse error"},
        BadFile{"not an object", R"([1, 2])", "", "an object"},
        BadFile{"unknown kind", kStageStart + R"({"$type": "Trampoline", "name": "x"}]}]})", "Stages[0].Objects[1]",
                "unknown type name 'Trampoline'"},
        BadFile{"kind of another family", kStageStart + R"({"$type": "Foreign"}]}]})", "Stages[0].Objects[1]",
                "cannot stand for"},
        BadFile{"unknown member", R"({"guid": "g", "Stages": [{}, {"ShotHieght": 2}]})", "Stages[1]",
                "unknown member 'ShotHieght'"},
        BadFile{"member of a kind misspelt", kStageStart + R"({"$type": "Marker", "radios": 1}]}]})",
                "Stages[0].Objects[1]", "unknown member 'radios'"},
        BadFile{"wrong kind of value", R"({"guid": "g", "IsBonusLevel": "yes", "Stages": [{}]})", "IsBonusLevel",
                "true or false"},
        BadFile{"not a finite number", R"({"guid": "g", "Stages": [{"BallOrigin": {"position": {"x": "NaN"}}}]})",
                "Stages[0].BallOrigin", "'position' must be finite"},
        BadFile{"layer out of range", kStageStart + R"({"layer": 32}]}]})", "Stages[0].Objects[1]", "'layer'"},
        BadFile{"null object", kStageStart + R"(null]}]})", "Stages[0]", "'Objects[1]' is null"},
        BadFile{"no id", R"({"Stages": [{}]})", "guid", "asset id"},
        BadFile{"no stages", R"({"guid": "g", "Stages": []})", "Stages", "at least one stage"},
        BadFile{"stages not a list", R"({"guid": "g", "Stages": {}})", "Stages", "an array"},
        // Far coordinates, huge sizes and counts: a level that stalls, never lands a shot or
        // draws an aim line without end.
        BadFile{"ball origin far away", StageWith(R"("BallOrigin": {"position": {"x": 10000}})"),
                "Stages[0].BallOrigin", "'position' must be within -1000..1000, not 10000"},
        BadFile{"target at 1e30", StageWith(R"("LeftTarget": {"position": {"z": 1e30}})"), "Stages[0].LeftTarget",
                "'position' must be within"},
        BadFile{"target far below", StageWith(R"("RightTarget": {"position": {"y": -1000.5}})"),
                "Stages[0].RightTarget", "'position' must be within"},
        BadFile{"scale beyond its bound", StageWith(R"("transform": {"scale": {"x": 1, "y": 1, "z": 101}})"),
                "Stages[0].transform", "'scale' must be within -100..100"},
        BadFile{"a scaled stage carries its target away",
                StageWith(R"("transform": {"scale": {"x": 100, "y": 100, "z": 100}},)"
                          R"( "RightTarget": {"position": {"z": 20}})"),
                "Stages[0]", "'RightTarget' lies farther than 1000 from the level's origin along z (at 2000)"},
        BadFile{"a moved stage carries its ball origin away",
                StageWith(R"("transform": {"position": {"x": -900}}, "BallOrigin": {"position": {"x": -200}})"),
                "Stages[0]", "'BallOrigin' lies farther than 1000"},
        BadFile{"huge volume", StageWith(R"("BoundingVolume": {"size": {"x": 1e6, "y": 1, "z": 1}})"),
                "Stages[0].BoundingVolume", "'size' must be within"},
        BadFile{"huge shot height", StageWith(R"("ShotHeight": 1e20)"), "Stages[0]", "'ShotHeight' must be within"},
        BadFile{"null stage", R"({"guid": "g", "Stages": [{}, null]})", "Stages[1]", "is null"},
        BadFile{"only a null stage", R"({"guid": "g", "Stages": [null]})", "Stages[0]", "is null"},
        BadFile{"too many stages", LevelOfStages(33), "Stages", "at most 32 stages, not 33"},
        BadFile{"too many objects", StageOfObjects(129), "Stages[0]", "'Objects' may hold at most 128"}),
    [](const testing::TestParamInfo<BadFile>& info) {
      std::string name;
      // Test names may hold only letters, digits and underscores, so "not JSON" becomes
      // "not_JSON". The cast is needed because isalnum is undefined for negative char values.
      for (char c : info.param.what) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

// The bounds of a level file, met exactly, still read: far above what a shipped level uses.
TEST_F(LevelLoaderTest, ALevelAtTheBoundsOfItsNumbersAndCountsIsRead) {
  // The places stay in bounds after the stage moves them too: the ball origin's x of 1000 in a
  // stage at x -1000 comes to 0, and the left target lands at (-1000, -1000, 1000), on the limit
  // along each axis.
  const std::string stage = R"({"transform": {"position": {"x": -1000}},)"
                            R"( "BallOrigin": {"position": {"x": 1000, "y": 0, "z": 0}},)"
                            R"( "LeftTarget": {"position": {"x": 0, "y": -1000, "z": 1000}},)"
                            R"( "ShotHeight": 1000, "BoundingVolume": {"size": {"x": 1000, "y": 1000, "z": 1000}},)"
                            R"( "Objects": [{"transform": {"rotation": {"x": 1000}, "scale": {"x": -100}}}]})";
  // 32 stages is the largest count allowed; the table of refused files has the same check with 33.
  const LevelData level = LevelLoader::ParseLevel(Repeated(R"({"guid": "g", "Stages": [)", stage, 32, "]}"), "edge.json");
  EXPECT_EQ(level.Stages.size(), 32u);
  EXPECT_EQ(LevelLoader::ParseLevel(StageOfObjects(128), "objects.json").Stages[0].Objects.size(), 128u);
}

// ---- the levels list file ----

TEST_F(LevelLoaderTest, TheListFileNamesTheLevelsInCampaignOrder) {
  // The files are written in one order and listed in the other, so the expected order can come
  // only from the list.
  Write("one.json", LevelText("id-1"));
  Write("two.json", LevelText("id-2"));
  Write("list.json", R"({"levels": ["two.json", "one.json"]})");
  // The names in the list are bare file names, looked up beside the list file and not in the
  // working directory.
  std::unique_ptr<zindle::LevelsList> list = LevelLoader::LoadLevelsList(dir_ / "list.json");
  ASSERT_EQ(list->Count(), 2);
  EXPECT_EQ(list->Item(0).AssetGUID, "id-2");
  EXPECT_EQ(list->Item(1).TemplatePath, "levels/id-1");
  // The list holds references only; instantiating one proves that loading also registered the
  // level behind it.
  EXPECT_NE(engine::Instantiate(list->GetLevel(0).TemplatePath)->GetComponent<Level>(), nullptr);
}

TEST_F(LevelLoaderTest, AListIsRefusedWholeWhenOneOfItsLevelsIsBad) {
  struct Case {
    std::string what;
    std::string list;
    // A fault inside a level is reported against that level's file, while a fault in the list's
    // own entries is reported against the list.
    std::string file;   // the file the error names
    std::string place;
  };
  Write("one.json", LevelText("id-1"));
  // A different file with the same id, so the clash is found by guid and not by file name.
  Write("copy.json", LevelText("id-1"));
  Write("bad.json", R"({"guid": "id-3", "Stages": [{"Objects": [{"$type": "Nope"}]}]})");
  const std::string list = (dir_ / "list.json").string();
  // Four of the cases put the good one.json first. A loader that registered levels as it read them
  // would leave id-1 behind when the second entry failed, which the check at the end of the loop
  // would catch.
  const Case cases[] = {
      {"missing level file", R"({"levels": ["one.json", "gone.json"]})", (dir_ / "gone.json").string(), ""},
      {"bad level file", R"({"levels": ["one.json", "bad.json"]})", (dir_ / "bad.json").string(), "Stages[0].Objects[0]"},
      {"the same id twice", R"({"levels": ["one.json", "copy.json"]})", list, "levels[1]"},
      {"empty list", R"({"levels": []})", list, "levels"},
      {"empty name", R"({"levels": ["one.json", ""]})", list, "levels[1]"},
      {"not a list of names", R"({"levels": [1]})", list, "levels[0]"},
  };
  for (const Case& c : cases) {
    // Replaces the list of the previous case; the level files stay as they were written above.
    Write("list.json", c.list);
    try {
      LevelLoader::LoadLevelsList(dir_ / "list.json");
      ADD_FAILURE() << c.what << ": was read";
    } catch (const LevelFileError& e) {
      EXPECT_EQ(e.File(), c.file) << c.what;
      EXPECT_EQ(e.Place(), c.place) << c.what;
    }
    // Nothing of the list was registered.
    EXPECT_EQ(engine::Resources::GetTemplate("levels/id-1"), nullptr) << c.what;
  }
  // A list file that cannot be opened gives the same error type as one with bad contents, so
  // callers need a single catch.
  EXPECT_THROW(LevelLoader::LoadLevelsList(dir_ / "absent.json"), LevelFileError);
}

TEST_F(LevelLoaderTest, ALevelIdCanBeRegisteredOnlyOnce) {
  Write("one.json", LevelText("id-1"));
  Write("list.json", R"({"levels": ["one.json"]})");
  // The returned list is dropped at once, yet the registration outlives it, so the second load
  // still meets the id.
  LevelLoader::LoadLevelsList(dir_ / "list.json");
  try {
    LevelLoader::LoadLevelsList(dir_ / "list.json");
    FAIL() << "registered twice";
  } catch (const LevelFileError& e) {
    // The clash is with a level registered earlier, not with another entry of this list, so the
    // place is the level's own "guid" and not levels[0].
    EXPECT_EQ(e.Place(), "guid");
    EXPECT_THAT(e.Detail(), HasSubstr("already registered"));
  }
}

}  // namespace
