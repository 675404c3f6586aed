#pragma once
// The game's analytics: listens to the gameplay and meta-game events, the rewarded video results,
// the window focus, the coin balance, notification clicks and the daily-reward reminder switch,
// and sends the game's events and user properties through the analytics back end. Every event's
// parameters go in one fixed order, which is part of what the back end's reports read.
//
// It subscribes when it starts (services registered at wake are there by then) and undoes every
// subscription when destroyed. It also keeps four saved counters: rewarded videos watched
// ("rewADs") and interstitials seen ("interADs") in the app data, shots made ("made") and missed
// ("missed") in the campaign data; each increment marks its record dirty for the end of the frame.
// A counter whose record is not loaded yet is not counted and its user property is not set.
//
// Coin amounts are sent rounded to a whole number, halves to the even neighbour; "level" is the
// level index + 1: the level manager's current one for user actions and quests, the event's own
// for the rest.

#include <map>
#include <optional>
#include <string>

#include "platform/engine/object.h"
#include "services/analytics/base_analytics_manager.h"

namespace zindle {

class AZindleRewardInstance;
class Quest;
class IAds;
class ISkinsManager;
class EventAfterLevelResult;
class EventFreeCoinsForEquipmentReceived;
class EventGiftResult;
class EventInterstitialShown;
class EventReviveOfferResult;
class EventShotResult;
class EventSkinShopAction;
class EventSkinUnlocked;
class EventSkipLevel;
class EventUnlockSkinOfferResult;
class EventUpdateOfferResult;
class EventUpdateRewardGranted;
class EventSpecialOfferResult;
class EventQuestClaimed;
class EventQuestCanceled;
class EventDailyRewardClaimed;
class ALocalNotificationPreset;
class WindowDetail;
enum class WindowEventType : int;

class ZindleAnalyticsManager : public BaseAnalyticsManager {
 public:
  static constexpr const char* kQuestEventName = "questResult";
  static constexpr const char* kUserActionEvent = "userAction";

  // Half to even: 2.5 -> 2, 3.5 -> 4.
  static double RoundCoins(double coins);
  // The rewarded-video context: the remembered screen class, "_", the location id.
  std::string VideoContext(const std::optional<std::string>& locationId) const;

 protected:
  void Start() override;

 private:
  IAds* Ads();
  ISkinsManager* BallSkins();
  ISkinsManager* CharacterSkins();

  // The reward's analytics entries as compact JSON object text; "{}" without a reward.
  std::string RewardText(const AZindleRewardInstance* reward);
  static double ContainedCoins(const AZindleRewardInstance* reward);
  static int CurrentLevelNumber();
  // The campaign's miss streak when it belongs to this level, else 0.
  static int MissShots(int levelIndex);

  void OnRewardedVideoResult(const std::optional<std::string>& locationId, bool completed);
  void OnInterstitialShown(EventInterstitialShown& e);
  void OnWindowEvent();
  void OnCoinsChanged(double value);
  void OnAfterLevelResult(EventAfterLevelResult& e);
  void OnReviveOfferResult(EventReviveOfferResult& e);
  void OnSkinShopAction(EventSkinShopAction& e);
  void OnSkipLevel(EventSkipLevel& e);
  void OnGiftResult(EventGiftResult& e);
  void OnUnlockSkinOfferResult(EventUnlockSkinOfferResult& e);
  void OnFreeCoinsForEquipmentReceived(EventFreeCoinsForEquipmentReceived& e);
  void OnUpdateOfferResult(EventUpdateOfferResult& e);
  void OnUpdateRewardGranted(EventUpdateRewardGranted& e);
  void OnShotResult(EventShotResult& e);
  void OnSkinUnlocked(EventSkinUnlocked& e);
  void OnSpecialOfferResult(EventSpecialOfferResult& e);
  void OnQuestClaimed(EventQuestClaimed& e);
  void OnQuestCanceled(EventQuestCanceled& e);
  void OnDailyRewardClaimed(EventDailyRewardClaimed& e);
  void OnNotificationClicked(const ALocalNotificationPreset* preset);
  void OnNotificationEnabledChanged(bool enabled);
  // "questResult" with the times that lead it.
  void LogQuest(Quest& quest, AnalyticsParameters times, const std::string& resolvedFrom);

  // Reused for every reward text.
  std::map<std::string, std::string> _rewardEntries;
  IAds* _ads = nullptr;
  engine::Ref<engine::Object> _adsObject;
  ISkinsManager* _ballSkins = nullptr;
  engine::Ref<engine::Object> _ballSkinsObject;
  ISkinsManager* _characterSkins = nullptr;
  engine::Ref<engine::Object> _characterSkinsObject;
};

}  // namespace zindle
