#pragma once
// The mark of a view tree's root.

#include "view/tree/i_parent_view_behaviour.h"

namespace zindle {

// Marks the roots of view trees (screen and window controllers). Virtual, so that a root which is
// also a BaseParentViewBehaviour holds one IParentViewBehaviour and lookups by it stay unambiguous.
class IRootParentBehaviour : public virtual IParentViewBehaviour {};

}  // namespace zindle
