#pragma once
// The single-currency fly-in. A credit shows chunks that fly on a curved path from where the
// reward was shown to the counter (TweenTarget), and the counter's display value rises by each
// chunk as it lands; a spend drops one chunk with the (negative) amount away from the counter.
// The real value has already changed: the fly-in moves only the display value, and only for
// credits. A spend's display value is the caller's to apply.
//
// Every whole unit of a credit flies; a fractional rest is added with the last chunk (or at once
// when no chunk flies), so the counter always ends on the balance. A credit that cannot fly (no
// pool yet, the manager disabled or destroyed before all its chunks landed) is added at once.
// Everything runs on real time.

#include <climits>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "economy/currency/currency_change.h"
#include "economy/currency/currency_definition.h"
#include "economy/currency/currency_pocket.h"
#include "economy/currency/wallet.h"
#include "economy/currency_display/linked_pocket.h"
#include "economy/flyin/animate_request_listener.h"
#include "economy/flyin/chunk_flights.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/tween/ease.h"
#include "view/tree/a_view_behaviour.h"

namespace zindle {

class CurrencyChunksManager : public AViewBehaviour {
 public:
  // Where credit chunks fly to and where spend chunks start (the counter).
  engine::Ref<engine::Transform> TweenTarget;
  bool CreateGlobalPoolIfMissing = true;
  std::string AdditionPoolUniqueID;
  engine::Ref<engine::Template> AdditionChunkPrefab;
  std::string SubtractionPoolUniqueID;
  engine::Ref<engine::Template> SubtractionChunkPrefab;
  int PoolSize = 5;
  // The chunks' parent; this object's rect transform when not set.
  engine::Ref<engine::RectTransform> ParentTransform;
  int DesiredChunkCount = 10;
  float TimeIntervalBetweenChunks = 0.08f;
  float TweenDuration = 0.75f;
  float MaxParabolaAmplitude = 0.5f;
  float AlphaAnimDuration = 0.5f;
  bool AnimateScale = false;
  float FromScale = 1.0f;
  float ToScale = 1.0f;
  engine::Ease AdditionEase = engine::Ease::InCubic;
  float FallDistance = -100.0f;
  float FallDuration = 1.0f;

  // newValue is the pocket's value after the change; diff the change.
  virtual void OnCurrencyChanged(int newValue, int diff, std::optional<glm::vec3> position,
                                 CurrencyDefinitionInt* definition);
  // A fractional change flies its whole units; the rest joins the last chunk.
  virtual void OnCurrencyChanged(double newValue, double diff, std::optional<glm::vec3> position,
                                 CurrencyDefinitionDouble* definition);
  virtual void OnCurrencyChanged(int newValue, int diff, ABaseCurrencyDefinition* definition,
                                 std::optional<glm::vec3> position);
  // Moves the counter by a landed chunk; a plain chunk manager shows chunks and moves nothing.
  virtual void UpdateCurrency(int chunkSize) { (void)chunkSize; }
  // The same with the fractional rest of a credit added in the same step.
  virtual void UpdateCurrency(int chunkSize, double remainder) {
    (void)remainder;
    UpdateCurrency(chunkSize);
  }

  // For inspection: credits still spawning chunks and chunks on their way.
  int PendingAdditionCount() const;
  int ChunksInFlight() const { return _flights.Count(); }
  PooledObjects* AdditionPool() const { return _pools.Addition(); }
  PooledObjects* SubtractionPool() const { return _pools.Subtraction(); }

 protected:
  // Credits a landed chunk: (whole units, fractional rest).
  using Credit = std::function<void(int, double)>;

  void OnShow() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

  // The pools step of showing.
  void PreparePools();
  // Where the chunks of a request arriving now are credited; a subclass keeps crediting the pocket
  // the request came from even when it is unlinked meanwhile.
  virtual Credit CreditForRequest();

  void StartAddition(int delta, double remainder, const glm::vec3& position, ABaseCurrencyDefinition* definition);
  void SpawnSubtractionChunk(int size, const ABaseCurrencyDefinition* definition);

 private:
  struct AdditionRun {
    int remaining = 0;
    double remainder = 0.0;
    glm::vec3 position{0.0f};
    engine::Ref<ABaseCurrencyDefinition> definition;
    Credit credit;
    bool done = false;
  };

  engine::Routine AdditionRoutine(std::shared_ptr<AdditionRun> run);
  void SpawnAdditionChunk(int size, double remainder, const glm::vec3& position, const AdditionRun& run);
  // The rest of a run that will not spawn any more chunks, credited at once.
  static void Finish(AdditionRun& run);
  void FinishAll();

  flyin::ChunkPools _pools;
  flyin::FlightBook _flights;
  std::vector<std::shared_ptr<AdditionRun>> _runs;
};

// Listens to one pocket's animate requests while visible, with auto-update on and both a pocket
// and a definition set, and moves that pocket's display value as credit chunks land.
class AWalletChunksManager : public CurrencyChunksManager, public AnimateRequestListener<AWalletChunksManager> {
 public:
  // Throw InvalidCastError when the definition is not of the pocket's kind.
  virtual void OnCurrencyAnimateChange(ACurrencyPocketT<int>* pocket, CurrencyAnimatedChange<int> change);
  virtual void OnCurrencyAnimateChange(ACurrencyPocketT<double>* pocket, CurrencyAnimatedChange<double> change);

  // Adds to the linked pocket's display value; nothing without one.
  void UpdateCurrency(int chunkSize) override;
  void UpdateCurrency(int chunkSize, double remainder) override;

 protected:
  void OnShow() override;
  void OnHide() override;
  void OnDestroy() override;
  Credit CreditForRequest() override;
};

// Takes its pocket from the currency service.
class GlobalCurrencyChunksManager : public AWalletChunksManager {
 public:
  // Stores the definition and links the service's pocket for it.
  void SetCurrencyDefinition(ABaseCurrencyDefinition* definition) override;

 protected:
  void OnShow() override;
  void OnHide() override;
};

// Takes its pocket from a given wallet (not owned; read when set).
class WalletChunksManager : public AWalletChunksManager {
 public:
  zindle::Wallet* Wallet() const { return _wallet; }
  void SetWallet(zindle::Wallet* wallet);
  void SetWalletAndCurrency(zindle::Wallet* wallet, ABaseCurrencyDefinition* definition);

 private:
  zindle::Wallet* _wallet = nullptr;
};

}  // namespace zindle
