#pragma once
// What the program tells of the skins: once the saves are loaded and both kinds wear their
// restored skin, the active ball and character skin and how many of each kind are owned; then
// the world skin on the scenery each time it changes.

#include <functional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace zindle {
class WorldSkin;
}

namespace zindle::content {

class SkinsReport : public engine::Behaviour {
 public:
  using Printer = std::function<void(const std::string& line)>;
  Printer Print;

  void LateUpdate() override;

 private:
  bool _skinsReported = false;
  engine::Ref<const WorldSkin> _worldSkin;
};

}  // namespace zindle::content
