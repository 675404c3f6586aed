/*
 * Changes the app record in memory and asks for it to be saved. A setter stores its value as
 * given, without a range check or a comparison with the old value, so setting the same value again
 * also marks the record dirty. The popup and feature lookups hand out a pointer or a reference
 * into the record's maps. These stay good while other entries are added, but not after
 * WriteDefaults.
 */
#include "gameplay/save/app_data_so.h"

namespace zindle {

AppDataSO::AppDataSO() : _specialOffersSO(std::make_shared<zindle::SpecialOffersSO>()) {}

// Repeats the starting values of the header's initialisers and the constructor, so a new field
// needs its default here too. It does not mark the record dirty.
void AppDataSO::WriteDefaults() {
  _vibrationsEnabled = true;
  _muteMusic = false;
  _muteEffects = false;
  _muteAll = false;
  _lowFPSModeEnabled = false;
  _hasRemoveAds = false;
  _numRewardedAdsWatched = 0;
  _numInterstitialAdsWatched = 0;
  _appOpenCount = 0;
  _pendingUpdate.reset();
  _lastVersionRewardedFor.reset();
  _popupData.reset();
  _rateAppUsed = false;
  _interstitalSkipTokens = 0;
  // A new object, not a wipe of the old one: whoever kept the earlier shared pointer still holds
  // the earlier history, which is no longer part of this record.
  _specialOffersSO = std::make_shared<zindle::SpecialOffersSO>();
  _engagementTimeSO = zindle::EngagementTimeSO();
  _lastFeatureVisitDict.clear();
  _dailyRewardsSO = zindle::DailyRewardsSO();
}

void AppDataSO::SetMuteMusic(bool value) {
  _muteMusic = value;
  MarkDirty();
}

void AppDataSO::SetMuteEffects(bool value) {
  _muteEffects = value;
  MarkDirty();
}

void AppDataSO::SetMuteAll(bool value) {
  _muteAll = value;
  MarkDirty();
}

void AppDataSO::SetHasRemoveAds(bool value) {
  _hasRemoveAds = value;
  MarkDirty();
}

void AppDataSO::SetNumRewardedAdsWatched(int value) {
  _numRewardedAdsWatched = value;
  MarkDirty();
}

void AppDataSO::SetNumInterstitialAdsWatched(int value) {
  _numInterstitialAdsWatched = value;
  MarkDirty();
}

void AppDataSO::SetAppOpenCount(int value) {
  _appOpenCount = value;
  MarkDirty();
}

void AppDataSO::SetPendingUpdate(std::shared_ptr<PendingUpdateInfo> value) {
  _pendingUpdate = std::move(value);
  MarkDirty();
}

void AppDataSO::SetLastVersionRewardedFor(std::optional<std::string> value) {
  _lastVersionRewardedFor = std::move(value);
  MarkDirty();
}

bool AppDataSO::TryGetPopupData(const std::string& popupId, const PopupData*& data) const {
  data = nullptr;
  if (!_popupData) return false;
  auto it = _popupData->find(popupId);
  if (it == _popupData->end()) return false;
  data = &it->second;
  return true;
}

void AppDataSO::RecordPopupShown(const std::string& popupId, int levelIndex) {
  // The map must exist before it is indexed; a popup recorded again only has its level
  // overwritten.
  if (!_popupData) _popupData.emplace();
  (*_popupData)[popupId].LastShownAtLevel = levelIndex;
  MarkDirty();
}

void AppDataSO::SetRateAppUsed(bool value) {
  _rateAppUsed = value;
  MarkDirty();
}

void AppDataSO::SetInterstitalSkipTokens(int value) {
  _interstitalSkipTokens = value;
  MarkDirty();
}

FeatureAlertData& AppDataSO::GetFeatureVisitData(const std::string& featureId) {
  return _lastFeatureVisitDict[featureId];
}

}  // namespace zindle
