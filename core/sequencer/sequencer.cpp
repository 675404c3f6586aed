/*
 * Drives sequence actions once per frame and makes the service that does it. The main sequence is
 * updated first, and unless it is then paused the immediate actions follow. A static list owns the
 * sequencers made by RegisterISequencer while the root gets raw pointers, so a reset unregisters
 * them before freeing them.
 */
#include "core/sequencer/sequencer.h"

#include "core/game/a_game.h"
#include "core/reload/domain_reload_handler.h"
#include "platform/engine/game_object.h"
#include "platform/engine/player.h"
#include "platform/engine/time.h"

namespace zindle {

namespace {
std::vector<std::unique_ptr<Sequencer>>& Made() {
  static std::vector<std::unique_ptr<Sequencer>> made;
  return made;
}
const bool kResetSequencers = DomainReloadHandler::RegisterClearOnReload("RegisterISequencer::MadeSequencers",
                                                                       [] { RegisterISequencer::ResetClassState(); });
}  // namespace

Sequencer::Sequencer() : MainSequence(std::make_shared<Sequence>()) {}

void Sequencer::AddSingleImmediate(std::shared_ptr<ISequenceAction> action) {
  if (action) _immediateActions.push_back(std::move(action));
}

void Sequencer::Update() {
  const float dt = engine::Time::deltaTime();
  // Read before the main sequence runs, so a scale changed during its update reaches the immediate
  // actions on the next frame.
  const float scale = MainSequence->LocalTimeScale();
  MainSequence->Update(dt);
  if (MainSequence->IsPaused()) return;
  // Walking backwards means an erase at i shifts just the entries already visited. With four
  // actions and index 2 inactive, 3 is updated, 2 is dropped, and 1 and 0 wait for the next frame.
  for (std::size_t i = _immediateActions.size(); i-- > 0;) {
    if (i >= _immediateActions.size()) continue;
    // This copy keeps the action alive after the erase, for the Dispose call.
    std::shared_ptr<ISequenceAction> action = _immediateActions[i];
    if (!action->IsActive()) {
      _immediateActions.erase(_immediateActions.begin() + static_cast<std::ptrdiff_t>(i));
      action->Dispose();
      return;
    }
    if (!action->IsCompleted()) action->Update(dt * scale);
    if (action->IsCompleted()) {
      // Actions are only appended meanwhile, so the index still holds it; checked all the same.
      if (i < _immediateActions.size() && _immediateActions[i] == action) {
        _immediateActions.erase(_immediateActions.begin() + static_cast<std::ptrdiff_t>(i));
      }
      action->Dispose();
    }
  }
}

void Sequencer::Dispose() { MainSequence->Dispose(); }

void RegisterISequencer::Start() {
  if (AGame::Instance() != nullptr && !AGame::ApplicationIsQuitting() && AGame::Service<ISequencer>() == nullptr) {
    Sequencer* sequencer = Made().emplace_back(std::make_unique<Sequencer>()).get();
    AGame::RegisterService<ISequencer>(sequencer);
  }
  engine::Destroy(this);
}

const std::vector<std::unique_ptr<Sequencer>>& RegisterISequencer::MadeSequencers() { return Made(); }

void RegisterISequencer::ResetClassState() {
  // A root that is still about must not keep calling a freed sequencer.
  for (const auto& sequencer : Made()) AGame::UnregisterService<ISequencer>(sequencer.get());
  Made().clear();
}

}  // namespace zindle
