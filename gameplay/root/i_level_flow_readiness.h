#pragma once
// What the game's start waits for of the level flow, without knowing who drives it: the level
// manager registers itself under this interface when it wakes, and the root's start routine only
// looks it up. A destroyed implementer reads as absent.

namespace zindle {

class ILevelFlowReadiness {
 public:
  virtual ~ILevelFlowReadiness() = default;

  // True once the level flow can take the player; the queue of do-when-loaded actions waits for it.
  virtual bool IsLevelFlowReady() const = 0;
};

}  // namespace zindle
