#pragma once
// The base of the game's records. A record opts in member by member through the serializer's
// Describe():
//
//   class CampaignDataSO : public AJsonSaveObjectDirty {
//    public:
//     int lvl = 0;
//     void WriteDefaults() override { lvl = 0; }
//     template <class V> void Describe(V& v) { v("lvl", lvl); }
//   };
//
// The flag itself is never described, so it is never saved.

#include "core/saving/a_save_object_dirty.h"
#include "core/saving/dirty_flag.h"

namespace zindle {

// The base of every dirty record of the game.
class AJsonSaveObjectDirty : public ASaveObjectDirty {
 protected:
  AJsonSaveObjectDirty() = default;
  DirtyFlag DirtyFlagValue() const override { return _dirtyFlag; }
  void SetDirtyFlagValue(DirtyFlag flag) override { _dirtyFlag = flag; }

 private:
  DirtyFlag _dirtyFlag = DirtyFlag::NoChange;
};

}  // namespace zindle
