/*
 * Turns each request of the level manager into a queued window and the window's untyped result
 * back into a typed callback. Both requests take the same path: find the queue, share a context
 * with the window, and on closing pass on the result or its absence. A null callback is accepted
 * everywhere.
 */
#include "interface/level_windows/queued_level_windows.h"

#include <memory>
#include <utility>

#include "meta/game_windows/level_window_contexts.h"
#include "core/game/a_game.h"
#include "meta/game_windows/window_queue.h"
#include "platform/engine/log.h"

namespace zindle {

namespace {

// Without a queue nothing could ever answer; the manager is told at once so it does not wait.
WindowQueue* Queue(const char* window) {
  auto* queue = AGame::Service<WindowQueue>();
  if (queue == nullptr) engine::Log::Error(std::string("[QueuedLevelWindows] no window queue for \"") + window + "\"");
  return queue;
}

}  // namespace

void QueuedLevelWindows::RequestRestartLevel(const RestartLevelContext& context, RestartClosed onClosed) {
  WindowQueue* queue = Queue(kRestartLevelWindow);
  if (queue == nullptr) {
    // This answer comes before the request returns, so a caller must be ready for it by then.
    if (onClosed) onClosed(std::nullopt);
    return;
  }
  queue->EnqueueOpenWindowOnRoot(
      kRestartLevelWindow, std::make_shared<RestartLevelContext>(context),
      [onClosed = std::move(onClosed)](const WindowReturnData& data) {
        if (!onClosed) return;
        // The pointer form of any_cast yields null for an empty or different result instead of
        // throwing.
        if (const auto* result = std::any_cast<RestartLevelResult>(&data.Result)) {
          onClosed(*result);
        } else {
          onClosed(std::nullopt);
        }
      });
}

void QueuedLevelWindows::RequestAfterLevel(const AfterLevelRequest& request, AfterLevelClosed onClosed) {
  WindowQueue* queue = Queue(kAfterLevelWindow);
  if (queue == nullptr) {
    if (onClosed) onClosed(nullptr, nullptr);
    return;
  }
  // Shared with the callback, which hands out a raw pointer and so must keep the context alive
  // until the window has closed.
  auto context = std::make_shared<AfterLevelContext>(AfterLevelContext::FromRequest(request));
  queue->EnqueueOpenWindowOnRoot(
      kAfterLevelWindow, context, [context, onClosed = std::move(onClosed)](const WindowReturnData& data) {
        if (!onClosed) return;
        if (const auto* result = std::any_cast<AfterLevelResult>(&data.Result)) {
          // The callback gets a pointer to this local copy, which is gone once the callback
          // returns.
          AfterLevelResult copy = *result;
          onClosed(context.get(), &copy);
        } else {
          onClosed(nullptr, nullptr);
        }
      });
}

}  // namespace zindle
