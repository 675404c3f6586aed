#pragma once
// The window "AfterLevel": the finished level's number and coins, claimed plainly, or, when the
// level's multiplier is large enough, declined or claimed multiplied after a rewarded video. The
// window credits the coins itself, starts their fly-in from the claim button and closes with an
// AfterLevelResult.
//
// One claim per opening: whatever triggers a second one (a decline in the frame before a video's
// result arrives, a double press) credits nothing more.

#include <vector>

#include "interface/buttons/video_button.h"
#include "meta/game_windows/level_window_contexts.h"
#include "meta/game_windows/zindle_window_controller.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/button.h"
#include "view/loc/localize.h"

namespace zindle {

class CurrencyDisplay;

// One of the window's reward displays: shown for bonus levels or for the others.
struct LevelRewardDisplay {
  bool IsBonusLevel = false;
  engine::Ref<engine::GameObject> Root;
  engine::Ref<CurrencyDisplay> CurrencyReward;

  // Shown exactly when made for this kind of level; a shown one shows the base amount.
  void Initialize(const AfterLevelContext& context) const;
};

class AfterLevelWindowController : public ZindleWindowController<AfterLevelContext> {
 public:
  static constexpr const char* kLevelNumberParam = "NUM";

  // ---- editor data; every widget may be missing ----
  // Plain claim; also where the coins fly from.
  engine::Ref<engine::Button> ClaimButton;
  engine::Ref<engine::Button> DeclineButton;
  engine::Ref<VideoButton> ClaimVideoButton;
  std::vector<LevelRewardDisplay> RewardDisplays;
  // Its text's term takes the level number as "NUM".
  engine::Ref<Localize> LevelNumberDisplay;
  engine::Ref<engine::Text> MultiplierDisplay;

  // Whether this opening's claim has run.
  bool HasClaimed() const { return _claimed; }

  void OnWindowOpened() override;
  void OnShow() override;
  void OnHide() override;

  void OnClaimClicked();
  void OnVideoWatched();

 protected:
  // A null context, or an amount without a currency, fails and closes the window at once.
  void PrepareToOpenWindow(AfterLevelContext* context) override;

 private:
  void Claim(bool multiplied);

  bool _claimed = false;
  // What the show hook subscribed to, so that the hide hook takes off exactly that.
  engine::Ref<engine::Button> _subscribedClaim;
  engine::Ref<engine::Button> _subscribedDecline;
  engine::Ref<VideoButton> _subscribedVideo;
};

}  // namespace zindle
