/*
 * Turns what happens in the game into analytics events and user properties. Start connects the
 * handlers to service signals and to the event system; when a source fires, its handler gathers
 * values from the event, the save records and the services, and sends them through the base
 * class's LogEvent, SetUserProperty or SetCurrentScreen. Services and save records may be absent,
 * in which case a handler falls back to a default value or leaves the property unset. Reward texts
 * are built in one shared map, so one text must be finished before the next is begun.
 */
#include "services/analytics/zindle_analytics_manager.h"

#include <cmath>
#include <limits>
#include <typeinfo>

#include "core/game/a_game.h"
#include "economy/currency/i_currency_manager.h"
#include "gameplay/ads/i_ads.h"
#include "gameplay/events/event_after_level_result.h"
#include "gameplay/events/event_free_coins_for_equipment_received.h"
#include "gameplay/events/event_gift_result.h"
#include "gameplay/events/event_interstitial_shown.h"
#include "gameplay/events/event_revive_offer_result.h"
#include "gameplay/events/event_shot_result.h"
#include "gameplay/events/event_skin_shop_action.h"
#include "gameplay/events/event_skin_unlocked.h"
#include "gameplay/events/event_skip_level.h"
#include "gameplay/events/event_unlock_skin_offer_result.h"
#include "gameplay/events/event_update_offer_result.h"
#include "gameplay/events/event_update_reward_granted.h"
#include "gameplay/analytics/engagement.h"
#include "gameplay/level_manager/level_manager.h"
#include "gameplay/save/save_data.h"
#include "gameplay/skins/skins_manager.h"
#include "meta/daily_rewards/event_daily_reward_claimed.h"
#include "meta/daily_rewards/i_daily_rewards_manager.h"
#include "meta/game_windows/level_window_contexts.h"
#include "meta/game_windows/zindle_window_controller.h"
#include "meta/quests/quest.h"
#include "meta/quests/quest_events.h"
#include "meta/quests/quests_manager.h"
#include "meta/rewards/a_zindle_reward_instance.h"
#include "meta/offers/event_offer_result.h"
#include "platform/serialization/serializer.h"
#include "services/notifications/a_local_notification_preset.h"
#include "services/notifications/notifications_manager.h"
#include "view/windows/window_manager.h"

