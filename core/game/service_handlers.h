#pragma once
// The interfaces through which a registered service receives the root's fan-out calls. They are
// meant for plain-object services: a scene component already gets the engine's own calls.

#include "platform/signals/event.h"

namespace zindle {

class IUpdateHandler {
 public:
  virtual ~IUpdateHandler() = default;
  virtual void Update() = 0;
};

class IApplicationPauseHandler {
 public:
  virtual ~IApplicationPauseHandler() = default;
  virtual void OnApplicationPause(bool pauseStatus) = 0;
};

class IApplicationQuitHandler {
 public:
  virtual ~IApplicationQuitHandler() = default;
  virtual void OnApplicationQuit() = 0;
};

class IOnEndOfFrameHandler {
 public:
  using ChangeEvent = engine::Event<IOnEndOfFrameHandler*, bool>;
  virtual ~IOnEndOfFrameHandler() = default;
  // Raised by the handler, with itself as sender, whenever it starts or stops wanting calls.
  virtual ChangeEvent& OnEndOfFrameCallbackChange() = 0;
  virtual bool EndOfFrameCallbackEnabled() const = 0;
  virtual void OnEndOfFrame() = 0;
};

}  // namespace zindle
