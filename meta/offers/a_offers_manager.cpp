/*
 * Offers one special offer at a time: the first usable generator makes a pack, the history stores
 * it as active, and the offer window shows it while the offer timer tells whether it is live. The
 * offer timer's state changes drive the rest: Running ends the cooldown timer, and Expired drops
 * the active pack and starts the cooldown towards the next possible offer. SetUpWhenLoaded() must
 * run first to subscribe to those changes, and it waits for the save data. History() may be null;
 * lookups then give empty answers and records are dropped.
 */
#include "meta/offers/a_offers_manager.h"

#include <cmath>
#include <limits>

#include "gameplay/save/save_data.h"
#include "meta/rewards/claim_reward_context.h"
#include "meta/offers/offer_window_context.h"
#include "platform/engine/clock.h"
#include "platform/engine/log.h"
#include "view/windows/window_manager.h"

namespace zindle {

namespace {

// Slot of the offer timer's state handler.
constexpr int kOfferTimerSlot = 1;

}  // namespace

DateTime ASpecialOffersManager::AddHours(const DateTime& time, double hours) {
  // Hours are checked when a configuration is taken; this keeps a saved time near either end of
  // the range (or a value from elsewhere) from throwing.
  const double ticks = hours * static_cast<double>(TimeSpan::TicksPerHour);
  // Infinite hours give an endless wait. Negative infinity and NaN both fail the comparison and
  // give MinValue, which as a finish time means no wait.
  if (!std::isfinite(ticks)) return hours > 0.0 ? DateTime::MaxValue() : DateTime::MinValue();
  const double target = static_cast<double>(time.Ticks()) + ticks;
  // MaxTicks may round up when converted to double, so the comparison includes equality to keep
  // such a value from being cast to a tick count past the range.
  if (target >= static_cast<double>(DateTime::MaxTicks)) return DateTime(DateTime::MaxTicks, time.Kind());
  if (target <= static_cast<double>(DateTime::MinTicks)) return DateTime(DateTime::MinTicks, time.Kind());
  return DateTime(static_cast<std::int64_t>(target), time.Kind());
}

DateTime ASpecialOffersManager::Now() const { return DateTime(engine::Clock::LocalNowTicks(), DateTimeKind::Local); }

void ASpecialOffersManager::Start() { OnStartHook(); }

void ASpecialOffersManager::OnStartHook() {
  SaveData::DoWhenLoaded(CallbacksOnReady::Callback(this, 0,
                                                    [self = engine::Ref<ASpecialOffersManager>(this)] {
                                                      if (ASpecialOffersManager* manager = self.Get()) manager->SetUpWhenLoaded();
                                                    }),
                         CallOrderPriority::Late);
}

void ASpecialOffersManager::SetUpWhenLoaded() {
  BaseTimerController* timer = OfferTimer.Get();
  if (timer == nullptr) return;
  // Setup can run again, perhaps with another timer in OfferTimer; dropping the old subscription
  // first keeps the manager from reacting to a timer it no longer uses.
  if (BaseTimerController* old = _subscribedTimer.Get()) old->SignalOnTimerStateChange().DisconnectAll(this);
  timer->SignalOnTimerStateChange().Connect(this, kOfferTimerSlot, [this](TimerState state) { OnTimerStateChange(state); });
  _subscribedTimer = timer;
  // A state reached before the subscription would otherwise go unhandled: a timer that has already
  // expired still clears the active pack and starts the cooldown here.
  OnTimerStateChange(timer->State());
}

void ASpecialOffersManager::OnDestroy() {
  // Disconnects the timer that was really subscribed, which need not be the one OfferTimer refers
  // to by now.
  if (BaseTimerController* timer = _subscribedTimer.Get()) timer->SignalOnTimerStateChange().DisconnectAll(this);
  _subscribedTimer = nullptr;
  AServiceManager<ASpecialOffersManager>::OnDestroy();
}

ISpecialOffersSO* ASpecialOffersManager::History() { return SpecialOffersSO(); }

void ASpecialOffersManager::MarkDirty(DirtyFlag flag) {
  if (AJsonSaveObjectDirty* root = RootSaveObject()) root->SetDirty(flag);
}

void ASpecialOffersManager::ExpireTimer(BaseTimerController* timer) {
  if (timer != nullptr) timer->ExpireTimer(true, false);
}

// ---- offers ----

bool ASpecialOffersManager::TryStartOrShowOffer(const SpecialOfferSource& source) {
  if (!IsOfferTimerRunning()) return TryStartOffer(source);
  std::shared_ptr<ISpecialOfferRewardPack> active = GetActiveOffer();
  if (!active) {
    // A running timer without a pack has nothing to show and would block new offers for the rest
    // of its run, so it is ended and a later call can start one.
    ExpireTimer(OfferTimer.Get());
    return false;
  }
  DateTime lastShown;
  // With a MinShowDelayHours() of 2, an offer last shown at 10:00 is refused at 11:59 and shown
  // again from 12:00. An offer with no recorded time is shown at once.
  if (TryGetSpecialOfferLastShownTime(active->OfferID(), lastShown) &&
      Now() < AddHours(lastShown, MinShowDelayHours())) {
    return false;
  }
  ShowActiveOffer(source);
  return true;
}

bool ASpecialOffersManager::TryStartOffer(const SpecialOfferSource& source) {
  if (!IsGlobalConditionMet() || IsOfferTimerRunning()) return false;
  if (History() == nullptr) return false;
  // This delay counts from the last offer shown, whichever it was; the cooldown of each single
  // offer is checked in ChooseNewOffer().
  if (GetNextSpecialOfferTimeByMinDelay() > Now()) return false;
  std::shared_ptr<ISpecialOfferRewardPack> pack = ChooseNewOffer();
  if (!pack) return false;
  OpenOfferWindow(pack, source);
  return true;
}

// Choosing already commits: the pack becomes active and its shown time is recorded before any
// window opens, so call this only when the offer is to be presented. List order is priority, as
// the first definition that fits wins.
std::shared_ptr<ISpecialOfferRewardPack> ASpecialOffersManager::ChooseNewOffer() {
  const DefinitionList* generators = SpecialOfferGenerators();
  ISpecialOffersSO* history = History();
  if (generators == nullptr || history == nullptr) return nullptr;
  for (const auto& definition : *generators) {
    if (!definition || !definition->IsAvailable() || IsOfferInCooldown(*definition)) continue;
    std::shared_ptr<ISpecialOfferRewardPack> pack = definition->CreateSpecialOfferPack();
    // Passed over before anything is stored, so a definition that makes no pack leaves the history
    // as it was.
    if (!pack) continue;
    history->SetActiveRewardPack(pack);
    RegisterSpecialOfferShown(pack->OfferID());
    return pack;
  }
  return nullptr;
}

// The pack must not be null, since the warning reads its id; both callers check it first.
WindowDetailPtr ASpecialOffersManager::OpenOfferWindow(const std::shared_ptr<ISpecialOfferRewardPack>& pack,
                                                       const SpecialOfferSource& source) {
  auto* windows = AGame::Service<WindowManager>();
  if (windows == nullptr || SpecialOfferWindow.Get() == nullptr) {
    engine::Log::Warning("[ASpecialOffersManager] No window manager or offer window: the offer \"" + pack->OfferID() +
                         "\" is not shown");
    return nullptr;
  }
  return windows->OpenWindowOnRoot(SpecialOfferWindow.Get(), std::make_shared<SpecialOfferWindowContext>(pack, source));
}

WindowDetailPtr ASpecialOffersManager::ShowActiveOffer(const SpecialOfferSource& source) {
  std::shared_ptr<ISpecialOfferRewardPack> active = GetActiveOffer();
  if (!active) return nullptr;
  return OpenOfferWindow(active, source);
}

std::shared_ptr<ISpecialOfferRewardPack> ASpecialOffersManager::GetActiveOffer() {
  ISpecialOffersSO* history = History();
  return history != nullptr ? history->ActiveRewardPack() : nullptr;
}

bool ASpecialOffersManager::IsOfferActive() { return IsOfferTimerRunning() && GetActiveOffer() != nullptr; }

bool ASpecialOffersManager::IsOfferTimerRunning() const {
  const BaseTimerController* timer = OfferTimer.Get();
  // A paused timer does not count, so IsOfferActive() is false during a pause although the pack is
  // still stored.
  return timer != nullptr && timer->State() == TimerState::Running;
}

bool ASpecialOffersManager::GrantActiveOfferRewards() {
  // This shared pointer keeps the pack alive: expiring the timer can make OnTimerStateChange()
  // clear it from the history before its content is granted.
  std::shared_ptr<ISpecialOfferRewardPack> active = GetActiveOffer();
  if (!active) return false;
  ExpireTimer(OfferTimer.Get());
  return active->GrantContent();
}

bool ASpecialOffersManager::GrantOfferForProduct(const std::string& productID) {
  // Without the history the active offer cannot be told from the others, so the caller gets false
  // and nothing has changed.
  if (!SaveData::IsLoaded() || History() == nullptr) {
    engine::Log::Warning("[ASpecialOffersManager] GrantOfferForProduct() - The save data are not loaded: \"" +
                         productID + "\" waits");
    return false;
  }
  std::shared_ptr<ISpecialOfferRewardPack> active = GetActiveOffer();
  // The product id is compared with the offer id directly, so a store product must carry the same
  // string as its offer.
  if (active && active->OfferID() == productID) return GrantActiveOfferRewards();
  ISpecialOfferDefinition* definition = nullptr;
  if (!TryGetOfferByID(productID, definition)) {
    engine::Log::Error("[ASpecialOffersManager] GrantOfferForProduct() - No offer sells \"" + productID +
                       "\": nothing granted");
    return false;
  }
  // Bought while another offer (or none) was active, or delivered after its offer ended: the
  // content of its own definition, leaving the active offer as it is.
  std::shared_ptr<ISpecialOfferRewardPack> pack = definition->CreateSpecialOfferPack();
  if (!pack) {
    engine::Log::Error("[ASpecialOffersManager] GrantOfferForProduct() - The offer \"" + productID +
                       "\" made no content: nothing granted");
    return false;
  }
  engine::Log::Info("[ASpecialOffersManager] \"" + productID + "\" is not the active offer: granted from its definition");
  return pack->GrantContent();
}

// ---- history ----

void ASpecialOffersManager::RegisterSpecialOfferShown(const std::string& offerID) {
  ISpecialOffersSO* history = History();
  if (history == nullptr) return;
  history->RegisterSpecialOfferShown(offerID);
  MarkDirty(DirtyFlag::OnEndOfFrame);
}

void ASpecialOffersManager::RegisterSpecialOfferBought(const std::string& offerID) {
  ISpecialOffersSO* history = History();
  if (history == nullptr) return;
  history->RegisterSpecialOfferBought(offerID);
  MarkDirty(DirtyFlag::OnEndOfFrame);
}

bool ASpecialOffersManager::TryGetSpecialOfferLastShownTime(const std::string& offerID, DateTime& time) {
  ISpecialOffersSO* history = History();
  return history != nullptr && history->TryGetSpecialOfferLastShownTime(offerID, time);
}

bool ASpecialOffersManager::TryGetSpecialOfferLastBoughtTime(const std::string& offerID, DateTime& time) {
  ISpecialOffersSO* history = History();
  return history != nullptr && history->TryGetSpecialOfferLastBoughtTime(offerID, time);
}

int ASpecialOffersManager::GetNumTimesSpecialOfferBought(const std::string& offerID) {
  ISpecialOffersSO* history = History();
  return history != nullptr ? history->GetNumTimesSpecialOfferBought(offerID) : 0;
}

int ASpecialOffersManager::GetTotalTimesSpecialOfferBought() {
  ISpecialOffersSO* history = History();
  return history != nullptr ? history->GetTotalTimesSpecialOfferBought() : 0;
}

// ---- timers and windows ----

void ASpecialOffersManager::PauseTimer() {
  if (BaseTimerController* timer = OfferTimer.Get(); timer != nullptr && timer->IsRunning()) timer->PauseIfRunning();
}

void ASpecialOffersManager::ResumeTimer() {
  // Only a paused timer is resumed, so an expired one is not set going again.
  if (BaseTimerController* timer = OfferTimer.Get(); timer != nullptr && timer->IsPaused()) timer->Unpause();
}

void ASpecialOffersManager::ShowClaimRewardWindow(const std::shared_ptr<AZindleRewardInstance>& reward,
                                                  RewardFeedback claimCallback) {
  auto* windows = AGame::Service<WindowManager>();
  if (windows == nullptr || !IsClaimRewardWindowAvailable()) {
    engine::Log::Warning("[ASpecialOffersManager] ShowClaimRewardWindow() - No claim-reward window: the reward is shown at once");
    // The feedback still runs, without a position, because no window will be there to run it.
    if (claimCallback) claimCallback(std::nullopt);
    return;
  }
  windows->OpenWindowOnRoot(ClaimRewardWindow.Get(),
                            std::make_shared<ClaimRewardContext>(ClaimRewardContext{reward, std::move(claimCallback)}));
}

bool ASpecialOffersManager::TryGetOfferByID(const std::string& id, ISpecialOfferDefinition*& definition) {
  definition = nullptr;
  const DefinitionList* generators = SpecialOfferGenerators();
  if (generators == nullptr) return false;
  for (const auto& candidate : *generators) {
    if (candidate && candidate->OfferID() == id) {
      // The pointer is borrowed from the generator list and must not outlive the entry there. If
      // two entries share an id, the first one is found.
      definition = candidate.get();
      return true;
    }
  }
  return false;
}

int ASpecialOffersManager::GetOfferIndex(const ISpecialOfferDefinition* definition) {
  const DefinitionList* generators = SpecialOfferGenerators();
  if (generators == nullptr || definition == nullptr) return -1;
  for (std::size_t i = 0; i < generators->size(); ++i) {
    // Compared by address, so another definition object with the same id is not found and gives
    // -1.
    if ((*generators)[i].get() == definition) return static_cast<int>(i);
  }
  return -1;
}

// ---- times ----

DateTime ASpecialOffersManager::GetCooldownFinishTime(const ISpecialOfferDefinition& definition) {
  // The later of the two delays counts. Shown at 10:00 with a 24 hour delay and bought at 11:00
  // with a 48 hour delay, the offer is free at 11:00 two days later. One neither shown nor bought
  // keeps MinValue and is free at once.
  DateTime finish = DateTime::MinValue();
  DateTime time;
  if (TryGetSpecialOfferLastBoughtTime(definition.OfferID(), time)) {
    const DateTime candidate = AddHours(time, definition.HourDelayIfBought());
    if (candidate > finish) finish = candidate;
  }
  if (TryGetSpecialOfferLastShownTime(definition.OfferID(), time)) {
    const DateTime candidate = AddHours(time, definition.HourDelayIfExpired());
    if (candidate > finish) finish = candidate;
  }
  return finish;
}

bool ASpecialOffersManager::IsOfferInCooldown(const ISpecialOfferDefinition& definition) {
  return GetCooldownFinishTime(definition) > Now();
}

DateTime ASpecialOffersManager::GetNextSpecialOfferTimeByMinDelay() {
  ISpecialOffersSO* history = History();
  // MinValue lies before any real time, so with no offer shown yet this delay holds nothing back.
  if (history == nullptr || !history->LastShownSpecialOfferTime()) return DateTime::MinValue();
  return AddHours(*history->LastShownSpecialOfferTime(), MinDelayHours());
}

std::optional<DateTime> ASpecialOffersManager::GetEarliestAvailableSpecialOfferTime() {
  const DefinitionList* generators = SpecialOfferGenerators();
  if (generators == nullptr) return std::nullopt;
  std::optional<DateTime> earliest;
  for (const auto& definition : *generators) {
    if (!definition) continue;
    // IsAvailable() is not asked here, so the result tells when the first cooldown ends, not that
    // an offer will surely start then.
    const DateTime finish = GetCooldownFinishTime(*definition);
    if (!earliest || finish < *earliest) earliest = finish;
  }
  return earliest;
}

std::optional<DateTime> ASpecialOffersManager::GetNextSpecialOfferTime() {
  std::optional<DateTime> earliest = GetEarliestAvailableSpecialOfferTime();
  if (!earliest) return std::nullopt;
  const DateTime byMinDelay = GetNextSpecialOfferTimeByMinDelay();
  // Both limits must have passed, so the later one counts: a cooldown ending at 14:00 and a
  // minimum delay ending at 16:00 give 16:00.
  return byMinDelay > *earliest ? byMinDelay : *earliest;
}

void ASpecialOffersManager::OnTimerStateChange(TimerState state) {
  switch (state) {
    case TimerState::Running:
      // A live offer replaces the wait for one, so the cooldown timer is ended and the two do not
      // run side by side.
      if (BaseTimerController* cooldown = CooldownTimer.Get(); cooldown != nullptr && cooldown->IsRunning()) {
        ExpireTimer(cooldown);
        MarkDirty(DirtyFlag::OnEndOfFrame);
      }
      break;
    case TimerState::Expired: {
      ISpecialOffersSO* history = History();
      if (history != nullptr) history->SetActiveRewardPack(nullptr);
      // Until the save data are loaded there are no dependable shown or bought times, so no
      // cooldown is started from them and nothing is marked for saving.
      if (!SaveData::IsLoaded() || history == nullptr) break;
      if (std::optional<DateTime> next = GetNextSpecialOfferTime()) {
        if (BaseTimerController* cooldown = CooldownTimer.Get()) {
          // A next time already past runs the cooldown only until the timer service's next check.
          const double seconds = (*next - Now()).TotalSeconds();
          // With the next time at 16:00 and now at 14:30 the cooldown runs 5400 seconds. A next
          // time of MinValue gives a negative difference, which becomes 0.
          cooldown->StartTimer(seconds > 0.0 ? seconds : 0.0);
        }
      }
      MarkDirty(DirtyFlag::OnEndOfFrame);
      break;
    }
    default:
      break;
  }
}

void ASpecialOffersManager::ResetAll() {
  // Wiped before the timers are expired, so that the expiry handler works out the next offer time
  // from the emptied history and not from the old times.
  if (ISpecialOffersSO* history = History()) history->WipeData();
  MarkDirty(DirtyFlag::Immediate);
  ExpireTimer(OfferTimer.Get());
  // Comes last because expiring the offer timer can start the cooldown timer through
  // OnTimerStateChange(); in the other order that cooldown would be left running.
  ExpireTimer(CooldownTimer.Get());
}

}  // namespace zindle
