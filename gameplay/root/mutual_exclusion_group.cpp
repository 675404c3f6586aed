/*
 * Keeps a list of weak handles and evaluates it again after each registration or removal, so that
 * the first live member is switched on and the rest off. With priorities 5, 2 and 2 for A, B and C
 * the order becomes B, C, A and B is on; once B leaves, C takes over.
 */
#include "gameplay/root/mutual_exclusion_group.h"

#include <algorithm>

namespace zindle {

void MutualExclusionGroup::RegisterView(IMutuallyExclusiveInstance* instance) {
  if (instance == nullptr) return;
  _registeredInstances.emplace_back(instance);
  UpdateVisibility();
}

void MutualExclusionGroup::UnregisterView(IMutuallyExclusiveInstance* instance) {
  if (instance == nullptr) return;
  if (engine::IsAlive(instance) && instance->IsActiveMutex()) instance->SetActiveMutex(false);
  // Searched only after the switch above: that call may change the list, which would invalidate an
  // iterator found earlier.
  const auto found = std::find_if(_registeredInstances.begin(), _registeredInstances.end(),
                                  [instance](const engine::Ref<IMutuallyExclusiveInstance>& r) { return r.Raw() == instance; });
  if (found != _registeredInstances.end()) _registeredInstances.erase(found);
  UpdateVisibility();
}

void MutualExclusionGroup::UpdateVisibility() {
  // Must come before the sort, whose comparison dereferences both handles without a null check.
  std::erase_if(_registeredInstances, [](const engine::Ref<IMutuallyExclusiveInstance>& r) { return r.Get() == nullptr; });
  if (_registeredInstances.empty()) return;
  std::stable_sort(_registeredInstances.begin(), _registeredInstances.end(),
                   [](const engine::Ref<IMutuallyExclusiveInstance>& a, const engine::Ref<IMutuallyExclusiveInstance>& b) {
                     return a->GetPriorityForMutex() < b->GetPriorityForMutex();
                   });
  // Copied first: switching a member may make another one register or leave.
  const std::vector<engine::Ref<IMutuallyExclusiveInstance>> members = _registeredInstances;
  for (std::size_t i = 0; i < members.size(); ++i) {
    // Resolved again at each step, as switching an earlier member may have destroyed this one.
    if (IMutuallyExclusiveInstance* member = members[i].Get()) member->SetActiveMutex(i == 0);
  }
}

std::vector<IMutuallyExclusiveInstance*> MutualExclusionGroup::RegisteredInstances() const {
  std::vector<IMutuallyExclusiveInstance*> out;
  for (const auto& r : _registeredInstances) {
    if (IMutuallyExclusiveInstance* member = r.Get()) out.push_back(member);
  }
  return out;
}

}  // namespace zindle
