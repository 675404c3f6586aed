#pragma once
// The view tree's states and linking choices.

namespace zindle {

enum class ShowState : int { Undefined = 0, Hidden = 1, Showing = 2, Shown = 3, Hiding = 4 };

enum class ViewBehaviourLinkType : int { Dynamic = 0, Manual = 1 };

enum class ViewBehaviourParentType : int { Immediate = 0, Root = 1 };

}  // namespace zindle
