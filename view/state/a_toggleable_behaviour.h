#pragma once
// Toggleables: components with one on/off state that they show by changing other objects. Code
// only writes State; nothing is applied at wake, so a toggle shows its designed look until then.
// Writing the same state again applies it again.

#include <glm/vec4.hpp>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace zindle {

class AToggleableBehaviour : public engine::Behaviour {
 public:
  bool State() const { return _state; }
  // Stores the state, then applies it.
  virtual void SetState(bool state);
  virtual void UpdateState() = 0;

  // Editor data: the starting value (not applied until the first write).
  bool _state = false;

 protected:
  // The component on the toggle's own object, looked up again only while none is known.
  template <class T>
  T* Cached(engine::Ref<T>& cache) const {
    if (!cache) cache = GetComponent<T>();
    return cache.Get();
  }
};

inline constexpr glm::vec4 kToggleWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 kToggleGrey{0.5f, 0.5f, 0.5f, 1.0f};

}  // namespace zindle
