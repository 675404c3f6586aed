/*
 * Turns the purchase file into resolver entries and a shop list, then builds the objects that sell
 * from them. RegisterPurchaseAssets fills two process-wide lists; AddPurchaseResolver may append
 * to the first, BuildPurchaseManagers hands it to the listener, and the shop window makes one tile
 * per id of the second. Registration therefore comes before any building, and extra resolvers are
 * added between the two. The play screen's buttons and the window templates share the window names
 * from the header.
 */
#include "content/purchases_content.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "content/game_content.h"
#include "content/ui_build.h"
#include "economy/currency_display/currency_display.h"
#include "gameplay/purchasing/discount_display.h"
#include "gameplay/purchasing/purchase_button.h"
#include "interface/buttons/no_ads_button.h"
#include "interface/meta_windows/no_ads_window_controller.h"
#include "interface/meta_windows/shop_window_controller.h"
#include "meta/rewards/reward_preset.h"
#include "meta/rewards/rewards_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/text.h"
#include "platform/serialization/json.h"
#include "services/purchases/currency_purchase_button.h"
#include "services/purchases/iap_manager.h"
#include "services/purchases/purchase_listener.h"
#include "services/purchases/zindle_purchase_reward_resolvers.h"
#include "view/loc/localize.h"
#include "view/windows/animation/window_animation_controller.h"
#include "view/windows/close_window_button.h"
#include "view/windows/open_window_button.h"

