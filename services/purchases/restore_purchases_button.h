#pragma once
// The button that asks the store to restore earlier purchases (Apple platforms only; elsewhere the
// press does nothing). It can be pressed exactly while the service is initialised and neither a
// purchase nor a restore runs.

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/button.h"

namespace zindle {

class IPurchasingManager;

class RestorePurchasesButton : public engine::Behaviour {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void Refresh();

 private:
  void OnClick();
  engine::Event<>::Handler ClickHandler();
  engine::Ref<engine::Button> _button;
  engine::Ref<IPurchasingManager> _listenedTo;
};

}  // namespace zindle
