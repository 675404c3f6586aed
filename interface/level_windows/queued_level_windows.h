#pragma once
// The level manager's windows, opened through the window queue so that they never stack with
// other queued windows. The restart window opens with a std::shared_ptr<RestartLevelContext>
// and closes with a RestartLevelResult; the after-level window opens with a
// std::shared_ptr<AfterLevelContext> and closes with an AfterLevelResult. Any other result, or
// none, reaches the manager as no result.

#include "gameplay/level_manager/level_windows.h"

namespace zindle {

class QueuedLevelWindows final : public ILevelWindows {
 public:
  void RequestRestartLevel(const RestartLevelContext& context, RestartClosed onClosed) override;
  void RequestAfterLevel(const AfterLevelRequest& request, AfterLevelClosed onClosed) override;
};

}  // namespace zindle
