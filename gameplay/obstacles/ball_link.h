#pragma once
// How obstacles and collectables tell the ball from anything else: the ball is the object that
// carries the BallController.

#include "gameplay/ball/ball_controller.h"
#include "platform/engine/game_object.h"
#include "platform/physics/physics.h"

namespace zindle::detail {

// The body carries a BallController.
inline bool IsBallBody(const engine::Rigidbody* body) {
  return body != nullptr && body->GetComponent<BallController>() != nullptr;
}

// The collider's object or one of its ancestors carries a BallController.
inline bool IsBallCollider(const engine::Collider* collider) {
  return collider != nullptr && collider->GetComponentInParent<BallController>(true) != nullptr;
}

}  // namespace zindle::detail
