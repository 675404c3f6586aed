/*
 * Turns pocket changes and window requests into overlay items. A watched pocket's signal leads
 * through FlyIn to GetActivatedItem, and the promise of the chunk animation is handed to the item
 * found; window requests reach items through the same lookup. An item that reports Hidden goes
 * through ReleaseItem from ActiveItems to the pool _items, where AddOverlayItem picks it up again.
 * Handlers can therefore change ActiveItems in the middle of a loop, which is why loops that
 * change or animate items walk a copy. The not-enough flash uses the item as its tween target, so
 * it can be ended by item.
 */
#include "interface/overlay/dynamic_currency_overlay.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <type_traits>

#include <glm/vec4.hpp>

#include "core/game/a_game.h"
#include "core/util/tween_extensions.h"
#include "economy/currency/i_currency_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/ui/graphic.h"

namespace zindle {

namespace {

using IntSlot = void (DynamicCurrencyOverlay::*)(ACurrencyPocketT<int>*, CurrencyAnimatedChange<int>);
using DoubleSlot = void (DynamicCurrencyOverlay::*)(ACurrencyPocketT<double>*, CurrencyAnimatedChange<double>);
// The typed constants pick the right overload of OnCurrencyDisplayValueChange, and give Connect,
// IsConnected and Disconnect the same slot to compare.
constexpr IntSlot kIntSlot = &DynamicCurrencyOverlay::OnCurrencyDisplayValueChange;
constexpr DoubleSlot kDoubleSlot = &DynamicCurrencyOverlay::OnCurrencyDisplayValueChange;

const glm::vec4 kNotEnoughColor{1.0f, 0.0f, 0.0f, 1.0f};
constexpr float kToRedDuration = 0.3f;
// The colour flash lasts 0.3 + 2.0 = 2.3 seconds, while the punch that starts with it ends after
// 1.5.
constexpr float kBackDuration = 2.0f;
const glm::vec3 kPunch{0.2f, 0.0f, 0.0f};
constexpr float kPunchDuration = 1.5f;
constexpr int kPunchVibrato = 10;
constexpr float kPunchElasticity = 1.0f;

// The whole change of an int pocket, kept within the int range (the two values may lie far apart).
int WholeDiff(const CurrencyChangeOf<int>& change) {
  // Subtracting in 64 bits avoids int overflow. From -2,000,000,000 to 2,000,000,000 the
  // difference is 4,000,000,000, which is clamped to 2,147,483,647.
  const std::int64_t diff = static_cast<std::int64_t>(change.CurrentValue) - change.PreviousValue;
  return static_cast<int>(std::clamp<std::int64_t>(diff, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

bool Contains(const CurrencyDefinitionList& list, const ABaseCurrencyDefinition* definition) {
  // Compares by address, so a different object with the same id does not count as listed.
  return std::any_of(list.begin(), list.end(), [definition](const auto& entry) { return entry.Get() == definition; });
}

// Accepts a null item or one without a controller and answers null for both, so callers need no
// checks of their own.
ABaseCurrencyDefinition* CurrencyOf(const DynamicCurrencyOverlayItem* item) {
  const GlobalCurrencyController* controller = item != nullptr ? item->CurrencyController.Get() : nullptr;
  return controller != nullptr ? controller->CurrencyDefinition() : nullptr;
}

}  // namespace

DynamicCurrencyOverlay::DynamicCurrencyOverlay() { _items.reserve(4); }

void DynamicCurrencyOverlay::Awake() {
  ACurrencyOverlay::Awake();
  RegisterSideCurrencies();
}

void DynamicCurrencyOverlay::OnShow() {
  // A pocket that did not exist yet when the overlay woke (the wallet still loading) is watched
  // from the first show after it appeared, so that its credits still reach the counter.
  RegisterSideCurrencies();
}

void DynamicCurrencyOverlay::OnDestroy() {
  ACurrencyOverlay::OnDestroy();
  // Pockets and items can outlive the overlay; none of them may call back into it.
  const std::vector<LinkedPocket> watched = _watchedPockets;
  // UnregisterCallbacks erases from _watchedPockets, so the loop has to run over the copy.
  for (const LinkedPocket& pocket : watched) UnregisterCallbacks(pocket.Get());
  _watchedPockets.clear();
  // Pooled items were already unsubscribed on release; removing the handlers from both lists
  // covers them wherever they are now.
  for (const auto& item : ActiveItems) Unsubscribe(item.Get());
  for (const auto& item : _items) Unsubscribe(item.Get());
  _fade.Kill();
}

// ---- pocket watching ----

void DynamicCurrencyOverlay::RegisterSideCurrencies() {
  for (const auto& currency : LeftCurrencies) RegisterCurrency(currency.Get());
  for (const auto& currency : RightCurrencies) RegisterCurrency(currency.Get());
}

void DynamicCurrencyOverlay::RegisterCurrency(ABaseCurrencyDefinition* currency) {
  if (currency == nullptr) return;
  ICurrencyManager* service = AGame::Service<ICurrencyManager>();
  if (service == nullptr) return;
  // A currency whose pocket is not there yet yields nothing to connect here and is tried again at
  // the next show.
  TryRegisterCallbacks(service->GetCurrencyPocket(currency));
}

void DynamicCurrencyOverlay::TryRegisterCallbacks(ACurrencyPocket* pocket) {
  if (pocket == nullptr) return;
  // The pocket's value type is known only at run time, so the cast selects the signal and slot. A
  // pocket of another type is left unwatched and stays out of _watchedPockets.
  if (auto* ints = dynamic_cast<ACurrencyPocketT<int>*>(pocket)) {
    // Once per pocket, however often the side lists are walked.
    if (ints->SignalOnCurrencyAnimateChange().IsConnected(this, kIntSlot)) return;
    ints->SignalOnCurrencyAnimateChange().Connect(this, kIntSlot);
  } else if (auto* doubles = dynamic_cast<ACurrencyPocketT<double>*>(pocket)) {
    if (doubles->SignalOnCurrencyAnimateChange().IsConnected(this, kDoubleSlot)) return;
    doubles->SignalOnCurrencyAnimateChange().Connect(this, kDoubleSlot);
  } else {
    return;
  }
  // Pockets that have gone are dropped before adding, so the list does not pile up dead links as
  // pockets are replaced.
  std::erase_if(_watchedPockets, [](const LinkedPocket& p) { return !p; });
  _watchedPockets.emplace_back(pocket);
}

void DynamicCurrencyOverlay::UnregisterCallbacks(ACurrencyPocket* pocket) {
  if (pocket == nullptr) return;
  if (auto* ints = dynamic_cast<ACurrencyPocketT<int>*>(pocket)) {
    ints->SignalOnCurrencyAnimateChange().Disconnect(this, kIntSlot);
  } else if (auto* doubles = dynamic_cast<ACurrencyPocketT<double>*>(pocket)) {
    doubles->SignalOnCurrencyAnimateChange().Disconnect(this, kDoubleSlot);
  }
  std::erase_if(_watchedPockets, [pocket](const LinkedPocket& p) { return !p || p.Get() == pocket; });
}

void DynamicCurrencyOverlay::OnCurrencyDisplayValueChange(ACurrencyPocketT<int>* pocket, CurrencyAnimatedChange<int> change) {
  FlyIn(pocket, change);
}

void DynamicCurrencyOverlay::OnCurrencyDisplayValueChange(ACurrencyPocketT<double>* pocket,
                                                          CurrencyAnimatedChange<double> change) {
  FlyIn(pocket, change);
}

template <class T>
void DynamicCurrencyOverlay::FlyIn(ACurrencyPocketT<T>* pocket, const CurrencyAnimatedChange<T>& change) {
  if (pocket == nullptr) return;
  ABaseCurrencyDefinition* definition = pocket->BaseDefinition();
  // Null when the currency is in neither side list or no item could be made. The chunks are then
  // started with no target, and the promise is not stored on an item.
  DynamicCurrencyOverlayItem* item = GetActivatedItem(definition);
  engine::Transform* target = item != nullptr ? item->AnimationTarget() : nullptr;
  DynamicCurrencyOverlayItem::AnimationPromise promise;
  if (zindle::MultiCurrencyChunksManager* chunks = MultiCurrencyChunksManager.Get()) {
    // The change's own delay is not passed on: the item shows at once and the chunks leave with it.
    if constexpr (std::is_same_v<T, int>) {
      // The int difference is clamped by WholeDiff; the double branch passes its difference on
      // unrounded.
      promise = chunks->AnimateCurrency(WholeDiff(change.Change), target, definition, change.FromPosition, 0.0f);
    } else {
      // The fractional part goes with the last chunk, so the counter ends on the balance.
      promise = chunks->AnimateCurrency(change.Change.CurrentValue - change.Change.PreviousValue, target, definition,
                                        change.FromPosition, 0.0f);
    }
  } else {
    engine::Log::Warning("[DynamicCurrencyOverlay] OnCurrencyDisplayValueChange() - No chunks manager: the credit is shown at once");
    // Spends are the caller's to apply; a credit must still reach the counter.
    if (change.Change.CurrentValue > change.Change.PreviousValue) pocket->ApplyChangeToDisplayValue(change.Change);
  }
  if (item != nullptr) item->SetAnimationPromise(promise);
}

// ---- requests ----

void DynamicCurrencyOverlay::Unrequest(const OptionalCurrencyList& keep) {
  PruneDeadItems();
  // Un-requesting may lead an item to report Hidden, and ReleaseItem then erases it from
  // ActiveItems. The copy keeps this loop's iterators valid.
  const auto active = ActiveItems;
  for (const auto& ref : active) {
    DynamicCurrencyOverlayItem* item = ref.Get();
    if (item == nullptr) continue;
    // Both an absent list and an empty one un-request all active items; otherwise only those whose
    // currency is not listed.
    if (!keep || !Contains(*keep, CurrencyOf(item))) item->SetIsRequested(false);
  }
}

void DynamicCurrencyOverlay::SetWindowCurrencies(const OptionalCurrencyList& windowCurrencies) {
  // With A and B active and a window asking for B and C, A is un-requested here, B keeps its
  // request throughout, and C gets an item in the loop below.
  Unrequest(windowCurrencies);
  if (!windowCurrencies) return;
  for (const auto& currency : *windowCurrencies) {
    // A currency listed twice finds the item activated the first time, so no second one is made.
    if (DynamicCurrencyOverlayItem* item = GetActivatedItem(currency.Get())) item->SetIsRequested(true);
  }
}

void DynamicCurrencyOverlay::WillRequireCurrencies(const OptionalCurrencyList& windowCurrencies) {
  Unrequest(windowCurrencies);
}

void DynamicCurrencyOverlay::IndicateNotEnoughCurrency(ABaseCurrencyDefinition* currency) {
  if (currency == nullptr) return;
  PruneDeadItems();
  const auto active = ActiveItems;
  for (const auto& ref : active) {
    DynamicCurrencyOverlayItem* item = ref.Get();
    // Matches on UniqueID rather than on the address used by GetActivatedItem, so another
    // definition object with the same id also flashes.
    const ABaseCurrencyDefinition* shown = CurrencyOf(item);
    if (shown != nullptr && shown->UniqueID == currency->UniqueID) AnimateNotEnoughCurrency(item);
  }
}

// ---- items ----

engine::Transform* DynamicCurrencyOverlay::GetParent(Location location) const {
  engine::Transform* parent = nullptr;
  switch (location) {
    case Location::Left:
      parent = LeftParentTransform.Get();
      break;
    case Location::Right:
      parent = RightParentTransform.Get();
      break;
    // Reached by a number cast to Location that is neither Left nor Right.
    default:
      throw std::out_of_range("[DynamicCurrencyOverlay] GetParent() - location is out of range");
  }
  // Without a container the items still belong under the overlay, where its view shows them.
  return parent != nullptr ? parent : GetTransform();
}

DynamicCurrencyOverlayItem* DynamicCurrencyOverlay::GetActivatedItem(ABaseCurrencyDefinition* currency) {
  if (currency == nullptr) return nullptr;
  PruneDeadItems();
  for (const auto& ref : ActiveItems) {
    // At most one item per definition comes from this method: an active one is returned before a
    // new one is considered.
    if (CurrencyOf(ref.Get()) == currency) return ref.Get();
  }
  // The left list is asked first, so a currency listed on both sides appears on the left.
  if (Contains(LeftCurrencies, currency)) return AddOverlayItem(Location::Left, currency);
  if (Contains(RightCurrencies, currency)) return AddOverlayItem(Location::Right, currency);
  return nullptr;
}

DynamicCurrencyOverlayItem* DynamicCurrencyOverlay::AddOverlayItem(Location location, ABaseCurrencyDefinition* currency) {
  engine::Transform* parent = GetParent(location);
  DynamicCurrencyOverlayItem* item = nullptr;
  // Takes the most recently released item and skips references whose item has been destroyed. The
  // loop ends with a live item or an empty pool.
  while (item == nullptr && !_items.empty()) {
    item = _items.back().Get();
    _items.pop_back();
  }
  if (item == nullptr) {
    const engine::Template* prefab = OverlayItemPrefab.Get();
    if (prefab == nullptr) {
      engine::Log::Error("[DynamicCurrencyOverlay] AddOverlayItem() - No item template");
      return nullptr;
    }
    engine::GameObject* made = engine::Instantiate(prefab, parent);
    item = made->GetComponent<DynamicCurrencyOverlayItem>();
    if (item == nullptr) {
      engine::Log::Error("[DynamicCurrencyOverlay] AddOverlayItem() - The item template has no DynamicCurrencyOverlayItem");
      // The instance is already in the scene under the parent, so it must be destroyed or it would
      // stay there unused.
      engine::Destroy(made);
      return nullptr;
    }
  } else {
    // Undoes the forced hiding from ReleaseItem. The pooled item may have served the other side
    // before, so its parent is checked too.
    item->SetForceHidden(false);
    if (item->GetTransform()->parent() != parent) item->GetTransform()->SetParent(parent, false);
  }
  if (GlobalCurrencyController* controller = item->CurrencyController.Get()) {
    controller->SetCurrencyDefinition(currency);
  } else {
    engine::Log::Error("[DynamicCurrencyOverlay] AddOverlayItem() - The item has no currency controller");
  }
  // Needed for reused items as well, because ReleaseItem took their handlers off.
  Subscribe(item);
  ActiveItems.emplace_back(item);
  return item;
}

void DynamicCurrencyOverlay::Subscribe(DynamicCurrencyOverlayItem* item) {
  if (item == nullptr) return;
  const ItemHandler state(this, &DynamicCurrencyOverlay::HandleItemStateChangedEvent);
  const ItemHandler updated(this, &DynamicCurrencyOverlay::HandleCurrencyUpdatedEvent);
  // The check keeps one copy of each handler; a second would raise OnDisplayedCurrencyUpdatedEvent
  // twice for one change.
  if (!item->OnStateChangedEvent.Contains(state)) item->OnStateChangedEvent.Add(state);
  if (!item->OnCurrencyUpdatedEvent.Contains(updated)) item->OnCurrencyUpdatedEvent.Add(updated);
}

void DynamicCurrencyOverlay::Unsubscribe(DynamicCurrencyOverlayItem* item) {
  if (item == nullptr) return;
  item->OnStateChangedEvent.Remove(ItemHandler(this, &DynamicCurrencyOverlay::HandleItemStateChangedEvent));
  item->OnCurrencyUpdatedEvent.Remove(ItemHandler(this, &DynamicCurrencyOverlay::HandleCurrencyUpdatedEvent));
}

void DynamicCurrencyOverlay::HandleItemStateChangedEvent(DynamicCurrencyOverlayItem* item) {
  // Hidden is the only state acted on: it is the moment an item can go back to the pool.
  if (item != nullptr && item->CurrentState() == DynamicCurrencyOverlayItem::State::Hidden) ReleaseItem(item);
}

void DynamicCurrencyOverlay::HandleCurrencyUpdatedEvent(DynamicCurrencyOverlayItem* item) {
  OnDisplayedCurrencyUpdatedEvent.Invoke(item);
}

void DynamicCurrencyOverlay::ReleaseItem(DynamicCurrencyOverlayItem* item) {
  auto active = std::find_if(ActiveItems.begin(), ActiveItems.end(), [item](const auto& r) { return r.Get() == item; });
  // Only an item in use goes back, so none is ever pooled twice.
  if (active == ActiveItems.end()) return;
  // Completes a running flash rather than just stopping it, so the item does not enter the pool
  // with red graphics or a shifted position.
  engine::Tweens::Kill(item, true);
  // Unsubscribing comes before the forced hide below, so a state change raised by that hide does
  // not call back into this overlay.
  Unsubscribe(item);
  ActiveItems.erase(active);
  _items.emplace_back(item);
  item->SetForceHidden(true);
}

void DynamicCurrencyOverlay::PruneDeadItems() {
  std::erase_if(ActiveItems, [](const auto& r) { return !r; });
  std::erase_if(_items, [](const auto& r) { return !r; });
}

// ---- animations ----

void DynamicCurrencyOverlay::AnimateNotEnoughCurrency(DynamicCurrencyOverlayItem* item) {
  if (item == nullptr) return;
  // A flash still running jumps to its end, so the colours read below are the ones from before it.
  engine::Tweens::Kill(item, true);
  GlobalCurrencyController* display = item->CurrencyController.Get();
  if (display == nullptr) return;
  engine::Graphic* graphics[] = {display->CurrencyImage.Get(), display->TextField.Get()};
  for (engine::Graphic* graphic : graphics) {
    if (graphic == nullptr) continue;
    // Read after the kill above and used as the end of the second tween. Read in the middle of a
    // flash, it would make a reddish colour permanent.
    const glm::vec4 original = graphic->color();
    const engine::Ref<engine::Graphic> ref(graphic);
    // The tween callbacks hold a reference instead of the raw pointer, because the graphic can be
    // destroyed while the flash runs.
    auto get = [ref] { return ref ? ref->color() : glm::vec4(0.0f); };
    auto set = [ref](glm::vec4 colour) {
      if (engine::Graphic* g = ref.Get()) g->SetColor(colour);
    };
    engine::TweenSequence flash = engine::Tweens::NewSequence();
    flash.Append(engine::Tweens::Color(get, set, kNotEnoughColor, kToRedDuration));
    flash.Append(engine::Tweens::Color(get, set, original, kBackDuration));
    // The item as target is what lets Kill and Complete find this flash; the punch below gets the
    // same target so both end together.
    flash.SetTarget(item);
    flash.SetLink(graphic);
    engine::Tween punch = TweenExtensions::BlendablePunchPosition(graphic->GetTransform(), kPunch, kPunchDuration,
                                                                  kPunchVibrato, kPunchElasticity);
    punch.SetTarget(item);
  }
}

void DynamicCurrencyOverlay::CancelAnimationNotEnoughCurrency(DynamicCurrencyOverlayItem* item) {
  if (item != nullptr) engine::Tweens::Complete(item);
}

void DynamicCurrencyOverlay::AnimateIn(float duration) { Fade(0.0f, 1.0f, duration); }

void DynamicCurrencyOverlay::AnimateOut(float duration) { Fade(1.0f, 0.0f, duration); }

void DynamicCurrencyOverlay::Fade(float from, float to, float duration) {
  engine::CanvasGroup* group = CanvasGroup.Get();
  if (group == nullptr) return;
  // One fade at a time: the newer one decides where the group ends.
  _fade.Kill();
  // Sets the start value at once, so an AnimateIn called halfway through a fade-out begins again
  // from 0, not from the alpha reached.
  group->SetAlpha(from);
  const engine::Ref<engine::CanvasGroup> ref(group);
  _fade = engine::Tweens::To(
      [ref] { return ref ? ref->alpha() : 0.0f; },
      [ref](float alpha) {
        if (engine::CanvasGroup* g = ref.Get()) g->SetAlpha(alpha);
      },
      to, duration);
  // Unscaled time keeps the fade running when the game's time scale is slowed or zero.
  _fade.SetUpdate(engine::UpdateType::Unscaled).SetLink(group);
}

}  // namespace zindle
