#include "content/hud_content.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "content/ui_build.h"
#include "core/variables/variables.h"
#include "economy/currency/currency_definition.h"
#include "economy/currency/currency_definitions.h"
#include "economy/currency_display/currency_controllers.h"
#include "economy/currency_display/currency_display.h"
#include "economy/flyin/currency_chunk.h"
#include "economy/flyin/multi_currency_chunks_manager.h"
#include "gameplay/level_manager/level_manager.h"
#include "gameplay/pool_setup/spawn_pool_initializer.h"
#include "gameplay/terms/term_list.h"
#include "interface/buttons/skip_level_button.h"
#include "interface/hud/gameplay_message_controller.h"
#include "interface/hud/gameplay_messages_manager.h"
#include "interface/hud/hint_message_controller.h"
#include "interface/hud/hint_messages_manager.h"
#include "interface/hud/level_progress_display.h"
#include "interface/hud/stage_state_display.h"
#include "interface/overlay/currency_change_particles.h"
#include "interface/overlay/dynamic_currency_overlay.h"
#include "interface/overlay/dynamic_currency_overlay_item.h"
#include "interface/panels/auto_slide_in.h"
#include "interface/panels/slide_in.h"
#include "meta/game_windows/window_extensions.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rendering/animator.h"
#include "platform/engine/rendering/animator_controller.h"
#include "platform/engine/rendering/particle_system.h"
#include "platform/engine/resources.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect_transform.h"
#include "view/loc/localize.h"
#include "view/tree/base_parent_view_behaviour.h"
#include "view/windows/window_manager.h"

