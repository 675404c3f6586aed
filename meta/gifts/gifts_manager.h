#pragma once
// Opens the "Gift" window (one asset in the global data, GlobalManagers::GiftsManager()): a random
// gift box whose content comes from the gift preset, with the reimbursement preset in place of a
// skin the player owns, or the gift of one given skin. The window grants (GiftContext::Claim) and
// equips; this builds its context, queues it and reports the outcome as events when it closes:
//   - a pre-opened gift of a skin: EventSkinShopAction ("random", the skin, 0 spent, the coins of
//     a "coins" reimbursement gained, the highlighted skin);
//   - a gift that was not pre-opened and came back with a GiftResult: EventGiftResult (claimed, the
//     reward received).
//
// While loaded it is the gift window opener of the rewards and of the gift boxes in the levels.

#include <memory>

#include "gameplay/skins/skin_definition.h"
#include "meta/gifts/gift_context.h"
#include "meta/rewards/reward_preset.h"
#include "meta/rewards/reward_services.h"
#include "platform/engine/object.h"
#include "view/windows/window_return_data.h"

namespace zindle {

class GiftsManager : public engine::ScriptableObject, public IGiftWindowOpener {
 public:
  using engine::ScriptableObject::ScriptableObject;

  static constexpr const char* kGiftWindow = "Gift";

  // Editor data.
  engine::Ref<RewardPreset> GiftReward;
  engine::Ref<RewardPreset> DuplicateReimbursementReward;

  // A random gift box (gift boxes in levels: not pre-opened; the equipment window's random gift:
  // pre-opened with its skin highlighted; a gift reward: pre-opened).
  void OpenGiftWindow(bool isPreOpened, SkinDefinition* highlightedSkin) override;
  // Queues "Gift" for a prepared context.
  void OpenGiftWindow(const std::shared_ptr<GiftContext>& context, SkinDefinition* highlightedSkin);
  // The gift of one skin, always pre-opened.
  void OpenSpecificGiftWindow(const std::shared_ptr<SkinRewardInstance>& specificSkinReward) override;

  std::shared_ptr<GiftContext> CreateGiftContext(bool isPreOpened);
  std::shared_ptr<GiftContext> CreateSpecificGiftContext(const std::shared_ptr<SkinRewardInstance>& specificSkinReward);
  // The events of a closed gift window.
  static void OnGiftWindowClosed(const GiftContext& context, SkinDefinition* highlightedSkin,
                                 const WindowReturnData& data);

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::shared_ptr<AZindleRewardInstance> CreateReimbursement();
};

}  // namespace zindle
