/*
 * Implements the abstract text accessors of the display on top of three label references. The
 * Enabled checks decide which fields the base refresh writes, while reads and writes go through
 * two shared helpers that tolerate a missing label.
 */
#pragma once
// The product view with three optional text labels: a field is shown exactly when its label is set.

#include <string>

#include "gameplay/purchasing/a_purchase_display.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/text.h"

namespace zindle {

class PurchaseDisplay : public APurchaseDisplay {
 public:
  engine::Ref<engine::Text> TitleText;
  engine::Ref<engine::Text> DescriptionText;
  engine::Ref<engine::Text> PriceText;

  // Asked anew on each refresh, so a label assigned later gets its text at the next state change.
  bool TitleEnabled() const override { return static_cast<bool>(TitleText); }
  bool DescriptionEnabled() const override { return static_cast<bool>(DescriptionText); }
  bool PriceEnabled() const override { return static_cast<bool>(PriceText); }
  std::string Title() const override { return TextOf(TitleText); }
  void SetTitle(std::string text) override { SetTextOf(TitleText, std::move(text)); }
  std::string Description() const override { return TextOf(DescriptionText); }
  void SetDescription(std::string text) override { SetTextOf(DescriptionText, std::move(text)); }
  std::string Price() const override { return TextOf(PriceText); }
  void SetPrice(std::string text) override { SetTextOf(PriceText, std::move(text)); }

 private:
  // A missing label reads the same as one with empty text.
  static std::string TextOf(const engine::Ref<engine::Text>& label) {
    const engine::Text* t = label.Get();
    return t != nullptr ? t->text() : std::string();
  }
  // Without a label the text is dropped, so setters may be called without asking Enabled first.
  static void SetTextOf(const engine::Ref<engine::Text>& label, std::string text) {
    if (engine::Text* t = label.Get()) t->SetText(std::move(text));
  }
};

}  // namespace zindle
