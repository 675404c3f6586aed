#pragma once
// The version check in the game: the running build's version (the application's version, which
// `zindle play --app-version` sets) held by the game root, and the checker with the two windows
// it opens, "ForceUpdate" and "ClaimReward".

namespace engine {
class Transform;
}

namespace zindle::content {

// The game root's version from the application's version text; a text that does not read is
// logged and 0.1.0 is used. Call once the game root exists.
void SetUpGameVersion();
// The checker among the managers.
void AddVersionChecker(engine::Transform* managers);

}  // namespace zindle::content
