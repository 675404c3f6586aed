#pragma once
// The fly-in of any currency on request. AnimateCurrency returns a promise that resolves with the
// definition once the last chunk of the request has landed (or at once when nothing flies); the
// counter's display value rises by each chunk as it lands. A spend drops one chunk away from the
// target and never moves a display value: the caller applies a spend itself.
//
// Every amount of a credit reaches the display value and every promise settles, also when the
// chunks cannot fly (no pool yet, no target) or the manager is disabled or destroyed before they
// have all landed. Everything runs on real time.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "core/util/math_helper.h"
#include "economy/currency/currency_definition.h"
#include "economy/currency/i_currency_manager.h"
#include "economy/flyin/chunk_flights.h"
#include "economy/flyin/promise.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/tween/ease.h"
#include "view/tree/a_view_behaviour.h"

namespace zindle {

class MultiCurrencyChunksManager : public AViewBehaviour {
 public:
  using DefinitionPromise = Promise<ABaseCurrencyDefinition*>;

  // The chunks of one credit; its promise resolves when the last of them is counted.
  struct AnimationGroup {
    explicit AnimationGroup(ABaseCurrencyDefinition* definition)
        : CurrencyDefinition(definition), CompletionPromise(DefinitionPromise::Create()) {}
    ABaseCurrencyDefinition* CurrencyDefinition;
    int RemainingChunks = 0;
    DefinitionPromise CompletionPromise;
    // Counts one landed chunk.
    void CountChunk();
  };

  // The chunks' parent; this object's rect transform when not set.
  engine::Ref<engine::RectTransform> ParentTransform;
  bool CreateGlobalPoolIfMissing = true;
  std::string AdditionPoolUniqueID;
  engine::Ref<engine::Template> AdditionChunkPrefab;
  std::string SubtractionPoolUniqueID;
  engine::Ref<engine::Template> SubtractionChunkPrefab;
  int AdditionPoolSize = 15;
  int SubtractionPoolSize = 5;
  int DesiredChunkCount = 10;
  float TimeIntervalBetweenChunks = 0.08f;
  float TweenDuration = 0.75f;
  float MaxParabolaAmplitude = 0.5f;
  float AlphaAnimDuration = 0.5f;
  bool AnimateScale = false;
  float FromScale = 1.0f;
  float ToScale = 1.0f;
  engine::Ease AdditionEase = engine::Ease::InCubic;
  bool RandomStartRotation = false;
  // Degrees.
  MinMaxPair StartRotation{-180.0f, 180.0f};
  bool AnimateRotation = false;
  MinMaxPair EndRotation{0.0f, 0.0f};
  float FallDistance = -5.0f;
  float FallDuration = 0.3f;
  float SubtractionAppearTime = 0.3f;
  float SubtractionStopDistance = -2.0f;
  float SubtractionStopTime = 0.5f;

  // A credit (diff > 0) flies from fromPosition to target after delay seconds; without a start
  // position it moves the display value at once. diff <= 0 drops one spend chunk from target.
  virtual DefinitionPromise AnimateCurrency(int diff, engine::Transform* target, ABaseCurrencyDefinition* definition,
                                            std::optional<glm::vec3> fromPosition, float delay);
  // A fractional change: its whole units fly, the rest is added with the last chunk (at once when
  // none flies). A change of at most 0 is a spend of its whole units.
  DefinitionPromise AnimateCurrency(double diff, engine::Transform* target, ABaseCurrencyDefinition* definition,
                                    std::optional<glm::vec3> fromPosition, float delay);
  // None for diff > 0.
  virtual DefinitionPromise AnimateCurrencySpend(int diff, engine::Transform* target, ABaseCurrencyDefinition* definition);
  // Moves the counter by a landed chunk; the plain manager moves nothing.
  virtual void UpdateCurrency(int chunkSize, ABaseCurrencyDefinition* definition) {
    (void)chunkSize;
    (void)definition;
  }
  // The same with the fractional rest of a credit added in the same step.
  virtual void UpdateCurrency(int chunkSize, double remainder, ABaseCurrencyDefinition* definition) {
    (void)remainder;
    UpdateCurrency(chunkSize, definition);
  }

  // For inspection.
  int PendingAdditionCount() const;
  int ChunksInFlight() const { return _flights.Count(); }
  PooledObjects* AdditionPool() const { return _pools.Addition(); }
  PooledObjects* SubtractionPool() const { return _pools.Subtraction(); }

 protected:
  void OnShow() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

 private:
  struct AdditionRun {
    std::shared_ptr<AnimationGroup> group;
    engine::Ref<engine::Transform> target;
    glm::vec3 from{0.0f};
    int per = 0;
    int extra = 0;
    int count = 0;
    double remainder = 0.0;
    bool done = false;
    // The size of the next chunk; counts it off.
    int NextSize();
  };

  DefinitionPromise Credit(int whole, double remainder, engine::Transform* target, ABaseCurrencyDefinition* definition,
                           std::optional<glm::vec3> fromPosition, float delay);
  DefinitionPromise Spend(int diff, engine::Transform* target, ABaseCurrencyDefinition* definition);
  engine::Routine AdditionRoutine(std::shared_ptr<AdditionRun> run, float delay);
  void SpawnAdditionChunk(int size, double remainder, AdditionRun& run);
  void SpawnSubtractionChunk(int diff, engine::Transform* target, ABaseCurrencyDefinition* definition,
                             DefinitionPromise promise);
  // Counts the chunk in its group, then moves the counter.
  void LandChunk(AnimationGroup& group, int size, double remainder);
  void Finish(AdditionRun& run);
  void FinishAll();

  flyin::ChunkPools _pools;
  flyin::FlightBook _flights;
  std::vector<std::shared_ptr<AdditionRun>> _runs;
};

// Adds each landed chunk to the currency service's display value.
class GlobalMultiCurrencyChunksManager : public MultiCurrencyChunksManager {
 public:
  void Awake() override;
  // std::invalid_argument "unknown currency type" for a definition of neither kind (none too).
  void UpdateCurrency(int chunkSize, ABaseCurrencyDefinition* definition) override;
  void UpdateCurrency(int chunkSize, double remainder, ABaseCurrencyDefinition* definition) override;

 private:
  ICurrencyManager* Service();

  // Fetched when the component wakes; looked up again when it is missing then.
  engine::Ref<ICurrencyManager> _currencyManager;
};

}  // namespace zindle
