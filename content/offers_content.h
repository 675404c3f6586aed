#pragma once
// The special offers as the game sets them up: the offers of offers/offers.json
// (the editor's configuration, which the remote value "special_offers" may replace), the window
// "Windows/SpecialOffer" with its offer view, the offers service with its two timers in the
// managers' scene, the popup that starts or shows an offer after a level, and the head-up
// display's offer button.

namespace engine {
class Transform;
}

namespace zindle::content {

inline constexpr const char* kSpecialOfferWindow = "SpecialOffer";
inline constexpr const char* kOfferTimerID = "spOffer";
inline constexpr const char* kOfferCooldownTimerID = "spOfferCooldown";

// The offer types, the window template and the configuration file (read at once: a file that
// does not read, or holds an unusable value, throws std::runtime_error naming it). Part of
// RegisterGameContent.
void RegisterSpecialOfferAssets();

// In the managers' scene, under `managers` (still inactive): the timer service unless one is
// there already, the offer and cooldown timers, the offers service, and the purchase listener
// that has the offers' purchase reward grant every offer's product (added to the purchase
// service, which must be built before).
void BuildSpecialOffers(engine::Transform* managers);

// On the play screen: the offer button of the head-up display.
void BuildSpecialOfferButton(engine::Transform* screen);

}  // namespace zindle::content