namespace zindle::content {

namespace {

using engine::GameObject;
using engine::RectTransform;

// Relative to ContentDirectory(), and also the name quoted in each error and warning about the
// file.
constexpr const char* kRewardsFile = "purchases/purchase_rewards.json";

// What this run's content lists: the listener's entries and the shop's packs.
std::vector<RewardForPurchase>& Entries() {
  // Created on first use and kept for the whole process, so each new registration has to clear it.
  // The reference is writable and gives the functions here one shared list.
  static std::vector<RewardForPurchase> entries;
  return entries;
}
std::vector<std::string>& Shop() {
  static std::vector<std::string> shop;
  return shop;
}

// Returns a JSON object or throws, so callers can use find() on the result without testing its
// type.
engine::json::Json ReadRewardsFile() {
  const std::string path = (std::filesystem::path(ContentDirectory()) / kRewardsFile).string();
  std::optional<std::string> text = engine::json::ReadFile(path);
  if (!text) throw std::runtime_error(std::string("[GameContent] cannot read ") + kRewardsFile);
  try {
    engine::json::Json file = engine::json::Parse(*text);
    // Thrown inside the try on purpose: the handler below adds the file's name to this message
    // just as it does for a parse error.
    if (!file.is_object()) throw std::runtime_error("not an object");
    return file;
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string("[GameContent] ") + kRewardsFile + ": " + e.what());
  }
}

// A button whose label shows a localized term. The label also goes back through the reference
// parameter, for a caller that wants to change it.
engine::Button* Tile(engine::Transform* parent, const char* name, glm::vec2 at, const char* term, engine::Text*& label) {
  engine::Button* button = MakeButton(name, parent, at, label);
  LocalizeOn(label)->SetTerm(term);
  return button;
}

// Reads ShopProducts() while it runs, so the shop list must have been filled by then. An empty
// list gives a window with just its title and close button.
void BuildShop(GameObject& root) {
  engine::Transform* panel = WindowRoot(root, kShopWindow);
  root.AddComponent<ShopWindowController>()->CloseWindowOnBackPress = true;
  LocalizeOn(MakeText("Title", panel, glm::vec2(0.0f, 480.0f), glm::vec2(800.0f, 120.0f)))->SetTerm("Shop/Title");
  // Tiles go downwards in list order: the first at 250, the next at 20, then -210. The step of 230
  // is the tile height of 200 plus a gap of 30.
  float y = 250.0f;
  for (const std::string& productID : ShopProducts()) {
    auto* tile = GameObject::Create(productID, panel);
    // Inactive until the texts, the amount display and the product id are set, so the purchase
    // button first becomes active with all of them in place.
    tile->SetActive(false);
    Place(RectTransform::Ensure(tile), glm::vec2(0.0f, y), glm::vec2(700.0f, 200.0f));
    tile->AddComponent<engine::Image>();
    tile->AddComponent<engine::Button>();
    auto* buy = tile->AddComponent<CurrencyPurchaseButton>();
    buy->TitleText = MakeText("Title", tile->GetTransform(), glm::vec2(-150.0f, 40.0f), glm::vec2(360.0f, 80.0f));
    buy->PriceText = MakeText("Price", tile->GetTransform(), glm::vec2(220.0f, 0.0f), glm::vec2(220.0f, 80.0f));
    auto* amount = GameObject::Create("Amount", tile->GetTransform());
    Place(RectTransform::Ensure(amount), glm::vec2(-150.0f, -50.0f), glm::vec2(360.0f, 80.0f));
    auto* display = amount->AddComponent<CurrencyDisplay>();
    // The display sits on an object of its own inside the tile and draws into a child text; the
    // purchase button gets the display, not the text.
    display->TextField = MakeText("Text", amount->GetTransform(), glm::vec2(0.0f), glm::vec2(360.0f, 80.0f));
    buy->displayAmount = display;
    buy->SetProductID(productID);
    tile->SetActive(true);
    y -= 230.0f;
  }
  engine::Text* label = nullptr;
  Tile(panel, "CloseButton", glm::vec2(0.0f, -480.0f), "Close", label)->GetGameObject()->AddComponent<CloseWindowButton>();
  root.GetComponent<ShopWindowController>()->AnimationController = root.AddComponent<WindowAnimationController>();
}

// Unlike the shop this window has one fixed offer, so its tile is built once and handed to the
// controller.
void BuildNoAds(GameObject& root) {
  engine::Transform* panel = WindowRoot(root, kNoAdsWindow);
  auto* window = root.AddComponent<NoAdsWindowController>();
  window->CloseWindowOnBackPress = true;
  LocalizeOn(MakeText("Title", panel, glm::vec2(0.0f, 480.0f), glm::vec2(800.0f, 120.0f)))->SetTerm("NoAds/Title");
  // This object carries only the component. The three texts are children of the panel, so
  // switching the object off would not hide them.
  auto* discount = GameObject::Create("Discount", panel)->AddComponent<DiscountDisplay>();
  discount->DiscountPercentageDisplay = MakeText("Percent", panel, glm::vec2(0.0f, 300.0f), glm::vec2(300.0f, 100.0f));
  discount->PriceDisplayPreDiscount = MakeText("PriceBefore", panel, glm::vec2(-180.0f, 150.0f), glm::vec2(300.0f, 80.0f));
  discount->PriceDisplayActualDiscounted = MakeText("Price", panel, glm::vec2(180.0f, 150.0f), glm::vec2(300.0f, 80.0f));
  window->DiscountDisplay = discount;

  auto* tile = GameObject::Create("BuyButton", panel);
  // Built inactive like the shop's tiles, so the button becomes active with its texts already
  // assigned.
  tile->SetActive(false);
  Place(RectTransform::Ensure(tile), glm::vec2(0.0f, -150.0f), glm::vec2(600.0f, 160.0f));
  tile->AddComponent<engine::Image>();
  tile->AddComponent<engine::Button>();
  auto* buy = tile->AddComponent<PurchaseButton>();
  buy->TitleText = MakeText("Title", tile->GetTransform(), glm::vec2(0.0f, 30.0f), glm::vec2(560.0f, 70.0f));
  buy->PriceText = MakeText("Price", tile->GetTransform(), glm::vec2(0.0f, -40.0f), glm::vec2(300.0f, 70.0f));
  tile->SetActive(true);
  // No product id is set on the button here; the controller receives the button itself.
  window->PurchaseButton = buy;

  engine::Text* label = nullptr;
  Tile(panel, "CloseButton", glm::vec2(0.0f, -450.0f), "Close", label)->GetGameObject()->AddComponent<CloseWindowButton>();
  window->AnimationController = root.AddComponent<WindowAnimationController>();
}

}  // namespace

