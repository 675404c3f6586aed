#include "meta/game_windows/window_queue.h"

#include <exception>
#include <utility>

#include "gameplay/root/zindle_game.h"
#include "platform/engine/log.h"
#include "view/windows/window_manager.h"

namespace zindle {

namespace {

std::string Describe(const WindowDefinition* definition) {
  return definition != nullptr ? "'" + definition->ID + "'" : "(no definition)";
}

}  // namespace

// The queue moves on even when the callback throws, or one faulty opener would hold every later
// window back for good.
void WindowQueue::CloseAndAdvance(const engine::Ref<WindowQueue>& queue, const ClosedCallback& onClosed,
                                  const WindowReturnData& data) {
  try {
    if (onClosed) onClosed(data);
  } catch (...) {
    if (WindowQueue* q = queue.Get()) q->Advance();
    throw;
  }
  if (WindowQueue* q = queue.Get()) q->Advance();
}

WindowManager* WindowQueue::WindowMgr() const { return ZindleGame::WindowMgr(); }

void WindowQueue::EnqueueOpenWindowOnRoot(const std::string& ID, const std::any& context, ClosedCallback onClosed,
                                          OpenedCallback onOpened) {
  WindowManager* manager = WindowMgr();
  WindowDefinition* definition = manager != nullptr ? manager->GetWindowDefinitionFromID(ID) : nullptr;
  if (definition == nullptr) {
    engine::Log::Warning("[WindowQueue] EnqueueOpenWindowOnRoot() - No window definition with id '" + ID + "'");
  }
  EnqueueOpenWindowOnRoot(definition, context, std::move(onClosed), std::move(onOpened));
}

void WindowQueue::EnqueueOpenWindowOnRoot(WindowDefinition* definition, const std::any& context,
                                          ClosedCallback onClosed, OpenedCallback onOpened) {
  OpenWindowArgs args{definition, context, std::move(onClosed), std::move(onOpened)};
  if (_isActive) {
    if (!_enqueuedWindows) _enqueuedWindows = std::make_unique<std::deque<OpenWindowArgs>>();
    _enqueuedWindows->push_back(std::move(args));
    return;
  }
  _isActive = true;
  Open(std::move(args));
}

void WindowQueue::Open(OpenWindowArgs args) {
  // One close per request: the window manager's close and the open-nothing path below exclude
  // each other, and a late close of a window whose opening was abandoned is ignored.
  const auto closed = std::make_shared<bool>(false);
  const engine::Ref<WindowQueue> self(this);
  const ClosedCallback onClosed = args.OnClosedCallback;
  ClosedCallback wrapper = [self, onClosed, closed](const WindowReturnData& data) {
    if (*closed) return;
    *closed = true;
    CloseAndAdvance(self, onClosed, data);
  };

  WindowDefinition* definition = args.WindowDefinition.Get();
  WindowManager* manager = WindowMgr();
  WindowDetailPtr record;
  // What escaped the window manager's open, if anything.
  std::string error;
  if (manager != nullptr && definition != nullptr) {
    try {
      record = manager->OpenWindowOnRoot(definition, args.Context, wrapper, args.OnOpenedCallback);
    } catch (const std::exception& e) {
      error = e.what();
    } catch (...) {
      error = "an exception of unknown type";
    }
  }
  // Opened, or closed already inside the call (a window that failed its preparation): the
  // close has moved the queue on. What escaped that close is not lost.
  if (record != nullptr || *closed) {
    if (!error.empty()) {
      engine::Log::Error("[WindowQueue] Open() - Window " + Describe(definition) + " closed with an error: " + error);
    }
    return;
  }

  std::string reason = error;
  if (manager == nullptr) {
    reason = "there is no window manager";
  } else if (definition == nullptr) {
    reason = "the window is unknown";
  } else if (reason.empty()) {
    reason = "the window manager opened nothing";
  }
  *closed = true;
  engine::Log::Error("[WindowQueue] Open() - Window " + Describe(definition) + " did not open (" + reason +
                     "); the queue moves on");
  CloseAndAdvance(self, onClosed, WindowReturnData(definition, 0, std::any()));
}

void WindowQueue::Advance() {
  if (!_enqueuedWindows) {
    _isActive = false;
    return;
  }
  _isActive = !_enqueuedWindows->empty();
  if (!_isActive) return;
  OpenWindowArgs next = std::move(_enqueuedWindows->front());
  _enqueuedWindows->pop_front();
  Open(std::move(next));
}

}  // namespace zindle
