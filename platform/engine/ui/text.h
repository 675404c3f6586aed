#pragma once
// A text label: a graphic whose look is its text. Nothing is drawn; the text is kept exactly as
// written, rich-text tags included, so what the game wrote can be read back.

#include <string>

#include "platform/engine/ui/graphic.h"

namespace engine {

class Text : public Graphic {
 public:
  const std::string& text() const { return text_; }
  virtual void SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    SetVerticesDirty();
  }
  // Whether tags in the text are read as markup when drawn; the text itself is never changed.
  bool supportRichText() const { return supportRichText_; }
  void SetSupportRichText(bool value) {
    if (value == supportRichText_) return;
    supportRichText_ = value;
    SetVerticesDirty();
  }

 private:
  std::string text_;
  bool supportRichText_ = true;
};

}  // namespace engine
