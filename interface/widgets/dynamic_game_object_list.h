#pragma once
// A growing list of instances of one template, each reached through its component T. Item i is
// made on demand (with every item before it); ActivateFirstXItems / DeactivateRest switch the
// items' objects on and off, so a row of n entries shows exactly n of them. Disposing forgets the
// template, the parent and the items; the instances stay in the scene.
//
//   DynamicGameObjectList<CurrencyItemView> items;
//   items.Prefab = itemTemplate;
//   items.ParentTransform = row;
//   items.ActivateFirstXItems(3, true);
//   items.DeactivateRest(3);
//   items[0]->Show(...);
//
// Items are held weakly: one destroyed by someone else reads as null and is skipped.

#include <algorithm>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "core/variables/a_variable.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/resources.h"
#include "platform/engine/transform.h"

namespace zindle {

// A template was instantiated for a component it does not carry.
class MissingComponentException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

template <class T>
class DynamicGameObjectList {
  static_assert(std::is_base_of_v<engine::Component, T>, "the list's items are components");

 public:
  using ItemList = std::vector<engine::Ref<T>>;

  // ---- set by the owner ----
  engine::Ref<engine::Template> Prefab;
  engine::Ref<engine::Transform> ParentTransform;
  // Made on first use.
  std::optional<ItemList> Controllers;

  DynamicGameObjectList() = default;
  DynamicGameObjectList(const DynamicGameObjectList&) = delete;
  DynamicGameObjectList& operator=(const DynamicGameObjectList&) = delete;
  virtual ~DynamicGameObjectList() = default;

  virtual void Dispose() {
    Prefab.Reset();
    ParentTransform.Reset();
    Controllers.reset();
  }

  // How many items exist (made so far).
  int Count() const { return Controllers ? static_cast<int>(Controllers->size()) : 0; }

  T* operator[](int index) { return GetObjectAt(index); }

  // Null for a negative index; otherwise makes items until index exists.
  T* GetObjectAt(int index) {
    if (index < 0) return nullptr;
    if (!Controllers) Controllers.emplace();
    while (static_cast<int>(Controllers->size()) <= index) InstantiateNewObject();
    return (*Controllers)[static_cast<std::size_t>(index)].Get();
  }

  // Makes one more item under ParentTransform and appends it.
  virtual T* InstantiateNewObject() {
    engine::GameObject* go = engine::Instantiate(Prefab.Get(), ParentTransform.Get());
    T* component = go->GetComponent<T>();
    if (component == nullptr) {
      // No half-made item is left behind in the scene.
      engine::Destroy(go);
      throw MissingComponentException(std::string("[DynamicGameObjectList] InstantiateNewObject() - The template '") +
                                      Prefab->path() + "' has no " + TypeDisplayName(typeid(T)));
    }
    if (!Controllers) Controllers.emplace();
    Controllers->emplace_back(component);
    return component;
  }

  // Activates items 0..count-1; only those that exist unless createMissingItems.
  void ActivateFirstXItems(int count, bool createMissingItems) {
    if (count <= 0) return;
    if (createMissingItems) GetObjectAt(count - 1);
    if (!Controllers) return;
    const int n = std::min(count, static_cast<int>(Controllers->size()));
    for (int i = 0; i < n; ++i) SetItemActive(i, true);
  }

  // Deactivates every existing item from fromIndex on.
  void DeactivateRest(int fromIndex) {
    if (!Controllers) return;
    for (int i = std::max(fromIndex, 0); i < static_cast<int>(Controllers->size()); ++i) SetItemActive(i, false);
  }

  void DeactivateAll() { DeactivateRest(0); }

 private:
  void SetItemActive(int index, bool active) {
    if (T* item = (*Controllers)[static_cast<std::size_t>(index)].Get()) item->GetGameObject()->SetActive(active);
  }
};

}  // namespace zindle
