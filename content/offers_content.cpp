/*
 * Sets up the special offers in three places: the registered assets, the managers' scene and the
 * play screen. RegisterSpecialOfferAssets parses the configuration into one shared static and
 * registers the builder of the offer window. BuildSpecialOffers hands that same configuration to
 * the offers service, so it has to run after the registration, or the service gets a null one. It
 * then gives the purchase service a listener that maps every configured offer's product to one
 * shared reward. BuildSpecialOfferButton needs neither of them and only lays out the button with
 * its time label.
 */
#include "content/offers_content.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "content/game_content.h"
#include "content/timer_service_content.h"
#include "content/ui_build.h"
#include "gameplay/purchasing/purchase_button.h"
#include "economy/timers/timer_controller.h"
#include "economy/timers/timer_view.h"
#include "interface/offers/offer_button.h"
#include "interface/offers/offer_display.h"
#include "interface/offers/offer_rewards_display.h"
#include "interface/offers/offer_window_controller.h"
#include "meta/reward_displays/zindle_currency_reward_display.h"
#include "meta/offers/offer_json_types.h"
#include "meta/offers/offer_purchase_reward.h"
#include "meta/offers/zindle_offers_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/text.h"
#include "platform/serialization/json.h"
#include "services/purchases/iap_manager.h"
#include "services/purchases/purchase_listener.h"
#include "view/windows/animation/window_animation_controller.h"
#include "view/windows/window_definition.h"

