#pragma once
// What applying a reward asks of the rest of the game: crediting currencies, the skins, the gift
// windows, sounds and the random draw. Rewards look the services up at the moment they are applied,
// so a test can stand in for all of them at once.
//
// The game's own services are used until another set is installed: the currency service, the
// skins facade, the shared mixer and the engine's random stream. The gift windows belong to the
// gifts manager, which installs itself as the opener; without one a gift is logged and dropped.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "economy/currency/currency_amount.h"
#include "economy/currency/currency_pocket.h"
#include "gameplay/skins/skin_definition.h"

namespace zindle {

class SkinRewardInstance;

// Opens the gift windows (the gifts manager answers).
class IGiftWindowOpener {
 public:
  virtual ~IGiftWindowOpener() = default;
  virtual void OpenGiftWindow(bool isPreOpened, SkinDefinition* highlightedSkin) = 0;
  virtual void OpenSpecificGiftWindow(const std::shared_ptr<SkinRewardInstance>& specificSkinReward) = 0;
};

class IRewardServices {
 public:
  virtual ~IRewardServices() = default;
  // Saved at the end of the frame; an invalid entry when nothing could be credited.
  virtual CurrencyPocketChangeEntryDouble AddCurrencySilent(const CurrencyAmountDouble& amount) = 0;
  virtual void PlaySoundOnce(const char* sound) = 0;
  virtual bool TryGetSkinByID(const std::string& skinId, SkinDefinition*& skin) = 0;
  virtual std::vector<SkinDefinition*> GetSkinsByCondition(const std::function<bool(SkinDefinition*)>& condition) = 0;
  virtual bool IsSkinOwned(const SkinDefinition* skin) = 0;
  virtual void UnlockSkin(SkinDefinition* skin) = 0;
  // Wears the skin (the skins facade unless overridden).
  virtual void SetSkinActive(SkinDefinition* skin);
  // In [0, count).
  virtual int RandomIndex(int count) = 0;
  virtual IGiftWindowOpener* GiftWindows() = 0;
};

class RewardServices {
 public:
  RewardServices() = delete;

  // The installed services, else the game's own.
  static IRewardServices& Get();
  // Null goes back to the game's own.
  static void Install(std::shared_ptr<IRewardServices> services);

  // The opener the game's own services hand out; the gifts manager installs itself. Cleared only
  // when `opener` is the one installed, so an older manager going away leaves a newer one in place.
  static void SetGiftWindowOpener(IGiftWindowOpener* opener);
  static void ClearGiftWindowOpener(const IGiftWindowOpener* opener);

  // Back to the game's own services and no opener (the reload reset runs it).
  static void ResetClassState();
};

}  // namespace zindle
