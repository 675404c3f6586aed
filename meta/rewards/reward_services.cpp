/*
 * Routes what a reward needs either to the live game services or to a substitute set.
 * RewardServices::Get() chooses between them on each call, so a caller that fetches the set at the
 * moment of use sees the latest Install(). The built-in set has no fields: it forwards to the
 * currency service, the skins facade, the shared mixer and the random stream, and reads the gift
 * opener from a file-level pointer. ResetClassState() drops the installed set and that pointer
 * together.
 */
#include "meta/rewards/reward_services.h"

#include <stdexcept>

#include "core/reload/domain_reload_handler.h"
#include "core/saving/dirty_flag.h"
#include "economy/currency/i_currency_manager.h"
#include "gameplay/root/zindle_game.h"
#include "gameplay/skins/skins_manager.h"
#include "platform/audio/audio_mixer.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"

namespace zindle {

namespace {

// Not owned: the opener must stay alive until it is cleared or replaced here.
IGiftWindowOpener* g_giftWindowOpener = nullptr;
std::shared_ptr<IRewardServices> g_installedServices;

class GameRewardServices final : public IRewardServices {
 public:
  CurrencyPocketChangeEntryDouble AddCurrencySilent(const CurrencyAmountDouble& amount) override {
    ICurrencyManager* currencies = ZindleGame::CurrencyMgr();
    if (currencies == nullptr) {
      engine::Log::Error("[RewardServices] AddCurrencySilent() - No currency service: " + amount.UniqueID() +
                         " not credited");
      return CurrencyPocketChangeEntryDouble::GetInvalid();
    }
    return currencies->AddCurrencySilent(amount, DirtyFlag::OnEndOfFrame);
  }

  void PlaySoundOnce(const char* sound) override {
    engine::SoundRequest request;
    request.volume = 1.0f;
    engine::AudioMixer::Shared().Play(sound, request);
  }

  bool TryGetSkinByID(const std::string& skinId, SkinDefinition*& skin) override {
    return SkinsManager::TryGetSkinByID(skinId, skin);
  }

  std::vector<SkinDefinition*> GetSkinsByCondition(const std::function<bool(SkinDefinition*)>& condition) override {
    return SkinsManager::GetSkinsByCondition(condition);
  }

  // A lookup that throws is logged and counts as not owned, so the exception does not reach the
  // reward being applied.
  bool IsSkinOwned(const SkinDefinition* skin) override {
    if (skin == nullptr) return false;
    try {
      return SkinsManager::GetSkinData(skin).IsOwned();
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("[RewardServices] IsSkinOwned() - ") + e.what());
      return false;
    }
  }

  void UnlockSkin(SkinDefinition* skin) override { SkinsManager::UnlockSkin(skin); }

  int RandomIndex(int count) override { return engine::Random::Range(0, count); }

  IGiftWindowOpener* GiftWindows() override { return g_giftWindowOpener; }
};

// The bool matters only for its initialiser, which registers the reset.
const bool kRewardServicesReset =
    DomainReloadHandler::RegisterClearOnReload("RewardServices", [] { RewardServices::ResetClassState(); });

}  // namespace

void IRewardServices::SetSkinActive(SkinDefinition* skin) { SkinsManager::SetSkinActive(skin); }

// The game's own set is built on the first call and survives resets. A reference to an installed
// set must not be kept across Install() or a reset, which may destroy it.
IRewardServices& RewardServices::Get() {
  (void)kRewardServicesReset;
  static GameRewardServices game;
  if (g_installedServices) return *g_installedServices;
  return game;
}

void RewardServices::Install(std::shared_ptr<IRewardServices> services) { g_installedServices = std::move(services); }

void RewardServices::SetGiftWindowOpener(IGiftWindowOpener* opener) { g_giftWindowOpener = opener; }

void RewardServices::ClearGiftWindowOpener(const IGiftWindowOpener* opener) {
  if (g_giftWindowOpener == opener) g_giftWindowOpener = nullptr;
}

void RewardServices::ResetClassState() {
  g_installedServices.reset();
  g_giftWindowOpener = nullptr;
}

}  // namespace zindle
