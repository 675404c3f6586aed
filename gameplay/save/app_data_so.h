#pragma once
// The app record (appdata.dat): settings, advert counters, the update promise, popup history,
// feature alerts and the nested records of the offers, the engagement time and the daily rewards.
//
// Every setter stores the value and marks the record dirty for the end of the frame, except the
// special offers history, whose owner saves it through its own flag.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/saving/a_json_save_object_dirty.h"
#include "core/saving/dirty_flag.h"
#include "gameplay/save/daily_rewards_so.h"
#include "gameplay/save/engagement_time_so.h"
#include "gameplay/save/feature_alert_data.h"
#include "gameplay/save/pending_update_info.h"
#include "gameplay/save/popup_data.h"
#include "gameplay/save/save_members.h"
#include "gameplay/save/offers_so.h"

namespace zindle {

class AppDataSO : public AJsonSaveObjectDirty {
 public:
  AppDataSO();

  void WriteDefaults() override;

  // Read by the vibrations; nothing in the game changes it.
  bool VibrationsEnabled() const { return _vibrationsEnabled; }

  bool MuteMusic() const { return _muteMusic; }
  void SetMuteMusic(bool value);
  bool MuteEffects() const { return _muteEffects; }
  void SetMuteEffects(bool value);
  bool MuteAll() const { return _muteAll; }
  void SetMuteAll(bool value);

  // The bought removal of adverts.
  bool HasRemoveAds() const { return _hasRemoveAds; }
  void SetHasRemoveAds(bool value);
  // Rewarded videos watched to the end.
  int NumRewardedAdsWatched() const { return _numRewardedAdsWatched; }
  void SetNumRewardedAdsWatched(int value);
  int NumInterstitialAdsWatched() const { return _numInterstitialAdsWatched; }
  void SetNumInterstitialAdsWatched(int value);
  // Application starts.
  int AppOpenCount() const { return _appOpenCount; }
  void SetAppOpenCount(int value);

  // The open update promise; null when there is none.
  const std::shared_ptr<PendingUpdateInfo>& PendingUpdate() const { return _pendingUpdate; }
  void SetPendingUpdate(std::shared_ptr<PendingUpdateInfo> value);
  // The version text the update reward was last granted for; none before the first grant.
  const std::optional<std::string>& LastVersionRewardedFor() const { return _lastVersionRewardedFor; }
  void SetLastVersionRewardedFor(std::optional<std::string> value);

  // False (data null) when the popup was never recorded.
  bool TryGetPopupData(const std::string& popupId, const PopupData*& data) const;
  // Creates the popup map and the entry when missing and stores the level index.
  void RecordPopupShown(const std::string& popupId, int levelIndex);

  bool RateAppUsed() const { return _rateAppUsed; }
  void SetRateAppUsed(bool value);

  int InterstitalSkipTokens() const { return _interstitalSkipTokens; }
  void SetInterstitalSkipTokens(int value);

  // Null only when a file held null there; its owner then makes and stores a new one.
  const std::shared_ptr<zindle::SpecialOffersSO>& SpecialOffersSO() const { return _specialOffersSO; }
  // Not marked dirty: the offers save through their own flag.
  void SetSpecialOffersSO(std::shared_ptr<zindle::SpecialOffersSO> value) { _specialOffersSO = std::move(value); }

  zindle::EngagementTimeSO& EngagementTimeSO() { return _engagementTimeSO; }
  const zindle::EngagementTimeSO& EngagementTimeSO() const { return _engagementTimeSO; }

  // The feature's record, created and added when missing; not marked dirty.
  FeatureAlertData& GetFeatureVisitData(const std::string& featureId);

  zindle::DailyRewardsSO& DailyRewardsSO() { return _dailyRewardsSO; }
  const zindle::DailyRewardsSO& DailyRewardsSO() const { return _dailyRewardsSO; }

  template <class V>
  void Describe(V& v) {
    SaveMembers::Member(v, kName, "vib", _vibrationsEnabled);
    SaveMembers::Member(v, kName, "music", _muteMusic);
    SaveMembers::Member(v, kName, "sfx", _muteEffects);
    SaveMembers::Member(v, kName, "audio", _muteAll);
    SaveMembers::Member(v, kName, "low", _lowFPSModeEnabled);
    SaveMembers::Member(v, kName, "noads", _hasRemoveAds);
    SaveMembers::Member(v, kName, "rewADs", _numRewardedAdsWatched);
    SaveMembers::Member(v, kName, "interADs", _numInterstitialAdsWatched);
    SaveMembers::Member(v, kName, "opn", _appOpenCount);
    SaveMembers::Member(v, kName, "upd", _pendingUpdate);
    SaveMembers::Member(v, kName, "ver", _lastVersionRewardedFor);
    SaveMembers::Member(v, kName, "popups", _popupData);
    SaveMembers::Member(v, kName, "rate", _rateAppUsed);
    SaveMembers::Member(v, kName, "is", _interstitalSkipTokens);
    SaveMembers::Member(v, kName, "SpOf", _specialOffersSO);
    SaveMembers::Member(v, kName, "EnTime", _engagementTimeSO);
    SaveMembers::Member(v, kName, "alerts", _lastFeatureVisitDict);
    SaveMembers::Member(v, kName, "DRew", _dailyRewardsSO);
  }

 private:
  static constexpr const char* kName = "AppDataSO";

  void MarkDirty() { SetDirty(DirtyFlag::OnEndOfFrame); }

  bool _vibrationsEnabled = true;
  bool _muteMusic = false;
  bool _muteEffects = false;
  bool _muteAll = false;
  // Stored only.
  bool _lowFPSModeEnabled = false;
  bool _hasRemoveAds = false;
  int _numRewardedAdsWatched = 0;
  int _numInterstitialAdsWatched = 0;
  int _appOpenCount = 0;
  std::shared_ptr<PendingUpdateInfo> _pendingUpdate;
  std::optional<std::string> _lastVersionRewardedFor;
  // None until the first popup is recorded.
  std::optional<std::map<std::string, PopupData>> _popupData;
  bool _rateAppUsed = false;
  int _interstitalSkipTokens = 0;
  std::shared_ptr<zindle::SpecialOffersSO> _specialOffersSO;
  zindle::EngagementTimeSO _engagementTimeSO;
  std::map<std::string, FeatureAlertData> _lastFeatureVisitDict;
  zindle::DailyRewardsSO _dailyRewardsSO;
};

}  // namespace zindle
