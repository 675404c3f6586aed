#pragma once
// How soon a change to a saved record must reach the disk, and when a dirty storage is saved.

namespace zindle {

// How soon a change must be saved; higher values are more urgent and win.
enum class DirtyFlag : int {
  NoChange = 0,
  Manual = 1,              // no automatic save: the owner calls Save() itself
  OnApplicationPause = 2,  // when the application pauses (or quits)
  WithinOneSecond = 3,     // about one second of real time later
  OnEndOfFrame = 4,        // at the end of this frame
  Immediate = 5,           // before SetDirty returns
};

// When a dirty storage is next saved.
enum class SavingTime : int {
  None = 0,
  ApplicationPaused = 1,
  OneSecond = 2,
  EndOfFrame = 3,
};

const char* ToString(DirtyFlag flag);
const char* ToString(SavingTime time);

class IDirtyFlag {
 public:
  virtual ~IDirtyFlag() = default;
  virtual void SetDirty(DirtyFlag flag) = 0;
  virtual DirtyFlag GetDirtyFlag() const = 0;

 protected:
  IDirtyFlag() = default;
};

}  // namespace zindle
