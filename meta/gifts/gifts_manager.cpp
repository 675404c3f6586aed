/*
 * Turns a gift request into a GiftContext, queues the gift window with it and reports the outcome
 * on the event bus when that window closes. The random and the specific path differ in how the
 * context is built, and both end in the OpenGiftWindow() overload that takes a context. The close
 * callback shares ownership of the context, so what was drawn can still be read once the window is
 * done with it. OnEnable() and OnDisable() install and remove this object as the opener.
 */
#include "meta/gifts/gifts_manager.h"

#include <any>
#include <string>

#include "core/event_bus/event_aggregator.h"
#include "core/game/a_game.h"
#include "core/reload/global_data.h"
#include "gameplay/collectables/gift_collectable.h"
#include "gameplay/events/event_gift_result.h"
#include "gameplay/events/event_skin_shop_action.h"
#include "gameplay/events/skin_purchase_type.h"
#include "gameplay/root/zindle_game.h"
#include "meta/game_windows/window_queue.h"
#include "meta/rewards/currency_reward_instance.h"
#include "meta/rewards/reward_services.h"
#include "meta/rewards/skin_reward_instance.h"
#include "platform/engine/log.h"

namespace zindle {

namespace {

const bool kGiftsManagerTypeId = GlobalData::RegisterTypeId<GiftsManager>("GiftsManager");

// A preset that is not set gives the default reward, as a preset that cannot be read does.
std::shared_ptr<AZindleRewardInstance> CreateFromPreset(RewardPreset* preset, const char* which) {
  if (preset == nullptr) {
    engine::Log::Warning(std::string("[GiftsManager] no ") + which + " preset: the default reward is given instead");
    return AZindleRewardDefinition::DefaultFallback()->CreateReward();
  }
  return preset->CreateReward();
}

bool IsSkinReward(const std::shared_ptr<AZindleRewardInstance>& reward) {
  return dynamic_cast<const SkinRewardInstance*>(reward.get()) != nullptr;
}

}  // namespace

void GiftsManager::OnEnable() {
  (void)kGiftsManagerTypeId;
  RewardServices::SetGiftWindowOpener(this);
  // The callback holds a Ref instead of a raw this, so a gift box opened after the manager is
  // destroyed logs the loss and does not touch a dead object.
  engine::Ref<GiftsManager> self(this);
  GiftCollectable::SetGiftWindowOpener([self](bool isPreOpened, SkinDefinition* highlightedSkin) {
    if (GiftsManager* manager = self.Get()) {
      manager->OpenGiftWindow(isPreOpened, highlightedSkin);
    } else {
      engine::Log::Error("[GiftsManager] the gifts manager is gone: the gift is lost");
    }
  });
}

void GiftsManager::OnDisable() {
  // Only the opener in place: a newer manager keeps its own.
  if (RewardServices::Get().GiftWindows() == this) {
    RewardServices::ClearGiftWindowOpener(this);
    GiftCollectable::SetGiftWindowOpener(nullptr);
  }
}

std::shared_ptr<AZindleRewardInstance> GiftsManager::CreateReimbursement() {
  return CreateFromPreset(DuplicateReimbursementReward.Get(), "duplicate reimbursement");
}

std::shared_ptr<GiftContext> GiftsManager::CreateGiftContext(bool isPreOpened) {
  auto context = std::make_shared<GiftContext>();
  context->GiftContentReward = CreateFromPreset(GiftReward.Get(), "gift");
  // Decided once, before anything is granted. ReceivedReward() follows this flag, so what the gift
  // pays does not change while the window waits in the queue.
  context->IsDuplicate = context->GiftContentReward && context->GiftContentReward->IsDuplicate();
  if (context->IsDuplicate) context->DuplicateReimbursementReward = CreateReimbursement();
  // Needs IsDuplicate and the reimbursement set first, because it looks at the received reward: an
  // owned skin repaid in coins cannot be equipped.
  context->IsEquippable = IsSkinReward(context->ReceivedReward());
  context->IsPreOpened = isPreOpened;
  return context;
}

std::shared_ptr<GiftContext> GiftsManager::CreateSpecificGiftContext(
    const std::shared_ptr<SkinRewardInstance>& specificSkinReward) {
  auto context = std::make_shared<GiftContext>();
  context->GiftContentReward = specificSkinReward;
  context->IsDuplicate = specificSkinReward && specificSkinReward->IsDuplicate();
  SkinDefinition* skin = specificSkinReward ? specificSkinReward->Skin() : nullptr;
  // Built whether or not the skin is owned: a bought skin is worth its price in coins.
  if (skin != nullptr && skin->UnlockType == SkinUnlockType::Purchase) {
    // An owned skin with a price of 500 pays back 500 coins. For a new skin the reimbursement
    // stays unused, since ReceivedReward() then picks the content.
    context->DuplicateReimbursementReward = std::make_shared<CurrencyRewardInstance>("coins", skin->UnlockPrice.Value);
  } else {
    context->DuplicateReimbursementReward = CreateReimbursement();
  }
  // A skin id no manager knows has nothing to wear.
  context->IsEquippable = !context->IsDuplicate && skin != nullptr;
  context->IsPreOpened = true;
  return context;
}

void GiftsManager::OpenGiftWindow(bool isPreOpened, SkinDefinition* highlightedSkin) {
  OpenGiftWindow(CreateGiftContext(isPreOpened), highlightedSkin);
}

void GiftsManager::OpenSpecificGiftWindow(const std::shared_ptr<SkinRewardInstance>& specificSkinReward) {
  if (!specificSkinReward) {
    engine::Log::Warning("[GiftsManager] OpenSpecificGiftWindow() - No skin reward: no window");
    return;
  }
  OpenGiftWindow(CreateSpecificGiftContext(specificSkinReward), nullptr);
}

void GiftsManager::OpenGiftWindow(const std::shared_ptr<GiftContext>& context, SkinDefinition* highlightedSkin) {
  if (!context) return;
  auto* queue = AGame::Service<WindowQueue>();
  if (queue == nullptr) {
    engine::Log::Error("[GiftsManager] OpenGiftWindow() - No window queue: the gift window cannot open");
    return;
  }
  // The callback runs after this call has returned, so the highlighted skin travels as a Ref and
  // arrives as null if it was destroyed meanwhile.
  engine::Ref<SkinDefinition> highlighted(highlightedSkin);
  queue->EnqueueOpenWindowOnRoot(kGiftWindow, context, [context, highlighted](const WindowReturnData& data) {
    OnGiftWindowClosed(*context, highlighted.Get(), data);
  });
}

void GiftsManager::OnGiftWindowClosed(const GiftContext& context, SkinDefinition* highlightedSkin,
                                      const WindowReturnData& data) {
  EventAggregator* bus = ZindleGame::EventAggregator();
  if (bus == nullptr) return;
  // A pre-opened gift is reported from the context alone, whatever result the window returned; one
  // whose content is not a skin sends no event.
  if (context.IsPreOpened) {
    if (!IsSkinReward(context.GiftContentReward)) return;
    SkinDefinition* skin = context.ContentSkin();
    if (skin == nullptr) {
      engine::Log::Warning("[GiftsManager] a gift of a skin no manager knows: no skin shop event");
      return;
    }
    // A duplicate still names the content skin: repaid with 500 coins it reports 0 spent and 500
    // gained, while a new skin reports 0 and 0.
    EventSkinShopAction evt(SkinPurchaseType::RandomFromGift, skin, 0.0, context.CoinsGained(), highlightedSkin);
    bus->Trigger(evt);
    return;
  }
  // The pointer form of any_cast gives null for an empty or differently typed result instead of
  // throwing, so a window closed without a GiftResult sends no event.
  const auto* result = std::any_cast<GiftResult>(&data.Result);
  if (result == nullptr) return;
  EventGiftResult evt(result->Claimed, context.ReceivedReward().get());
  bus->Trigger(evt);
}

}  // namespace zindle
