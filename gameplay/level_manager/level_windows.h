#pragma once
// What the level manager asks of the windows that open along a level: the restart window after a
// miss and the after-level window after the last stage. The windows live in the interface layer,
// which implements ILevelWindows and hands it to the manager (LevelManager::SetLevelWindows); the
// manager only builds the request and reacts to the answer.
//
// Until a window answers, the game waits. Without windows the manager falls back to
// NextFrameLevelWindows, which answers "no result" on the next frame so the game moves on.

#include <functional>
#include <optional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace zindle {

class AfterLevelContext;
class AfterLevelResult;

enum class RestartType : int { RestartLevel = 0, RestartStage = 1 };

// What the restart window shows: where the miss happened.
struct RestartLevelContext {
  int StageIndex = 0;
  int StageCount = 0;
};

// How the restart window closed. RestartStage is the continue after a rewarded video.
struct RestartLevelResult {
  RestartType Type = RestartType::RestartLevel;
  bool WasVideoAvailable = false;
};

// What the after-level window is opened with. The window builds its own context from it (and
// credits the coins itself).
struct AfterLevelRequest {
  static constexpr const char* kCurrency = "coins";
  std::string Currency = kCurrency;
  double BaseClaim = 0.0;
  float Multiplier = 1.0f;
  int LevelIndex = 0;
  bool IsBonusLevel = false;
  bool CanBeMultiplied = false;
  int LevelNumber() const { return LevelIndex + 1; }
};

class ILevelWindows {
 public:
  // No value: the window gave no result.
  using RestartClosed = std::function<void(std::optional<RestartLevelResult>)>;
  // Both null when the window closed with no after-level result.
  using AfterLevelClosed = std::function<void(AfterLevelContext* context, AfterLevelResult* result)>;

  static constexpr const char* kRestartLevelWindow = "RestartLevel";
  static constexpr const char* kAfterLevelWindow = "AfterLevel";

  virtual ~ILevelWindows() = default;
  // Enqueues the window "RestartLevel"; onClosed runs once when it closes.
  virtual void RequestRestartLevel(const RestartLevelContext& context, RestartClosed onClosed) = 0;
  // Enqueues the window "AfterLevel"; onClosed runs once when it closes.
  virtual void RequestAfterLevel(const AfterLevelRequest& request, AfterLevelClosed onClosed) = 0;
};

// Answers every request with no result on the next frame, through a routine on its owner. An
// answer whose owner is gone by then is dropped.
class NextFrameLevelWindows final : public ILevelWindows {
 public:
  explicit NextFrameLevelWindows(engine::Behaviour* owner) : _owner(owner) {}
  void RequestRestartLevel(const RestartLevelContext& context, RestartClosed onClosed) override;
  void RequestAfterLevel(const AfterLevelRequest& request, AfterLevelClosed onClosed) override;

 private:
  void NextFrame(std::function<void()> action);
  engine::Ref<engine::Behaviour> _owner;
};

}  // namespace zindle
