/*
 * Builds the meta game's windows and reward displays in code and registers them as templates, then
 * loads popups and languages from the content directory. A window builder receives an empty root,
 * lays out a panel, adds a controller and hands it pointers to the parts it drives. The reward
 * displays are tied to reward type names in the RewardsManager asset, which has to be registered
 * beforehand. The last two functions let an automatic player act on the settings and language
 * windows; they find buttons by the object names the builders gave them, so those names must stay
 * in step.
 */
#include "content/meta_windows_content.h"

#include <filesystem>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "content/game_content.h"
#include "content/ui_build.h"
#include "economy/currency/currency_definition.h"
#include "economy/currency/currency_definitions.h"
#include "economy/currency_display/currency_display.h"
#include "gameplay/sound/sound_components.h"
#include "interface/buttons/video_button_with_error_message.h"
#include "interface/meta_windows/claim_reward_window_controller.h"
#include "interface/meta_windows/force_update_window_controller.h"
#include "interface/meta_windows/gift_window_controller.h"
#include "interface/meta_windows/unlock_skin_offer_window.h"
#include "meta/reward_displays/reward_display.h"
#include "meta/reward_displays/zindle_currency_reward_display.h"
#include "meta/reward_displays/zindle_gift_reward_display.h"
#include "meta/reward_displays/zindle_multi_reward_display.h"
#include "meta/reward_displays/zindle_skin_reward_display.h"
#include "meta/rewards/currency_reward_instance.h"
#include "meta/rewards/gift_reward_instance.h"
#include "meta/rewards/multi_reward_instance.h"
#include "meta/rewards/rewards_manager.h"
#include "meta/rewards/skin_reward_instance.h"
#include "meta/rewards/skin_gift_reward_instance.h"
#include "platform/engine/rendering/animator.h"
#include "platform/engine/rendering/animator_controller.h"
#include "gameplay/sound/sound_settings.h"
#include "interface/meta_windows/language_window_controller.h"
#include "interface/meta_windows/settings_window_controller.h"
#include "interface/popups/popup_manager.h"
#include "interface/popups/rate_app_popup_definition.h"
#include "interface/popups/offer_popup_definition.h"
#include "interface/popups/unlock_skin_offer_popup_definition.h"
#include "meta/game_windows/window_controller_extended.h"
#include "platform/engine/game_object.h"
#include "platform/engine/resources.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/text.h"
#include "platform/localization/localizer.h"
#include "platform/serialization/json.h"
#include "view/loc/localize.h"
#include "view/loc/set_language.h"
#include "view/state/toggle_game_object.h"
#include "view/windows/animation/window_animation_controller.h"
#include "view/windows/close_window_button.h"

