#pragma once
// What the notification manager accepts: anything it can show as a toast.

namespace zindle {

class IInGameNotification {
 public:
  virtual ~IInGameNotification() = default;
};

}  // namespace zindle
