/*
 * Polls the screen orientation and passes each change it sees to the subscribers. Start records
 * the first orientation without raising anything, so Update reports only later changes. The
 * handler list is static, so all checkers and subscribers share it.
 */
#include "core/util/orientation_change_checker.h"

#include "core/reload/domain_reload_handler.h"

namespace zindle {

OrientationChangeChecker::OrientationEvent OrientationChangeChecker::OrientationChangedEvent;

namespace {
const bool kReset = DomainReloadHandler::RegisterClearOnReload(
    "OrientationChangeChecker::OrientationChangedEvent", [] { OrientationChangeChecker::OrientationChangedEvent.Clear(); });
}

void OrientationChangeChecker::OrientationEvent::Add(Handler h) {
  std::lock_guard lock(mutex_);
  auto next = std::make_shared<std::vector<Handler>>(*handlers_);
  next->push_back(std::move(h));
  handlers_ = std::move(next);
}

void OrientationChangeChecker::OrientationEvent::Remove(const Handler& h) {
  std::lock_guard lock(mutex_);
  for (auto i = handlers_->size(); i-- > 0;) {
    if ((*handlers_)[i] == h) {
      // A dispatch may still be walking the old list, so the erase works on a copy. Removing A
      // from [A, B, A] leaves [A, B].
      auto next = std::make_shared<std::vector<Handler>>(*handlers_);
      next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
      handlers_ = std::move(next);
      return;
    }
  }
}

void OrientationChangeChecker::OrientationEvent::Invoke(engine::ScreenOrientation orientation) const {
  // Handlers run after the lock is released, so one may add or remove subscriptions without
  // deadlocking on the non-recursive mutex.
  std::shared_ptr<const std::vector<Handler>> snapshot;
  {
    std::lock_guard lock(mutex_);
    snapshot = handlers_;
  }
  for (const auto& h : *snapshot) h(orientation);
}

int OrientationChangeChecker::OrientationEvent::Count() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(handlers_->size());
}

void OrientationChangeChecker::OrientationEvent::Clear() {
  std::lock_guard lock(mutex_);
  // An empty list rather than null, because the other methods dereference the pointer.
  handlers_ = std::make_shared<const std::vector<Handler>>();
}

void OrientationChangeChecker::Start() { _orientation = engine::Screen::orientation(); }

void OrientationChangeChecker::Update() {
  const auto now = engine::Screen::orientation();
  if (now == _orientation) return;
  _orientation = now;
  OrientationChangedEvent.Invoke(now);
}

}  // namespace zindle
