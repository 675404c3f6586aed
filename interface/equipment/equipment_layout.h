#pragma once
// One tab of the equipment window: the skins of one kind, a page at a time, in slots taken from
// an object pool (one page's worth is made when the pool is first needed; paging recycles and
// re-links them). EquipmentLayout<> is what every tab shares, with the class-wide list of the
// slots on screen; EquipmentLayout<TSkin, TSkins> is the tab of one kind.
//
// Showing the tab counts its pages (ceil(skins / ItemsPerPage)) and rebuilds the current page;
// hiding it returns every slot. The page is kept while hidden (clamped again when shown). Every
// rebuild resets the selection to the kind's active skin and, while the tab is visible, publishes
// the slots as CurrentlyVisibleItems. With no skins there are no pages: page 0, no slot, both
// paging buttons off.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/pools/pooled_objects.h"
#include "gameplay/skins/skin_definition.h"
#include "gameplay/skins/skin_definitions.h"
#include "gameplay/skins/skin_variables.h"
#include "gameplay/skins/skins_manager.h"
#include "interface/equipment/skin_slot_view.h"
#include "platform/engine/object.h"
#include "platform/engine/resources.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/button.h"
#include "platform/signals/signal.h"
#include "view/tab/tabs.h"

namespace zindle {

template <class TSkin = void, class TSkins = void>
class EquipmentLayout;

template <>
class EquipmentLayout<void, void> : public BaseTabController {
 public:
  using VisibleItems = std::vector<engine::Ref<SkinSlotView>>;

  // Raised with the new list (or null) whenever CurrentlyVisibleItems is set. Emptied, with the
  // list, by the reload reset.
  static engine::Signal<const VisibleItems*>& SignalVisibleItemsChanged();
  static const VisibleItems* CurrentlyVisibleItems();
  static void SetCurrentlyVisibleItems(const VisibleItems* items);

  // ---- editor data ----
  engine::Ref<const engine::Template> SlotTemplate;
  std::string PoolID;
  engine::Ref<engine::Transform> GridLayout;
  int ItemsPerPage = 9;
  engine::Ref<engine::Button> ButtonNextPage;
  engine::Ref<engine::Button> ButtonPrevPage;
  engine::Ref<SkinDefinitionVariable> SelectedSkin;

  // ---- state ----
  int CurrentPage = 0;
  int PageCount = 0;

  // Clamped to the pages; a page equal to the current one rebuilds nothing.
  void SetPage(int page);
  void NextPage() { SetPage(CurrentPage + 1); }
  void PrevPage() { SetPage(CurrentPage - 1); }

  const std::vector<engine::Ref<SkinSlotView>>& SpawnedSlots() const;
  // How many slots were taken from the pool so far (for checking that paging rebuilds only when
  // it must).
  int SlotsTakenOut() const { return _slotsTakenOut; }

  // The tab's skins in display order, and the kind's active skin.
  virtual std::vector<SkinDefinition*> Skins() const = 0;
  virtual SkinDefinition* ActiveSkin() const = 0;

  void OnShow() override;
  void OnHide() override;

 private:
  void RefreshItems();
  void RefreshButtons();
  void ReturnSlots();
  PooledObjects* Pool();
  int PerPage() const { return ItemsPerPage > 0 ? ItemsPerPage : 1; }

  std::shared_ptr<PooledObjects> _pool;
  std::optional<std::vector<engine::Ref<SkinSlotView>>> _spawnedSlots;
  engine::Ref<engine::Button> _subscribedNext;
  engine::Ref<engine::Button> _subscribedPrev;
  int _slotsTakenOut = 0;
};

template <class TSkin, class TSkins>
class EquipmentLayout : public EquipmentLayout<> {
 public:
  engine::Ref<TSkins> SkinList;

  std::vector<SkinDefinition*> Skins() const override {
    std::vector<SkinDefinition*> out;
    if (const TSkins* list = SkinList.Get()) {
      for (const engine::Ref<TSkin>& skin : list->Items) {
        if (TSkin* s = skin.Get()) out.push_back(s);
      }
    }
    return out;
  }
  SkinDefinition* ActiveSkin() const override { return SkinsManager::GetActiveSkin<TSkin>(); }
};

class EquipmentLayoutBalls : public EquipmentLayout<BallSkinDefinition, BallSkinDefinitions> {};
class EquipmentLayoutCharacters : public EquipmentLayout<CharacterSkinDefinition, CharacterSkinDefinitions> {};

}  // namespace zindle
