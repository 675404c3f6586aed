#pragma once
// A part of a skin slot (icon, lock, price, name, ...) that follows the slot view on its own
// object or above it. While shown it is linked to that view's skin, when the skin is of its kind
// TSkin; SkinSlotElement<> takes every kind. Subclasses draw in OnSkinLinked and undo what they
// subscribed in OnSkinWillUnlink.

#include "gameplay/save/skin_data.h"
#include "gameplay/skins/skin_definition.h"
#include "interface/equipment/skin_slot_view.h"
#include "platform/engine/object.h"
#include "view/tree/a_view_behaviour.h"

namespace zindle {

template <class TSkin = SkinDefinition>
class SkinSlotElement : public AViewBehaviour {
 public:
  SkinSlotView* LinkedParent() const { return _linkedParent.Get(); }
  TSkin* LinkedSkin() const { return _linkedSkin.Get(); }
  SkinData* LinkedSkinData() const { return _linkedSkin.Get() != nullptr ? _linkedSkinData : nullptr; }

  void OnShow() override {
    AViewBehaviour::OnShow();
    LinkToParent();
  }
  void OnHide() override {
    UnlinkSkin();
    DropParent();
    AViewBehaviour::OnHide();
  }
  void OnDestroy() override {
    UnlinkSkin();
    DropParent();
    AViewBehaviour::OnDestroy();
  }

  // A skin of another kind (or none) leaves the element unlinked.
  void LinkSkin(SkinDefinition* skin, SkinData* data) {
    UnlinkSkin();
    TSkin* typed = dynamic_cast<TSkin*>(skin);
    if (typed == nullptr) return;
    _linkedSkin = typed;
    _linkedSkinData = data;
    OnSkinLinked(typed, data);
  }

  void UnlinkSkin() {
    if (_linkedSkin.Get() == nullptr) return;
    OnSkinWillUnlink();
    _linkedSkin.Reset();
    _linkedSkinData = nullptr;
  }

 protected:
  virtual void OnSkinLinked(TSkin* skin, SkinData* data) = 0;
  virtual void OnSkinWillUnlink() {}

 private:
  void LinkToParent() {
    DropParent();
    SkinSlotView* parent = GetComponent<SkinSlotView>();
    if (parent == nullptr) parent = GetComponentInParent<SkinSlotView>(true);
    if (parent == nullptr) return;
    _linkedParent = parent;
    parent->SignalSkinLinked.Connect(this, &SkinSlotElement::OnParentLinked);
    LinkSkin(parent->LinkedSkin(), parent->LinkedSkinData());
  }
  void DropParent() {
    if (SkinSlotView* parent = _linkedParent.Get()) parent->SignalSkinLinked.Disconnect(this, &SkinSlotElement::OnParentLinked);
    _linkedParent.Reset();
  }
  void OnParentLinked(SkinDefinition* skin, SkinData* data) { LinkSkin(skin, data); }

  engine::Ref<SkinSlotView> _linkedParent;
  engine::Ref<TSkin> _linkedSkin;
  SkinData* _linkedSkinData = nullptr;
};

}  // namespace zindle
