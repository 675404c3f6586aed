/*
 * Builds the quest interface in code: the row and window templates, the confirmation for
 * cancelling a quest, and the play screen's button and banner. RegisterQuestsWindowTemplates must
 * come before the window is built, since the window looks up the row template and each ordinary
 * row loads the confirmation by name. Both row kinds come from BuildRow, and StackedRows places
 * the ordinary ones every frame. QuestsAlertHint connects the button's badge to the quests
 * manager, whose board signal makes it refresh.
 */
#include "content/quests_windows_content.h"

#include <filesystem>
#include <memory>
#include <string>

#include "content/game_content.h"
#include "content/ui_build.h"
#include "core/game/a_game.h"
#include "economy/currency_display/currency_display.h"
#include "interface/alerts/a_alert_hint.h"
#include "interface/alerts/alert_hint_group.h"
#include "interface/alerts/mutually_exclusive_game_object.h"
#include "interface/buttons/video_button_with_error_message.h"
#include "interface/quests/open_quests_button.h"
#include "interface/quests/quest_completed_popup.h"
#include "interface/quests/quest_desc_display.h"
#include "interface/quests/quest_entry_display.h"
#include "interface/quests/quest_progress_display.h"
#include "interface/quests/quests_window_controller.h"
#include "meta/quests/quests_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rendering/animator.h"
#include "platform/engine/rendering/animator_controller.h"
#include "platform/engine/resources.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/text.h"
#include "platform/localization/localizer.h"
#include "view/loc/localize.h"
#include "view/windows/animation/window_animation_controller.h"
#include "view/windows/close_window_button.h"
#include "view/windows/confirmation_window_setup.h"

namespace zindle::content {

namespace {

using engine::GameObject;
using engine::RectTransform;

constexpr const char* kRowTemplate = "Quests/Row";
constexpr const char* kCancelConfirmation = "Quests/CancelConfirmation";
// Shared by the row itself, its two state overlays and the placing of the main row, so these stay
// the same size.
constexpr glm::vec2 kRowSize{800.0f, 160.0f};
constexpr int kMainCheckmarks = 5;

// The feature badge of the quests: its alerts are the claimable quests, refreshed with the board.
class QuestsAlertHint : public AAlertHint {
 public:
  // Asks for the service on each call and reports no alerts while there is none.
  int GetNumAlerts() override {
    const QuestsManager* quests = AGame::Service<QuestsManager>();
    return quests != nullptr ? quests->GetNumClaimableQuests() : 0;
  }

  void Start() override {
    AAlertHint::Start();
    // The quests unlock from the board's level on.
    if (QuestsManager* quests = AGame::Service<QuestsManager>()) {
      // Done only when the manager exists at this moment; a manager that appears later is not
      // picked up by this hint.
      SetUnlockLevelProvider(quests);
      // The callback captures this object, so the connection must end before the object does;
      // OnDestroy sees to that.
      quests->SignalOnQuestboardChanged.Connect(this, engine::SlotId{1}, [this] { RefreshSignal.Emit(); });
      // Remembered so that OnDestroy disconnects from this very manager, not from whatever the
      // service lookup returns by then.
      _quests = quests;
    }
  }

  void OnDestroy() override {
    // The reference gives null when no manager was found at the start, and then there is nothing
    // to disconnect.
    if (QuestsManager* quests = _quests.Get()) quests->SignalOnQuestboardChanged.DisconnectAll(this);
    AAlertHint::OnDestroy();
  }

 private:
  engine::Ref<QuestsManager> _quests;
};

// Stacks the active rows of the list from the top down by their present heights, so rows that
// pop in or out push the others smoothly.
class StackedRows : public engine::Behaviour {
 public:
  float spacing = 12.0f;

