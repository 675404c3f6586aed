/*
 * Builds the widget trees of the after-level and restart-level windows and registers the two
 * builders as resource templates. Each builder gets an empty root, hangs the visible parts on a
 * panel below it, puts the window's controller on the root itself and stores in the controller's
 * fields the parts it has to drive. Parts that stand in for one another are all created, some at
 * the same position; choosing between them is left to the controllers. The helpers at the top make
 * the localized buttons, video buttons and coin amounts that the builders place.
 */
#include "content/level_windows_content.h"

#include "content/ui_build.h"
#include "content/visuals_content.h"
#include "economy/currency/currency_definition.h"
#include "economy/currency/currency_definitions.h"
#include "economy/currency_display/currency_display.h"
#include "interface/buttons/video_button_with_error_message.h"
#include "interface/level_windows/after_level_window_controller.h"
#include "interface/level_windows/restart_level_window_controller.h"
#include "interface/widgets/progress_bar_controller.h"
#include "platform/engine/game_object.h"
#include "platform/engine/resources.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/graphic_raycaster.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect_transform.h"
#include "view/loc/localize.h"
#include "view/windows/animation/window_animation_controller.h"
#include "visuals/materials/dynamic_material.h"
#include "visuals/materials/shiny_animator.h"

namespace zindle::content {

namespace {

using engine::GameObject;
using engine::RectTransform;

// MakeButton hands the label back through its last argument, so the term can only be set after
// that call. The type is written engine::Button throughout because this function takes the short
// name.
engine::Button* Button(const char* name, engine::Transform* parent, glm::vec2 at, const char* term) {
  engine::Text* label = nullptr;
  engine::Button* button = MakeButton(name, parent, at, label);
  LocalizeOn(label)->SetTerm(term);
  return button;
}

// TButton must be a component with a UniqueLocationID field. It is added to the same object as the
// plain button, and the caller gets the video component; the button is reached through its game
// object.
template <class TButton>
TButton* VideoButtonOn(const char* name, engine::Transform* parent, glm::vec2 at, const char* term,
                       const char* locationID) {
  engine::Button* button = Button(name, parent, at, term);
  auto* video = button->GetGameObject()->AddComponent<TButton>();
  video->UniqueLocationID = locationID;
  return video;
}

// The coins shown on the window: the amount beside the currency's icon.
CurrencyDisplay* AmountDisplay(const char* name, engine::Transform* parent, glm::vec2 at) {
  auto* go = GameObject::Create(name, parent);
  Place(RectTransform::Ensure(go), at, glm::vec2(500.0f, 140.0f));
  auto* display = go->AddComponent<CurrencyDisplay>();
  // Measured from their centres, the text spans -120 to 240 and the icon below -240 to -120, so
  // they meet without overlapping inside the 500 wide box. Widening one means moving the other.
  display->TextField = MakeText("Amount", go->GetTransform(), glm::vec2(60.0f, 0.0f), glm::vec2(360.0f, 120.0f));
  auto* icon = GameObject::Create("Icon", go->GetTransform());
  Place(RectTransform::Ensure(icon), glm::vec2(-180.0f, 0.0f), glm::vec2(120.0f));
  display->CurrencyImage = icon->AddComponent<engine::Image>();
  return display;
}

// The continue offer is the button the player should notice: a warm tint and a highlight that
// sweeps across it every two and a half seconds.
void DressContinueOffer(GameObject& button) {
  auto* look = button.AddComponent<visuals::DynamicMaterial>();
  look->SetColorCode(kContinueOfferLook);
  auto* shine = button.AddComponent<visuals::ShinyAnimator>();
  shine->ShinyType_ = visuals::ShinyType::CLASSIC;
  // The sweep of 0.8 and the pause of 1.7 add up to the two and a half seconds; to keep that
  // rhythm, change both together.
  shine->GlobalTimeSettings.Duration = 0.8f;
  shine->GlobalTimeSettings.Delay = 1.7f;
  shine->GlobalTimeSettings.EaseFunction = visuals::TimeControler::EaseFunctions::Linear;
}

// The list is empty when "coins" is not defined or is not a CurrencyDefinitionDouble. The lookup
// happens when a window is built, so the definitions have to be there by then.
OptionalCurrencyList Coins() {
  CurrencyDefinitionList list;
  if (auto* coins = CurrencyDefinitions::GetDefinition<CurrencyDefinitionDouble>("coins")) list.emplace_back(coins);
  return list;
}

// The stars, texts and buttons go on the panel, while the two controllers go on the root.
void BuildAfterLevel(GameObject& root) {
  engine::Transform* panel = WindowRoot(root, "AfterLevel");
  auto* window = root.AddComponent<AfterLevelWindowController>();
  window->OverlayCurrencies = Coins();
  LocalizeOn(MakeText("Title", panel, glm::vec2(0.0f, 480.0f), glm::vec2(800.0f, 120.0f)))->SetTerm("AfterLevel/Title");
  window->LevelNumberDisplay = LocalizeOn(MakeText("LevelNumber", panel, glm::vec2(0.0f, 360.0f), glm::vec2(800.0f, 100.0f)));
  window->LevelNumberDisplay->SetTerm("AfterLevel/LevelNumber");
  // Makes the normal entry first and the bonus entry second, at the same place, told apart by
  // IsBonusLevel. Shown together they would cover each other.
  for (const bool bonus : {false, true}) {
    LevelRewardDisplay display;
    display.IsBonusLevel = bonus;
    display.CurrencyReward = AmountDisplay(bonus ? "BonusReward" : "Reward", panel, glm::vec2(0.0f, 120.0f));
    // The amount text and the icon are children of this object, so switching Root on or off takes
    // the whole display with it.
    display.Root = display.CurrencyReward->GetGameObject();
    window->RewardDisplays.push_back(display);
  }
  AddAfterLevelStars(panel);
  window->MultiplierDisplay = MakeText("Multiplier", panel, glm::vec2(0.0f, -60.0f), glm::vec2(300.0f, 100.0f));
  // The plain claim and the video claim stand only 40 units apart, so moving or resizing one has
  // to be checked against the other. The decline button lies 150 below the plain one.
  window->ClaimButton = Button("ClaimButton", panel, glm::vec2(0.0f, -300.0f), "AfterLevel/Claim");
  window->ClaimVideoButton =
      VideoButtonOn<VideoButtonWithErrorMessage>("ClaimVideoButton", panel, glm::vec2(0.0f, -260.0f), "AfterLevel/ClaimVideo", kAfterLevelVideo);
  window->DeclineButton = Button("DeclineButton", panel, glm::vec2(0.0f, -450.0f), "AfterLevel/NoThanks");
  // Opens and closes through the segment controller; with no segments it is immediate.
  window->AnimationController = root.AddComponent<WindowAnimationController>();
}

// Puts two layouts on one panel, the continue offer and the plain restart, under a shared title
// and progress bar.
void BuildRestartLevel(GameObject& root) {
  engine::Transform* panel = WindowRoot(root, "RestartLevel");
  auto* window = root.AddComponent<RestartLevelWindowController>();
  LocalizeOn(MakeText("Title", panel, glm::vec2(0.0f, 480.0f), glm::vec2(800.0f, 120.0f)))->SetTerm("RestartLevel/Title");
  window->ProgressNumberDisplay = MakeText("Progress", panel, glm::vec2(0.0f, 360.0f), glm::vec2(300.0f, 100.0f));
  auto* bar = GameObject::Create("ProgressBar", panel);
  Place(RectTransform::Ensure(bar), glm::vec2(0.0f, 260.0f), glm::vec2(700.0f, 40.0f));
  // The fill is stretched over the bar and takes its size from it, so resizing the bar is enough.
  auto* fill = GameObject::Create("Fill", bar->GetTransform());
  Stretch(RectTransform::Ensure(fill));
  auto* fillImage = fill->AddComponent<engine::Image>();
  // Only a Filled image draws a part of itself according to its fill amount; with another type the
  // bar would look full at any progress.
  fillImage->SetType(engine::Image::Type::Filled);
  auto* progress = bar->AddComponent<ProgressBarController>();
  progress->MainFill = fillImage;
  window->ProgressDisplay = progress;

  // The continue offer: the video button with its countdown circle, and the small restart text.
  window->ButtonContinueVideo =
      VideoButtonOn<VideoButtonWithErrorMessage>("ContinueVideoButton", panel, glm::vec2(0.0f, -120.0f), "RestartLevel/Continue", kContinueVideo);
  // Needs the finished button, since the look and the highlight are components added to its own
  // object.
  DressContinueOffer(*window->ButtonContinueVideo->GetGameObject());
  // Made with MakeButton directly, not the localized helper, because this label shows the
  // countdown number and must not be given a term.
  engine::Text* circleLabel = nullptr;
  window->ButtonCounterCircle = MakeButton("CounterCircle", panel, glm::vec2(0.0f, 60.0f), circleLabel);
  auto* countdown = GameObject::Create("CountdownFill", window->ButtonCounterCircle->GetTransform());
  Stretch(RectTransform::Ensure(countdown));
  window->CountdownFill = countdown->AddComponent<engine::Image>();
  // Filled for the same reason as the progress bar, so that part of the circle can be shown as the
  // time runs.
  window->CountdownFill->SetType(engine::Image::Type::Filled);
  window->CountdownNumberDisplay = circleLabel;
  // A full button like the others, so the window can listen for its click although it is meant to
  // look like plain text.
  window->ButtonTapToRestartTxt = Button("TapToRestart", panel, glm::vec2(0.0f, -320.0f), "RestartLevel/TapToRestart");

  // The restart-only layout.
  auto* icon = GameObject::Create("RestartIcon", panel);
  // The same spot as the countdown circle above, which belongs to the other layout.
  Place(RectTransform::Ensure(icon), glm::vec2(0.0f, 60.0f), glm::vec2(160.0f));
  icon->AddComponent<engine::Image>();
  // The window holds the whole object here, not the image, so the icon can be switched on and off.
  window->RestartIcon = icon;
  window->ButtonRestart = Button("RestartButton", panel, glm::vec2(0.0f, -200.0f), "RestartLevel/Restart");
  window->AnimationController = root.AddComponent<WindowAnimationController>();
}

}  // namespace

// Hands over the builder functions by path and builds no window itself. A window has to be asked
// for under exactly these paths.
void RegisterLevelWindowTemplates() {
  engine::Resources::RegisterTemplate("Windows/AfterLevel", BuildAfterLevel);
  engine::Resources::RegisterTemplate("Windows/RestartLevel", BuildRestartLevel);
}

}  // namespace zindle::content
