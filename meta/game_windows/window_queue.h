#pragma once
// Opens root windows one after another in arrival order, so that the after-level, restart and gift
// windows never stack. A request waits while a window the queue opened is open; when that window
// has closed, its opener's closed callback runs first and the next request opens after it (in the
// same call stack). Windows opened straight through the window manager take no part.
//
// A request for which the window manager opens nothing (an unknown id, a window that cannot be
// loaded or whose preparation throws) is logged, its closed callback gets return data without a
// result, and the queue moves on at once instead of waiting for a close that never comes.

#include <any>
#include <cstddef>
#include <deque>
#include <memory>
#include <string>

#include "core/game/a_service_manager.h"
#include "platform/engine/object.h"
#include "view/windows/window_definition.h"
#include "view/windows/window_detail.h"
#include "view/windows/window_return_data.h"

namespace zindle {

class WindowManager;

// One queued request.
struct OpenWindowArgs {
  engine::Ref<zindle::WindowDefinition> WindowDefinition;
  std::any Context;
  WindowDetail::ClosedCallback OnClosedCallback;
  WindowDetail::OpenedCallback OnOpenedCallback;
};

class WindowQueue : public AServiceManager<WindowQueue> {
 public:
  using ClosedCallback = WindowDetail::ClosedCallback;
  using OpenedCallback = WindowDetail::OpenedCallback;

  // The definition is looked up by id through the window manager; an unknown id counts as a
  // request that opens nothing.
  void EnqueueOpenWindowOnRoot(const std::string& ID, const std::any& context = {}, ClosedCallback onClosed = {},
                               OpenedCallback onOpened = {});
  void EnqueueOpenWindowOnRoot(WindowDefinition* definition, const std::any& context = {},
                               ClosedCallback onClosed = {}, OpenedCallback onOpened = {});

  // A window the queue opened is open.
  bool IsActive() const { return _isActive; }
  // Requests waiting behind it.
  std::size_t EnqueuedCount() const { return _enqueuedWindows ? _enqueuedWindows->size() : 0; }

 private:
  void Open(OpenWindowArgs args);
  void Advance();
  // The opener's closed callback, then the advance (when the queue still exists).
  static void CloseAndAdvance(const engine::Ref<WindowQueue>& queue, const ClosedCallback& onClosed,
                              const WindowReturnData& data);
  WindowManager* WindowMgr() const;

  bool _isActive = false;
  // Made for the first request that has to wait.
  std::unique_ptr<std::deque<OpenWindowArgs>> _enqueuedWindows;
};

}  // namespace zindle
