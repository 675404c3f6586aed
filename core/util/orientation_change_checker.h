#pragma once
// Raises a class-level event when the screen orientation changes.

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/screen.h"
#include "platform/signals/delegate.h"

namespace zindle {

class OrientationChangeChecker : public engine::Behaviour {
 public:
  using Handler = engine::Delegate<void(engine::ScreenOrientation)>;

  // Subscribing and unsubscribing are safe from any thread: the list is replaced, never changed in
  // place, so a running dispatch keeps the list it started with.
  struct OrientationEvent {
    void Add(Handler h);
    // Removes the latest matching subscription.
    void Remove(const Handler& h);
    void Invoke(engine::ScreenOrientation orientation) const;
    int Count() const;
    void Clear();

   private:
    mutable std::mutex mutex_;
    std::shared_ptr<const std::vector<Handler>> handlers_ = std::make_shared<const std::vector<Handler>>();
  };
  static OrientationEvent OrientationChangedEvent;

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::ScreenOrientation _orientation = engine::ScreenOrientation::Portrait;
};

}  // namespace zindle
