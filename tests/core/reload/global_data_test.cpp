/*
 * Tests a map from C++ types to objects, filled from an asset list and a reference list whose
 * entries name their type by a string id. The ids have to be bound to types before the asset is
 * enabled, because entries are resolved while the map is built and unresolved ones are dropped.
 * Lookups then go either to one asset directly or through static functions that find the current
 * instance first. The instance pointer and the id bindings are shared by the whole process, so the
 * fixture resets both around each test.
 */
#include "core/reload/global_data.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "core/reload/domain_reload_handler.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/player.h"
#include "platform/engine/resources.h"

namespace {

using zindle::GlobalData;

// Definition assets held in the asset list.
struct CurrencyDefinitions : engine::ScriptableObject {
  explicit CurrencyDefinitions(std::string tag) : tag(std::move(tag)) {}
  std::string tag;
};
struct OtherDefinitions : engine::ScriptableObject {};

// Plain objects held in the reference list; one reached through an interface.
struct IGiftsManager {
  virtual ~IGiftsManager() = default;
  virtual std::string Which() const = 0;
};
struct GiftsManager : engine::Object, IGiftsManager {
  explicit GiftsManager(std::string tag) : tag(std::move(tag)) {}
  std::string Which() const override { return tag; }
  std::string tag;
};
struct PopupManager : engine::Object {};

class GlobalDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reload reset forgets the instance but keeps the type ids, so ClearTypeIds has to follow
    // it to give each test a known set of bindings.
    zindle::DomainReloadHandler::OnRuntimeLoad();
    GlobalData::ClearTypeIds();
    GlobalData::RegisterTypeId<CurrencyDefinitions>("CurrencyDefinitions");
    // The id reads like the class, but the type bound to it is the interface. Lookups must
    // therefore ask for IGiftsManager; GiftsManager itself never becomes a key.
    GlobalData::RegisterTypeId<IGiftsManager>("GiftsManager");
    GlobalData::RegisterTypeId<PopupManager>("PopupManager");
    GlobalData::RegisterTypeId<OtherDefinitions>("OtherDefinitions");
  }
  void TearDown() override { GlobalData::ClearTypeIds(); }

  using AssetEntry = GlobalData::RegisteredScriptableObjectData;
  using ReferenceEntry = GlobalData::RegisteredSerializedReferenceData;

  // A registered definition asset (owned by the player's resources).
  template <class T, class... Args>
  T* Asset(const std::string& name, Args&&... args) {
    return engine::Resources::RegisterAsset(name, std::make_unique<T>(std::forward<Args>(args)...));
  }
  // The handle does not own its object, unlike ReferenceAs, which shares ownership. Whoever made
  // the asset keeps it alive, and once it is unloaded the entry reads as null.
  static AssetEntry AssetAs(const std::string& typeId, engine::ScriptableObject* object) {
    return AssetEntry{{typeId, ""}, engine::Ref<engine::ScriptableObject>(object)};
  }
  static ReferenceEntry ReferenceAs(const std::string& typeId, std::shared_ptr<engine::Object> object) {
    return ReferenceEntry{{typeId, ""}, std::move(object)};
  }

  // The game's asset, registered under its resource name (which enables it and builds its map).
  GlobalData* Register(std::optional<std::vector<AssetEntry>> assets,
                       std::optional<std::vector<ReferenceEntry>> references) {
    // Both lists are filled before registration because the map is built at the first enable and
    // not again; entries added later would not be found.
    auto data = std::make_unique<GlobalData>();
    data->RegisteredScriptableObjectList = std::move(assets);
    data->RegisteredSerializedReferenceList = std::move(references);
    return engine::Resources::RegisterAsset("GlobalData", std::move(data));
  }

  // As a member it is constructed before SetUp and destroyed after TearDown, so the engine state
  // it holds spans the whole of each test.
  engine::Player player;
};

// ---- Building the map ----

