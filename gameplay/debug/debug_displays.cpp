/*
 * Both displays write their text anew in each Update and keep nothing between frames; a text that
 * resolves to null is skipped.
 */
#include "gameplay/debug/debug_displays.h"

#include <fmt/format.h>

#include <string>

#include "gameplay/save/app_data_so.h"
#include "gameplay/save/save_data.h"
#include "platform/physics/physics.h"

namespace zindle {

void DebugInterstitialSkipTokensDisplay::Update() {
  engine::Text* text = _text.Get();
  if (text == nullptr) return;
  // The save data is asked again each frame, so the count appears without any event once loading
  // ends.
  const AppDataSO* app = SaveData::IsLoaded() ? SaveData::AppData() : nullptr;
  text->SetText(app != nullptr ? std::to_string(app->InterstitalSkipTokens()) : "?");
}

void DebugPhysicsContactOffsetDisplay::Update() {
  // Shortest form that reads back as the same float.
  if (engine::Text* text = _text.Get()) text->SetText(fmt::format("{}", engine::Physics::defaultContactOffset()));
}

}  // namespace zindle
