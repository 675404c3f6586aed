#pragma once
// A text label. It holds the text only; nothing is drawn.

#include <string>

#include "platform/engine/component.h"

namespace engine {

class Text : public Behaviour {
 public:
  const std::string& text() const { return text_; }
  virtual void SetText(std::string text) { text_ = std::move(text); }

 private:
  std::string text_;
};

}  // namespace engine
