/*
 * Passes a badge's wish to be shown to a shared exclusion group and switches the game object when
 * told to. TrySetActive records the wish and joins or leaves the group, while SetActiveMutex does
 * the switching. Without a group the wish is applied directly.
 */
#include "interface/alerts/mutually_exclusive_game_object.h"

#include "gameplay/root/mutual_exclusion_group.h"
#include "gameplay/root/zindle_game.h"
#include "platform/engine/game_object.h"

namespace zindle {

bool MutuallyExclusiveGameObject::IsActiveMutex() const { return GetGameObject()->activeSelf(); }

void MutuallyExclusiveGameObject::SetActiveMutex(bool active) {
  if (GetGameObject()->activeSelf() == active) return;
  // Switching the object off can run OnDisable before SetActive returns, and the flag lets
  // OnDisable tell that from an outside disable.
  _switching = true;
  GetGameObject()->SetActive(active);
  _switching = false;
}

void MutuallyExclusiveGameObject::TrySetActive(bool active) {
  MutualExclusionGroup* group = ZindleGame::HintMutexGroup();
  if (active != _isMutexRegistered) {
    _isMutexRegistered = active;
    if (group == nullptr) {
      SetActiveMutex(active);
    } else if (active) {
      group->RegisterView(this);
    } else {
      group->UnregisterView(this);
    }
    return;
  }
  // A repeated wish to show changes nothing here, because the group may be holding this badge back
  // for a better one.
  if (!active && IsActiveMutex()) SetActiveMutex(false);
}

void MutuallyExclusiveGameObject::LeaveGroup() {
  if (!_isMutexRegistered) return;
  // Cleared first, so a disable followed by destruction unregisters once.
  _isMutexRegistered = false;
  if (MutualExclusionGroup* group = ZindleGame::HintMutexGroup()) group->UnregisterView(this);
}

void MutuallyExclusiveGameObject::OnDisable() {
  if (_switching) return;
  LeaveGroup();
}

void MutuallyExclusiveGameObject::OnDestroy() { LeaveGroup(); }

}  // namespace zindle
