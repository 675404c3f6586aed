/*
 * Puts the game together from its content directory: assets, window templates and the four scenes.
 * RegisterGameContent is the entry point; it sets the file paths, registers assets and templates
 * in order of need, and registers the scene builders, which run later when their scenes are
 * loaded. Assets and builders meet through resource names, so a builder finds by name what
 * RegisterAssets stored. The managers scene wires the long-lived objects under one switched-off
 * root and turns it on at the end, and the main scene relies on the level manager made there.
 */
#include "content/game_content.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>

#include "content/ads_settings.h"
#include "content/daily_rewards_content.h"
#include "content/debug_window_content.h"
#include "content/equipment_content.h"
#include "content/game_world.h"
#include "content/hud_content.h"
#include "content/kicker_content.h"
#include "content/level_windows_content.h"
#include "content/meta_windows_content.h"
#include "content/purchases_content.h"
#include "content/notifications_content.h"
#include "content/look_assets_content.h"
#include "content/quests_content.h"
#include "content/quests_windows_content.h"
#include "content/rewards_content.h"
#include "content/skins_content.h"
#include "content/offers_content.h"
#include "content/ui_build.h"
#include "content/version_content.h"
#include "content/visuals_content.h"
#include "core/loader/loader_display.h"
#include "core/loader/scene_load_list.h"
#include "core/reload/global_data.h"
#include "core/saving/storage_settings.h"
#include "core/variables/variables.h"
#include "economy/currency/currency_content.h"
#include "economy/currency/currency_manager.h"
#include "gameplay/ball/goal_kind.h"
#include "gameplay/collectables/collectable_kinds.h"
#include "gameplay/level_manager/level_manager.h"
#include "gameplay/levels/level_loader.h"
#include "gameplay/levels/levels_list.h"
#include "gameplay/levels/stage.h"
#include "gameplay/obstacles/obstacle_kinds.h"
#include "gameplay/pool_setup/spawn_pool_initializer.h"
#include "gameplay/root/global_managers.h"
#include "gameplay/root/zindle_game.h"
#include "gameplay/root/zindle_loader.h"
#include "gameplay/save/save_data.h"
#include "interface/game_screens/level_loading_overlay.h"
#include "interface/game_screens/main_screen_controller.h"
#include "interface/game_screens/screen_controller_extended.h"
#include "interface/level_windows/queued_level_windows.h"
#include "meta/game_windows/window_queue.h"
#include "meta/rewards/rewards_manager.h"
#include "platform/serialization/json.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/event_system.h"
#include "platform/engine/ui/graphic_raycaster.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/sdk/remote_config.h"
#include "platform/sdk/store.h"
#include "platform/serialization/serializer.h"
#include "services/ads/ad_remover.h"
#include "services/ads/banner_display_manager.h"
#include "services/ads/interstitial_starter.h"
#include "services/ads/mediated/mediated_adverts.h"
#include "services/ads/mediated/mediated_banner_ads.h"
#include "services/ads/mediated/mediated_interstitial_ads.h"
#include "services/ads/mediated/mediated_rewarded_video_ads.h"
#include "services/ads/single_ads_manager.h"
#include "services/analytics/zindle_analytics_manager.h"
#include "services/analytics/crash_reporting_init.h"
#include "services/analytics/engagement_time_tracker.h"
#include "services/analytics/sdk_analytics_implementation.h"
#include "interface/meta_windows/zindle_confirmation_window_controller.h"
#include "interface/popups/popup_manager.h"
#include "view/loc/localize.h"
#include "view/screens/screen_manager.h"
#include "view/windows/animation/window_animation_controller.h"
#include "view/windows/confirmation_window_controller.h"
#include "view/windows/confirmation_window_setup.h"
#include "view/windows/window_definition.h"
#include "view/windows/window_manager.h"

