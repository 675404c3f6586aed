#include "meta/quests/quest_def_watch_videos.h"

#include "gameplay/root/zindle_game.h"

namespace zindle {

// A definition that goes while quests still hold it leaves nothing on the advert service.
QuestDefWatchVideos::~QuestDefWatchVideos() { QuestDefWatchVideos::TerminateInternal(); }

void QuestDefWatchVideos::InitializeInternal() {
  IAds* ads = ZindleGame::AdsManager();
  if (ads == nullptr) return;
  ads->OnRewardedVideoResultSignal().Connect(this, &QuestDefWatchVideos::OnRewardedVideoResult);
  _ads = ads;
}

void QuestDefWatchVideos::TerminateInternal() {
  if (IAds* ads = _ads.Get()) ads->OnRewardedVideoResultSignal().Disconnect(this, &QuestDefWatchVideos::OnRewardedVideoResult);
  _ads.Reset();
}

void QuestDefWatchVideos::OnRewardedVideoResult(const std::optional<std::string>&, bool completed) {
  if (completed) IncrementSignal.Emit(1);
}

}  // namespace zindle
