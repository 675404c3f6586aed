#pragma once
// Where the scenes use the visual framework: the levels' coins and gift boxes move through a
// transform animator, the after-level window's stars pulse in, and the interface has a frame canvas
// fitted to the screen by the canvas scaler, with black bars over the margins of its design area.

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace zindle::content {

// The star material and the canvas fit settings. Part of RegisterGameContent.
void RegisterVisualsAssets();

// A "Model" child of a pooled coin or gift box that a transform animator spins or wobbles, so the
// item's own transform (and its trigger) stays where the level put it.
void AddCollectableMotion(engine::GameObject& item, bool gift);

// Three stars above the window's reward that are revealed one after another and then pulse.
void AddAfterLevelStars(engine::Transform* panel);

// The interface's frame: an orthographic camera (one unit per pixel) and the world canvas the
// canvas scaler fits to the screen, under parent.
void BuildInterfaceFrame(engine::Transform* parent);

}  // namespace zindle::content
