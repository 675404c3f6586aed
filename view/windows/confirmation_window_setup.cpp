/*
 * Gives a new confirmation setup its default term settings and button colours; position, enabled
 * flags and back-key side come from the header.
 */
#include "view/windows/confirmation_window_setup.h"

#include "core/util/color_helper.h"

namespace zindle {

namespace {
glm::vec4 Hex(const char* hex) { return ColorHelper::ConvertStringToColor(hex); }
}  // namespace

// These button colours take precedence over the white in-class initialisers.
ConfirmationWindowSetup::ConfirmationWindowSetup()
    : TitleTerm(false, glm::vec4(1.0f), false, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f)),
      MainTextTerm(false, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f), false, Hex("CACACAFF")),
      YesTerm(true, Hex("325800FF"), true, Hex("D7FF7CDA")),
      YesButtonColor(Hex("98E800FF")),
      NoTerm(true, Hex("4F1500FF"), true, Hex("FFAA7CDA")),
      NoButtonColor(Hex("FF6400FF")) {}

}  // namespace zindle