namespace zindle::content {

namespace {

using engine::GameObject;
using engine::RectTransform;

// Returns the text of a content file, with the path taken from the content directory. It throws
// rather than return an empty text, so callers need no check of their own.
std::string ReadContentFile(const std::string& relative) {
  const std::string path = (std::filesystem::path(ContentDirectory()) / relative).string();
  std::optional<std::string> text = engine::json::ReadFile(path);
  if (!text) throw std::runtime_error("[GameContent] cannot read " + path);
  return *text;
}

// Puts the relative name in front of parse errors, which would not say which file was meant. A
// missing file passes through here too and then carries both messages: first the relative name,
// then "cannot read" with the full path.
nlohmann::json ReadJson(const std::string& relative) {
  try {
    return engine::json::Parse(ReadContentFile(relative));
  } catch (const std::exception& e) {
    throw std::runtime_error("[GameContent] " + relative + ": " + e.what());
  }
}

// ---- assets ----

void RegisterAssets() {
  // Currencies, and the global data through which the game finds their list.
  CurrencyDefinitions* currencies =
      LoadCurrencyDefinitions((std::filesystem::path(ContentDirectory()) / "currencies").string());
  // Filled piece by piece while this function still owns it: currencies, popups, then the rewards.
  // It is moved into the resources afterwards and the local pointer is empty from there on, so
  // additions belong before that move.
  auto global = std::make_unique<GlobalData>();
  // The list is an optional and has to be created before the first push_back reaches into it.
  global->RegisteredScriptableObjectList.emplace();
  global->RegisteredScriptableObjectList->push_back(
      {{"CurrencyDefinitions", "CurrencyDefinitions"}, currencies});
  global->RegisteredScriptableObjectList->push_back(
      {{"PopupManager", "PopupManager"}, engine::Ref<engine::ScriptableObject>(RegisterPopupAssets())});
  RegisterRewardAssets(*global);
  RegisterPurchaseAssets();
  engine::Resources::RegisterAsset("GlobalData", std::move(global));
  RegisterQuestAssets();

  auto sceneList = std::make_unique<SceneLoadList>();
  try {
    // Fills the existing object from the JSON text. Both a missing file and bad contents end in
    // the handler below, which names the file.
    engine::json::PopulateText(ReadContentFile("scenes/scene_list.json"), *sceneList);
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string("[GameContent] scenes/scene_list.json: ") + e.what());
  }
  engine::Resources::RegisterAsset("SceneLoadList", std::move(sceneList));

  // The level road's shared variables.
  engine::Resources::RegisterAsset("Variables/CurrentLevelIndex", std::make_unique<IntVariable>());
  // BuildManagersScene loads these variables by the same names and types to hand them to the level
  // manager. A name or type changed here has to change there too.
  engine::Resources::RegisterAsset("Variables/CurrentStageIndex", std::make_unique<IntVariable>());
  engine::Resources::RegisterAsset("Variables/CurrentStageCount", std::make_unique<IntVariable>());
  engine::Resources::RegisterAsset("Variables/CurrentUnclaimedCoins", std::make_unique<IntVariable>());
  engine::Resources::RegisterAsset("Variables/IsShotInProgress", std::make_unique<BoolVariable>());
  engine::Resources::RegisterAsset("Variables/CurrentStage", std::make_unique<StageVariable>());
  RegisterSkinAssets();
  RegisterGameWorldAssets();
  RegisterHudAssets();
  RegisterVisualsAssets();

  // The levels: their object kinds first, then the files, each becoming a level template.
  RegisterObstacleKinds();
  RegisterEmoteAssets();
  RegisterCollectableKinds();
  RegisterGoalKind();
  engine::Resources::RegisterAsset(
      "Levels/LevelsList",
      LevelLoader::LoadLevelsList(std::filesystem::path(ContentDirectory()) / "levels" / "levels.json"));
  // The spawn pools made in BuildManagersScene fetch both templates by these paths. The builder
  // runs per object made, so what it adds is on each coin.
  engine::Resources::RegisterTemplate("Collectables/Coin", [](GameObject& root) {
    MakeCoin(root);
    AddCollectableMotion(root, false);
  });
  engine::Resources::RegisterTemplate("Collectables/Gift", [](GameObject& root) {
    MakeGift(root);
    AddCollectableMotion(root, true);
  });

