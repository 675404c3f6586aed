#pragma once
// Raycasters find what lies under a pointer; the event system asks every active and enabled one
// and sorts their hits into one list, topmost first (event_system.h).

#include <climits>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/event_data.h"

namespace engine {

class Camera;

class BaseRaycaster : public Behaviour {
 public:
  BaseRaycaster();
  ~BaseRaycaster() override;
  BaseRaycaster(const BaseRaycaster&) = delete;
  BaseRaycaster& operator=(const BaseRaycaster&) = delete;

  // FindObjectsOfType<BaseRaycaster>(includeInactive), without a walk over every object.
  static std::vector<BaseRaycaster*> All(bool includeInactive = false);

  // Appends what lies under eventData.position.
  virtual void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) = 0;
  // The camera the raycaster sees through; none for screen overlays.
  virtual Camera* eventCamera() const = 0;
  // Raycasters of greater priority sort first; the lowest value means "no priority".
  virtual int sortOrderPriority() const { return INT_MIN; }
  virtual int renderOrderPriority() const { return INT_MIN; }
  // The topmost raycaster on this object or above it.
  BaseRaycaster* rootRaycaster() const;
};

}  // namespace engine