TEST_F(GlobalDataTest, HandsOutEntriesOfBothListsByType) {
  auto* currencies = Asset<CurrencyDefinitions>("Currencies", "main");
  auto gifts = std::make_shared<GiftsManager>("gifts");
  GlobalData* data = Register(std::vector<AssetEntry>{AssetAs("CurrencyDefinitions", currencies)},
                              std::vector<ReferenceEntry>{ReferenceAs("GiftsManager", gifts)});
  EXPECT_EQ(data->GetData<CurrencyDefinitions>(), currencies);
  // The reference list stores engine::Object pointers, and IGiftsManager does not derive from that
  // class. The lookup has to cast across from one base of GiftsManager to the other to answer
  // this.
  ASSERT_NE(data->GetData<IGiftsManager>(), nullptr);
  EXPECT_EQ(data->GetData<IGiftsManager>()->Which(), "gifts");
  EXPECT_EQ(data->GetData(typeid(CurrencyDefinitions)), currencies);
  EXPECT_TRUE(data->InternalIsTypeRegistered<IGiftsManager>());
  EXPECT_FALSE(data->InternalIsTypeRegistered<PopupManager>());
  EXPECT_EQ(data->GetData<PopupManager>(), nullptr);
  // Keyed by the registered type, not the object's own class.
  EXPECT_FALSE(data->InternalIsTypeRegistered<GiftsManager>());
}

// Entries are applied in list order and a repeated type overwrites the earlier value, so of first
// and second the map keeps second. The reference list follows the same rule with early and late.
TEST_F(GlobalDataTest, ALaterEntryOfTheSameTypeWins) {
  auto* first = Asset<CurrencyDefinitions>("First", "first");
  auto* second = Asset<CurrencyDefinitions>("Second", "second");
  auto early = std::make_shared<GiftsManager>("early");
  auto late = std::make_shared<GiftsManager>("late");
  GlobalData* data = Register(
      std::vector<AssetEntry>{AssetAs("CurrencyDefinitions", first), AssetAs("CurrencyDefinitions", second)},
      std::vector<ReferenceEntry>{ReferenceAs("GiftsManager", early), ReferenceAs("GiftsManager", late)});
  EXPECT_EQ(data->GetData<CurrencyDefinitions>(), second);
  EXPECT_EQ(data->GetData<IGiftsManager>()->Which(), "late");
}

TEST_F(GlobalDataTest, TheReferenceListComesAfterTheAssetList) {
  // Two names of one type: the entry of the reference list replaces the one of the asset list.
  GlobalData::RegisterTypeId<IGiftsManager>("Gifts.Asset");
  // The asset list takes only ScriptableObjects, so this local class joins that base with the
  // interface. That gives both lists an entry that resolves to IGiftsManager.
  struct GiftsAsset : engine::ScriptableObject, IGiftsManager {
    std::string Which() const override { return "asset"; }
  };
  auto* asset = Asset<GiftsAsset>("GiftsAsset");
  GlobalData* data = Register(
      std::vector<AssetEntry>{AssetAs("Gifts.Asset", asset)},
      std::vector<ReferenceEntry>{ReferenceAs("GiftsManager", std::make_shared<GiftsManager>("reference"))});
  EXPECT_EQ(data->GetData<IGiftsManager>()->Which(), "reference");
}

TEST_F(GlobalDataTest, ANullEntryIsRegisteredButAnswersNothing) {
  auto* currencies = Asset<CurrencyDefinitions>("Currencies", "main");
  GlobalData* data = Register(std::vector<AssetEntry>{AssetAs("CurrencyDefinitions", currencies),
                                                      AssetAs("OtherDefinitions", nullptr)},
                              std::vector<ReferenceEntry>{ReferenceAs("PopupManager", nullptr)});
  EXPECT_EQ(data->GetData<OtherDefinitions>(), nullptr);
  // Being registered and having an object are separate answers. The key exists, so this is true,
  // while GetData returns nullptr just as it would for a type with no entry at all.
  EXPECT_TRUE(data->InternalIsTypeRegistered<OtherDefinitions>());
  EXPECT_EQ(data->GetData<PopupManager>(), nullptr);
  EXPECT_TRUE(GlobalData::IsTypeRegistered<PopupManager>());
  // A null entry later in the list also replaces a real one.
  GlobalData::ClearTypeIds();
  GlobalData::RegisterTypeId<CurrencyDefinitions>("CurrencyDefinitions");
  auto replaced = std::make_unique<GlobalData>();
  replaced->RegisteredScriptableObjectList = std::vector<AssetEntry>{
      AssetAs("CurrencyDefinitions", currencies), AssetAs("CurrencyDefinitions", nullptr)};
  // This object is not registered as a resource, so Load enables it and builds its map directly.
  // The Unload at the end of the test is the counterpart.
  replaced->Load();
  EXPECT_EQ(replaced->GetData<CurrencyDefinitions>(), nullptr);
  EXPECT_TRUE(replaced->InternalIsTypeRegistered<CurrencyDefinitions>());
  replaced->Unload();
}

