#pragma once
// A gift the ball picks up in flight: collecting it opens the gift window once the shot is over.
//
// Gifts are claimed once per level: collecting one records the level in the campaign record
// ("gft"), and a gift is removed whenever it is placed in a level at or below that record, so a
// restart or a continue cannot hand out a second gift.

#include <functional>

#include "gameplay/collectables/collectable_item.h"
#include "gameplay/events/event_shot_result.h"

namespace zindle {

class SkinDefinition;

class GiftCollectable : public CollectableItem {
 public:
  // Opens the gift window (pre-opened, highlighted skin). The gifts manager lives above gameplay
  // and installs itself here; without it a claim is logged and dropped.
  using GiftWindowOpener = std::function<void(bool isPreOpened, SkinDefinition* highlightedSkin)>;
  static void SetGiftWindowOpener(GiftWindowOpener opener);

  void Start() override;
  void Initialize(ObjectCallback onCollect, ObjectCallback despawn) override;
  void OnPlaced() override;

  // The gift window is waiting for the end of the shot.
  static bool IsClaimPending() { return _isClaimPending; }
  // Drops the pending claim and the opener (the reload reset runs it).
  static void ResetClassState();

  // The claim handler (one-time, on the next shot result).
  static void OnShotResult(EventShotResult& evt);

 protected:
  void OnCollect() override;

 private:
  // Withdraws the gift when this level's gift was already claimed; true when it did.
  bool CheckAlreadyClaimed();

  bool _registeredBySpawner = false;
  static bool _isClaimPending;
  static GiftWindowOpener _giftWindowOpener;
};

}  // namespace zindle
