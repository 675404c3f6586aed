#pragma once
// The head-up display of the play screen and the currency overlay above every window: their
// templates and animations, and the scene objects that carry them.

namespace engine {
class Transform;
}

namespace zindle {
class SpawnPoolInitializer;
class WindowManager;
}  // namespace zindle

namespace zindle::content {

// Templates, animator controllers and term lists of the display, the messages, the toasts and the
// overlay. Part of RegisterGameContent.
void RegisterHudAssets();

// The pools the display needs from the game root ("hintMessages", the toasts).
void AddHudPools(SpawnPoolInitializer& pools);

// On the play screen: the level progress with its stage dots, the goal, miss and final-stage
// messages, the toasts' manager and the skip-level button in its slide-in panel.
void BuildHud(engine::Transform* screen);

// In the managers' scene, on the window manager's top layer: the currency overlay with its fly-in,
// linked to the window extensions service (made here) so windows and screens name their currencies.
void BuildCurrencyOverlay(WindowManager& windows);

}  // namespace zindle::content