TEST_F(GlobalDataTest, AnUnknownTypeIdIsSkippedSilently) {
  auto* currencies = Asset<CurrencyDefinitions>("Currencies", "main");
  engine::ScopedLogCapture log;
  GlobalData* data =
      Register(std::vector<AssetEntry>{AssetAs("NoSuchType", currencies), AssetAs("", currencies)},
               std::vector<ReferenceEntry>{ReferenceAs("PopupManager", std::make_shared<PopupManager>())});
  // Neither asset entry has an id that resolves, and the object's own class is not used as a
  // fallback, so currencies stays out of the map. The valid entry of the reference list is still
  // taken.
  EXPECT_EQ(data->GetData<CurrencyDefinitions>(), nullptr);
  EXPECT_FALSE(data->InternalIsTypeRegistered<CurrencyDefinitions>());
  EXPECT_NE(data->GetData<PopupManager>(), nullptr);
  EXPECT_TRUE(log.Entries().empty());
}

// Each flag chooses between an absent list and one that is present but empty; both must behave
// alike, in whatever combination the two lists come.
struct ListsCase {
  const char* name;
  bool assetList;
  bool referenceList;
};

class GlobalDataListsTest : public GlobalDataTest, public ::testing::WithParamInterface<ListsCase> {};

TEST_P(GlobalDataListsTest, EmptyOrMissingListsRegisterNothing) {
  const ListsCase& c = GetParam();
  std::optional<std::vector<AssetEntry>> assets;
  std::optional<std::vector<ReferenceEntry>> references;
  if (c.assetList) assets.emplace();
  if (c.referenceList) references.emplace();
  GlobalData* data = Register(std::move(assets), std::move(references));
  EXPECT_EQ(data->GetData<CurrencyDefinitions>(), nullptr);
  EXPECT_EQ(data->GetData(typeid(PopupManager)), nullptr);
  EXPECT_FALSE(data->InternalIsTypeRegistered<CurrencyDefinitions>());
  EXPECT_FALSE(GlobalData::IsTypeRegistered(typeid(PopupManager)));
}

