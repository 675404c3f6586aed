#pragma once
// The special offers service: at most one offer is active at a time, drawn from an ordered list of
// definitions. Each definition waits its own hours after it was bought and after it was shown; all
// offers share a minimum gap between two offers and a minimum gap between two showings of the
// active offer. The active offer runs on the offer timer; the time until the next offer may start
// runs on the cooldown timer. The history (ISpecialOffersSO) is kept by the subclass.
//
// Lifecycle: when the component starts, its set-up waits for the save data (priority Late), then
// follows the offer timer's state and applies it once, so an offer that expired while the game was
// closed is cleared and the cooldown started at launch. An expiry clears the active offer and runs
// the cooldown timer until the next offer time.
//
// A purchase of an offer is granted through GrantOfferForProduct: the active offer when the
// product is the active one, else the content of the product's definition. Nothing is granted (and
// false is answered, so the store keeps the purchase) before the save data are loaded.
//
// All times are the device's local clock. Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/game/a_service_manager.h"
#include "core/saving/a_json_save_object_dirty.h"
#include "core/util/date_time.h"
#include "economy/timers/timer_controller.h"
#include "meta/rewards/a_zindle_reward_instance.h"
#include "meta/offers/i_offer_definition.h"
#include "meta/offers/offer_source.h"
#include "platform/engine/object.h"
#include "view/windows/window_definition.h"
#include "view/windows/window_detail.h"

namespace zindle {

class ASpecialOffersManager : public AServiceManager<ASpecialOffersManager> {
 public:
  using DefinitionList = std::vector<std::shared_ptr<ISpecialOfferDefinition>>;

  // Editor data.
  engine::Ref<WindowDefinition> SpecialOfferWindow;
  engine::Ref<WindowDefinition> ClaimRewardWindow;
  engine::Ref<BaseTimerController> OfferTimer;
  engine::Ref<BaseTimerController> CooldownTimer;

  BaseTimerController* SpecialOfferTimer() const { return OfferTimer.Get(); }
  BaseTimerController* SpecialOfferCooldownTimer() const { return CooldownTimer.Get(); }

  // ---- what the subclass supplies ----
  // Null when there is no list.
  virtual const DefinitionList* SpecialOfferGenerators() = 0;
  virtual double MinDelayHours() = 0;
  virtual double MinShowDelayHours() = 0;
  // Null before the save data are loaded.
  virtual ISpecialOffersSO* SpecialOffersSO() = 0;
  virtual AJsonSaveObjectDirty* RootSaveObject() = 0;
  virtual bool IsGlobalConditionMet() { return true; }

  // ---- offers ----
  // Starts a new offer when the gates allow, or shows the active one again at most once per
  // min-show delay.
  bool TryStartOrShowOffer(const SpecialOfferSource& source);
  // Starts a new offer and opens its window: false when the level gate is closed, an offer runs,
  // the min delay since the last showing has not passed, or every definition is in cooldown.
  bool TryStartOffer(const SpecialOfferSource& source);
  // Opens the offer window on the active offer; none without one.
  WindowDetailPtr ShowActiveOffer(const SpecialOfferSource& source);
  std::shared_ptr<ISpecialOfferRewardPack> GetActiveOffer();
  bool IsOfferActive();
  bool IsOfferTimerRunning() const;
  // False without an active offer; else expires the offer timer and grants the active offer.
  virtual bool GrantActiveOfferRewards();
  // The purchase of `productID`: see the class comment. False when nothing was granted.
  bool GrantOfferForProduct(const std::string& productID);

  void RegisterSpecialOfferShown(const std::string& offerID);
  void RegisterSpecialOfferBought(const std::string& offerID);
  bool TryGetSpecialOfferLastShownTime(const std::string& offerID, DateTime& time);
  bool TryGetSpecialOfferLastBoughtTime(const std::string& offerID, DateTime& time);
  int GetNumTimesSpecialOfferBought(const std::string& offerID);
  int GetTotalTimesSpecialOfferBought();

  // While a purchase of the offer runs.
  void PauseTimer();
  void ResumeTimer();

  bool IsClaimRewardWindowAvailable() const { return ClaimRewardWindow.Get() != nullptr; }
  void ShowClaimRewardWindow(const std::shared_ptr<AZindleRewardInstance>& reward, RewardFeedback claimCallback);

  // First definition with that id; false (null) when none.
  bool TryGetOfferByID(const std::string& id, ISpecialOfferDefinition*& definition);
  // Position of that very definition in the list, -1 when absent.
  int GetOfferIndex(const ISpecialOfferDefinition* definition);

  // ---- times ----
  DateTime GetCooldownFinishTime(const ISpecialOfferDefinition& definition);
  bool IsOfferInCooldown(const ISpecialOfferDefinition& definition);
  DateTime GetNextSpecialOfferTimeByMinDelay();
  std::optional<DateTime> GetEarliestAvailableSpecialOfferTime();
  std::optional<DateTime> GetNextSpecialOfferTime();

  // No history, saved at once; both timers expire.
  void ResetAll();

  // `time` + `hours`, held to the representable range.
  static DateTime AddHours(const DateTime& time, double hours);

 protected:
  void Start() override;
  void OnDestroy() override;
  virtual void OnStartHook();

  void OnTimerStateChange(TimerState state);
  DateTime Now() const;

 private:
  void SetUpWhenLoaded();
  void MarkDirty(DirtyFlag flag);
  ISpecialOffersSO* History();
  std::shared_ptr<ISpecialOfferRewardPack> ChooseNewOffer();
  WindowDetailPtr OpenOfferWindow(const std::shared_ptr<ISpecialOfferRewardPack>& pack, const SpecialOfferSource& source);
  static void ExpireTimer(BaseTimerController* timer);

  engine::Ref<BaseTimerController> _subscribedTimer;
};

}  // namespace zindle