namespace zindle::content {

namespace {

using engine::GameObject;
using engine::RectTransform;

// The editor's configuration, read once.
std::shared_ptr<SpecialOffersConfig>& EditorConfig() {
  // Null until RegisterSpecialOfferAssets assigns through the returned reference. The functions
  // below go through this one pointer, so none of them reads the file again.
  static std::shared_ptr<SpecialOffersConfig> config;
  return config;
}

// MakeButton hands back the label it creates through the `text` reference, so the caption can only
// be set after that call.
engine::Button* OfferButton(const char* name, engine::Transform* parent, glm::vec2 at, const char* label) {
  engine::Text* text = nullptr;
  engine::Button* button = MakeButton(name, parent, at, text);
  text->SetText(label);
  return button;
}

// The builder of the "Windows/SpecialOffer" template. The parts are wired to the window, the offer
// view and the rewards view by assigning pointers, so a new part needs its field set here as well
// as its place in the layout.
void BuildSpecialOfferWindow(GameObject& root) {
  engine::Transform* panel = WindowRoot(root, kSpecialOfferWindow);
  auto* window = root.AddComponent<SpecialOfferWindowController>();
  // A popup over the after-level window: the banner may stay.
  window->ShowBanner = true;
  MakeText("Title", panel, glm::vec2(0.0f, 480.0f), glm::vec2(800.0f, 120.0f))->SetText("Special offer");

  auto* viewObject = GameObject::Create("Offer", panel);
  Place(RectTransform::Ensure(viewObject), glm::vec2(0.0f), glm::vec2(800.0f, 800.0f));
  engine::Transform* view = viewObject->GetTransform();
  auto* display = viewObject->AddComponent<SpecialOfferDisplay>();
  window->SpecialOfferDisplay = display;

  auto* rewardsObject = GameObject::Create("Rewards", view);
  Place(RectTransform::Ensure(rewardsObject), glm::vec2(0.0f, 200.0f), glm::vec2(700.0f, 300.0f));
  auto* rewards = rewardsObject->AddComponent<SpecialOfferRewardsDisplay>();
  // When the currency template gives no object, CurrencyRewardDisplay is left as it was and the
  // rest of the window is still built.
  if (GameObject* currency = engine::Instantiate("Displays/CurrencyReward", rewardsObject->GetTransform())) {
    rewards->CurrencyRewardDisplay = currency->GetComponent<ZindleCurrencyRewardDisplay>();
  }
  auto* adAway = MakeText("NoAds", rewardsObject->GetTransform(), glm::vec2(0.0f, -180.0f), glm::vec2(600.0f, 80.0f));
  adAway->SetText("+ no adverts");
  // The list takes the label's whole game object rather than its text component.
  rewards->AdAwayReward.emplace_back(adAway->GetGameObject());
  display->RewardsDisplay = rewards;

  display->DiscountPercentageDisplay = MakeText("Discount", view, glm::vec2(300.0f, 360.0f), glm::vec2(200.0f, 80.0f));
  display->OriginalPriceDisplay = MakeText("OriginalPrice", view, glm::vec2(-150.0f, -80.0f), glm::vec2(300.0f, 80.0f));
  display->DiscountedPriceDisplay = MakeText("Price", view, glm::vec2(150.0f, -80.0f), glm::vec2(300.0f, 80.0f));
  auto* timer = GameObject::Create("Timer", view);
  Place(RectTransform::Ensure(timer), glm::vec2(0.0f, -180.0f), glm::vec2(400.0f, 80.0f));
  auto* timerView = timer->AddComponent<TimerView>();
  timerView->TimeText = MakeText("Time", timer->GetTransform(), glm::vec2(0.0f), glm::vec2(400.0f, 80.0f));
  display->TimerView = timerView;
  engine::Button* buy = OfferButton("BuyButton", view, glm::vec2(0.0f, -300.0f), "Buy");
  display->PurchaseButton = buy;
  // The purchase component sits on the buy button's own object. The view is given both: the plain
  // button and the component that wraps it.
  auto* iap = buy->GetGameObject()->AddComponent<PurchaseButton>();
  iap->Button = buy;
  display->PurchaseIAPButton = iap;

  window->CloseButton = OfferButton("CloseButton", panel, glm::vec2(0.0f, -500.0f), "Close");
  window->CloseWindowOnBackPress = true;
  window->AnimationController = root.AddComponent<WindowAnimationController>();
}

// The id serves twice: as part of the object's name, such as "Timer spOffer", and as the timer's
// own id, which keeps the offer timer and the cooldown timer apart.
BaseTimerController* MakeTimer(engine::Transform* parent, const char* id) {
  auto* go = GameObject::Create(std::string("Timer ") + id, parent);
  auto* timer = go->AddComponent<BaseTimerController>();
  timer->SetTimerID(id);
  return timer;
}

}  // namespace

// The JSON types go first so that they are known by the time Parse reads the text. The template
// goes last, so a file that is missing or does not parse throws before the window is registered.
void RegisterSpecialOfferAssets() {
  RegisterSpecialOfferJsonTypes();
  const std::string path = (std::filesystem::path(ContentDirectory()) / "offers" / "offers.json").string();
  const std::optional<std::string> text = engine::json::ReadFile(path);
  if (!text) throw std::runtime_error("[GameContent] cannot read " + path);
  std::string why;
  // The shared pointer is overwritten even when the parse fails. The next line then turns the null
  // into an exception that carries the path and the parser's reason.
  EditorConfig() = SpecialOffersConfig::Parse(*text, why);
  if (!EditorConfig()) throw std::runtime_error("[GameContent] " + path + ": " + why);
  engine::Resources::RegisterTemplate("Windows/SpecialOffer", BuildSpecialOfferWindow);
}

void BuildSpecialOffers(engine::Transform* managers) {
  EnsureTimerService(managers);
  auto* go = GameObject::Create("SpecialOffersManager", managers);
  // Inactive while its fields are filled, so the service is not switched on before its
  // configuration, windows and timers are in place. A new field belongs before SetActive(true).
  go->SetActive(false);
  auto* offers = go->AddComponent<ZindleSpecialOffersManager>();
  offers->RegInGlobalManager = true;
  offers->MoveUnderGlobalManager = false;
  offers->Config = EditorConfig();
  // The window constant completes the path, here "Windows/Definitions/SpecialOffer", so the
  // definition and the window root built above share one name.
  offers->SpecialOfferWindow = engine::Resources::Load<WindowDefinition>(std::string("Windows/Definitions/") + kSpecialOfferWindow);
  offers->ClaimRewardWindow = engine::Resources::Load<WindowDefinition>("Windows/Definitions/ClaimReward");
  offers->OfferTimer = MakeTimer(go->GetTransform(), kOfferTimerID);
  offers->CooldownTimer = MakeTimer(go->GetTransform(), kOfferCooldownTimerID);
  go->SetActive(true);

  // Every offer's product is granted by the offers' purchase reward.
  IAPManager* store = managers->GetGameObject()->GetComponentInChildren<IAPManager>(true);
  // Without a store the function ends here: the offers service and its timers stay in the scene,
  // but no purchase listener is made.
  if (store == nullptr) {
    engine::Log::Warning("[GameContent] no purchase service: the special offers cannot be bought");
    return;
  }
  // One reward asset resolves all the offers; the definitions below differ only in their product
  // id.
  auto* resolver = engine::Resources::RegisterAsset("Purchases/SpecialOfferReward", std::make_unique<SpecialOfferPurchaseReward>());
  auto* listener = GameObject::Create("SpecialOfferPurchases", managers)->AddComponent<PurchaseListener>();
  // With no configuration or no generators the listener is still added to the store, just with an
  // empty list.
  if (EditorConfig() && EditorConfig()->SpecialOffersGenerators) {
    for (const auto& definition : *EditorConfig()->SpecialOffersGenerators) {
      listener->PurchaseDefinitions.push_back({ProductID{definition->OfferID()}, resolver});
    }
  }
  store->PurchaseListeners.emplace_back(listener);
}

// The button and its time label are siblings under one parent object. The timer view is put on the
// label itself and writes into that same text.
void BuildSpecialOfferButton(engine::Transform* screen) {
  auto* go = GameObject::Create("SpecialOfferButton", screen);
  RectTransform* rect = Place(RectTransform::Ensure(go), glm::vec2(-120.0f, 200.0f), glm::vec2(200.0f, 200.0f));
  // On the right edge, clear of the aim area's middle.
  rect->SetAnchorMin(glm::vec2(1.0f, 0.5f));
  // Equal minimum and maximum anchors pin the rectangle to one point, at the right edge and half
  // the height, so it keeps its 200 by 200 size instead of stretching with the screen.
  rect->SetAnchorMax(glm::vec2(1.0f, 0.5f));
  auto* button = go->AddComponent<SpecialOfferButton>();
  engine::Text* label = nullptr;
  button->OfferButton = MakeButton("Icon", go->GetTransform(), glm::vec2(0.0f, 20.0f), label);
  label->SetText("Offer");
  engine::Text* time = MakeText("Time", go->GetTransform(), glm::vec2(0.0f, -80.0f), glm::vec2(200.0f, 60.0f));
  auto* timerView = time->GetGameObject()->AddComponent<TimerView>();
  timerView->TimeText = time;
  button->TimerView = timerView;
}

}  // namespace zindle::content
