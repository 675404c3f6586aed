#pragma once
// What save objects and storages share: the marker type and the completion of an asynchronous
// load or save.

#include <functional>

namespace zindle {

// Marks save objects and storages alike.
class ISavableObject {
 public:
  virtual ~ISavableObject() = default;

 protected:
  ISavableObject() = default;
};

// The completion of an asynchronous load or save: the storage's save object, or null when the
// storage was disposed before the completion could be delivered.
using SaveCallback = std::function<void(ISavableObject*)>;

}  // namespace zindle
