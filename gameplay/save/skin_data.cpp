/*
 * Both setters ignore an unchanged value and otherwise store the new one before running the save
 * callback.
 */
#include "gameplay/save/skin_data.h"
#include "core/saving/i_savable_object.h"

namespace zindle {

void SkinData::SetState(SkinState state) {
  if (state == _state) return;
  _state = state;
  if (SaveCallback) SaveCallback();
  _signalStateChanged.Emit(state);
}

void SkinData::OnDeserialized() {
  // A stored 7, for example, becomes Undefined, without a save callback or signal.
  if (_state != SkinState::Locked && _state != SkinState::Owned) _state = SkinState::Undefined;
}

void SkinData::SetIsSeen(bool seen) {
  if (seen == _isSeen) return;
  _isSeen = seen;
  if (SaveCallback) SaveCallback();
}

}  // namespace zindle
