/*
 * Turns a configuration text into a checked object, or into a reason for refusing it. Parse
 * registers the type names, fills a new configuration and hands it to Check, which stops at the
 * first bad value. An empty reason means success throughout, so each refusal has to supply some
 * text.
 */
#include "meta/offers/offers_config.h"

#include <cmath>
#include <exception>

#include <fmt/format.h>

#include "meta/rewards/reward_preset.h"
#include "meta/offers/offer_definition.h"
#include "meta/offers/offer_json_types.h"
#include "platform/serialization/serializer.h"

namespace zindle {

namespace {

// Both ends count: 0 and 8760 pass, while -1, 8760.5, NaN and the infinities do not.
bool AreHoursUsable(double hours) { return std::isfinite(hours) && hours >= 0.0 && hours <= SpecialOffersConfig::kMaxHours; }

std::string HoursFault(const char* what, double hours) {
  return fmt::format("{} {} is not within 0..{} hours", what, hours, SpecialOffersConfig::kMaxHours);
}

std::string CheckDefinition(const ISpecialOfferDefinition& definition) {
  const std::string& id = definition.OfferID();
  if (id.empty()) return "an offer has no \"ID\"";
  if (!AreHoursUsable(definition.HourDelayIfBought())) return id + ": " + HoursFault("\"delayBought\"", definition.HourDelayIfBought());
  if (!AreHoursUsable(definition.HourDelayIfExpired())) return id + ": " + HoursFault("\"delayExpired\"", definition.HourDelayIfExpired());
  // Duration, discount and rewards belong to the game's own definition; another kind passes on its
  // id and two delays alone.
  const auto* game = dynamic_cast<const SpecialOfferDefinition*>(&definition);
  if (game == nullptr) return {};
  if (!AreHoursUsable(game->HourDuration)) return id + ": " + HoursFault("\"duration\"", game->HourDuration);
  // A discount of 99 passes; 100 gives the reason "<id>: "discount" 100 is not within 0..99".
  if (game->PercentDiscount < 0 || game->PercentDiscount > SpecialOffersConfig::kMaxPercentDiscount) {
    return fmt::format("{}: \"discount\" {} is not within 0..{}", id, game->PercentDiscount,
                       SpecialOffersConfig::kMaxPercentDiscount);
  }
  if (!game->RewardDefinition) return id + ": no \"rewards\"";
  std::string why;
  if (!IsRewardDefinitionSound(*game->RewardDefinition, why)) return id + ": " + why;
  return {};
}

}  // namespace

std::string SpecialOffersConfig::Check() const {
  if (SharedParameters) {
    if (!AreHoursUsable(SharedParameters->MinDelayHours)) return HoursFault("\"min_delay_hrs\"", SharedParameters->MinDelayHours);
    if (!AreHoursUsable(SharedParameters->MinShowDelayHours)) {
      return HoursFault("\"min_show_delay_hrs\"", SharedParameters->MinShowDelayHours);
    }
  }
  // A missing list and an empty one both pass, as does a configuration without shared gaps.
  if (SpecialOffersGenerators) {
    for (const auto& definition : *SpecialOffersGenerators) {
      if (!definition) return "an offer is null";
      if (std::string why = CheckDefinition(*definition); !why.empty()) return why;
    }
  }
  return {};
}

std::shared_ptr<SpecialOffersConfig> SpecialOffersConfig::Parse(const std::string& text, std::string& why) {
  // Has to come before Populate, which needs the registered names to resolve each "$type".
  RegisterSpecialOfferJsonTypes();
  why.clear();
  try {
    const engine::json::Json json = engine::json::Parse(text);
    if (!json.is_object()) {
      why = std::string("a JSON ") + json.type_name() + ", not an object";
      return nullptr;
    }
    std::vector<std::string> skipped;
    std::size_t unread = 0;
    engine::json::ReadOptions options;
    // Populate reports unknown kinds and unread members through these two; either one refuses the
    // text before Check runs, even if the rest is usable.
    options.skippedTypeNames = &skipped;
    options.unreadMembers = &unread;
    auto config = std::make_shared<SpecialOffersConfig>();
    engine::json::Populate(json, *config, options);
    if (!skipped.empty()) {
      why = "unknown offer kind \"" + skipped.front() + "\"";
    } else if (unread > 0) {
      why = "a member could not be read";
    } else {
      why = config->Check();
    }
    // Returning from inside the try keeps the two outcomes apart: an exception leads to null below
    // even if its message is empty.
    if (why.empty()) return config;
  } catch (const std::exception& e) {
    why = e.what();
  }
  return nullptr;
}

}  // namespace zindle