namespace zindle::content {

namespace {

using engine::GameObject;
using engine::RectTransform;

// MakeButton hands the label back through its reference argument, and the label then gets a
// localization term instead of fixed text. The object keeps the given name, which
// ChooseOnMetaWindow relies on for some buttons.
engine::Button* TermButton(const char* name, engine::Transform* parent, glm::vec2 at, const std::string& term) {
  engine::Text* label = nullptr;
  engine::Button* button = MakeButton(name, parent, at, label);
  LocalizeOn(label)->SetTerm(term);
  return button;
}

// For windows whose title term stays fixed. The gift and skin offer windows build their title
// themselves, because their controllers need the localizing component to set the term later.
void Title(engine::Transform* panel, const char* term) {
  LocalizeOn(MakeText("Title", panel, glm::vec2(0.0f, 480.0f), glm::vec2(800.0f, 120.0f)))->SetTerm(term);
}

// Closes its window with a boolean when pressed.
void CloseWith(engine::Button* button, bool result) {
  auto* close = button->GetGameObject()->AddComponent<CloseWindowButton>();
  // The kind of result and its value are separate fields: ReturnBool holds the answer, and
  // ReturnValue says that the boolean is the one to hand back.
  close->ReturnValue = ReturnType::Bool;
  close->ReturnBool = result;
}

// Both buttons close the window and differ in the result alone: RateButton returns true,
// LaterButton returns false. Whoever opened the window reads the answer from that boolean.
void BuildRate(GameObject& root) {
  engine::Transform* panel = WindowRoot(root, "Rate", glm::vec2(800.0f, 700.0f));
  auto* window = root.AddComponent<WindowControllerExtended>();
  Title(panel, "Rate/Title");
  // A small question over the after-level window: the banner may stay.
  window->ShowBanner = true;
  LocalizeOn(MakeText("Text", panel, glm::vec2(0.0f, 80.0f), glm::vec2(700.0f, 200.0f)))->SetTerm("Rate/Question");
  CloseWith(TermButton("RateButton", panel, glm::vec2(200.0f, -220.0f), "Rate/Rate"), true);
  CloseWith(TermButton("LaterButton", panel, glm::vec2(-200.0f, -220.0f), "Rate/Later"), false);
  window->CloseWindowOnBackPress = true;
  window->AnimationController = root.AddComponent<WindowAnimationController>();
}

// Three switches built from one table, so a new sound option needs one more Row. The button of a
// row carries two components: ToggleSoundButton for the setting and ToggleGameObject for the mark
// that shows it.
void BuildSettings(GameObject& root) {
  engine::Transform* panel = WindowRoot(root, "Settings");
  auto* window = root.AddComponent<SettingsWindowController>();
  Title(panel, "Settings/Title");
  struct Row {
    const char* name;
    const char* term;
    ToggleSoundButton::MuteOptions option;
  };
  // The rows step down by 200: 240, 40 and -160. A fourth would land at -360, still above the
  // close button at -480; a fifth would not fit.
  float y = 240.0f;
  for (const Row& row : {Row{"SoundToggle", "Settings/Sound", ToggleSoundButton::MuteOptions::MuteAll},
                         Row{"MusicToggle", "Settings/Music", ToggleSoundButton::MuteOptions::MuteMusic},
                         Row{"EffectsToggle", "Settings/Effects", ToggleSoundButton::MuteOptions::MuteEffects}}) {
    engine::Button* button = TermButton(row.name, panel, glm::vec2(0.0f, y), row.term);
    y -= 200.0f;
    // The switch shows an "On" or an "Off" mark.
    auto* on = GameObject::Create("On", button->GetTransform());
    // Both marks take the same place to the right of the label, so they overlap unless one of them
    // is hidden. ToggleGameObject is given the pair for that.
    Place(RectTransform::Ensure(on), glm::vec2(300.0f, 0.0f), glm::vec2(80.0f));
    on->AddComponent<engine::Image>();
    auto* off = GameObject::Create("Off", button->GetTransform());
    Place(RectTransform::Ensure(off), glm::vec2(300.0f, 0.0f), glm::vec2(80.0f));
    off->AddComponent<engine::Image>();
    auto* shown = button->GetGameObject()->AddComponent<ToggleGameObject>();
    shown->OnGameObject = on;
    shown->OffGameObject = off;
    auto* sound = button->GetGameObject()->AddComponent<ToggleSoundButton>();
    sound->MuteOption = row.option;
    // Links the setting to its picture: the sound button reaches the two marks through this
    // toggle, so both of them must be assigned to it first.
    sound->SoundToggle = shown;
  }
  // Settings and language both name this button "CloseButton", and ChooseOnMetaWindow looks for
  // exactly that name in either window.
  TermButton("CloseButton", panel, glm::vec2(0.0f, -480.0f), "Close")->GetGameObject()->AddComponent<CloseWindowButton>();
  window->CloseWindowOnBackPress = true;
  window->AnimationController = root.AddComponent<WindowAnimationController>();
}

// Makes one button for each entry of kLanguages, in that order, and a single marker for the
// selected one. Adding a language to the array adds its button here and its turn in
// ChooseOnMetaWindow.
void BuildLanguage(GameObject& root) {
  engine::Transform* panel = WindowRoot(root, "Language");
  auto* window = root.AddComponent<LanguageWindowController>();
  Title(panel, "Language/Title");
  // Buttons step down by 180: 240, 60 and -120 for three languages. A fourth would stand at -300,
  // and a fifth at -480 would cover the close button.
  float y = 240.0f;
  for (const char* language : kLanguages) {
    engine::Text* label = nullptr;
    engine::Button* button = MakeButton(std::string(language) + "Button", panel, glm::vec2(0.0f, y), label);
    y -= 180.0f;
    // Plain text rather than a term, so a language's name reads the same whatever language is
    // active.
    label->SetText(language);
    button->GetGameObject()->AddComponent<SetLanguage>()->_Language = language;
    // The controller gets the button objects in kLanguages order, so an index into LanguageObjects
    // matches an index into the array.
    window->LanguageObjects.emplace_back(button->GetGameObject());
  }
  auto* marker = GameObject::Create("Selection", panel);
  // The marker starts at the panel's centre, which is no button's position (240, 60, -120). The
  // controller receives its transform so that it can be moved to the chosen button.
  window->Selection = Place(RectTransform::Ensure(marker), glm::vec2(0.0f), glm::vec2(620.0f, 150.0f));
  marker->AddComponent<engine::Image>();
  window->SelectionSoundName = "UI_Select";
  TermButton("CloseButton", panel, glm::vec2(0.0f, -480.0f), "Close")->GetGameObject()->AddComponent<CloseWindowButton>();
  window->CloseWindowOnBackPress = true;
  window->AnimationController = root.AddComponent<WindowAnimationController>();
}

// ---- reward displays ----

// The amount beside the currency's icon.
CurrencyDisplay* RewardAmount(engine::Transform* parent) {
  auto* go = GameObject::Create("Amount", parent);
  Place(RectTransform::Ensure(go), glm::vec2(0.0f), glm::vec2(360.0f, 140.0f));
  auto* display = go->AddComponent<CurrencyDisplay>();
  // Taking positions as centres, the text covers -80 to 180 and the icon below covers -180 to -80.
  // Together they fill the 360 width without overlapping, so widening one means moving the other.
  display->TextField = MakeText("Text", go->GetTransform(), glm::vec2(50.0f, 0.0f), glm::vec2(260.0f, 120.0f));
  auto* icon = GameObject::Create("Icon", go->GetTransform());
  Place(RectTransform::Ensure(icon), glm::vec2(-130.0f, 0.0f), glm::vec2(100.0f));
  display->CurrencyImage = icon->AddComponent<engine::Image>();
  return display;
}

// Common start of the reward display templates: names the root, gives it a 360 square, which fits
// inside the 400 square of a RewardSlot, and adds the display component. It returns the concrete
// type so the caller can fill in its fields.
template <class TDisplay>
TDisplay* DisplayRoot(GameObject& root, const char* name) {
  root.SetName(name);
  Place(RectTransform::Ensure(&root), glm::vec2(0.0f), glm::vec2(360.0f, 360.0f));
  return root.AddComponent<TDisplay>();
}

// Connects reward types to the templates that show them. Without a RewardsManager asset it returns
// quietly and registers no display at all, so the manager has to be registered before
// RegisterMetaWindowTemplates runs.
void RegisterRewardDisplays() {
  auto* rewards = engine::Resources::Load<RewardsManager>("RewardsManager");
  if (rewards == nullptr) return;
  const auto add = [rewards](std::string_view type, const std::string& path, engine::Template::Factory build) {
    // The type string is the key a reward is matched by, so it comes from the reward class's own
    // kTypeName. Entries are appended, so a second run would list the same types twice.
    rewards->RewardPrefabs.push_back({std::string(type), engine::Resources::RegisterTemplate(path, std::move(build))});
  };
  add(CurrencyRewardInstance::kTypeName, "Displays/CurrencyReward", [](GameObject& root) {
    auto* display = DisplayRoot<ZindleCurrencyRewardDisplay>(root, "CurrencyReward");
    // The amount and icon are children of the display's root, made by the same helper as the price
    // in the skin offer window.
    display->CurrencyDisplay = RewardAmount(root.GetTransform());
  });
  add(GiftRewardInstance::kTypeName, "Displays/GiftReward", [](GameObject& root) {
    DisplayRoot<ZindleGiftRewardDisplay>(root, "GiftReward");
    // A gift shows just a picture, with no text or amount to wire up, so the returned display is
    // not needed.
    root.AddComponent<engine::Image>();
  });
  add(SkinRewardInstance::kTypeName, "Displays/SkinReward", [](GameObject& root) {
    auto* display = DisplayRoot<ZindleSkinRewardDisplay>(root, "SkinReward");
    // The name sits at -140 with a height of 80, so it reaches down to the lower edge of the 360
    // square at -180.
    display->SkinView.SkinName = MakeText("Name", root.GetTransform(), glm::vec2(0.0f, -140.0f), glm::vec2(360.0f, 80.0f));
  });
  add(SpecificSkinGiftRewardInstance::kTypeName, "Displays/SpecificSkinGiftReward", [](GameObject& root) {
    auto* display = DisplayRoot<ZindleSpecificSkinGiftRewardDisplay>(root, "SpecificSkinGiftReward");
    display->SkinView.SkinName = MakeText("Name", root.GetTransform(), glm::vec2(0.0f, -140.0f), glm::vec2(360.0f, 80.0f));
  });
  // Gets no children of its own here: the root carries the display component and nothing else.
  add(MultiRewardInstance::kTypeName, "Displays/MultiReward",
      [](GameObject& root) { DisplayRoot<ZindleMultiRewardDisplay>(root, "MultiReward"); });
  // Kept in its own field and not under a type name. It uses the plain RewardDisplay base
  // component, without parts for a particular kind of reward.
  rewards->UniversalRewardDisplay = engine::Resources::RegisterTemplate(
      "Displays/UniversalReward", [](GameObject& root) { DisplayRoot<RewardDisplay>(root, "UniversalReward"); });
}

// An empty place for a reward inside a window. The slot contains no picture or text; the window's
// controller holds the RewardDisplay and decides what goes into it.
RewardDisplay* RewardSlot(const char* name, engine::Transform* parent, glm::vec2 at) {
  auto* go = GameObject::Create(name, parent);
  Place(RectTransform::Ensure(go), at, glm::vec2(400.0f));
  return go->AddComponent<RewardDisplay>();
}

// ---- the windows that hand something over ----

// The gift box's look: closed until "Open" (as a duplicate when "IsDuplicate" is set), closed again
// on "Reset".
engine::AnimatorController MakeGiftBoxAnimatorController() {
  using engine::AnimatorConditionMode;
  using engine::AnimatorControllerParameterType;
  engine::AnimatorController controller;
  controller.name = "GiftBox";
  for (const char* trigger : {"Open", "Reset"}) controller.AddParameter(trigger, AnimatorControllerParameterType::Trigger);
  controller.AddParameter("IsDuplicate", AnimatorControllerParameterType::Bool);
  // A reference into the controller, not a copy, so the states and transitions added below end up
  // in the object that is returned.
  engine::AnimatorControllerLayer& layer = controller.BaseLayer();
  layer.AddState("Closed", 1.0f, true);
  layer.AddState("Open", 1.0f, false);
  // Transitions from any state let the triggers work whatever the box is doing: "Reset" closes it
  // for the next gift even if the opening has not finished.
  layer.AddAnyStateTransition("Open").AddCondition(AnimatorConditionMode::If, 0.0f, "Open");
  layer.AddAnyStateTransition("Closed").AddCondition(AnimatorConditionMode::If, 0.0f, "Reset");
  layer.defaultState = "Closed";
  return controller;
}

// Wires one window for the whole course of a gift: the closed box, the opening button, the
// content, a possible reimbursement and two ways to finish. The builder only supplies the parts;
// which of them are visible at a given moment is left to GiftWindowController.
void BuildGift(GameObject& root) {
  engine::Transform* panel = WindowRoot(root, "Gift");
  auto* window = root.AddComponent<GiftWindowController>();
  window->OpeningSound = "Reward_Show";
  engine::Text* title = MakeText("Title", panel, glm::vec2(0.0f, 480.0f), glm::vec2(800.0f, 120.0f));
  // No term is set here. The controller gets the localizing component and two terms, one for the
  // usual title and one for a gift opened beforehand.
  window->TitleLocalize = LocalizeOn(title);
  window->TitleTermStandard = "Gift/Title";
  window->TitleTermPreOpened = "Gift/TitleOpened";
  auto* box = GameObject::Create("GiftBox", panel);
  Place(RectTransform::Ensure(box), glm::vec2(0.0f, 160.0f), glm::vec2(400.0f));
  box->AddComponent<engine::Image>();
  window->GiftAnimator = box->AddComponent<engine::Animator>();
  // The animator needs its states and parameters before the window can fire "Open" or "Reset" on
  // it, so the controller is attached while building.
  window->GiftAnimator->SetRuntimeAnimatorController(MakeGiftBoxAnimatorController());
  box->AddComponent<GiftAnimSounds>();
  // Same centre and size as the gift box, so the content appears where the box stood. The
  // reimbursement slot lies 220 lower and overlaps it partly, as both are 400 high.
  window->GiftRewardDisplay = RewardSlot("Content", panel, glm::vec2(0.0f, 160.0f));
  window->DuplicateReimbursementRewardDisplay = RewardSlot("Reimbursement", panel, glm::vec2(0.0f, -60.0f));
  engine::Button* open = TermButton("OpenButton", panel, glm::vec2(0.0f, -260.0f), "Gift/Open");
  auto* video = open->GetGameObject()->AddComponent<VideoButtonWithErrorMessage>();
  video->UniqueLocationID = "Gift";
  // The controller takes the video component, not the plain button, although both sit on the same
  // object. The location id is assigned first, so the component is complete when handed over.
  window->OpenButton = video;
  // These two have no CloseWindowButton, unlike the close buttons of other windows. Pressing them
  // has an effect only through the controller, which must close the window itself.
  window->EquipCloseButton = TermButton("EquipButton", panel, glm::vec2(0.0f, -380.0f), "Gift/Equip");
  window->ClaimCloseButton = TermButton("ClaimButton", panel, glm::vec2(0.0f, -500.0f), "Gift/Claim");
  window->AnimationController = root.AddComponent<WindowAnimationController>();
}

// The claim button is handed to the controller without a closing component, and closing on back
// press is not switched on here, so leaving the window goes through the controller.
void BuildClaimReward(GameObject& root) {
  engine::Transform* panel = WindowRoot(root, "ClaimReward");
  auto* window = root.AddComponent<ClaimRewardWindowController>();
  Title(panel, "ClaimReward/Title");
  window->_rewardDisplay = RewardSlot("Reward", panel, glm::vec2(0.0f, 100.0f));
  window->_claimButton = TermButton("ClaimButton", panel, glm::vec2(0.0f, -300.0f), "ClaimReward/Claim");
  window->AnimationController = root.AddComponent<WindowAnimationController>();
}

// The version texts and the reward slot are left empty for the controller to fill. Neither button
// closes the window by itself; both are passed on as plain buttons.
void BuildForceUpdate(GameObject& root) {
  engine::Transform* panel = WindowRoot(root, "ForceUpdate");
  auto* window = root.AddComponent<ForceUpdateWindowController>();
  Title(panel, "ForceUpdate/Title");
  window->UserVersionDisplay = MakeText("UserVersion", panel, glm::vec2(-200.0f, 300.0f), glm::vec2(300.0f, 80.0f));
  window->NewVersionDisplay = MakeText("NewVersion", panel, glm::vec2(200.0f, 300.0f), glm::vec2(300.0f, 80.0f));
  auto* rewardTitle = MakeText("RewardTitle", panel, glm::vec2(0.0f, 200.0f), glm::vec2(700.0f, 80.0f));
  LocalizeOn(rewardTitle)->SetTerm("ForceUpdate/Reward");
  // The controller gets the title's object and not its text: the wording is fixed by the term, and
  // the object can be shown or hidden as a whole.
  window->RewardDisplayTitle = rewardTitle->GetGameObject();
  window->RewardDisplay = RewardSlot("Reward", panel, glm::vec2(0.0f, 0.0f));
  window->ButtonUpdate = TermButton("UpdateButton", panel, glm::vec2(0.0f, -300.0f), "ForceUpdate/Update");
  window->ButtonNotNow = TermButton("NotNowButton", panel, glm::vec2(0.0f, -450.0f), "ForceUpdate/NotNow");
  window->AnimationController = root.AddComponent<WindowAnimationController>();
}

// The title's term depends on what is offered, so both the ball and the skin wording are handed
// over and none is set here. The preview's name, the price and the buy button are likewise left to
// the controller.
void BuildUnlockSkinOffer(GameObject& root) {
  engine::Transform* panel = WindowRoot(root, "UnlockSkinOffer");
  auto* window = root.AddComponent<UnlockSkinOfferWindow>();
  // A popup over the after-level window: the banner may stay.
  window->ShowBanner = true;
  // Looked up when the window is built, not when the template is registered, so the "coins"
  // definition has to exist by the time this builder runs.
  window->OverlayCurrencies = CurrencyDefinitionList{CurrencyDefinitions::GetDefinition<CurrencyDefinitionDouble>("coins")};
  engine::Text* title = MakeText("Title", panel, glm::vec2(0.0f, 480.0f), glm::vec2(800.0f, 120.0f));
  window->TitleLocalize = LocalizeOn(title);
  window->TermBuyNewBall = "UnlockSkinOffer/NewBall";
  window->TermBuyNewSkin = "UnlockSkinOffer/NewSkin";
  window->SkinPreview.SkinName = MakeText("SkinName", panel, glm::vec2(0.0f, 200.0f), glm::vec2(700.0f, 100.0f));
  window->PriceDisplay = RewardAmount(panel);
  window->BuyButton = TermButton("BuyButton", panel, glm::vec2(0.0f, -300.0f), "UnlockSkinOffer/Buy");
  TermButton("CloseButton", panel, glm::vec2(0.0f, -450.0f), "Close")->GetGameObject()->AddComponent<CloseWindowButton>();
  window->CloseWindowOnBackPress = true;
  window->AnimationController = root.AddComponent<WindowAnimationController>();
}

// Turns the "kind" of a popups file entry into its class. Names must match exactly, case included:
// "RateApp" works, "rateapp" throws. The exception is caught by RegisterPopupAssets, which adds
// the file's path. A new popup class needs a line here before the file can use it.
std::unique_ptr<PopupDefinition> MakePopup(const std::string& kind) {
  if (kind == "RateApp") return std::make_unique<RateAppPopupDefinition>();
  if (kind == "UnlockSkinOffer") return std::make_unique<UnlockSkinOfferPopupDefinition>();
  if (kind == "SpecialOffer") return std::make_unique<SpecialOfferPopupDefinition>();
  throw std::invalid_argument("unknown popup kind \"" + kind + "\"");
}

}  // namespace

// Registers the builders under the paths windows are loaded by. The reward displays come along in
// the same call, so the RewardsManager asset must already be present.
void RegisterMetaWindowTemplates() {
  engine::Resources::RegisterTemplate("Windows/Rate", BuildRate);
  engine::Resources::RegisterTemplate("Windows/Settings", BuildSettings);
  engine::Resources::RegisterTemplate("Windows/Language", BuildLanguage);
  engine::Resources::RegisterTemplate("Windows/Gift", BuildGift);
  engine::Resources::RegisterTemplate("Windows/ClaimReward", BuildClaimReward);
  engine::Resources::RegisterTemplate("Windows/ForceUpdate", BuildForceUpdate);
  engine::Resources::RegisterTemplate("Windows/UnlockSkinOffer", BuildUnlockSkinOffer);
  RegisterRewardDisplays();
}

// Reads the popups in file order and keeps that order in the manager's list. Resources takes over
// the popups and the manager, so the returned pointer is not for the caller to delete. After an
// error no manager is registered, though popups read before the bad entry already are.
PopupManager* RegisterPopupAssets() {
  const std::string path = (std::filesystem::path(ContentDirectory()) / "popups" / "popups.json").string();
  auto manager = std::make_unique<PopupManager>();
  try {
    const std::optional<std::string> text = engine::json::ReadFile(path);
    // Thrown inside the try block, so a file that cannot be read is reported in the same form as
    // one that does not parse: the path, then "cannot be read".
    if (!text) throw std::runtime_error("cannot be read");
    const nlohmann::json file = nlohmann::json::parse(*text);
    for (const nlohmann::json& p : file.at("popups")) {
      // "kind" and "id" are required and throw when absent; the three numbers fall back to 0. An
      // entry with kind "RateApp" and id "rate" alone becomes the asset "Popups/rate" with level,
      // priority and cooldown 0.
      std::unique_ptr<PopupDefinition> popup = MakePopup(p.at("kind").get<std::string>());
      popup->_popupId = p.at("id").get<std::string>();
      popup->SetName(popup->_popupId);
      popup->_data.ShowFromLevel = p.value("lvl", 0);
      popup->_data.Priority = p.value("priority", 0);
      popup->_data.NumLevelsCooldown = p.value("cooldown", 0);
      // Copied before the call below moves the popup away. The order in which arguments are
      // evaluated is not fixed, so reading the id through the pointer there could meet one already
      // emptied.
      const std::string id = popup->_popupId;
      manager->Popups.emplace_back(engine::Resources::RegisterAsset("Popups/" + id, std::move(popup)));
    }
  } catch (const std::exception& e) {
    throw std::runtime_error("[GameContent] " + path + ": " + e.what());
  }
  return engine::Resources::RegisterAsset("PopupManager", std::move(manager));
}

// The tables are loaded before the saved choice is restored, so the remembered language already
// has its terms when it becomes current.
void LoadLanguages() {
  engine::Localizer::Shared().LoadFromFile((std::filesystem::path(ContentDirectory()) / "terms" / "languages.json").string());
  SetLanguage::RestoreSavedLanguage();
}

// Picks the two buttons to press without pressing them. A null window or one of another type gives
// an empty choice with both pointers null. On the two known windows a pointer is also null if no
// button has the expected name, so callers must check before pressing.
MetaWindowChoice ChooseOnMetaWindow(const BaseWindowController* window) {
  MetaWindowChoice choice;
  if (window == nullptr) return choice;
  // Searches the buttons below the window by object name and returns the first match, or null if
  // there is none. Renaming a button in a builder breaks this lookup without a compile error.
  const auto find = [window](const std::string& name) -> engine::Button* {
    for (engine::Button* b : window->GetComponentsInChildren<engine::Button>()) {
      if (b->GetGameObject()->Name() == name) return b;
    }
    return nullptr;
  };
  if (dynamic_cast<const SettingsWindowController*>(window) != nullptr) {
    choice.change = find("MusicToggle");
    choice.changed = "the music toggle";
  } else if (dynamic_cast<const LanguageWindowController*>(window) != nullptr) {
    const std::string& current = engine::Localizer::Shared().CurrentLanguage();
    std::size_t next = 0;
    for (std::size_t i = 0; i < std::size(kLanguages); ++i) {
      // Takes the entry after the current one and wraps at the end: German is index 2, and (2 + 1)
      // % 3 gives 0, English. If the current language is not in the list, next stays 0 and English
      // is chosen as well.
      if (current == kLanguages[i]) next = (i + 1) % std::size(kLanguages);
    }
    // Rebuilds the name BuildLanguage gave the button, for example "SpanishButton".
    choice.change = find(std::string(kLanguages[next]) + "Button");
    choice.changed = std::string("\"") + kLanguages[next] + "\"";
  } else {
    return choice;
  }
  choice.close = find("CloseButton");
  return choice;
}

// Reads the live settings, not the widgets, so calling it before and after a press shows whether
// the change took effect. A null window gives an empty string, since a dynamic_cast of null is
// null.
std::string DescribeMetaWindow(const BaseWindowController* window) {
  if (dynamic_cast<const SettingsWindowController*>(window) != nullptr) {
    // The settings store muting, the text tells whether sound is on, so the value is turned round:
    // muted true reads "off".
    const auto onOff = [](bool muted) { return muted ? "off" : "on"; };
    return std::string("settings: sound ") + onOff(SoundSettings::GetMuteAll()) + ", music " +
           onOff(SoundSettings::GetMuteMusic()) + ", effects " + onOff(SoundSettings::GetMuteEffects());
  }
  if (dynamic_cast<const LanguageWindowController*>(window) != nullptr) {
    return "language: " + engine::Localizer::Shared().CurrentLanguage();
  }
  return {};
}

}  // namespace zindle::content