// Rebuilds both lists from the file, so it can run again in the same process. A bad entry costs
// only that entry, while an unreadable file throws.
void RegisterPurchaseAssets() {
  // This also drops what AddPurchaseResolver added earlier, which is why those calls must be
  // repeated after this one. Clearing comes before the read, so a throw leaves both lists empty
  // rather than stale.
  Entries().clear();
  Shop().clear();
  const engine::json::Json file = ReadRewardsFile();
  auto* presetResolver = engine::Resources::RegisterAsset("Purchases/PresetResolver", std::make_unique<ZindlePurchaseRewardResolver>());
  auto* noAdsResolver = engine::Resources::RegisterAsset("Purchases/NoAdsResolver", std::make_unique<NoAdsPurchaseRewardResolver>());
  // May be null: the presets are then still registered as assets and their products still get a
  // resolver, but no rewards manager lists them.
  auto* rewards = engine::Resources::Load<RewardsManager>("RewardsManager");

  if (auto rewardsList = file.find("rewards"); rewardsList != file.end() && rewardsList->is_object()) {
    for (const auto& [productID, entry] : rewardsList->items()) {
      // The preset is tested first, so an entry with both a preset and a resolver is treated as a
      // preset.
      if (entry.is_object() && entry.contains("preset") && entry.at("preset").is_object()) {
        auto preset = std::make_unique<RewardPreset>();
        // The preset keeps its reward as JSON text, so the parsed part of the file is written back
        // to a string.
        preset->JsonText = engine::json::Dump(entry.at("preset"));
        RewardPreset* registered = engine::Resources::RegisterAsset("Rewards/Purchase/" + productID, std::move(preset));
        if (rewards != nullptr) rewards->PurchaseRewards.push_back({productID, registered});
        // One resolver object serves all preset products; what differs per product is the preset
        // listed with the rewards manager.
        Entries().push_back({{productID}, presetResolver});
      } else if (entry.is_object() && entry.value("resolver", std::string()) == "noads") {
        // The ad removal needs no preset, so nothing is registered or listed with the rewards
        // manager for it.
        Entries().push_back({{productID}, noAdsResolver});
      } else {
        engine::Log::Warning(std::string("[GameContent] ") + kRewardsFile + ": \"" + productID + "\" grants nothing; left out");
      }
    }
  } else {
    engine::Log::Warning(std::string("[GameContent] ") + kRewardsFile + " has no \"rewards\" object");
  }
  if (auto shop = file.find("shop"); shop != file.end() && shop->is_array()) {
    for (const auto& id : *shop) {
      // The id is taken as written, in file order, without asking whether "rewards" has an entry
      // for it.
      if (id.is_string()) {
        Shop().push_back(id.get<std::string>());
      } else {
        engine::Log::Warning(std::string("[GameContent] ") + kRewardsFile + ": a shop entry is not a product id");
      }
    }
  }
}

// Takes effect only if called before BuildPurchaseManagers, which hands over the list as it stands
// at that moment.
void AddPurchaseResolver(const std::string& productID, APurchaseRewardResolver* resolver) {
  Entries().push_back({{productID}, resolver});
}

const std::vector<std::string>& ShopProducts() { return Shop(); }

void RegisterPurchaseWindowTemplates() {
  engine::Resources::RegisterTemplate("Windows/Shop", BuildShop);
  engine::Resources::RegisterTemplate("Windows/NoAds", BuildNoAds);
}

// Expects the entries to be complete: the file's first, then those added through
// AddPurchaseResolver.
void BuildPurchaseManagers(engine::Transform* managers) {
  auto* go = GameObject::Create("IAPManager", managers);
  // The object stays inactive until the listener has its entries and the service has its listener,
  // so neither becomes active half set up.
  go->SetActive(false);
  auto* listener = go->AddComponent<PurchaseListener>();
  listener->PurchaseDefinitions = Entries();
  auto* iap = go->AddComponent<IAPManager>();
  iap->RegInGlobalManager = true;
  // The manager is already created under the given parent and is meant to stay there.
  iap->MoveUnderGlobalManager = false;
  iap->PurchaseListeners.emplace_back(listener);
  go->SetActive(true);
}

void BuildPurchaseButtons(engine::Transform* screen) {
  // At the left edge, above the middle: clear of the aim area the finger drags across.
  const auto leftEdgeButton = [screen](const char* name, const char* term, float y) {
    engine::Text* label = nullptr;
    engine::Button* button = MakeButton(name, screen, glm::vec2(0.0f), label);
    LocalizeOn(label)->SetTerm(term);
    auto* rect = RectTransform::Ensure(button->GetGameObject());
    // Both anchors sit at the middle of the left edge, so the position counts from there: 150 to
    // the right and y upwards, whatever the screen size.
    rect->SetAnchorMin(glm::vec2(0.0f, 0.5f));
    rect->SetAnchorMax(glm::vec2(0.0f, 0.5f));
    rect->SetAnchoredPosition(glm::vec2(150.0f, y));
    return button;
  };
  leftEdgeButton(kShopButton, "Shop/Open", 300.0f)->GetGameObject()->AddComponent<OpenWindowButton>()->OrWindowID = kShopWindow;
  engine::Button* noAds = leftEdgeButton(kNoAdsButton, "NoAds/Open", 150.0f);
  noAds->GetGameObject()->AddComponent<NoAdsButton>()->Button = noAds;
}

}  // namespace zindle::content
