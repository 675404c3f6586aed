#pragma once
// The group in which at most one member is shown at a time; the game root owns the one the
// feature hints share. For now only the shell the root needs: it is made without arguments and
// registered as a service. The membership rules come with the hints.
//
// An engine object only for its liveness: the root's service entry reads empty once it is freed.

#include "platform/engine/object.h"

namespace zindle {

class MutualExclusionGroup : public engine::Object {
 public:
  MutualExclusionGroup() : engine::Object("MutualExclusionGroup") {}
};

}  // namespace zindle
