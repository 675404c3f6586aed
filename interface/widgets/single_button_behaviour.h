#pragma once
// Views that give one button one action. The action is hooked to the button's click while the view
// is shown by its parent and unhooked when it is hidden; the button is the one on the same object
// unless set.
//
//   ButtonShowMenu         raises EventRequestMenu (the play screen's panels come back on it)
//   OpenURLButton          opens LinkToOpen's address, when there is one
//   OpenStoreListingButton opens the game's page in the store

#include "gameplay/terms/url_address.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/button.h"
#include "view/tree/a_view_behaviour.h"
#include "view/tree/base_parent_view_behaviour.h"

namespace zindle {

class SingleButtonBehaviour : public AViewBehaviour {
 public:
  // ---- editor data ----
  engine::Ref<engine::Button> Button;

  // The editor's reset: the button of this object.
  virtual void Reset();

  void OnShowView(BaseParentViewBehaviour* parentView) override;
  void OnHideView(BaseParentViewBehaviour* parentView) override;
  void OnDestroy() override;

  virtual void OnClick() = 0;

 private:
  void InvokeClick() { OnClick(); }
  engine::Event<>::Handler ClickHandler();
};

class ButtonShowMenu : public SingleButtonBehaviour {
 public:
  void OnClick() override;
};

class OpenStoreListingButton : public SingleButtonBehaviour {
 public:
  void OnClick() override;
};

class OpenURLButton : public SingleButtonBehaviour {
 public:
  URLAddress LinkToOpen;

  void OnClick() override;
};

}  // namespace zindle
