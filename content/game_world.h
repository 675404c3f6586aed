#pragma once
// The pitch side of the game's scenes: the level camera, the ball, the shot curve and its dots
// (kept across screens with the level manager), and the aim area of the play screen.

namespace engine {
class Transform;
}

namespace zindle {
class LevelManager;
}

namespace zindle::content {

// The shared variables the aim, the curve and the ball talk through, the shot dot and the impact
// burst templates. Part of RegisterGameContent.
void RegisterGameWorldAssets();

// The camera rig (linked to the level manager), the curve evaluator and drawer, and the ball.
void BuildGameWorld(LevelManager* levels);

// The full-screen drag area that aims and shoots, and the cancel area in its top right corner,
// under the play screen's canvas.
void BuildAimArea(engine::Transform* screen);

}  // namespace zindle::content
