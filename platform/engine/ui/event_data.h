#pragma once
// What the event system hands to the pointer handlers.

#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/object.h"
#include "platform/engine/input.h"

namespace engine {

class GameObject;
class Camera;
class BaseRaycaster;

// One object under the pointer, as a raycaster found it.
struct RaycastResult {
  Ref<GameObject> gameObject;
  Ref<BaseRaycaster> module;
  // From the event camera to the hit point (0 on an overlay canvas).
  float distance = 0.0f;
  // Position in the raycasters' list of hits before sorting.
  int index = 0;
  // Drawing depth of the graphic hit in its root canvas.
  int depth = 0;
  int sortingLayer = 0;
  int sortingOrder = 0;
  glm::vec3 worldPosition{0.0f};
  glm::vec3 worldNormal{0.0f};
  glm::vec2 screenPosition{0.0f};

  bool isValid() const { return gameObject && module; }
  void Clear() { *this = RaycastResult{}; }
};

// The state of one pointer (a finger), kept by the event system from press to release. Objects are
// held weakly: a destroyed one reads as empty.
class PointerEventData {
 public:
  int pointerId = 0;
  InputButton button = InputButton::Left;
  // Screen pixels, origin bottom-left.
  glm::vec2 position{0.0f};
  // Movement since the previous event of this pointer.
  glm::vec2 delta{0.0f};
  glm::vec2 pressPosition{0.0f};

  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  // The object the pointer entered last and the chain of objects it is over (that one and its
  // ancestors up to where the enter stopped).
  Ref<GameObject> pointerEnter;
  std::vector<Ref<GameObject>> hovered;
  // The object that took the press (a down or click handler) and the object first hit by it.
  Ref<GameObject> pointerPress;
  Ref<GameObject> rawPointerPress;
  Ref<GameObject> lastPress;
  // The object that will get the drag, and whether a drag is under way.
  Ref<GameObject> pointerDrag;
  bool dragging = false;
  // A release on the pressed object clicks while this holds; a drag clears it.
  bool eligibleForClick = false;
  // A handler of the potential drag may clear it to start dragging at the first movement.
  bool useDragThreshold = true;
  int clickCount = 0;
  float clickTime = 0.0f;

  bool used = false;
  void Use() { used = true; }
  void Reset() { used = false; }

  bool IsPointerMoving() const { return delta.x != 0.0f || delta.y != 0.0f; }
  // The cameras of the raycasters behind the current hit and the press hit (none for overlays).
  Camera* enterEventCamera() const;
  Camera* pressEventCamera() const;
};

}  // namespace engine
