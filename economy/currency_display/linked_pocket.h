#pragma once
// The pocket a display or a fly-in follows. Pockets belong to their wallet; this holds one weakly,
// so a follower that outlives the wallet (scene teardown, a rebuilt wallet) reads none instead of
// reaching into a freed pocket.

#include <memory>

#include "economy/currency/currency_pocket.h"

namespace zindle {

class LinkedPocket {
 public:
  LinkedPocket() = default;
  explicit LinkedPocket(ACurrencyPocket* pocket) { Set(pocket); }

  // None (or a pocket not held by shared ownership) clears it.
  void Set(ACurrencyPocket* pocket) {
    _int.reset();
    _double.reset();
    if (auto* i = dynamic_cast<ACurrencyPocketT<int>*>(pocket)) _int = i->weak_from_this();
    if (auto* d = dynamic_cast<ACurrencyPocketT<double>*>(pocket)) _double = d->weak_from_this();
  }
  void Reset() { Set(nullptr); }

  // Only valid for immediate use: the wallet keeps the pocket alive, not this.
  ACurrencyPocketT<int>* Int() const { return _int.lock().get(); }
  ACurrencyPocketT<double>* Double() const { return _double.lock().get(); }
  ACurrencyPocket* Get() const {
    if (auto* i = Int()) return i;
    return Double();
  }
  explicit operator bool() const { return Get() != nullptr; }

  // Connects the owner's handler for the linked pocket's kind to the signal `signalOf` picks on
  // that pocket, unless it is connected already (a signal calls a twice-connected slot twice).
  template <class Owner, class IntSlot, class DoubleSlot, class SignalOf>
  void ConnectOnce(Owner* owner, IntSlot intSlot, DoubleSlot doubleSlot, SignalOf signalOf) const {
    if (auto* i = Int()) {
      auto& signal = signalOf(*i);
      if (!signal.IsConnected(owner, intSlot)) signal.Connect(owner, intSlot);
    } else if (auto* d = Double()) {
      auto& signal = signalOf(*d);
      if (!signal.IsConnected(owner, doubleSlot)) signal.Connect(owner, doubleSlot);
    }
  }
  template <class Owner, class IntSlot, class DoubleSlot, class SignalOf>
  void Disconnect(Owner* owner, IntSlot intSlot, DoubleSlot doubleSlot, SignalOf signalOf) const {
    if (auto* i = Int()) signalOf(*i).Disconnect(owner, intSlot);
    if (auto* d = Double()) signalOf(*d).Disconnect(owner, doubleSlot);
  }
  // Adds to the pocket's display value, whichever its kind; nothing without one.
  void AddDisplayValue(int whole, double remainder = 0.0) const {
    if (auto* i = Int()) {
      i->AddDisplayValue(whole);
    } else if (auto* d = Double()) {
      d->AddDisplayValue(static_cast<double>(whole) + remainder);
    }
  }

 private:
  std::weak_ptr<ACurrencyPocketT<int>> _int;
  std::weak_ptr<ACurrencyPocketT<double>> _double;
};

}  // namespace zindle
