#pragma once
// Something ordered by a priority.

namespace zindle {

class IPriorityItem {
 public:
  virtual ~IPriorityItem() = default;
  virtual int ItemPriority() const = 0;
};

}  // namespace zindle
