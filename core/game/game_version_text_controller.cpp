/*
 * Writes the current root's version string into the text component on its own object once, at
 * start, and leaves the text unchanged when the component, root or version is missing.
 */
#include "core/game/game_version_text_controller.h"

#include "core/game/a_game.h"
#include "core/versioning/game_version.h"
#include "platform/engine/game_object.h"

namespace zindle {

void GameVersionTextController::Awake() { _versionTextField = GetComponent<engine::Text>(); }

void GameVersionTextController::Start() {
  engine::Text* text = _versionTextField.Get();
  AGame* root = AGame::Instance();
  if (text == nullptr || root == nullptr || !root->GameVersion) return;
  text->SetText(root->GameVersion->GetString(VersionDepth, Prefix, ZeroFormatting));
}

}  // namespace zindle
