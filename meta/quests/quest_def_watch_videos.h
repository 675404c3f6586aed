#pragma once
// Counts rewarded videos watched to the end, whatever video they were. It listens to the advert
// service found at initialisation.

#include <optional>
#include <string>

#include "gameplay/ads/i_ads.h"
#include "meta/quests/a_quest_definition.h"
#include "platform/engine/object.h"

namespace zindle {

class QuestDefWatchVideos final : public AQuestDefinition {
 public:
  using AQuestDefinition::AQuestDefinition;
  ~QuestDefWatchVideos() override;

  bool IsViable() const override { return true; }
  bool HasRedirect() const override { return false; }
  bool HasWatchAdButton() const override { return true; }

 protected:
  void InitializeInternal() override;
  void TerminateInternal() override;

 private:
  void OnRewardedVideoResult(const std::optional<std::string>& videoID, bool completed);

  engine::Ref<IAds> _ads;
};

}  // namespace zindle
