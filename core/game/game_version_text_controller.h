#pragma once
// Shows the root's game version in the text on its own object.

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ui/text.h"

namespace zindle {

class GameVersionTextController : public engine::Behaviour {
 public:
  int VersionDepth = 4;
  std::string Prefix = "v_";
  std::string ZeroFormatting = "0002";

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Ref<engine::Text> _versionTextField;
};

}  // namespace zindle
