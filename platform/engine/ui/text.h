#pragma once
// A text label: a graphic whose look is its text. Nothing is drawn; the text is kept exactly as
// written, rich-text tags included, so what the game wrote can be read back.

#include <memory>
#include <string>

#include "platform/engine/ui/font.h"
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
  // The label's font; null for the built-in one, which draws every character.
  const std::shared_ptr<const Font>& font() const { return font_; }
  void SetFont(std::shared_ptr<const Font> font) { font_ = std::move(font); }
  // Whether the label's font can draw every character of the text.
  bool CanDraw(std::string_view text) const { return font_ == nullptr || font_->HasCharacters(text); }

 private:
  std::string text_;
  std::shared_ptr<const Font> font_;
  bool supportRichText_ = true;
};

}  // namespace engine
