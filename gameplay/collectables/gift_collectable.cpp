#include "gameplay/collectables/gift_collectable.h"

#include "core/event_bus/event_aggregator.h"
#include "core/reload/domain_reload_handler.h"
#include "core/variables/variables.h"
#include "gameplay/level_manager/level_manager.h"
#include "gameplay/save/campaign_data_so.h"
#include "gameplay/save/save_data.h"
#include "gameplay/sound/sound_model.h"
#include "gameplay/root/zindle_game.h"
#include "platform/audio/audio_mixer.h"
#include "platform/engine/log.h"

namespace zindle {

bool GiftCollectable::_isClaimPending = false;
GiftCollectable::GiftWindowOpener GiftCollectable::_giftWindowOpener;

namespace {
const bool kGiftReset =
    DomainReloadHandler::RegisterClearOnReload("GiftCollectable::_isClaimPending", [] { GiftCollectable::ResetClassState(); });

// The current level index; -1 without a level manager or its variable.
int CurrentLevelIndex() {
  LevelManager* manager = LevelManager::Instance();
  if (manager == nullptr) return -1;
  IntVariable* index = manager->CurrentLevelIndex();
  return index != nullptr ? index->Value() : -1;
}
}  // namespace

void GiftCollectable::SetGiftWindowOpener(GiftWindowOpener opener) { _giftWindowOpener = std::move(opener); }

void GiftCollectable::ResetClassState() {
  // The bus is reset on its own; a handler left on a bus that lives on answers into an empty opener.
  _isClaimPending = false;
  _giftWindowOpener = nullptr;
}

bool GiftCollectable::CheckAlreadyClaimed() {
  CampaignDataSO* campaign = SaveData::CampaignData();
  if (campaign == nullptr) return false;
  if (campaign->GiftLastClaimedInLevel() < CurrentLevelIndex()) return false;
  Despawn();
  return true;
}

void GiftCollectable::Start() {
  (void)kGiftReset;
  // A gift placed without a spawner is checked once here; a spawned one on every placement.
  if (!_registeredBySpawner) CheckAlreadyClaimed();
}

void GiftCollectable::Initialize(ObjectCallback onCollect, ObjectCallback despawn) {
  CollectableItem::Initialize(std::move(onCollect), std::move(despawn));
  _registeredBySpawner = true;
}

void GiftCollectable::OnPlaced() {
  if (State == CollectableState::Collectable) CheckAlreadyClaimed();
}

void GiftCollectable::OnCollect() {
  engine::AudioMixer::Shared().Play(SoundModel::Upgrade_Collect);
  // Recorded at once, so a restart or a continue places no second gift in this level.
  const int level = CurrentLevelIndex();
  if (CampaignDataSO* campaign = SaveData::CampaignData(); campaign != nullptr && level >= 0) {
    if (campaign->GiftLastClaimedInLevel() != level) campaign->SetGiftLastClaimedInLevel(level);
  }
  if (!_isClaimPending) {
    EventAggregator* bus = ZindleGame::LiveEventAggregator();
    if (bus == nullptr) return;
    bus->Register<EventShotResult>(EventHandler<EventShotResult>(&GiftCollectable::OnShotResult), HandlerPriority::Normal,
                                   true);
    _isClaimPending = true;
  }
}

void GiftCollectable::OnShotResult(EventShotResult& evt) {
  (void)evt;
  _isClaimPending = false;
  if (_giftWindowOpener) {
    _giftWindowOpener(false, nullptr);
  } else {
    engine::Log::Error("[GiftCollectable] OnShotResult() - No gifts manager to open the gift window");
  }
}

}  // namespace zindle
