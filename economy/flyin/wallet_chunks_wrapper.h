#pragma once
// Relays a pocket's animate requests as an event, without chunks of its own, for a view that
// animates them itself (and moves the display value through UpdateCurrency as its chunks land).

#include <optional>

#include <glm/vec3.hpp>

#include "economy/currency/wallet.h"
#include "economy/flyin/animate_request_listener.h"
#include "platform/signals/event.h"
#include "view/tree/a_view_behaviour.h"

namespace zindle {

class AWalletChunksWrapper : public AViewBehaviour, public AnimateRequestListener<AWalletChunksWrapper> {
 public:
  // (delta, where the chunks start, the currency); a double change's delta is its whole units.
  engine::Event<int, std::optional<glm::vec3>, ABaseCurrencyDefinition*> OnCurrencyChanged;

  // Adds to the linked pocket's display value.
  void UpdateCurrency(int chunkSize);

  // Throw InvalidCastError when someone listens and the definition is not of the pocket's kind.
  virtual void OnCurrencyAnimateChange(ACurrencyPocketT<int>* pocket, CurrencyAnimatedChange<int> change);
  virtual void OnCurrencyAnimateChange(ACurrencyPocketT<double>* pocket, CurrencyAnimatedChange<double> change);

 protected:
  void OnShow() override;
  void OnHide() override;
  void OnDestroy() override;
};

// Takes its pocket from a given wallet (not owned; read when set).
class WalletChunksWrapper : public AWalletChunksWrapper {
 public:
  zindle::Wallet* Wallet() const { return _wallet; }
  void SetWallet(zindle::Wallet* wallet);
  void SetWalletAndCurrency(zindle::Wallet* wallet, ABaseCurrencyDefinition* definition);
  // Unsubscribes, stores and subscribes again; the pocket stays the one linked before.
  void SetCurrencyDefinition(ABaseCurrencyDefinition* definition) override;

 private:
  zindle::Wallet* _wallet = nullptr;
};

}  // namespace zindle
