/*
 * Answers both window requests without opening a window: each wraps its callback in a closure,
 * which NextFrame runs as a coroutine on the owner.
 */
#include "gameplay/level_manager/level_windows.h"

#include <utility>

#include "platform/engine/routine.h"

namespace zindle {

namespace {

// Takes the action by value so that it lives in the coroutine's frame across the wait.
engine::Routine OnNextFrame(std::function<void()> action) {
  co_await engine::NextFrame{};
  action();
}

}  // namespace

void NextFrameLevelWindows::NextFrame(std::function<void()> action) {
  if (engine::Behaviour* owner = _owner.Get()) owner->StartCoroutine(OnNextFrame(std::move(action)));
}

void NextFrameLevelWindows::RequestRestartLevel(const RestartLevelContext& /*context*/, RestartClosed onClosed) {
  NextFrame([onClosed = std::move(onClosed)] {
    if (onClosed) onClosed(std::nullopt);
  });
}

void NextFrameLevelWindows::RequestAfterLevel(const AfterLevelRequest& /*request*/, AfterLevelClosed onClosed) {
  NextFrame([onClosed = std::move(onClosed)] {
    if (onClosed) onClosed(nullptr, nullptr);
  });
}

}  // namespace zindle
