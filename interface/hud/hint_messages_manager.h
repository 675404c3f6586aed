#pragma once
// The toasts buttons show when an action is not possible right now: try again later, unavailable
// offline, not enough coins, quest not finished. The manager is a scene singleton holding the four
// terms and the colour of a refusal; its static operations read the instance (nothing, or empty
// terms, without one). Toasts come from the game root's object pool "hintMessages", looked up on
// first use and kept for the run (the reload reset forgets it, as a new run brings new pools).

#include <memory>
#include <string>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "core/pools/pooled_objects.h"
#include "core/util/singleton.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/canvas.h"

namespace zindle {

class HintMessagesManager : public Singleton<HintMessagesManager> {
 public:
  static constexpr const char* kPoolID = "hintMessages";

  // ---- editor data ----
  std::string _tryAgainLaterTerm;
  std::string _unavailableOfflineTerm;
  std::string _insufficientFundsTerm;
  std::string _questNotFinishedTerm;
  glm::vec4 _colorNegative{1.0f, 0.0f, 0.0f, 1.0f};

  // ---- class-level ----
  static std::string TryAgainLaterTerm();
  static std::string UnavailableOfflineTerm();
  static std::string InsufficientFundsTerm();
  static std::string QuestNotFinishedTerm();
  // Opaque white without an instance.
  static glm::vec4 ColorNegative();

  // A toast under the canvas at the world position, showing the term in the colour, drawn in the
  // canvas's sorting layer. Nothing without a pool or a canvas (logged). Returns the toast.
  static engine::GameObject* SpawnMessage(const std::string& term, const glm::vec4& color, const glm::vec3& worldPosition,
                                          engine::Canvas* canvas);
  static void DespawnMessage(engine::GameObject* message);

  // Back to program start: the pool is looked up again. Run by the reload reset.
  static void ResetClassState();

 private:
  static std::shared_ptr<PooledObjects> Pool();
  static inline std::weak_ptr<PooledObjects> _pool;
};

}  // namespace zindle
