#pragma once
// The game's purchases: the product catalogue (settings/products.json, which the store reads), what
// each product grants (purchases/purchase_rewards.json: a reward preset, registered as
// "Rewards/Purchase/<product id>" and listed with the rewards manager, or the ad removal), the
// purchase service with its listener in the managers' scene, the windows "Shop" (the coin packs of
// the file's "shop" list) and "NoAds", and the play screen's buttons that open them.
//
// purchases/purchase_rewards.json: {"shop": [product id, ...], "rewards": {"<product id>":
// {"preset": {"content": ...}} | {"resolver": "noads"}}}. An entry that does not read is logged and
// left out; a file that cannot be read throws std::runtime_error naming it.

#include <string>
#include <vector>

namespace engine {
class Transform;
}

namespace zindle {
class APurchaseRewardResolver;
}

namespace zindle::content {

inline constexpr const char* kShopWindow = "Shop";
inline constexpr const char* kNoAdsWindow = "NoAds";
inline constexpr const char* kShopButton = "ShopButton";
inline constexpr const char* kNoAdsButton = "NoAdsButton";

// The presets, the resolvers and the rewards manager's purchase entries; after the rewards'
// assets. Part of RegisterGameContent.
void RegisterPurchaseAssets();
void RegisterPurchaseWindowTemplates();

// A resolver for a product whose reward another part grants; added to the purchase listener the
// managers' scene builds. Registered again on every run, after RegisterPurchaseAssets.
void AddPurchaseResolver(const std::string& productID, APurchaseRewardResolver* resolver);

// The coin packs the shop offers, in order.
const std::vector<std::string>& ShopProducts();

// In the managers' scene: the purchase service and the game's purchase listener.
void BuildPurchaseManagers(engine::Transform* managers);
// On the play screen: the shop button and the no-ads button, at the left edge.
void BuildPurchaseButtons(engine::Transform* screen);

}  // namespace zindle::content