INSTANTIATE_TEST_SUITE_P(Lists, GlobalDataListsTest,
                         ::testing::Values(ListsCase{"BothMissing", false, false},
                                           ListsCase{"BothEmpty", true, true},
                                           ListsCase{"OnlyAssets", true, false},
                                           ListsCase{"OnlyReferences", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GlobalDataTest, TheMapIsBuiltOnceOnFirstEnable) {
  auto* currencies = Asset<CurrencyDefinitions>("Currencies", "main");
  GlobalData* data =
      Register(std::vector<AssetEntry>{AssetAs("CurrencyDefinitions", currencies)}, std::nullopt);
  data->RegisteredScriptableObjectList->clear();
  data->RegisteredSerializedReferenceList =
      std::vector<ReferenceEntry>{ReferenceAs("PopupManager", std::make_shared<PopupManager>())};
  // By now the asset list is empty and the reference list has a new entry. Disabling and enabling
  // again still answers from the old map: currencies is found and PopupManager is not.
  data->OnDisable();
  data->OnEnable();
  EXPECT_EQ(data->GetData<CurrencyDefinitions>(), currencies);
  EXPECT_FALSE(data->InternalIsTypeRegistered<PopupManager>());
}

TEST_F(GlobalDataTest, AnEntryOfAnotherTypeIsACastError) {
  auto* wrong = Asset<OtherDefinitions>("Wrong");
  // The id says CurrencyDefinitions while the object is an OtherDefinitions. Building the map
  // accepts the pair; the mismatch shows only when a typed lookup casts the object.
  GlobalData* data = Register(std::vector<AssetEntry>{AssetAs("CurrencyDefinitions", wrong)}, std::nullopt);
  try {
    data->GetData<CurrencyDefinitions>();
    FAIL() << "an entry that is not the type asked for";
  } catch (const zindle::InvalidCastError& e) {
    // With a start position of 0, rfind can match only at the very beginning, so this checks that
    // the message starts with the tag.
    EXPECT_EQ(std::string(e.what()).rfind("[GlobalData]", 0), 0u) << e.what();
  }
  EXPECT_THROW(GlobalData::Get<CurrencyDefinitions>(), std::bad_cast);
  // The untyped lookup hands the object out as it is.
  EXPECT_EQ(data->GetData(typeid(CurrencyDefinitions)), wrong);
}

TEST_F(GlobalDataTest, AnUnloadedAssetEntryReadsAsNothing) {
  // Held locally instead of being registered, so the test can unload the asset while the map still
  // refers to it.
  auto asset = std::make_unique<CurrencyDefinitions>("gone");
  asset->Load();
  GlobalData* data =
      Register(std::vector<AssetEntry>{AssetAs("CurrencyDefinitions", asset.get())}, std::nullopt);
  ASSERT_EQ(data->GetData<CurrencyDefinitions>(), asset.get());
  // The object's memory still exists after this call. The null answer comes from its unloaded
  // state, and the key stays in the map.
  asset->Unload();
  EXPECT_EQ(data->GetData<CurrencyDefinitions>(), nullptr);
  EXPECT_TRUE(data->InternalIsTypeRegistered<CurrencyDefinitions>());
}

// ---- The instance ----

TEST_F(GlobalDataTest, ClassLookupsGoThroughTheResource) {
  auto* currencies = Asset<CurrencyDefinitions>("Currencies", "main");
  GlobalData* data =
      Register(std::vector<AssetEntry>{AssetAs("CurrencyDefinitions", currencies)}, std::nullopt);
  EXPECT_EQ(GlobalData::Instance(), data);
  EXPECT_EQ(GlobalData::Get<CurrencyDefinitions>(), currencies);
  EXPECT_EQ(GlobalData::Get(typeid(CurrencyDefinitions)), currencies);
  EXPECT_TRUE(GlobalData::IsTypeRegistered<CurrencyDefinitions>());
  EXPECT_FALSE(GlobalData::IsTypeRegistered<PopupManager>());
  EXPECT_FALSE(GlobalData::CheckIfMissingData());
}

TEST_F(GlobalDataTest, AMissingResourceAnswersNothingAndIsReportedOnce) {
  engine::ScopedLogCapture log;
  EXPECT_EQ(GlobalData::Instance(), nullptr);
  EXPECT_EQ(GlobalData::Get<CurrencyDefinitions>(), nullptr);
  EXPECT_EQ(GlobalData::Get(typeid(PopupManager)), nullptr);
  EXPECT_FALSE(GlobalData::IsTypeRegistered<CurrencyDefinitions>());
  // Four lookups have missed by now, yet one error is expected, so repeated misses do not repeat
  // the report.
  EXPECT_EQ(log.Count(engine::LogType::Error, "GlobalData"), 1);
  // Registered later, it is found at the next lookup.
  GlobalData* data = Register(std::vector<AssetEntry>{}, std::nullopt);
  EXPECT_EQ(GlobalData::Instance(), data);
}

TEST_F(GlobalDataTest, AResourceOfAnotherClassUnderTheNameIsNotTheGlobalData) {
  // The resource name matches but the class does not, so the instance lookup gives nullptr instead
  // of a pointer to the wrong type.
  Asset<OtherDefinitions>("GlobalData");
  EXPECT_EQ(GlobalData::Instance(), nullptr);
}

TEST_F(GlobalDataTest, TheFirstAssetMadeIsTheInstanceUntilItIsDestroyed) {
  auto first = std::make_unique<GlobalData>();
  auto second = std::make_unique<GlobalData>();
  // Constructing the object is enough to become the instance; neither Load nor registration is
  // needed. A second object does not displace the first.
  EXPECT_EQ(GlobalData::Instance(), first.get());
  first.reset();
  // Then the resource is looked up; the second asset does not step in.
  EXPECT_EQ(GlobalData::Instance(), nullptr);
  GlobalData* registered = Register(std::vector<AssetEntry>{}, std::nullopt);
  EXPECT_EQ(GlobalData::Instance(), registered);
}

TEST_F(GlobalDataTest, UnloadingTheInstanceClearsIt) {
  auto made = std::make_unique<GlobalData>();
  made->Load();
  ASSERT_EQ(GlobalData::Instance(), made.get());
  // made still owns the object after this call, so it is the unload, not destruction, that clears
  // the instance.
  made->Unload();
  EXPECT_EQ(GlobalData::Instance(), nullptr);
}

TEST_F(GlobalDataTest, TheReloadResetForgetsTheInstance) {
  auto made = std::make_unique<GlobalData>();
  ASSERT_EQ(GlobalData::Instance(), made.get());
  // made stays alive throughout. Without the reset it would remain the instance, and the asset
  // registered next would not be returned.
  zindle::DomainReloadHandler::OnRuntimeLoad();
  GlobalData* registered = Register(std::vector<AssetEntry>{}, std::nullopt);
  EXPECT_EQ(GlobalData::Instance(), registered);
}

// ---- Type names ----

TEST_F(GlobalDataTest, TypeIdsBindNamesToTypes) {
  EXPECT_EQ(GlobalData::ResolveTypeId("PopupManager"), std::type_index(typeid(PopupManager)));
  // Names are compared with their case, so a spelling that differs only in capitals is unknown.
  EXPECT_EQ(GlobalData::ResolveTypeId("popupmanager"), std::nullopt);
  // Again with the same type, and a second name for it: both fine.
  EXPECT_NO_THROW(GlobalData::RegisterTypeId<PopupManager>("PopupManager"));
  EXPECT_NO_THROW(GlobalData::RegisterTypeId<PopupManager>("Popups.PopupManager"));
  EXPECT_EQ(GlobalData::ResolveTypeId("Popups.PopupManager"), std::type_index(typeid(PopupManager)));
  // A name cannot change its type.
  EXPECT_THROW(GlobalData::RegisterTypeId<OtherDefinitions>("PopupManager"), std::invalid_argument);
  EXPECT_EQ(GlobalData::ResolveTypeId("PopupManager"), std::type_index(typeid(PopupManager)));
  EXPECT_THROW(GlobalData::RegisterTypeId<PopupManager>(""), std::invalid_argument);
  GlobalData::ClearTypeIds();
  EXPECT_EQ(GlobalData::ResolveTypeId("PopupManager"), std::nullopt);
}

TEST_F(GlobalDataTest, TheReloadResetKeepsTheTypeIds) {
  zindle::DomainReloadHandler::OnRuntimeLoad();
  // The ids are still bound after the reset, so maps built after a reload can resolve their
  // entries without registering the types again.
  EXPECT_EQ(GlobalData::ResolveTypeId("CurrencyDefinitions"), std::type_index(typeid(CurrencyDefinitions)));
}

// ---- The debug button settings ----

TEST_F(GlobalDataTest, CheatsInitializerCarriesItsSettingsOnly) {
  engine::GameObject* go = engine::GameObject::Create("cheats");
  auto* cheats = go->AddComponent<zindle::CheatsInitializer>();
  EXPECT_TRUE(cheats->InstantiateButton);
  EXPECT_EQ(cheats->ButtonOffset, glm::vec2(0.0f, 0.0f));
  EXPECT_FALSE(cheats->ButtonPrefab);
  player.RunFrames(2);
  // Two frames give the component the chance to act. The object still has just two components
  // afterwards, so the true InstantiateButton flag has attached nothing more to it.
  EXPECT_EQ(go->ComponentCount(), 2);
}

}  // namespace
