#pragma once
// The skins of the game: the ball, character and world skins read from skins/, the managers that
// keep the active ball and character skin, the world-skin service, and the views that wear them.

namespace engine {
class Transform;
}

namespace zindle {
class BallView;
class CharacterView;
}  // namespace zindle

namespace zindle::content {

inline constexpr const char* kActiveBallSkinVariable = "Variables/ActiveBallSkin";
inline constexpr const char* kActiveCharacterSkinVariable = "Variables/ActiveCharacterSkin";

// The skin assets and the two active-skin variables. Part of RegisterGameContent.
void RegisterSkinAssets();

// The ball and character skins managers (roots of their own, as singletons keep themselves across
// scene loads) and the world-skin service under managers; the skins' prices are checked against
// the game's wallet.
void BuildSkinManagers(engine::Transform* managers);

// Keeps the ball view wearing the active ball skin (a PlayerSkinView on the object given).
void FollowActiveBallSkin(engine::Transform* on, BallView* view);

// A character view "Character" under parent (body, head, animator) wearing the active character
// skin.
CharacterView* BuildCharacterSkinView(engine::Transform* parent);

}  // namespace zindle::content
