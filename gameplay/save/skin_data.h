#pragma once
// The saved state of one skin, kept by the player data under the skin id in "sk".

#include <functional>

#include "core/saving/i_savable_object.h"
#include "gameplay/save/save_members.h"
#include "platform/signals/signal.h"

namespace zindle {

enum class SkinState : int { Undefined = 0, Locked = 1, Owned = 2 };

class SkinData {
 public:
  SkinData() = default;
  SkinData(const SkinData&) = delete;
  SkinData& operator=(const SkinData&) = delete;

  // Set by the player data when it hands the record out: marks player.dat dirty.
  std::function<void()> SaveCallback;

  // Raised with the new state after the save callback.
  engine::Signal<SkinState>& SignalStateChanged() { return _signalStateChanged; }

  SkinState State() const { return _state; }
  // A change is saved, then announced; the same state again does nothing.
  void SetState(SkinState state);
  bool IsSeen() const { return _isSeen; }
  // A change is saved (no signal).
  void SetIsSeen(bool seen);
  bool IsOwned() const { return _state == SkinState::Owned; }

  template <class V>
  void Describe(V& v) {
    SaveMembers::Member(v, "SkinData", "s", _state);
    SaveMembers::Member(v, "SkinData", "a", _isSeen);
  }
  // A state this game does not know is read as not yet decided, which the skins resolve anew.
  void OnDeserialized();

 private:
  engine::Signal<SkinState> _signalStateChanged;
  SkinState _state = SkinState::Undefined;
  bool _isSeen = false;
};

}  // namespace zindle