namespace zindle::content {

namespace {

using engine::AnimatorConditionMode;
using engine::AnimatorController;
using engine::AnimatorControllerParameterType;
using engine::GameObject;
using engine::RectTransform;
using engine::Resources;

// ---- template and asset names ----

constexpr const char* kStageDotTemplate = "Hud/StageDot";
constexpr const char* kMessageTemplate = "Hud/GameplayMessage";
constexpr const char* kToastTemplate = "Hud/HintMessage";
constexpr const char* kOverlayItemTemplate = "Overlay/CurrencyItem";
constexpr const char* kAdditionChunkTemplate = "Overlay/AdditionChunk";
constexpr const char* kSubtractionChunkTemplate = "Overlay/SubtractionChunk";

constexpr const char* kGoalMessages = "Messages/GoalMessages";
constexpr const char* kMissMessages = "Messages/MissMessages";
constexpr const char* kFinalStageMessages = "Messages/FinalStageMessages";

// Seconds of the clips the animators stand in for.
constexpr float kMessageShowSeconds = 1.2f;
constexpr float kToastSeconds = 1.5f;
constexpr float kDotDoneSeconds = 0.4f;

// Dots laid out in the editor; levels with more stages get more from the template.
constexpr int kPlacedDots = 5;
constexpr float kDotSpacing = 70.0f;


// Decoration: the pointer goes through to what lies below (on the play screen, the aim area).
engine::Text* Label(const std::string& name, engine::Transform* parent, glm::vec2 offset, glm::vec2 size) {
  engine::Text* text = MakeText(name, parent, offset, size);
  text->SetRaycastTarget(false);
  return text;
}

engine::Image* Picture(const std::string& name, engine::Transform* parent, glm::vec2 offset, glm::vec2 size) {
  auto* go = GameObject::Create(name, parent);
  Place(RectTransform::Ensure(go), offset, size);
  auto* image = go->AddComponent<engine::Image>();
  image->SetRaycastTarget(false);
  return image;
}

// ---- animations ----

// The message clip scales the message up while it plays; nothing is posed here, so the state
// does it when it is entered and left.
class ScaleWhileInState final : public engine::StateMachineBehaviour {
 public:
  void OnStateEnter(engine::Animator* animator, const engine::AnimatorStateInfo&, int) override {
    animator->GetTransform()->SetLocalScale(glm::vec3(1.0f));
  }
  void OnStateExit(engine::Animator* animator, const engine::AnimatorStateInfo&, int) override {
    animator->GetTransform()->SetLocalScale(glm::vec3(0.0f));
  }
};

// The stage dot: to come, being played, done; a goal plays the done clip before it settles on
// done, and a later state change does not cut that clip short.
std::shared_ptr<const AnimatorController> StageDotAnimation() {
  auto c = std::make_shared<AnimatorController>();
  c->name = "StageDot";
  c->AddParameter("State", AnimatorControllerParameterType::Int);
  c->AddParameter("Done", AnimatorControllerParameterType::Trigger);
  engine::AnimatorControllerLayer& layer = c->BaseLayer();
  layer.AddAnyStateTransition("Completing").AddCondition(AnimatorConditionMode::If, 0.0f, "Done");
  const struct {
    const char* name;
    int state;
  } settled[] = {{"Default", 0}, {"Current", 1}, {"Done", 2}};
  for (const auto& from : settled) {
    engine::AnimatorState& state = layer.AddState(from.name, 0.0f, true);
    for (const auto& to : settled) {
      if (to.state == from.state) continue;
      state.AddTransition(to.name).AddCondition(AnimatorConditionMode::Equals, static_cast<float>(to.state), "State");
    }
  }
  layer.AddState("Completing", kDotDoneSeconds).AddTransition("Done").SetExitTime(1.0f);
  layer.defaultState = "Default";
  return c;
}

// The message: idle until "Show", then the clip, whose end hands the message back.
std::shared_ptr<const AnimatorController> MessageAnimation() {
  auto c = std::make_shared<AnimatorController>();
  c->name = "GameplayMessage";
  c->AddParameter("Show", AnimatorControllerParameterType::Trigger);
  engine::AnimatorControllerLayer& layer = c->BaseLayer();
  layer.AddState("Idle", 0.0f, true).AddTransition("Show").AddCondition(AnimatorConditionMode::If, 0.0f, "Show");
  engine::AnimatorState& show = layer.AddState("Show", kMessageShowSeconds);
  show.AddEvent(1.0f, GameplayMessageController::kFinishedEvent);
  show.AddStateMachineBehaviour<ScaleWhileInState>();
  show.AddTransition("Idle").SetExitTime(1.0f);
  layer.defaultState = "Idle";
  return c;
}

// The toast plays once each time it is taken out of its pool, and sends itself back at the end.
std::shared_ptr<const AnimatorController> ToastAnimation() {
  auto c = std::make_shared<AnimatorController>();
  c->name = "HintMessage";
  c->BaseLayer().AddState("Toast", kToastSeconds).AddEvent(1.0f, "Despawn");
  return c;
}

// ---- templates ----

void BuildStageDot(GameObject& root, const std::shared_ptr<const AnimatorController>& animation) {
  root.SetName("StageDot");
  Place(RectTransform::Ensure(&root), glm::vec2(0.0f), glm::vec2(48.0f));
  root.AddComponent<engine::Image>()->SetRaycastTarget(false);
  auto* animator = root.AddComponent<engine::Animator>();
  animator->SetRuntimeAnimatorController(animation);
  root.AddComponent<StageStateDisplay>()->Animator = animator;
}

void BuildMessage(GameObject& root, const std::shared_ptr<const AnimatorController>& animation) {
  root.SetName("GameplayMessage");
  Place(RectTransform::Ensure(&root), glm::vec2(0.0f), glm::vec2(900.0f, 300.0f));
  auto* message = root.AddComponent<GameplayMessageController>();
  message->TitleText = Label("Title", root.GetTransform(), glm::vec2(0.0f, 70.0f), glm::vec2(880.0f, 130.0f));
  message->TitleLocalize = LocalizeOn(message->TitleText.Get());
  message->MessageText = Label("Message", root.GetTransform(), glm::vec2(0.0f, -70.0f), glm::vec2(880.0f, 110.0f));
  message->MessageLocalize = LocalizeOn(message->MessageText.Get());
  auto* animator = root.AddComponent<engine::Animator>();
  animator->SetRuntimeAnimatorController(animation);
  message->Animator = animator;
}

void BuildToast(GameObject& root, const std::shared_ptr<const AnimatorController>& animation) {
  root.SetName("HintMessage");
  Place(RectTransform::Ensure(&root), glm::vec2(0.0f), glm::vec2(700.0f, 110.0f));
  // Its own canvas, drawn in the sorting layer of the canvas it is spawned on, above the rest of it.
  // No raycaster: a toast never catches the pointer.
  auto* canvas = root.AddComponent<engine::Canvas>();
  canvas->SetOverrideSorting(true);
  canvas->SetSortingOrder(30);
  auto* toast = root.AddComponent<HintMessageController>();
  engine::Text* text = Label("Message", root.GetTransform(), glm::vec2(0.0f), glm::vec2(680.0f, 100.0f));
  toast->MessageText = text;
  toast->MessageLocalize = LocalizeOn(text);
  toast->MessageCanvas = canvas;
  // The play screen's canvas is an overlay, whose world x = 0 is the screen's left edge, not its
  // middle: drifting there would carry toasts off screen, so they stay where they were spawned.
  toast->LerpToCenterParameter = 0.0f;
  root.AddComponent<engine::Animator>()->SetRuntimeAnimatorController(animation);
}

void BuildOverlayItem(GameObject& root) {
  root.SetName("CurrencyItem");
  Place(RectTransform::Ensure(&root), glm::vec2(0.0f), glm::vec2(420.0f, 120.0f));
  // Shown by its own fade; it starts transparent.
  auto* group = root.AddComponent<engine::CanvasGroup>();
  group->SetAlpha(0.0f);
  RectTransform* animated = Stretch(RectTransform::Create("Animated", root.GetTransform()));
  Picture("Background", animated->GetTransform(), glm::vec2(0.0f), glm::vec2(420.0f, 110.0f));
  engine::Image* icon = Picture("Icon", animated->GetTransform(), glm::vec2(-150.0f, 0.0f), glm::vec2(96.0f));
  engine::Text* amount = Label("Amount", animated->GetTransform(), glm::vec2(50.0f, 0.0f), glm::vec2(290.0f, 100.0f));
  auto* controller = animated->GetGameObject()->AddComponent<GlobalCurrencyController>();
  controller->TextField = amount;
  controller->CurrencyImage = icon;
  // No shop in this game: the item carries no button.
  auto* item = root.AddComponent<DynamicCurrencyOverlayItem>();
  item->CurrencyController = controller;
  item->CanvasGroup = group;
  item->AnimatedTransform = animated;
  item->SetAnimationTarget(icon->GetTransform());
}

// A credit's chunk: the currency's icon with the amount it carries.
void BuildAdditionChunk(GameObject& root) {
  root.SetName("AdditionChunk");
  Place(RectTransform::Ensure(&root), glm::vec2(0.0f), glm::vec2(80.0f));
  auto* display = root.AddComponent<CurrencyDisplay>();
  display->CurrencyImage = Picture("Icon", root.GetTransform(), glm::vec2(0.0f), glm::vec2(72.0f));
  display->TextField = Label("Value", root.GetTransform(), glm::vec2(0.0f, -50.0f), glm::vec2(160.0f, 40.0f));
}

// A spend's chunk, dropping away from the counter.
void BuildSubtractionChunk(GameObject& root) {
  root.SetName("SubtractionChunk");
  Place(RectTransform::Ensure(&root), glm::vec2(0.0f), glm::vec2(80.0f));
  auto* chunk = root.AddComponent<CurrencyChunk>();
  chunk->Icon = Picture("Icon", root.GetTransform(), glm::vec2(0.0f), glm::vec2(72.0f));
  chunk->Value = Label("Value", root.GetTransform(), glm::vec2(90.0f, 0.0f), glm::vec2(160.0f, 60.0f));
}

// ---- term lists ----

void RegisterTermList(const char* name, std::vector<std::string> terms) {
  auto list = std::make_unique<TermList>();
  list->TermFilter = "Messages/";
  list->Terms = std::move(terms);
  Resources::RegisterAsset(name, std::move(list));
}

GameplayMessagePreset Preset(const char* title, const char* terms, glm::vec4 colour) {
  GameplayMessagePreset preset;
  preset.Title = title;
  preset.Messages = Resources::Load<TermList>(terms);
  preset.MessageColor = colour;
  return preset;
}

// ---- the play screen ----

// The level line at the top: the level numbers either side of one dot per stage. It leaves while
// the player aims and the ball is in play, and comes back for each stage.
void BuildLevelProgress(engine::Transform* screen) {
  RectTransform* panel = RectTransform::Create("LevelProgressPanel", screen);
  panel->SetAnchorMin(glm::vec2(0.5f, 1.0f));
  panel->SetAnchorMax(glm::vec2(0.5f, 1.0f));
  panel->SetSizeDelta(glm::vec2(620.0f, 140.0f));
  panel->SetAnchoredPosition(glm::vec2(0.0f, -260.0f));
  engine::GameObject* panelObject = panel->GetGameObject();
  auto* slide = panelObject->AddComponent<SlideInScale>();
  auto* driver = panelObject->AddComponent<AutoSlideOutWhileAiming>();
  driver->SlideIn = slide;
  driver->IsAiming = Var<BoolVariable>("IsAiming");
  // The first level is placed before this screen exists, so no level change brings the line in
  // for it: it also comes in whenever the screen shows. Same stagger as the aiming driver.
  auto* onShow = panelObject->AddComponent<AutoSlideInView>();
  onShow->SlideIn = slide;
  onShow->_multiplierByAxis = driver->DefaultMultiplierByAxis;

  engine::Transform* p = panel->GetTransform();
  Picture("Background", p, glm::vec2(0.0f), glm::vec2(620.0f, 140.0f));
  engine::Text* current = Label("CurrentLevel", p, glm::vec2(-250.0f, 0.0f), glm::vec2(100.0f, 100.0f));
  engine::Text* next = Label("NextLevel", p, glm::vec2(250.0f, 0.0f), glm::vec2(100.0f, 100.0f));

  auto* dots = GameObject::Create("StageDots", p);
  Place(RectTransform::Ensure(dots), glm::vec2(0.0f), glm::vec2(kPlacedDots * kDotSpacing, 80.0f));
  auto* progress = dots->AddComponent<LevelProgressDisplay>();
  progress->CurrentLevelNumber = current;
  progress->NextLevelNumber = next;
  progress->StageDisplayPrefab = Resources::GetTemplate(kStageDotTemplate);
  progress->_currentLevelIndex = Var<IntVariable>("CurrentLevelIndex");
  progress->_currentStageIndex = Var<IntVariable>("CurrentStageIndex");
  progress->_currentStageCount = Var<IntVariable>("CurrentStageCount");
  for (int i = 0; i < kPlacedDots; ++i) {
    GameObject* dot = engine::Instantiate(kStageDotTemplate, dots->GetTransform());
    const float x = (static_cast<float>(i) - 0.5f * static_cast<float>(kPlacedDots - 1)) * kDotSpacing;
    dot->GetComponent<RectTransform>()->SetAnchoredPosition(glm::vec2(x, 0.0f));
    progress->StageDisplays.emplace_back(dot->GetComponent<StageStateDisplay>());
  }
  auto* end = GameObject::Create("End", dots->GetTransform());
  Place(RectTransform::Ensure(end), glm::vec2(0.5f * kPlacedDots * kDotSpacing, 0.0f), glm::vec2(8.0f, 60.0f));
  progress->End = end->GetTransform();
}

// Goal, miss and final-stage messages, above the middle of the screen.
void BuildMessages(engine::Transform* screen) {
  auto* go = GameObject::Create("GameplayMessages", screen);
  Place(RectTransform::Ensure(go), glm::vec2(0.0f, 420.0f), glm::vec2(900.0f, 300.0f));
  auto* messages = go->AddComponent<GameplayMessagesManager>();
  messages->MessagePrefab = Resources::GetTemplate(kMessageTemplate);
  messages->MinDelayBetweenMessages = 1.0f;
  messages->GoalMessage = Preset("Messages/GoalTitle", kGoalMessages, glm::vec4(0.35f, 1.0f, 0.45f, 1.0f));
  messages->MissMessage = Preset("Messages/MissTitle", kMissMessages, glm::vec4(1.0f, 0.45f, 0.35f, 1.0f));
  messages->FinalStageMessage = Preset("Messages/FinalStageTitle", kFinalStageMessages, glm::vec4(1.0f, 0.85f, 0.2f, 1.0f));
}

// The toasts' terms and colour. A root of its own: the singleton keeps its object across loads.
void BuildHintMessages() {
  auto* go = GameObject::Create("HintMessages");
  go->SetActive(false);
  auto* hints = go->AddComponent<HintMessagesManager>();
  hints->_tryAgainLaterTerm = "Hints/TryAgainLater";
  hints->_unavailableOfflineTerm = "Hints/UnavailableOffline";
  hints->_insufficientFundsTerm = "Hints/InsufficientFunds";
  hints->_questNotFinishedTerm = "Hints/QuestNotFinished";
  hints->_colorNegative = glm::vec4(0.95f, 0.2f, 0.2f, 1.0f);
  go->SetActive(true);
}

// The skip-level offer at the right edge, above the middle; it slides off to the right.
void BuildSkipLevel(engine::Transform* screen) {
  RectTransform* panel = RectTransform::Create("SkipLevelPanel", screen);
  panel->SetAnchorMin(glm::vec2(1.0f, 0.5f));
  panel->SetAnchorMax(glm::vec2(1.0f, 0.5f));
  panel->SetSizeDelta(glm::vec2(240.0f, 240.0f));
  panel->SetAnchoredPosition(glm::vec2(-150.0f, 300.0f));
  auto* slide = panel->GetGameObject()->AddComponent<SlideInHorizontal>();

  auto* go = GameObject::Create("SkipLevelButton", panel->GetTransform());
  go->SetActive(false);
  Stretch(RectTransform::Ensure(go));
  go->AddComponent<engine::Image>();
  go->AddComponent<engine::Button>();
  LocalizeOn(Label("Label", go->GetTransform(), glm::vec2(0.0f, -60.0f), glm::vec2(220.0f, 80.0f)))->SetTerm("SkipLevel/Label");
  // The video mark, shown while a video is ready.
  engine::Image* hint = Picture("Hint", go->GetTransform(), glm::vec2(80.0f, 80.0f), glm::vec2(72.0f));
  auto* skip = go->AddComponent<SkipLevelButton>();
  skip->UniqueLocationID = "SkipLevel";
  skip->_targetCanvasGroup = go->AddComponent<engine::CanvasGroup>();
  skip->LevelManager = LevelManager::Instance();
  skip->SlideIn = slide;
  skip->IsShotInProgress = Var<BoolVariable>("IsShotInProgress");
  skip->IsAiming = Var<BoolVariable>("IsAiming");
  skip->Hint = hint->GetGameObject();
  go->SetActive(true);
}

}  // namespace

void RegisterHudAssets() {
  const std::shared_ptr<const AnimatorController> dot = StageDotAnimation();
  const std::shared_ptr<const AnimatorController> message = MessageAnimation();
  const std::shared_ptr<const AnimatorController> toast = ToastAnimation();
  Resources::RegisterTemplate(kStageDotTemplate, [dot](GameObject& root) { BuildStageDot(root, dot); });
  Resources::RegisterTemplate(kMessageTemplate, [message](GameObject& root) { BuildMessage(root, message); });
  Resources::RegisterTemplate(kToastTemplate, [toast](GameObject& root) { BuildToast(root, toast); });
  Resources::RegisterTemplate(kOverlayItemTemplate, BuildOverlayItem);
  Resources::RegisterTemplate(kAdditionChunkTemplate, BuildAdditionChunk);
  Resources::RegisterTemplate(kSubtractionChunkTemplate, BuildSubtractionChunk);

  RegisterTermList(kGoalMessages, {"Messages/Goal1", "Messages/Goal2", "Messages/Goal3"});
  RegisterTermList(kMissMessages, {"Messages/Miss1", "Messages/Miss2", "Messages/Miss3"});
  RegisterTermList(kFinalStageMessages, {"Messages/FinalStage1", "Messages/FinalStage2"});
}

void AddHudPools(SpawnPoolInitializer& pools) {
  SpawnPoolPreset toasts;
  toasts.ObjectID = HintMessagesManager::kPoolID;
  toasts.Prefab = Resources::GetTemplate(kToastTemplate);
  // Made on first use, under the canvas of the button that spawns one.
  toasts.Capacity = 3;
  toasts.Instantiate = false;
  pools.SpawnPools.push_back(toasts);
}

void BuildHud(engine::Transform* screen) {
  BuildLevelProgress(screen);
  BuildMessages(screen);
  BuildHintMessages();
  BuildSkipLevel(screen);
}

void BuildCurrencyOverlay(WindowManager& windows) {
  RectTransform* top = windows.TopUI.Get();
  // The top layer's view is what shows the overlay; the window manager uses the same one.
  if (top->GetComponent<BaseParentViewBehaviour>() == nullptr) top->GetGameObject()->AddComponent<BaseParentViewBehaviour>();

  RectTransform* root = Stretch(RectTransform::Create("CurrencyOverlay", top->GetTransform()));
  GameObject* go = root->GetGameObject();
  go->SetActive(false);

  auto side = [root](const char* name, float x) {
    RectTransform* rect = RectTransform::Create(name, root->GetTransform());
    rect->SetAnchorMin(glm::vec2(x, 1.0f));
    rect->SetAnchorMax(glm::vec2(x, 1.0f));
    rect->SetPivot(glm::vec2(x, 1.0f));
    rect->SetSizeDelta(glm::vec2(420.0f, 120.0f));
    rect->SetAnchoredPosition(glm::vec2(x < 0.5f ? 30.0f : -30.0f, -30.0f));
    return rect;
  };
  RectTransform* left = side("Left", 0.0f);
  RectTransform* right = side("Right", 1.0f);

  auto* chunks = go->AddComponent<GlobalMultiCurrencyChunksManager>();
  chunks->ParentTransform = root;
  chunks->AdditionPoolUniqueID = "overlayAdditionChunks";
  chunks->AdditionChunkPrefab = Resources::GetTemplate(kAdditionChunkTemplate);
  chunks->SubtractionPoolUniqueID = "overlaySubtractionChunks";
  chunks->SubtractionChunkPrefab = Resources::GetTemplate(kSubtractionChunkTemplate);

  auto* overlay = go->AddComponent<DynamicCurrencyOverlay>();
  overlay->LeftParentTransform = left->GetTransform();
  overlay->RightParentTransform = right->GetTransform();
  overlay->CanvasGroup = go->AddComponent<engine::CanvasGroup>();
  overlay->OverlayItemPrefab = Resources::GetTemplate(kOverlayItemTemplate);
  overlay->MultiCurrencyChunksManager = chunks;
  if (auto* coins = CurrencyDefinitions::GetDefinition<CurrencyDefinitionDouble>("coins")) {
    overlay->LeftCurrencies.emplace_back(coins);
  }

  auto* system = go->AddComponent<engine::ParticleSystem>();
  system->main.loop = false;
  system->main.startLifetime = 0.6f;
  system->main.startSpeed = 300.0f;
  system->main.startSize = 16.0f;
  system->main.maxParticles = 100;
  system->main.useUnscaledTime = true;
  system->main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
  system->emission.rateOverTime = 0.0f;
  auto* particles = go->AddComponent<CurrencyChangeParticles>();
  particles->ParticleSystem = system;
  go->SetActive(true);

  auto* extensionsObject = GameObject::Create("WindowExtensions", windows.GetTransform()->parent());
  extensionsObject->SetActive(false);
  auto* extensions = extensionsObject->AddComponent<WindowExtensions>();
  extensions->RegInGlobalManager = true;
  extensions->MoveUnderGlobalManager = false;
  extensions->SetCurrencyOverlay(overlay);
  extensionsObject->SetActive(true);
}

}  // namespace zindle::content
