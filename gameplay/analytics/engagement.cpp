/*
 * Asks the engagement tracker service for the player's total, finding it on first use and keeping
 * the reference in a function-local static that a domain reload empties.
 */
#include "gameplay/analytics/engagement.h"

#include "core/game/a_game.h"
#include "core/reload/domain_reload_handler.h"
#include "gameplay/analytics/i_engagement_time_tracker.h"
#include "platform/engine/object.h"

namespace zindle {

namespace {
engine::Ref<IEngagementTimeTracker>& KeptTracker() {
  static engine::Ref<IEngagementTimeTracker> tracker;
  return tracker;
}
const bool kEngagementReset =
    DomainReloadHandler::RegisterClearOnReload("Engagement::_tracker", [] { KeptTracker() = {}; });
}  // namespace

std::optional<std::int64_t> Engagement::Time() {
  (void)kEngagementReset;
  engine::Ref<IEngagementTimeTracker>& kept = KeptTracker();
  if (!kept) kept = AGame::Service<IEngagementTimeTracker>();
  // A failed lookup is not remembered, so a tracker registered later is found by the next call.
  if (!kept) return std::nullopt;
  return kept->TotalUserEngagement();
}

}  // namespace zindle