namespace zindle {

namespace {

// Names both the pocket watched in Start and the price currency compared in
// OnUnlockSkinOfferResult, so a change here affects the two together.
constexpr const char* kCoinsPocket = "coins";
// Screen name sent when no focused window asks to be reported; see OnWindowEvent.
constexpr const char* kDefaultScreen = "Default";

// The service's object, for a liveness check of what it holds.
engine::Object* ObjectOf(void* service, engine::Object* asObject) { return service != nullptr ? asObject : nullptr; }

// An engine object kept with its face; null once the object is gone.
template <class T>
T* StillAlive(T* face, const engine::Ref<engine::Object>& object) {
  return face != nullptr && object ? face : nullptr;
}

// Without a skin the parameter is still sent, with empty text.
std::string SkinName(const SkinDefinition* skin) { return skin != nullptr ? skin->Name() : std::string(); }

// Unlike SkinName, this keeps "no skin" apart from an empty name: the parameter then has no value,
// and the SDK back end leaves such entries out.
std::optional<std::string> SkinNameOrNone(const SkinDefinition* skin) {
  return skin != nullptr ? std::optional<std::string>(skin->Name()) : std::nullopt;
}

}  // namespace

// Works from the floor, so the fraction lies between 0 and 1 for negative amounts too: -2.5 has
// floor -3 and fraction 0.5, and since -3 is odd the result is -2. NaN and the infinities give 0.
double ZindleAnalyticsManager::RoundCoins(double coins) {
  if (!std::isfinite(coins)) return 0.0;
  const double lower = std::floor(coins);
  const double fraction = coins - lower;
  if (fraction > 0.5) return lower + 1.0;
  if (fraction < 0.5) return lower;
  // Reached at a fraction of exactly one half: an even floor is kept and an odd one goes up, so
  // 4.5 gives 4 and 5.5 gives 6.
  return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

// A missing part counts as empty text but the underscore stays, so a location "shop" without a
// remembered screen class gives "_shop".
std::string ZindleAnalyticsManager::VideoContext(const std::optional<std::string>& locationId) const {
  return LastScreenClass().value_or("") + "_" + locationId.value_or("");
}

// Keeps the service between calls and looks it up again once its object is gone. The interface
// pointer cannot show that the object was destroyed, so a Ref to the same object is held beside it
// and tested first. A service that is not an engine::Object leaves that Ref null, and the result
// is then null as well.
IAds* ZindleAnalyticsManager::Ads() {
  if (StillAlive(_ads, _adsObject) == nullptr) {
    _ads = AGame::Service<IAds>();
    _adsObject = ObjectOf(_ads, dynamic_cast<engine::Object*>(_ads));
  }
  return StillAlive(_ads, _adsObject);
}

// Same caching as Ads(): the manager is fetched on first use and again after its object is gone,
// so callers must expect null.
ISkinsManager* ZindleAnalyticsManager::BallSkins() {
  if (StillAlive(_ballSkins, _ballSkinsObject) == nullptr) {
    _ballSkins = SkinsManager::GetSkinsManager<BallSkinDefinition>();
    _ballSkinsObject = ObjectOf(_ballSkins, dynamic_cast<engine::Object*>(_ballSkins));
  }
  return StillAlive(_ballSkins, _ballSkinsObject);
}

// Kept apart from the ball skins' cache, since the two managers are separate lookups and may come
// and go independently.
ISkinsManager* ZindleAnalyticsManager::CharacterSkins() {
  if (StillAlive(_characterSkins, _characterSkinsObject) == nullptr) {
    _characterSkins = SkinsManager::GetSkinsManager<CharacterSkinDefinition>();
    _characterSkinsObject = ObjectOf(_characterSkins, dynamic_cast<engine::Object*>(_characterSkins));
  }
  return StillAlive(_characterSkins, _characterSkinsObject);
}

// The map is shared with OnUnlockSkinOfferResult, so it is cleared first to keep a former reward's
// entries out. The text is returned by value and does not depend on the map afterwards.
std::string ZindleAnalyticsManager::RewardText(const AZindleRewardInstance* reward) {
  _rewardEntries.clear();
  if (reward != nullptr) reward->AddToDictionary(_rewardEntries);
  return engine::json::SerializeText(_rewardEntries);
}

// A missing reward counts as zero coins, so callers can pass the event's pointer unchecked.
double ZindleAnalyticsManager::ContainedCoins(const AZindleRewardInstance* reward) {
  return reward != nullptr ? reward->GetContainedCoins() : 0.0;
}

// The index counts from 0 and the reported level from 1: index 6 gives 7. Without a level manager
// or an index variable the result is 1, the same as for the first level.
int ZindleAnalyticsManager::CurrentLevelNumber() {
  const LevelManager* levels = LevelManager::Instance();
  const IntVariable* index = levels != nullptr ? levels->CurrentLevelIndex() : nullptr;
  return (index != nullptr ? index->Value() : 0) + 1;
}

// The campaign keeps one streak together with the level index it belongs to. A streak of 3 stored
// for index 5 gives 3 for levelIndex 5 and 0 for levelIndex 6, so misses on one level are not
// reported for another.
int ZindleAnalyticsManager::MissShots(int levelIndex) {
  const CampaignDataSO* campaign = SaveData::CampaignData();
  if (campaign == nullptr || campaign->MissingStreakForLevelIndex() != levelIndex) return 0;
  return campaign->CurrentMissStreak();
}

// Makes the subscriptions one by one; a service that is missing now costs just its own
// subscription, and nothing here tries again later. For signals the last argument is a check on
// whether the signal's owner still exists, needed because a signal lives no longer than the
// service that holds it.
void ZindleAnalyticsManager::Start() {
  // 1. Rewarded video results.
  if (IAds* ads = Ads()) {
    // Read after Ads(), which fills _adsObject. The copy stays tied to the service subscribed to
    // here, even if Ads() later caches a different one.
    engine::Ref<engine::Object> owner = _adsObject;
    RegisterSignalListener(
        ads->OnRewardedVideoResultSignal(),
        [this](const std::optional<std::string>& id, bool completed) { OnRewardedVideoResult(id, completed); },
        [owner] { return static_cast<bool>(owner); });
  }
  // 2. Interstitials seen.
  RegisterEventHandler<EventInterstitialShown>(
      EventHandler<EventInterstitialShown>::Bind<&ZindleAnalyticsManager::OnInterstitialShown>(this),
      HandlerPriority::Normal);
  // 3. Window focus, for the remembered screen.
  if (WindowManager* windows = AGame::Service<WindowManager>()) {
    if (WindowManager::WindowEventSignal* signal = windows->OnWindowEventSignal()) {
      // Checking that the manager is alive is not enough: the captured signal pointer is valid
      // just as long as the manager still hands out that same signal, so the check compares both.
      engine::Ref<WindowManager> owner(windows);
      RegisterSignalListener(
          *signal, [this](WindowEventType, std::shared_ptr<WindowDetail>) { OnWindowEvent(); },
          [owner, signal] { return owner && owner->OnWindowEventSignal() == signal; });
    }
  }
  // 4. The coin balance.
  if (ICurrencyManager* currencies = AGame::Service<ICurrencyManager>()) {
    if (CurrencyPocketDouble* coins = currencies->GetDoubleCurrencyPocket(kCoinsPocket)) {
      // currencies and coins are captured as raw pointers, so the check must test owner first; the
      // && then keeps it from calling into a destroyed service. The second half notices when the
      // pocket has been replaced by another object.
      engine::Ref<engine::Object> owner(dynamic_cast<engine::Object*>(currencies));
      RegisterSignalListener(
          coins->SignalOnCurrencyChange(),
          [this](ACurrencyPocketT<double>* pocket, CurrencyChangeOf<double>) {
            // The balance is read from the pocket itself; the details of the change are not used.
            if (pocket != nullptr) OnCoinsChanged(pocket->Value());
          },
          [owner, currencies, coins] { return owner && currencies->GetDoubleCurrencyPocket(kCoinsPocket) == coins; });
    }
  }
  // 5. Notification clicks. A promise keeps its callbacks: once this manager is gone, it does nothing.
  if (NotificationsManager* notifications = AGame::Service<NotificationsManager>()) {
    engine::Ref<ZindleAnalyticsManager> self(this);
    notifications->WhenNotificationClicked().Then([self](const engine::Ref<ALocalNotificationPreset>& preset) {
      if (ZindleAnalyticsManager* manager = self.Get()) manager->OnNotificationClicked(preset.Get());
    });
  }
  // 6. The daily-reward reminder switch.
  if (IDailyRewardsManager* daily = AGame::Service<IDailyRewardsManager>()) {
    engine::Ref<engine::Object> owner(dynamic_cast<engine::Object*>(daily));
    RegisterSignalListener(
        daily->SignalNotificationEnabledChanged(), [this](bool enabled) { OnNotificationEnabledChanged(enabled); },
        [owner] { return static_cast<bool>(owner); });
  }
  // 7. The gameplay and meta-game events.
  RegisterEventHandler<EventAfterLevelResult>(
      EventHandler<EventAfterLevelResult>::Bind<&ZindleAnalyticsManager::OnAfterLevelResult>(this),
      HandlerPriority::Normal);
  RegisterEventHandler<EventReviveOfferResult>(
      EventHandler<EventReviveOfferResult>::Bind<&ZindleAnalyticsManager::OnReviveOfferResult>(this),
      HandlerPriority::Normal);
  RegisterEventHandler<EventSkinShopAction>(
      EventHandler<EventSkinShopAction>::Bind<&ZindleAnalyticsManager::OnSkinShopAction>(this), HandlerPriority::Normal);
  RegisterEventHandler<EventSkipLevel>(EventHandler<EventSkipLevel>::Bind<&ZindleAnalyticsManager::OnSkipLevel>(this),
                                       HandlerPriority::Normal);
  RegisterEventHandler<EventGiftResult>(
      EventHandler<EventGiftResult>::Bind<&ZindleAnalyticsManager::OnGiftResult>(this), HandlerPriority::Normal);
  RegisterEventHandler<EventSpecialOfferResult>(
      EventHandler<EventSpecialOfferResult>::Bind<&ZindleAnalyticsManager::OnSpecialOfferResult>(this),
      HandlerPriority::Normal);
  RegisterEventHandler<EventUnlockSkinOfferResult>(
      EventHandler<EventUnlockSkinOfferResult>::Bind<&ZindleAnalyticsManager::OnUnlockSkinOfferResult>(this),
      HandlerPriority::Normal);
  RegisterEventHandler<EventFreeCoinsForEquipmentReceived>(
      EventHandler<EventFreeCoinsForEquipmentReceived>::Bind<&ZindleAnalyticsManager::OnFreeCoinsForEquipmentReceived>(
          this),
      HandlerPriority::Normal);
  RegisterEventHandler<EventUpdateOfferResult>(
      EventHandler<EventUpdateOfferResult>::Bind<&ZindleAnalyticsManager::OnUpdateOfferResult>(this),
      HandlerPriority::Normal);
  RegisterEventHandler<EventUpdateRewardGranted>(
      EventHandler<EventUpdateRewardGranted>::Bind<&ZindleAnalyticsManager::OnUpdateRewardGranted>(this),
      HandlerPriority::Normal);
  RegisterEventHandler<EventShotResult>(
      EventHandler<EventShotResult>::Bind<&ZindleAnalyticsManager::OnShotResult>(this), HandlerPriority::Normal);
  RegisterEventHandler<EventSkinUnlocked>(
      EventHandler<EventSkinUnlocked>::Bind<&ZindleAnalyticsManager::OnSkinUnlocked>(this), HandlerPriority::Normal);
  // 8. Ahead of the handlers that change the claimed quest.
  RegisterEventHandler<EventQuestClaimed>(
      EventHandler<EventQuestClaimed>::Bind<&ZindleAnalyticsManager::OnQuestClaimed>(this), HandlerPriority::High);
  // 9.
  RegisterEventHandler<EventQuestCanceled>(
      EventHandler<EventQuestCanceled>::Bind<&ZindleAnalyticsManager::OnQuestCanceled>(this), HandlerPriority::Normal);
  RegisterEventHandler<EventDailyRewardClaimed>(
      EventHandler<EventDailyRewardClaimed>::Bind<&ZindleAnalyticsManager::OnDailyRewardClaimed>(this),
      HandlerPriority::Normal);
}

// A cancelled video sends one event and leaves the counter alone. A completed one is counted first
// and then logged.
void ZindleAnalyticsManager::OnRewardedVideoResult(const std::optional<std::string>& locationId, bool completed) {
  const std::string context = VideoContext(locationId);
  if (!completed) {
    LogEvent("video_ad_cancel", "context", context);
    return;
  }
  if (AppDataSO* app = SaveData::AppData()) {
    // The counter is raised before it is read back, so the property carries the new total: 4
    // becomes 5 and "5" is sent. Without app data this is skipped, yet the event below still goes
    // out.
    app->SetNumRewardedAdsWatched(app->NumRewardedAdsWatched() + 1);
    SetUserProperty("ads_watched_rew", std::to_string(app->NumRewardedAdsWatched()));
  }
  LogEvent("video_ad_watched", {Param("context", context), ParamTimeInGame()});
}

// Follows the same order as a completed rewarded video, but takes the context from the event and
// not from the remembered screen.
void ZindleAnalyticsManager::OnInterstitialShown(EventInterstitialShown& e) {
  if (AppDataSO* app = SaveData::AppData()) {
    app->SetNumInterstitialAdsWatched(app->NumInterstitialAdsWatched() + 1);
    SetUserProperty("ads_watched_inter", std::to_string(app->NumInterstitialAdsWatched()));
  }
  LogEvent("interstitial_seen", {Param("context", e.Context), ParamTimeInGame()});
}

// Ignores what kind of window event came in and looks up the window now in focus. Its ID is used
// if it has a definition, its controller is a ZindleWindowController and that controller's
// SendScreenViewEvent is set.
void ZindleAnalyticsManager::OnWindowEvent() {
  std::string screen = kDefaultScreen;
  if (WindowManager* windows = AGame::Service<WindowManager>()) {
    if (const WindowDetailPtr& focus = windows->WindowDetailInFocus()) {
      const WindowDefinition* definition = focus->WindowDefinition.Get();
      // dynamic_cast gives null for another kind of controller and for a null one, so both cases
      // keep the default screen.
      const auto* controller = dynamic_cast<const ZindleWindowController<>*>(focus->WindowController());
      if (definition != nullptr && controller != nullptr && controller->SendScreenViewEvent) screen = definition->ID;
    }
  }
  SetCurrentScreen(screen, "");
}

// The property holds a whole number as text: 12.9 is sent as "12" and -3.7 as "-3". This cuts off
// the fraction, unlike the event amounts, which go through RoundCoins.
void ZindleAnalyticsManager::OnCoinsChanged(double value) {
  // Toward zero, held to the int's range.
  const double truncated = std::trunc(value);
  int coins = 0;
  // The limits are tested before the cast, because converting a double outside the int's range is
  // undefined behaviour. Infinities end at a limit; NaN fails these comparisons and the finite
  // check, leaving 0.
  if (truncated >= static_cast<double>(std::numeric_limits<int>::max())) {
    coins = std::numeric_limits<int>::max();
  } else if (truncated <= static_cast<double>(std::numeric_limits<int>::min())) {
    coins = std::numeric_limits<int>::min();
  } else if (std::isfinite(truncated)) {
    coins = static_cast<int>(truncated);
  }
  SetUserProperty("inv_coins", std::to_string(coins));
}

// For level index 4 with a base of 25 and a multiplier of 3, the event says level 5 and
// coinsGained 75 if the claim was multiplied, or 25 if not. The multiplier parameter is 3 in both
// cases, so adWatched is what tells whether it was applied.
void ZindleAnalyticsManager::OnAfterLevelResult(EventAfterLevelResult& e) {
  if (e.Context == nullptr || e.Result == nullptr) return;
  const int levelIndex = e.Context->LevelIndex;
  // Names the level after the completed one, hence + 2: finishing index 4, shown as level 5, sends
  // "6".
  SetUserProperty("level_reached", std::to_string(levelIndex + 2));
  const double multiplier = static_cast<double>(e.Context->VideoMultiplier);
  const double base = e.Result->BaseClaimAmount.Value;
  const double gained = e.Result->Multiplied ? base * multiplier : base;
  LogEvent("levelCompleted", {Param("level", levelIndex + 1), Param("coinsGained", RoundCoins(gained)),
                              Param("adWatched", e.Result->Multiplied ? 1 : 0), Param("multiplier", multiplier),
                              Param("missShots", MissShots(levelIndex)), ParamTimeInGame(),
                              Param("ballUsed", SkinName(SkinsManager::GetActiveSkin<BallSkinDefinition>())),
                              Param("charUsed", SkinName(SkinsManager::GetActiveSkin<CharacterSkinDefinition>()))});
}

// Stage and level indexes count from 0 and are sent from 1, while levelStageCount is already a
// count and goes as it is: stage index 2 of 3 is sent as stage 3 of 3. The two flags are passed as
// doubles, unlike adWatched and actCancel, which are integers.
void ZindleAnalyticsManager::OnReviveOfferResult(EventReviveOfferResult& e) {
  LogEvent("restartResult", {Param("stage", e.StageIndex + 1), Param("level", e.LevelIndex + 1),
                             Param("canRevive", e.WasVideoAvailable ? 1.0 : 0.0),
                             Param("reviveTaken", e.WatchedVideo ? 1.0 : 0.0),
                             Param("levelStageCount", e.LevelStageCount), ParamTimeInGame()});
}

// The skin may be null; its type and name then go as empty text. The highlighted skin is handled
// differently: without one its parameter has no value at all.
void ZindleAnalyticsManager::OnSkinShopAction(EventSkinShopAction& e) {
  LogEvent("skinShop",
           {Param("purchaseType", std::string(e.PurchaseType.AnalyticsID)),
            Param("skinType", e.Skin != nullptr ? std::string(e.Skin->SkinTypeIDForAnalytics()) : std::string()),
            Param("reward", SkinName(e.Skin)), Param("coinsSpent", RoundCoins(e.CoinsSpent)),
            Param("coinsGained", RoundCoins(e.CoinsGained)),
            AnalyticsParameter("skinHighlighted", SkinNameOrNone(e.HighlightedSkin)), ParamTimeInGame()});
}

void ZindleAnalyticsManager::OnSkipLevel(EventSkipLevel& e) {
  const CampaignDataSO* campaign = SaveData::CampaignData();
  // The saved index counts from 0, so a last miss at stage index 1 is sent as 2. Without campaign
  // data the index is taken as 0 and 1 is sent.
  const int lastMissStage = (campaign != nullptr ? campaign->LastMissStageIndex() : 0) + 1;
  LogEvent("skipLevel", {Param("lastMissStage", lastMissStage), Param("level", e.LevelIndex + 1),
                         Param("missShots", MissShots(e.LevelIndex)), ParamTimeInGame()});
}

// A refused gift still lists its contents in actReward, but its coins count as 0: refusing 50
// coins sends actCancel 1 and coinsGained 0.
void ZindleAnalyticsManager::OnGiftResult(EventGiftResult& e) {
  LogEvent(kUserActionEvent, {Param("actName", std::string("giftOpen")), Param("level", CurrentLevelNumber()),
                              Param("actCancel", e.Claimed ? 0 : 1), Param("actReward", RewardText(e.Reward)),
                              Param("coinsGained", e.Claimed ? RoundCoins(ContainedCoins(e.Reward)) : 0.0),
                              ParamTimeInGame()});
}

// Fills the shared map directly, because an offered skin is not a reward instance: one entry, from
// the skin's type ID to its name. Calling RewardText before the map is serialized would wipe that
// entry.
void ZindleAnalyticsManager::OnUnlockSkinOfferResult(EventUnlockSkinOfferResult& e) {
  _rewardEntries.clear();
  double spent = 0.0;
  if (const SkinDefinition* skin = e.OfferedSkin) {
    _rewardEntries.emplace(std::string(skin->SkinTypeIDForAnalytics()), skin->Name());
    // Counts as spent only if the skin was bought and its price is in coins. A price of 300 in
    // another currency sends coinsSpent 0, so unlike amounts are not added up.
    if (e.Bought && skin->UnlockPrice.Currency == kCoinsPocket) spent = skin->UnlockPrice.Value;
  }
  LogEvent(kUserActionEvent, {Param("actName", std::string("skinOffer")), Param("level", CurrentLevelNumber()),
                              Param("actCancel", e.Bought ? 0 : 1),
                              Param("actReward", engine::json::SerializeText(_rewardEntries)),
                              Param("coinsSpent", RoundCoins(spent)), ParamTimeInGame()});
}

// Fires for coins already received, so there is no actCancel and the amount counts without a
// condition.
void ZindleAnalyticsManager::OnFreeCoinsForEquipmentReceived(EventFreeCoinsForEquipmentReceived& e) {
  LogEvent(kUserActionEvent, {Param("actName", std::string("coinsAD")), Param("level", CurrentLevelNumber()),
                              Param("actReward", RewardText(e.Reward)),
                              Param("coinsGained", RoundCoins(ContainedCoins(e.Reward))), ParamTimeInGame()});
}

// Sends the answer to the offer without coinsGained; the amount goes with the "updReward" event
// from OnUpdateRewardGranted, so a sum over both events counts it once.
void ZindleAnalyticsManager::OnUpdateOfferResult(EventUpdateOfferResult& e) {
  LogEvent(kUserActionEvent, {Param("actName", std::string("updOffer")), Param("level", CurrentLevelNumber()),
                              Param("actCancel", e.Accepted ? 0 : 1), Param("actReward", RewardText(e.Reward)),
                              ParamTimeInGame()});
}

// The counterpart of OnUpdateOfferResult: reports the reward and its coins when they are granted.
void ZindleAnalyticsManager::OnUpdateRewardGranted(EventUpdateRewardGranted& e) {
  LogEvent(kUserActionEvent, {Param("actName", std::string("updReward")), Param("level", CurrentLevelNumber()),
                              Param("actReward", RewardText(e.Reward)),
                              Param("coinsGained", RoundCoins(ContainedCoins(e.Reward))), ParamTimeInGame()});
}

// Shots change saved totals and user properties but send no event of their own. Cheat shots are
// dropped before either total is touched, and without campaign data nothing is counted.
void ZindleAnalyticsManager::OnShotResult(EventShotResult& e) {
  if (e.IsCheat) return;
  CampaignDataSO* campaign = SaveData::CampaignData();
  if (campaign == nullptr) return;
  if (e.IsSuccess) {
    // Raised first and read back after, so the property shows the total including this shot.
    campaign->SetTotalShotsMade(campaign->TotalShotsMade() + 1);
    SetUserProperty("num_shots_made", std::to_string(campaign->TotalShotsMade()));
  } else {
    campaign->SetTotalShotsMissed(campaign->TotalShotsMissed() + 1);
    SetUserProperty("num_shots_missed", std::to_string(campaign->TotalShotsMissed()));
  }
}

// The skin's dynamic type decides which property is set; a null skin or one of another type sets
// none. The number is not kept here but asked of the matching manager while the event is handled,
// so it is whatever that manager counts at that moment.
void ZindleAnalyticsManager::OnSkinUnlocked(EventSkinUnlocked& e) {
  if (dynamic_cast<const CharacterSkinDefinition*>(e.Skin) != nullptr) {
    if (ISkinsManager* skins = CharacterSkins()) {
      SetUserProperty("char_skins_unlocked", std::to_string(skins->GetNumUnlockedSkins()));
    }
  } else if (dynamic_cast<const BallSkinDefinition*>(e.Skin) != nullptr) {
    if (ISkinsManager* skins = BallSkins()) {
      SetUserProperty("ball_skins_unlocked", std::to_string(skins->GetNumUnlockedSkins()));
    }
  }
}

void ZindleAnalyticsManager::OnSpecialOfferResult(EventSpecialOfferResult& e) {
  // A borrowed pointer: the event keeps the reward alive while this handler runs.
  const AZindleRewardInstance* reward = e.Reward.get();
  // The offer's index is part of the action name, unchanged and not raised by 1: index 2 gives
  // "specialOffer_2". As with gifts, an offer that was not bought lists its reward but sends 0
  // coins.
  LogEvent(kUserActionEvent,
           {Param("actName", "specialOffer_" + std::to_string(e.SpecialOfferIndex)), Param("level", CurrentLevelNumber()),
            Param("actCancel", e.Bought ? 0 : 1), Param("actReward", RewardText(reward)),
            Param("coinsGained", e.Bought ? RoundCoins(ContainedCoins(reward)) : 0.0), ParamTimeInGame(),
            Param("actContext", e.Source.ID)});
}

// Shared by claimed and cancelled quests. The caller passes the time parameters it could work out,
// possibly none, and they stay at the front while the common ones are appended in a fixed order.
void ZindleAnalyticsManager::LogQuest(Quest& quest, AnalyticsParameters times, const std::string& resolvedFrom) {
  const AQuestDefinition* definition = quest.Definition();
  // Held in a local so the reward lives until both its coins and its text have been read.
  const std::shared_ptr<AZindleRewardInstance> reward = quest.GetCompletionReward();
  const QuestsManager* quests = AGame::Service<QuestsManager>();
  // The count is looked up by definition, so without a definition or a quests manager it is 0.
  const int timesCompleted = quests != nullptr && definition != nullptr ? quests->GetNumTimesQuestCompleted(*definition) : 0;
  AnalyticsParameters parameters = std::move(times);
  parameters.push_back(Param("questName", definition != nullptr ? definition->Name() : std::string()));
  parameters.push_back(Param("resolvedFrom", resolvedFrom));
  parameters.push_back(ParamTimeInGame());
  parameters.push_back(Param("level", CurrentLevelNumber()));
  parameters.push_back(Param("coinsGained", RoundCoins(ContainedCoins(reward.get()))));
  parameters.push_back(Param("questReward", RewardText(reward.get())));
  parameters.push_back(Param("requiredCount", quest.RequiredCount()));
  parameters.push_back(Param("numTimesClaimed", timesCompleted));
  LogEvent(kQuestEventName, parameters);
}

// Splits the quest's life in two: received at 100, completed at 160 and claimed at 200 gives
// timeToResolve 60 and timeToClaim 40.
void ZindleAnalyticsManager::OnQuestClaimed(EventQuestClaimed& e) {
  if (e.Quest == nullptr) return;
  const std::shared_ptr<QuestStateSO>& state = e.Quest->State();
  const std::optional<std::int64_t> received = state != nullptr ? state->TimeReceived() : std::nullopt;
  const std::optional<std::int64_t> completed = state != nullptr ? state->TimeCompleted() : std::nullopt;
  const std::optional<std::int64_t> now = Engagement::Time();
  AnalyticsParameters times;
  // A difference is added only when both of its times are known; otherwise the parameter is left
  // out, so an unknown duration cannot be mistaken for 0.
  if (completed && received) times.push_back(Param("timeToResolve", *completed - *received));
  if (now && completed) times.push_back(Param("timeToClaim", *now - *completed));
  LogQuest(*e.Quest, std::move(times), e.Source);
}

void ZindleAnalyticsManager::OnQuestCanceled(EventQuestCanceled& e) {
  // Cancellations from sources other than the user are not reported.
  if (e.Quest == nullptr || e.QuestCancelSource != QuestCancelSourceType::User) return;
  const std::shared_ptr<QuestStateSO>& state = e.Quest->State();
  const std::optional<std::int64_t> received = state != nullptr ? state->TimeReceived() : std::nullopt;
  const std::optional<std::int64_t> now = Engagement::Time();
  AnalyticsParameters times;
  // A cancelled quest is resolved by the cancelling itself, so the time runs up to now: received
  // at 100 and cancelled at 130 gives 30. There is no timeToClaim.
  if (now && received) times.push_back(Param("timeToResolve", *now - *received));
  LogQuest(*e.Quest, std::move(times), "questCancel");
}

void ZindleAnalyticsManager::OnDailyRewardClaimed(EventDailyRewardClaimed& e) {
  // The event below should go out with the number of claims before it. Before the first claim no
  // earlier call here has set the property, so it is set to "0" now.
  if (e.LifetimeIndex == 0) SetUserProperty("dailyrews_claimed", "0");
  const AppDataSO* app = SaveData::AppData();
  // Without app data the reminder is reported as off. With LifetimeIndex 4 and the reminder on,
  // actContext below reads "4;True".
  const bool reminder = app != nullptr && app->DailyRewardsSO().IsNotificationEnabled;
  LogEvent(kUserActionEvent,
           {Param("actName", std::string("dailyRew")), Param("level", CurrentLevelNumber()),
            Param("actReward", RewardText(e.Reward)), Param("coinsGained", RoundCoins(ContainedCoins(e.Reward))),
            ParamTimeInGame(),
            Param("actContext", std::to_string(e.LifetimeIndex) + ";" + (reminder ? "True" : "False"))});
  // Must come after the event, so that the event is still tied to the earlier count. For
  // LifetimeIndex 0 the order is "0", the event, then "1".
  SetUserProperty("dailyrews_claimed", std::to_string(e.LifetimeIndex + 1));
}

void ZindleAnalyticsManager::OnNotificationClicked(const ALocalNotificationPreset* preset) {
  // A preset without a tracking ID could not be told apart in the reports, so its click is not
  // sent.
  if (preset == nullptr || preset->TrackingID.empty()) return;
  LogEvent("notification_clicked", AnalyticsParameters{Param("id", preset->TrackingID)});
}

void ZindleAnalyticsManager::OnNotificationEnabledChanged(bool enabled) {
  SetUserProperty("dailyrew_notif_enabled", enabled ? "1" : "0");
}

}  // namespace zindle
