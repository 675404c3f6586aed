#pragma once
// What the built-in player does with the equipment window. Every few completed levels, when it can
// afford a skin it does not own, it taps the equipment button of screen "Main", picks the tab of
// the dearest affordable skin, pages to it, taps its slot, buys it with the buy button (which also
// wears it) and closes the window. Each purchase is told as a line: the skin, its price and the
// balance after.
//
// Frame() runs in the built-in player's frame while the pitch is idle; it answers true while a
// visit is under way (the pitch waits).

#include <functional>
#include <string>

#include "platform/engine/object.h"

namespace zindle {
class EventAggregator;
class EventSkinShopAction;
class SkinDefinition;
}  // namespace zindle

namespace zindle::content {

class EquipmentPlayer {
 public:
  using Printer = std::function<void(const std::string&)>;
  static constexpr int kLevelsBetweenVisits = 3;

  explicit EquipmentPlayer(Printer print) : _print(std::move(print)) {}
  ~EquipmentPlayer();
  EquipmentPlayer(const EquipmentPlayer&) = delete;
  EquipmentPlayer& operator=(const EquipmentPlayer&) = delete;

  // pitchIdle: no window, no shot, the level ready; a visit starts only then.
  bool Frame(int levelsCompleted, bool pitchIdle);
  int Purchases() const { return _purchases; }

  // "equipped: ball "X", character "Y"" from the skins worn now.
  static std::string EquippedSkinsLine();

 private:
  enum class Step { Idle, Opening, Choosing, Buying, Closing };

  void Subscribe();
  void OnSkinShopAction(EventSkinShopAction& e);
  // One tap towards the target on the open window; false when the window is not there.
  void Act();

  Printer _print;
  EventAggregator* _bus = nullptr;
  Step _step = Step::Idle;
  int _lastVisitAt = 0;
  int _framesSinceTap = 0;
  int _visitFrames = 0;
  engine::Ref<SkinDefinition> _target;
  int _purchases = 0;
};

}  // namespace zindle::content
