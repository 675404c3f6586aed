#pragma once
// The characters of the pitch and the goal effects: the figures' emote personalities; the kicker's figure with its animator (the kick
// blended by the aim, thirteen celebrations that hold the level's completion while they play),
// its controller and celebration camera; the goal shake on the game camera and the goal burst.
//
// The figure's look is its character skin: the skin view goes on the object named "Character"
// (KickerCharacter() below), beside its animator, and takes that animator as its own.

#include <string>

namespace engine {
class AnimatorController;
class Transform;
}  // namespace engine

namespace zindle::content {

inline constexpr int kCelebrationCount = 13;

// The emote personalities the levels' figures name ("Emotes/Personalities/Cheerful", ".../Grumpy")
// and the "EmoteFigure" level kind. Part of RegisterGameContent, before the level files are read.
void RegisterEmoteAssets();

// The kicker's animator controller: parameters "Kick", "Celebrate", "Reset" (triggers), "Random"
// (int) and "Aim" (float); states "Idle", "Kick" and "Celebration_0" .. "Celebration_12".
engine::AnimatorController MakeKickerAnimatorController();

// Under the world: the kicker (its controller reads the shared aim, stage and stage count); on
// the camera: its shake and the goal shake; a goal burst.
void BuildKicker(engine::Transform* world, engine::Transform* camera);

// The object that carries the kicker's animator and, once skinned, its look; null before the
// world is built.
engine::Transform* KickerCharacter();

// For the program's level line: the kicks and the celebration since the last call, as a person
// watching the kicker would tell them ("the kicker kicked 3 times and celebrated (dance 7 of 13,
// celebration camera on)").
std::string DescribeKickerSinceLastCall();

}  // namespace zindle::content
