/*
 * Fills one page of a grid with pooled slots and shares the resulting list through a single static
 * holder. OnShow counts the pages first, because RefreshItems and RefreshButtons both work from
 * PageCount; SetPage runs the same two when the page really changes. RefreshItems recycles the old
 * slots, takes and links new ones, resets the selection and publishes the list. OnHide gives the
 * slots back.
 */
#include "interface/equipment/equipment_layout.h"

#include <algorithm>

#include "core/pools/game_object_pools.h"
#include "core/reload/domain_reload_handler.h"
#include "gameplay/root/zindle_game.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"

namespace zindle {

namespace {

struct VisibleSlots {
  std::optional<EquipmentLayout<>::VisibleItems> items;
  std::unique_ptr<engine::Signal<const EquipmentLayout<>::VisibleItems*>> signal =
      std::make_unique<engine::Signal<const EquipmentLayout<>::VisibleItems*>>();
};

// Built on first use, so the holder is ready whichever static initialiser or caller reaches it
// first.
VisibleSlots& Visible() {
  static VisibleSlots slots;
  return slots;
}

const bool kVisibleSlotsReset = DomainReloadHandler::RegisterClearOnReload("EquipmentLayout::CurrentlyVisibleItems", [] {
  Visible().items.reset();
  Visible().signal->Clear();
});

}  // namespace

engine::Signal<const EquipmentLayout<>::VisibleItems*>& EquipmentLayout<>::SignalVisibleItemsChanged() {
  return *Visible().signal;
}

const EquipmentLayout<>::VisibleItems* EquipmentLayout<>::CurrentlyVisibleItems() {
  const auto& items = Visible().items;
  return items ? &*items : nullptr;
}

void EquipmentLayout<>::SetCurrentlyVisibleItems(const VisibleItems* items) {
  if (items != nullptr) {
    // Stores a copy of the vector, so clearing _spawnedSlots later leaves the published list as it
    // was until the next call. Listeners get a pointer to this copy, not to the caller's list.
    Visible().items = *items;
  } else {
    Visible().items.reset();
  }
  SignalVisibleItemsChanged().Emit(CurrentlyVisibleItems());
}

const std::vector<engine::Ref<SkinSlotView>>& EquipmentLayout<>::SpawnedSlots() const {
  static const std::vector<engine::Ref<SkinSlotView>> kNone;
  return _spawnedSlots ? *_spawnedSlots : kNone;
}

void EquipmentLayout<>::OnShow() {
  BaseTabController::OnShow();
  const int skins = static_cast<int>(Skins().size());
  // Rounds up: with 9 per page, 10 skins give (10 + 8) / 9 = 2 pages, and no skins give 8 / 9 = 0.
  PageCount = (skins + PerPage() - 1) / PerPage();
  RefreshItems();
  RefreshButtons();
  if (engine::Button* next = ButtonNextPage.Get()) {
    next->onClick().Add({this, &EquipmentLayout<>::NextPage});
    _subscribedNext = next;
  }
  if (engine::Button* prev = ButtonPrevPage.Get()) {
    prev->onClick().Add({this, &EquipmentLayout<>::PrevPage});
    _subscribedPrev = prev;
  }
}

void EquipmentLayout<>::OnHide() {
  BaseTabController::OnHide();
  if (engine::Button* next = _subscribedNext.Get()) next->onClick().Remove({this, &EquipmentLayout<>::NextPage});
  if (engine::Button* prev = _subscribedPrev.Get()) prev->onClick().Remove({this, &EquipmentLayout<>::PrevPage});
  _subscribedNext.Reset();
  _subscribedPrev.Reset();
  ReturnSlots();
}

void EquipmentLayout<>::SetPage(int page) {
  // With no pages the upper bound would be -1, below the lower one, which std::clamp does not
  // allow. NextPage on the last page clamps back to that page and ends at the check below.
  page = PageCount > 0 ? std::clamp(page, 0, PageCount - 1) : 0;
  if (page == CurrentPage) return;
  CurrentPage = page;
  RefreshItems();
  RefreshButtons();
}

PooledObjects* EquipmentLayout<>::Pool() {
  if (_pool) return _pool.get();
  if (GameObjectPools* pools = ZindleGame::SpawnPools()) {
    _pool = pools->GetOrCreatePool(PoolID, SlotTemplate.Get(), PerPage(), true, nullptr);
  }
  if (!_pool) {
    // Without the root's pools (or with a pool of that id that is not usable) the tab keeps one
    // of its own.
    _pool = std::make_shared<PooledObjects>();
    _pool->Initialize(PoolID, SlotTemplate.Get(), PerPage(), true, nullptr);
  }
  return _pool.get();
}

void EquipmentLayout<>::ReturnSlots() {
  if (!_spawnedSlots) return;
  for (auto it = _spawnedSlots->rbegin(); it != _spawnedSlots->rend(); ++it) {
    if (SkinSlotView* slot = it->Get()) Pool()->Recycle(slot->GetGameObject());
  }
  // Emptying the list keeps a slot from being recycled twice, as when a rebuild on the next show
  // follows OnHide.
  _spawnedSlots->clear();
}

void EquipmentLayout<>::RefreshItems() {
  if (!_spawnedSlots) _spawnedSlots.emplace();
  ReturnSlots();
  const std::vector<SkinDefinition*> skins = Skins();
  CurrentPage = PageCount > 0 ? std::clamp(CurrentPage, 0, PageCount - 1) : 0;
  const int first = CurrentPage * PerPage();
  // The last page may be short: with 20 skins, 9 per page and page 2, first is 18 and end is
  // min(27, 20) = 20, so two slots are taken.
  const int end = std::min(first + PerPage(), static_cast<int>(skins.size()));
  for (int i = first; i < end; ++i) {
    engine::GameObject* go = Pool()->TakeOut(GridLayout.Get(), false);
    ++_slotsTakenOut;
    if (go == nullptr) continue;
    // Moving each slot to the end in turn makes the child order match the skin order, whatever
    // order the pool hands objects out in.
    go->GetTransform()->SetAsLastSibling();
    auto* slot = go->GetComponent<SkinSlotView>();
    if (slot == nullptr) {
      engine::Log::Error("[EquipmentLayout] RefreshItems() - the slot template \"" + PoolID + "\" has no SkinSlotView");
      Pool()->Recycle(go);
      continue;
    }
    // A slot the pool made in advance woke before it had a place in the tree.
    LinkViewBehavior(slot);
    if (GetShowState() == ShowState::Shown && !slot->IsVisible()) slot->OnShowView(this);
    slot->LinkSkin(skins[static_cast<std::size_t>(i)]);
    _spawnedSlots->emplace_back(slot);
  }
  if (SkinDefinitionVariable* selected = SelectedSkin.Get()) selected->SetValue(ActiveSkin());
  if (IsVisible()) SetCurrentlyVisibleItems(&*_spawnedSlots);
}

void EquipmentLayout<>::RefreshButtons() {
  // Pages count from 0: with 3 pages, next is on for pages 0 and 1. With no pages the test is 0 <
  // -1, so it is off.
  if (engine::Button* next = ButtonNextPage.Get()) next->SetInteractable(CurrentPage < PageCount - 1);
  if (engine::Button* prev = ButtonPrevPage.Get()) prev->SetInteractable(CurrentPage > 0);
}

}  // namespace zindle
