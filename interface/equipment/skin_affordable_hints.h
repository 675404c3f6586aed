#pragma once
// Badges outside the equipment window that tell the player a skin is worth a look: the badge
// object is on exactly while a skin of the badge's kind (balls, characters, or any) is
// recommendable (not owned, not seen, bought with coins, affordable). While shown they follow the
// balance and EventSkinSeen; without the currency service or the event bus they do nothing.

#include "economy/currency/wallet.h"
#include "gameplay/events/event_skin_seen.h"
#include "gameplay/skins/skin_definition.h"
#include "gameplay/skins/skins_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "view/tree/a_view_behaviour.h"

namespace zindle {

class AAnySkinAffordableHint : public AViewBehaviour {
 public:
  engine::Ref<engine::GameObject> Badge;

  virtual bool IsAnySkinRecommendable() = 0;
  void Reevaluate();

  void OnShow() override;
  void OnHide() override;

 private:
  void OnCurrencyChanged(ACurrencyPocket* pocket, CurrencyValue value);
  void OnSkinSeen(EventSkinSeen& e);
};

class AnyBallSkinAffordableHint : public AAnySkinAffordableHint {
 public:
  bool IsAnySkinRecommendable() override { return SkinsManager::IsAnySkinRecommendable<BallSkinDefinition>(); }
};

class AnyCharacterSkinAffordableHint : public AAnySkinAffordableHint {
 public:
  bool IsAnySkinRecommendable() override { return SkinsManager::IsAnySkinRecommendable<CharacterSkinDefinition>(); }
};

class AnySkinAffordableHint : public AAnySkinAffordableHint {
 public:
  bool IsAnySkinRecommendable() override { return SkinsManager::IsAnySkinRecommendable(); }
};

}  // namespace zindle