  // Runs late in the frame, so heights changed during the ordinary updates count in the same
  // frame. In a list 860 high, two rows of 160 get their centres at 350 and 178. If the first
  // shrinks to 80, its centre moves to 390 and the second rises to 258.
  void LateUpdate() override {
    const auto* list = GetComponent<RectTransform>();
    if (list == nullptr) return;
    // Positions are measured from the list's centre, so its upper edge lies at half the height.
    float top = list->sizeDelta().y * 0.5f;
    for (engine::Transform* child : GetTransform()->children()) {
      // An inactive row takes neither height nor spacing, so the rows below close the gap.
      if (!child->GetGameObject()->activeSelf()) continue;
      auto* row = child->GetGameObject()->GetComponent<RectTransform>();
      if (row == nullptr) continue;
      const float height = row->sizeDelta().y;
      // A row is placed by its centre, half its own height below the running top edge.
      row->SetAnchoredPosition(glm::vec2(0.0f, top - height * 0.5f));
      top -= height + spacing;
    }
  }
};

// Makes a button with a localized label, for callers that need only the button.
engine::Button* TermButton(const std::string& name, engine::Transform* parent, glm::vec2 at, const char* term) {
  engine::Text* label = nullptr;
  engine::Button* button = MakeButton(name, parent, at, label);
  LocalizeOn(label)->SetTerm(term);
  return button;
}

// Returns a plain image object of the given size, used for checkmarks, bars, badges and the
// containers of a row's states.
GameObject* Mark(const std::string& name, engine::Transform* parent, glm::vec2 at, glm::vec2 size) {
  auto* go = GameObject::Create(name, parent);
  Place(RectTransform::Ensure(go), at, size);
  go->AddComponent<engine::Image>();
  return go;
}

// A row's look; the main quest's row shows checkmarks where the others show a bar.
void BuildRow(GameObject& root, bool main) {
  // Gives the root its name and size but no position: StackedRows places ordinary rows, and the
  // window places the main one.
  root.SetName(main ? "MainQuestRow" : "QuestRow");
  RectTransform::Ensure(&root)->SetSizeDelta(kRowSize);
  auto* row = root.AddComponent<QuestEntryDisplay>();
  // All the visible parts hang under this stretched child, so they can be moved or scaled together
  // without touching the root, whose height StackedRows reads.
  auto* content = GameObject::Create("Content", root.GetTransform());
  Stretch(RectTransform::Ensure(content));
  engine::Transform* c = content->GetTransform();
  row->ContentWrapper = c;

  auto* desc = content->AddComponent<QuestDescDisplay>();
  desc->DescLocalize = LocalizeOn(MakeText("Description", c, glm::vec2(-120.0f, 40.0f), glm::vec2(520.0f, 70.0f)));
  if (main) {
    auto* progress = GameObject::Create("Checkmarks", c)->AddComponent<MainQuestProgressDisplay>();
    RectTransform::Ensure(progress->GetGameObject());
    for (int i = 0; i < kMainCheckmarks; ++i) {
      // The marks stand 70 apart, at x from -340 to -60. They are children of the content, not of
      // the "Checkmarks" object, which only carries the component.
      progress->Checkmarks.emplace_back(Mark("Check" + std::to_string(i), c, glm::vec2(-340.0f + 70.0f * i, -40.0f), glm::vec2(56.0f)));
    }
    row->ProgressDisplay = progress;
  } else {
    auto* bar = GameObject::Create("Progress", c);
    Place(RectTransform::Ensure(bar), glm::vec2(-120.0f, -40.0f), glm::vec2(520.0f, 40.0f));
    auto* progress = bar->AddComponent<QuestProgressBar>();
    auto* fill = Mark("Fill", bar->GetTransform(), glm::vec2(0.0f), glm::vec2(520.0f, 40.0f))->GetComponent<engine::Image>();
    // A filled image can be drawn in part, which lets the progress bar show a fraction without
    // resizing the object.
    fill->SetType(engine::Image::Type::Filled);
    progress->ProgressFill = fill;
    progress->ProgressText = MakeText("Count", bar->GetTransform(), glm::vec2(0.0f), glm::vec2(200.0f, 40.0f));
    // Either branch sets the same field, so the row handles checkmarks and bar through one
    // progress display.
    row->ProgressDisplay = progress;
  }

  auto* reward = GameObject::Create("Reward", c);
  Place(RectTransform::Ensure(reward), glm::vec2(230.0f, 40.0f), glm::vec2(160.0f, 60.0f));
  auto* amount = reward->AddComponent<CurrencyDisplay>();
  amount->TextField = MakeText("Amount", reward->GetTransform(), glm::vec2(0.0f), glm::vec2(160.0f, 60.0f));
  row->RewardDisplay = amount;

  // The two states are full-size containers with their own buttons inside, so switching a
  // container switches its buttons with it.
  row->ClaimableState = Mark("ClaimableState", c, glm::vec2(0.0f), kRowSize);
  row->InactiveState = Mark("InactiveState", c, glm::vec2(0.0f), kRowSize);
  row->ClaimButton = TermButton("ClaimButton", row->ClaimableState->GetTransform(), glm::vec2(300.0f, -30.0f), "Quests/Claim");
  // Has the same place and label as the real claim button but sits in the inactive state, so the
  // two look alike to the player.
  row->FakeClaimButton = TermButton("FakeClaimButton", row->InactiveState->GetTransform(), glm::vec2(300.0f, -30.0f), "Quests/Claim");
  // Shares its spot with the fake claim button, in the same container, so only one of these two
  // should show at a time.
  engine::Button* watch = TermButton("WatchAdButton", row->InactiveState->GetTransform(), glm::vec2(300.0f, -30.0f), "Quests/WatchAd");
  watch->GetGameObject()->AddComponent<VideoButtonWithErrorMessage>()->UniqueLocationID = "Quests";
  row->WatchAdButton = watch;
  // The main quest's row gets no cancel button, confirmation or "new" ribbon, so code that handles
  // rows must expect these fields to be unset there.
  if (!main) {
    row->CancelButton = TermButton("CancelButton", c, glm::vec2(300.0f, 50.0f), "Quests/Cancel");
    // Loaded by name when the row is built, so the confirmation must have been registered by then.
    row->CancelConfirmation = engine::Resources::Load<ConfirmationWindowSetup>(kCancelConfirmation);
    auto* ribbon = Mark("NewRibbon", c, glm::vec2(-360.0f, 60.0f), glm::vec2(120.0f, 40.0f));
    LocalizeOn(MakeText("Label", ribbon->GetTransform(), glm::vec2(0.0f), glm::vec2(120.0f, 40.0f)))->SetTerm("Quests/New");
    row->NewRibbon = ribbon;
  }
}

// The main quest has a fixed row near the top; the other entries belong in the list below it and
// use the row template.
void BuildQuestsWindow(GameObject& root) {
  engine::Transform* panel = WindowRoot(root, "Quests", glm::vec2(900.0f, 1500.0f));
  auto* window = root.AddComponent<QuestsWindowController>();
  LocalizeOn(MakeText("Title", panel, glm::vec2(0.0f, 660.0f), glm::vec2(800.0f, 100.0f)))->SetTerm("Quests/Title");
  engine::Button* tab = TermButton("QuestsTabButton", panel, glm::vec2(0.0f, 560.0f), "Quests/Tab");
  window->QuestsTab.TabButton = tab;
  window->QuestsTab.TabButtonActiveStateGO = Mark("Active", tab->GetTransform(), glm::vec2(0.0f, -70.0f), glm::vec2(300.0f, 12.0f));

  auto* mainRow = GameObject::Create("MainQuest", panel);
  // Inactive while it is put together, so the row's components first become active with all their
  // references set.
  mainRow->SetActive(false);
  BuildRow(*mainRow, true);
  // Placed after BuildRow, because the root has its rectangle only from then on.
  Place(mainRow->GetComponent<RectTransform>(), glm::vec2(0.0f, 400.0f), kRowSize);
  mainRow->SetActive(true);
  window->QuestsTab.MainQuestEntry = mainRow->GetComponent<QuestEntryDisplay>();

  auto* list = GameObject::Create("QuestList", panel);
  Place(RectTransform::Ensure(list), glm::vec2(0.0f, -120.0f), glm::vec2(800.0f, 860.0f));
  list->AddComponent<StackedRows>();
  // Entries must be direct children of this object, because StackedRows looks only at its
  // immediate children.
  window->QuestsTab.EntriesParent = list->GetTransform();
  // The template is looked up while the window is built, so it has to be registered beforehand.
  window->QuestsTab.EntryPrefab = engine::Resources::GetTemplate(kRowTemplate);

  TermButton("CloseButton", panel, glm::vec2(0.0f, -660.0f), "Close")->GetGameObject()->AddComponent<CloseWindowButton>();
  window->CloseWindowOnBackPress = true;
  window->AnimationController = root.AddComponent<WindowAnimationController>();
}

// The banner drops in on "QuestCompleted" and goes back on "Reset".
std::shared_ptr<const engine::AnimatorController> BannerAnimation() {
  using engine::AnimatorConditionMode;
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->name = "QuestCompletedBanner";
  // The triggers are declared with the popup's own constants, and the transitions below use the
  // same ones, so the names cannot drift apart.
  for (const char* trigger : {QuestCompletedPopUp::kShowTrigger, QuestCompletedPopUp::kResetTrigger}) {
    controller->AddParameter(trigger, engine::AnimatorControllerParameterType::Trigger);
  }
  engine::AnimatorControllerLayer& layer = controller->BaseLayer();
  layer.AddState("Hidden", 1.0f, true);
  layer.AddState("Shown", AQuestPopUp::kInterval, false);
  // Both transitions start from any state, so a trigger works whichever state the banner is in: a
  // new quest can be announced while the last one still shows.
  layer.AddAnyStateTransition("Shown").AddCondition(AnimatorConditionMode::If, 0.0f, QuestCompletedPopUp::kShowTrigger);
  layer.AddAnyStateTransition("Hidden").AddCondition(AnimatorConditionMode::If, 0.0f, QuestCompletedPopUp::kResetTrigger);
  // The banner starts out hidden and waits for the show trigger.
  layer.defaultState = "Hidden";
  return controller;
}

}  // namespace

// Loads the window's terms and registers the confirmation before the templates that depend on it.
void RegisterQuestsWindowTemplates() {
  engine::Localizer::Shared().LoadFromFile((std::filesystem::path(ContentDirectory()) / "terms" / "quests_window.json").string());
  auto cancel = std::make_unique<ConfirmationWindowSetup>();
  cancel->TitleTerm.Term = "Quests/CancelTitle";
  cancel->MainTextTerm.Term = "Quests/CancelText";
  cancel->YesTerm.Term = "Quests/CancelYes";
  cancel->NoTerm.Term = "Quests/CancelNo";
  cancel->YesButtonPosition = ConfirmationWindowSetup::Position::Right;
  // Ownership moves to the resources here, so the local pointer must not be used afterwards; rows
  // get the asset back by its name.
  engine::Resources::RegisterAsset(kCancelConfirmation, std::move(cancel));
  // The lambda fixes the second argument, so the template always makes an ordinary row; the main
  // row is built directly by the window.
  engine::Resources::RegisterTemplate(kRowTemplate, [](GameObject& root) { BuildRow(root, false); });
  engine::Resources::RegisterTemplate("Windows/Quests", BuildQuestsWindow);
}

// Adds two separate objects to the screen, the button with its badges and the banner, each made
// inactive and switched on once its references are set.
void BuildQuestsHud(engine::Transform* screen) {
  // The quests button at the left edge, below the middle: the shop and no-ads buttons are above it.
  auto* go = GameObject::Create("QuestsButton", screen);
  go->SetActive(false);
  RectTransform* rect = RectTransform::Ensure(go);
  // Anchored to the middle of the left edge, so the negative y below puts the button under the
  // middle on any screen height.
  rect->SetAnchorMin(glm::vec2(0.0f, 0.5f));
  rect->SetAnchorMax(glm::vec2(0.0f, 0.5f));
  rect->SetSizeDelta(glm::vec2(200.0f, 200.0f));
  rect->SetAnchoredPosition(glm::vec2(140.0f, -220.0f));
  go->AddComponent<engine::Image>();
  auto* button = go->AddComponent<engine::Button>();
  LocalizeOn(MakeText("Label", go->GetTransform(), glm::vec2(0.0f, -60.0f), glm::vec2(200.0f, 60.0f)))->SetTerm("Quests/Button");
  auto* open = go->AddComponent<OpenQuestsButton>();
  open->Button = button;
  GameObject* badge = Mark("ClaimableBadge", go->GetTransform(), glm::vec2(70.0f, 70.0f), glm::vec2(64.0f));
  // This badge, at the upper right, belongs to OpenQuestsButton and has a number text; the "New"
  // badge at the upper left belongs to the alert hint. They are separate objects and can show at
  // the same time.
  open->HintGO = badge;
  open->HintNumber = MakeText("Count", badge->GetTransform(), glm::vec2(0.0f), glm::vec2(64.0f));

  // The feature badge: "New" until the button is first pressed, on the exclusion group.
  auto* hint = go->AddComponent<QuestsAlertHint>();
  hint->UniqueID = kQuestsAlertID;
  // The hint and OpenQuestsButton share one button, so a single press reaches both.
  hint->Button = button;
  GameObject* isNew = Mark("NewBadge", go->GetTransform(), glm::vec2(-70.0f, 70.0f), glm::vec2(90.0f, 48.0f));
  LocalizeOn(MakeText("Label", isNew->GetTransform(), glm::vec2(0.0f), glm::vec2(90.0f, 48.0f)))->SetTerm("Quests/New");
  isNew->AddComponent<MutuallyExclusiveGameObject>()->PriorityForMutex = 1;
  // Starts hidden; the alert hint holds the reference and decides when it shows.
  isNew->SetActive(false);
  hint->NewHint = isNew;
  auto* group = go->AddComponent<AlertHintGroup>();
  // The group sits on the same object and gets its hint by hand, before the object is switched on.
  group->_hints.emplace_back(hint);
  go->SetActive(true);

  // The banner that announces each completed quest; tapping it opens the window on that quest.
  auto* banner = GameObject::Create("QuestCompletedBanner", screen);
  banner->SetActive(false);
  RectTransform* bannerRect = RectTransform::Ensure(banner);
  // Anchored to the middle of the top edge, so a positive y lies above the screen and the banner's
  // resting place does not depend on the screen's height.
  bannerRect->SetAnchorMin(glm::vec2(0.5f, 1.0f));
  bannerRect->SetAnchorMax(glm::vec2(0.5f, 1.0f));
  bannerRect->SetSizeDelta(glm::vec2(700.0f, 160.0f));
  // Above the top edge: its "QuestCompleted" animation drops it into view and "Reset" takes it
  // back, so while no quest is announced it never takes a finger meant for the pitch.
  bannerRect->SetAnchoredPosition(glm::vec2(0.0f, 200.0f));
  banner->AddComponent<engine::Image>();
  auto* popup = banner->AddComponent<QuestCompletedPopUp>();
  popup->Button = banner->AddComponent<engine::Button>();
  LocalizeOn(MakeText("Title", banner->GetTransform(), glm::vec2(0.0f, 40.0f), glm::vec2(680.0f, 60.0f)))->SetTerm("Quests/Completed");
  // Gets no term here: the name differs per quest, so the popup receives the localizer itself.
  popup->QuestNameLocalize = LocalizeOn(MakeText("QuestName", banner->GetTransform(), glm::vec2(0.0f, -30.0f), glm::vec2(680.0f, 60.0f)));
  popup->Animator = banner->AddComponent<engine::Animator>();
  // The controller is assigned before the banner is switched on, so the popup's triggers have
  // states to act on from the start.
  popup->Animator->SetRuntimeAnimatorController(BannerAnimation());
  banner->SetActive(true);
}

}  // namespace zindle::content