  // The question the game asks before it quits; also what `--open-window Confirmation` shows.
  auto quit = std::make_unique<ConfirmationWindowSetup>();
  quit->TitleTerm.Term = "Quit";
  quit->MainTextTerm.Term = "QuitQuestion";
  quit->YesTerm.Term = "Yes";
  quit->NoTerm.Term = "No";
  engine::Resources::RegisterAsset("Windows/Setups/Quit", std::move(quit));

  // The ID and ResourcePath of a window are required, and at() throws when one is missing. The
  // other settings have defaults.
  const nlohmann::json windows = ReadJson("windows/windows.json");
  for (const nlohmann::json& w : windows.at("windows")) {
    auto definition = std::make_unique<WindowDefinition>();
    definition->ID = w.at("ID").get<std::string>();
    definition->SetName(definition->ID);
    definition->ResourcePath = w.at("ResourcePath").get<std::string>();
    const std::string preload = w.value("PreloadSetting", "LoadAndDestroy");
    // Just the two exact spellings are recognised. A missing setting or another word, even
    // "preload" in small letters, gives LoadAndDestroy; the hiding behaviour below falls back to
    // Hide in the same way.
    definition->PreloadSetting = preload == "Preload"        ? WindowPreloadSetting::Preload
                                 : preload == "LoadAndStore" ? WindowPreloadSetting::LoadAndStore
                                                             : WindowPreloadSetting::LoadAndDestroy;
    definition->PoolingBehaviour = w.value("PoolingBehaviour", "Hide") == "Deactivate"
                                       ? WindowHidingBehaviour::Deactivate
                                       : WindowHidingBehaviour::Hide;
    // Copied before the definition is moved away: in the call below the order in which the
    // arguments are evaluated is not fixed, so reading the ID from the pointer there could come
    // too late.
    const std::string id = definition->ID;
    engine::Resources::RegisterAsset("Windows/Definitions/" + id, std::move(definition));
  }
}

// ---- window templates ----

void RegisterConfirmationWindow() {
  // The template of the yes-or-no question. The builder leaves the texts without terms and just
  // hands the localize components, buttons and icon to the controller, so one template serves
  // setups with different wording.
  engine::Resources::RegisterTemplate("Windows/Confirmation", [](GameObject& root) {
    root.SetName("Confirmation");
    Stretch(RectTransform::Ensure(&root));
    root.AddComponent<engine::CanvasGroup>();
    root.AddComponent<engine::GraphicRaycaster>();
    // Input behind the window is blocked by its full-screen backdrop.
    auto* backdrop = GameObject::Create("Backdrop", root.GetTransform());
    Stretch(RectTransform::Ensure(backdrop));
    backdrop->AddComponent<engine::Image>();

    auto* window = root.AddComponent<ZindleConfirmationWindowController>();
    auto* panel = GameObject::Create("Panel", root.GetTransform());
    Place(RectTransform::Ensure(panel), glm::vec2(0.0f), glm::vec2(800.0f, 600.0f));
    engine::Transform* p = panel->GetTransform();
    window->TitleLocalize =
        LocalizeOn(MakeText("Title", p, glm::vec2(0.0f, 220.0f), glm::vec2(700.0f, 100.0f)));
    window->MainTextLocalize =
        LocalizeOn(MakeText("Text", p, glm::vec2(0.0f, 40.0f), glm::vec2(700.0f, 200.0f)));
    auto* icon = GameObject::Create("Icon", p);
    Place(RectTransform::Ensure(icon), glm::vec2(0.0f, 120.0f), glm::vec2(96.0f, 96.0f));
    window->IconImage = icon->AddComponent<engine::Image>();
    // MakeButton sets these pointers to the labels it creates, so LocalizeOn may be called on them
    // after the buttons are made and not before.
    engine::Text* leftLabel = nullptr;
    engine::Text* rightLabel = nullptr;
    window->LeftButton = MakeButton("LeftButton", p, glm::vec2(-200.0f, -200.0f), leftLabel);
    window->RightButton = MakeButton("RightButton", p, glm::vec2(200.0f, -200.0f), rightLabel);
    window->LeftLocalize = LocalizeOn(leftLabel);
    window->RightLocalize = LocalizeOn(rightLabel);
    // Where a game setup asks for it, in place of the normal No.
    engine::Text* alternateLabel = nullptr;
    window->ButtonNoAlternate = MakeButton("AlternateNoButton", p, glm::vec2(0.0f, -280.0f), alternateLabel);
    window->ButtonNoAlternateLocalize = LocalizeOn(alternateLabel);
    // Hidden in the template, so a window starts out with the left and right buttons alone.
    window->ButtonNoAlternate->GetGameObject()->SetActive(false);

    // Opens and closes through the segment controller; it has no segments, so it is immediate.
    window->AnimationController = root.AddComponent<WindowAnimationController>();
  });
}

// ---- scenes ----

void BuildBootScene(engine::Scene&) {
  // The first step of the start: an object with the loader, which is told the scene to show while
  // loading, the list of scenes to load and the screen to open at the end. The list was registered
  // by RegisterAssets.
  auto* go = GameObject::Create("Loader");
  auto* loader = go->AddComponent<ZindleLoader>();
  loader->LoaderScreenName = kLoaderScene;
  loader->SceneLoadListObject = engine::Resources::Load<SceneLoadList>("SceneLoadList");
  loader->InitializePercentageWeight = 1.0f;
  loader->InitialScreen = kMainScreen;
}

void BuildLoaderScene(engine::Scene&) {
  // The screen shown while loading. The display is given the text, the bar and the spark it moves,
  // and has no knowledge of the loader scene's layout beyond these.
  auto* go = GameObject::Create("LoaderDisplay");
  Stretch(RectTransform::Ensure(go));
  go->AddComponent<engine::Canvas>();
  auto* display = go->AddComponent<LoaderDisplay>();
  display->LoadPercentageText =
      MakeText("Percentage", go->GetTransform(), glm::vec2(0.0f, 100.0f), glm::vec2(400.0f, 100.0f));
  auto* bar = GameObject::Create("Bar", go->GetTransform());
  RectTransform* barRect = Place(RectTransform::Ensure(bar), glm::vec2(0.0f), glm::vec2(800.0f, 40.0f));
  auto* fill = bar->AddComponent<engine::Image>();
  // A filled image can be drawn in part, which lets the bar show progress without changing its
  // rectangle.
  fill->SetType(engine::Image::Type::Filled);
  display->ImageLoading = fill;
  display->RectTransfromLoadingBar = barRect;
  auto* spark = GameObject::Create("Spark", bar->GetTransform());
  // The bar is 800 wide and centred, so its left end is at -800 / 2 = -400. The spark starts
  // there, at zero progress.
  display->RectTransformSpark =
      Place(RectTransform::Ensure(spark), glm::vec2(-400.0f, 0.0f), glm::vec2(40.0f));
}

void BuildManagersScene(engine::Scene&) {
  // Comes before the managers are made, as they live under the game's root object.
  ZindleGame::CreateInstance();
  SetUpGameVersion();

  auto* managers = GameObject::Create("[Managers]");
  // Nothing placed under this object goes live until the last line of the function, so managers
  // can be created in one order and still refer to one another. Objects made without it as parent
  // are not held back: the level manager, the loading overlay and the advert remover.
  managers->SetActive(false);
  engine::Transform* m = managers->GetTransform();

  GameObject::Create("EventSystem", m)->AddComponent<engine::EventSystem>();
  GameObject::Create("SaveData", m)->AddComponent<TriggerSaveDataLoad>();

  // A singleton that keeps itself across scene loads, so a root of its own.
  auto* levels = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
  // These are the very objects that RegisterAssets stored, so interface parts that load the same
  // names see the level manager's changes.
  levels->_currentLevelIndex = engine::Resources::Load<IntVariable>("Variables/CurrentLevelIndex");
  levels->_currentStageIndex = engine::Resources::Load<IntVariable>("Variables/CurrentStageIndex");
  levels->_currentStageCount = engine::Resources::Load<IntVariable>("Variables/CurrentStageCount");
  levels->_currentUnclaimedCoins = engine::Resources::Load<IntVariable>("Variables/CurrentUnclaimedCoins");
  levels->_isShotInProgress = engine::Resources::Load<BoolVariable>("Variables/IsShotInProgress");
  levels->_currentStage = engine::Resources::Load<StageVariable>("Variables/CurrentStage");
  levels->Levels = engine::Resources::Load<LevelsList>("Levels/LevelsList");
  levels->SetLevelWindows(std::make_shared<QueuedLevelWindows>());
  // The rewards manager keeps the level rewards, with their remote value when one is taken.
  levels->RewardDefinitions = [] {
    // Looked up at each call and not captured, because the rewards manager may not exist yet when
    // the level manager is wired. Until it does, the definitions are empty.
    RewardsManager* rewards = GlobalManagers::RewardsManager();
    return rewards != nullptr ? rewards->LevelRewardDefinitions() : LevelRewardDefinitions{};
  };
  BuildGameWorld(levels);

  // The pools the levels' coins and gift boxes come from.
  auto* pools = GameObject::Create("SpawnPools", m)->AddComponent<SpawnPoolInitializer>();
  // Pairs of pool ID and template path. The ID is what code asks the pool for; the path has to
  // match a template registered in RegisterAssets.
  for (const auto& [id, path] :
       {std::pair{"Coins", "Collectables/Coin"}, std::pair{"Gifts", "Collectables/Gift"}}) {
    SpawnPoolPreset preset;
    preset.ObjectID = id;
    preset.Prefab = engine::Resources::GetTemplate(path);
    pools->SpawnPools.push_back(preset);
  }
  // The HUD adds its own pools to the same list, and it must do so before the managers are
  // switched on.
  AddHudPools(*pools);

  auto* currencyObject = GameObject::Create("CurrencyManager", m);
  // Off on its own account as well, so its definitions are set before it can start even if the
  // parent were already on. Switching it on again takes effect together with the parent.
  currencyObject->SetActive(false);
  auto* currencies = currencyObject->AddComponent<CurrencyManager>();
  currencies->RegInGlobalManager = true;
  // The object already has its place under the managers, so it is not to be moved. The other
  // managers here that have this flag get the same value.
  currencies->MoveUnderGlobalManager = false;
  // Without a registered list the manager simply keeps the definitions it was created with.
  if (auto* defs = GlobalData::Get<CurrencyDefinitions>())
    currencies->CurrencyDefinitions = defs->_availableCurrencies;
  currencyObject->SetActive(true);

  auto* windowsObject = GameObject::Create("WindowManager", m);
  auto* windows = windowsObject->AddComponent<WindowManager>();
  windows->RegInGlobalManager = true;
  windows->MoveUnderGlobalManager = false;
  // The sorting orders are spaced by ten to leave room between the layers. The loading overlay
  // uses that room: its 15 puts it above MainUI at 10 and below TopUI at 20.
  windows->BottomUI = MakeLayer("BottomUI", windowsObject->GetTransform(), 0);
  windows->MainUI = MakeLayer("MainUI", windowsObject->GetTransform(), 10);
  windows->TopUI = MakeLayer("TopUI", windowsObject->GetTransform(), 20);
  BuildInterfaceFrame(windowsObject->GetTransform());
  // Takes the window definitions from the resources rather than from windows.json again, so one
  // registered by other content is picked up too. It has to be registered before this scene is
  // built.
  for (WindowDefinition* d : engine::Resources::FindAssets<WindowDefinition>())
    windows->WindowDefinitions.emplace_back(d);

  // The black screen between levels, over the play screen and the windows below the top layer;
  // a root of its own, as a singleton keeps itself across scene loads.
  RectTransform* overlayLayer = MakeLayer("LevelLoadingOverlay", nullptr, 15);
  engine::GameObject* overlayObject = overlayLayer->GetGameObject();
  // Being a root of its own, the overlay goes live as soon as it is switched on again, before the
  // managers do. Its image must therefore be set in between.
  overlayObject->SetActive(false);
  auto* overlay = overlayObject->AddComponent<LevelLoadingOverlay>();
  auto* black = overlayObject->AddComponent<engine::Image>();
  black->SetColor(glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
  overlay->BlackOverlay = black;
  overlayObject->SetActive(true);
  // The level manager gets the overlay through a link object, so it needs no knowledge of the
  // interface class behind it.
  levels->SetLoadingOverlay(std::make_shared<LevelLoadingOverlayLink>(overlay));

  BuildCurrencyOverlay(*windows);
  BuildSkinManagers(m);

  auto* screens = GameObject::Create("ScreenManager", m)->AddComponent<ScreenManager>();
  screens->RegInGlobalManager = true;
  screens->MoveUnderGlobalManager = false;
  // Passed directly, as the window manager is still switched off here and has not started.
  screens->WindowManager = windows;
  // No transition between screens yet; the change is a plain cut.
  screens->UseTransitionManager = false;

  auto* queue = GameObject::Create("WindowQueue", m)->AddComponent<WindowQueue>();
  queue->RegInGlobalManager = true;
  queue->MoveUnderGlobalManager = false;

  BuildDailyRewardsManager(m);

  // The advert service over the mediation SDK's banner, interstitial and rewarded-video adverts.
  auto* mediated = GameObject::Create("MediatedAdverts", m);
  // The banner, interstitial and rewarded-video parts go on the same object as MediatedAdverts and
  // before it. No field connects them, so they have to stay together.
  mediated->AddComponent<MediatedBannerAds>();
  mediated->AddComponent<MediatedInterstitialAds>();
  mediated->AddComponent<MediatedRewardedVideoAds>();
  auto* adverts = mediated->AddComponent<MediatedAdverts>();
  // It stays with the managers, which the game root keeps.
  adverts->SetDontDestroyOnLoad = false;
  // Read once and used twice: the app ID goes to the mediation here, and the product ID to the
  // advert remover further down. A missing file throws and ends the building of the scene.
  const AdsSettings adSettings = ParseAdsSettings(ReadContentFile("settings/ads.json"));
  adverts->AndroidAppID = adSettings.AndroidAppID;
  auto* ads = GameObject::Create("Ads", m)->AddComponent<SingleAdsManager>();
  ads->MoveUnderGlobalManager = false;
  // The ads manager is the front that the rest of the game uses; the mediated adverts are plugged
  // in behind it.
  ads->Adverts = adverts;

  // The game's advert rules: interstitials between levels, the banner, the remove-ads switch.
  GameObject::Create("InterstitialStarter", m)->AddComponent<InterstitialStarter>();
  GameObject::Create("BannerDisplayManager", m)->AddComponent<BannerDisplayManager>();
  // A singleton that keeps itself across scene loads, so a root of its own.
  auto* remover = GameObject::Create("AdRemover")->AddComponent<AdRemover>();
  // The remover is a root and not held back by the managers, so it gets its ads manager by pointer
  // and does not have to find it.
  remover->AdsManager = ads;
  remover->RemoveAdsProductID = adSettings.RemoveAdsProductID;

  // Analytics over the SDK, whose back end also serves the game's small analytics sink; the
  // engagement time; the crash reporter's place.
  auto* analyticsObject = GameObject::Create("Analytics", m);
  // Off until the implementation is attached and the registration flag is set, so that analytics
  // cannot start without a back end.
  analyticsObject->SetActive(false);
  auto* analytics = analyticsObject->AddComponent<ZindleAnalyticsManager>();
  analytics->MoveUnderGlobalManager = false;
  analytics->Implementation = analyticsObject->AddComponent<SdkAnalyticsImplementation>();
  analytics->RegisterImplementationAsAnalytics = true;
  analyticsObject->SetActive(true);
  GameObject::Create("EngagementTimeTracker", m)->AddComponent<EngagementTimeTracker>()->MoveUnderGlobalManager = false;
  GameObject::Create("CrashReporting", m)->AddComponent<CrashReportingInit>();
  BuildQuestsManager(m);
  BuildPurchaseManagers(m);

  BuildSpecialOffers(m);
  AddNotificationsManager(m);
  AddVersionChecker(m);

  // From here the managers start, with their references to one another complete. A manager added
  // to this function has to be wired above this line.
  managers->SetActive(true);
}

void BuildMainScene(engine::Scene&) {
  // The play screen. A single canvas carries the aim area, the HUD and the buttons to the
  // equipment, purchases and offers, and the controller comes last, when they exist.
  auto* go = GameObject::Create("MainScreen");
  Stretch(RectTransform::Ensure(go));
  go->AddComponent<engine::Canvas>();
  go->AddComponent<engine::GraphicRaycaster>();
  // Built before the HUD and the buttons, so it comes first among the canvas's children and the
  // others lie over it.
  BuildAimArea(go->GetTransform());
  BuildHud(go->GetTransform());
  BuildEquipmentButton(go->GetTransform());
  BuildQuestsHud(go->GetTransform());
  BuildPurchaseButtons(go->GetTransform());
  BuildSpecialOfferButton(go->GetTransform());
  auto* controller = go->AddComponent<MainScreenController>();
  // Created by BuildManagersScene, so that scene has to be loaded before this one.
  controller->LevelManager = LevelManager::Instance();
  controller->ShowBanner = true;
}

}  // namespace

// The environment variable wins when it is set and not empty; an empty one counts as unset.
// Otherwise the directory is the macro of the same name, fixed when the program is built. It is
// read afresh at each call, so the variable should not change once registration has begun.
std::string ContentDirectory() {
  if (const char* env = std::getenv("ZINDLE_CONTENT_DIR"); env != nullptr && *env != '\0') return env;
  return ZINDLE_CONTENT_DIR;
}

// Gives the storage, the remote configuration and the store their files in the content directory.
// Each is set only while it has none, so a path chosen earlier by the caller is kept. With the
// directory "/data" the remote values come from "/data/remote.json".
void HandContentPaths() {
  const std::filesystem::path dir = ContentDirectory();
  if (!StorageSettings::HasPath()) StorageSettings::SetPath((dir / "settings" / "storage.json").string());
  // Shared() is bound by reference; a copy would take the path and leave the shared object without
  // it.
  engine::RemoteConfig& remote = engine::RemoteConfig::Shared();
  if (remote.Settings().valuesFile.empty()) remote.SetValuesFile((dir / "remote.json").string());
  engine::Store& store = engine::Store::Shared();
  if (store.CatalogFile().empty()) store.SetCatalogFile((dir / "settings" / "products.json").string());
}

// Called once at the start, before the first scene is loaded. The order matters: paths before the
// assets, the skins in RegisterAssets before the equipment content that shapes their meshes, and
// the languages before the daily rewards. Exceptions for unreadable content are not caught here,
// so the caller sees them and the scenes are then not registered.
void RegisterGameContent() {
  HandContentPaths();
  RegisterAssets();
  RegisterEquipmentContent();
  LoadLanguages();
  RegisterNotificationsContent();
  RegisterDailyRewardsContent();
  RegisterLookAssets();
  RegisterConfirmationWindow();
  RegisterLevelWindowTemplates();
  RegisterMetaWindowTemplates();
  RegisterQuestsWindowTemplates();
  RegisterPurchaseWindowTemplates();
  RegisterSpecialOfferAssets();
  RegisterDebugWindow();
  // Only the builders are stored; each runs when its scene is loaded. By that time the assets and
  // templates above are in place, which the builders take for granted.
  engine::SceneManager::RegisterScene(kBootScene, BuildBootScene);
  engine::SceneManager::RegisterScene(kLoaderScene, BuildLoaderScene);
  engine::SceneManager::RegisterScene(kManagersScene, BuildManagersScene);
  engine::SceneManager::RegisterScene(kMainScreen, BuildMainScene);
}

}  // namespace zindle::content
