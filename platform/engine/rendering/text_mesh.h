#pragma once
// A 3D text: the text that the mesh renderer on its object draws in the world (not in a canvas).
// Nothing is drawn; the text is kept for whoever reads it.

#include <string>
#include <utility>

#include "platform/engine/component.h"

namespace engine {

class TextMesh final : public Component {
 public:
  TextMesh() = default;
  const std::string& text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }

 private:
  std::string text_;
};

}  // namespace engine
