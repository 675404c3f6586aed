/*
 * Plays the game by itself through simulated pointer input, answers the windows that come up and
 * prints a line for each result. Frame drives it: an idle player waits until aiming is possible,
 * lets the stage settle, presses, drags until the aim is right, releases, and then watches until a
 * shot result makes it idle again. Handlers on the game's event bus run beside that loop; they arm
 * the player for a stage, end the watching and gather the tallies that the printed lines use.
 * Windows are answered only while no drag is under way, and an open window holds the aiming back.
 * The shooting, the video choices and the popups draw on one seeded random source, so adding or
 * reordering draws changes what a given seed plays.
 */
#include "content/play/built_in_player.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "content/kicker_content.h"
#include "content/play/saved_balance.h"
#include "core/event_bus/event_aggregator.h"
#include "economy/currency/currency_manager.h"
#include "gameplay/events/event_after_level_result.h"
#include "gameplay/events/event_coin_collected.h"
#include "gameplay/events/event_level_changed.h"
#include "gameplay/events/event_level_completed.h"
#include "gameplay/events/event_reset_stage.h"
#include "gameplay/events/event_revive_offer_result.h"
#include "gameplay/events/event_shot_result.h"
#include "gameplay/events/event_stage_begin.h"
#include "gameplay/level_manager/level_manager.h"
#include "gameplay/levels/level.h"
#include "gameplay/levels/stage.h"
#include "gameplay/root/zindle_game.h"
#include "interface/buttons/video_button.h"
#include "interface/level_windows/after_level_window_controller.h"
#include "meta/game_windows/level_window_contexts.h"
#include "interface/level_windows/restart_level_window_controller.h"
#include "interface/meta_windows/gift_window_controller.h"
#include "interface/meta_windows/unlock_skin_offer_window.h"
#include "interface/popups/rate_app_popup_definition.h"
#include "interface/popups/unlock_skin_offer_popup_definition.h"
#include "gameplay/events/event_gift_result.h"
#include "meta/gifts/gifts_manager.h"
#include "meta/rewards/currency_reward_instance.h"
#include "meta/rewards/skin_reward_instance.h"
#include "meta/game_windows/window_queue.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/player.h"
#include "platform/engine/resources.h"
#include "platform/engine/screen.h"
#include "platform/engine/time.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/rect_transform.h"
#include "services/ads/banner_display_manager.h"
#include "services/ads/interstitial_starter.h"
#include "view/windows/window_manager.h"

namespace zindle::content {

namespace {

// Slots of the player's event handlers.
enum Slot : int { kShotResult = 1, kLevelCompleted, kLevelChanged, kStageBegin, kResetStage, kCoin, kAfterLevel, kRevive, kGift };

// After a stage is set up the camera moves to it; a person waits for that before aiming.
constexpr float kSettleSeconds = 0.8f;
// Close enough to the wanted aim to let go.
constexpr float kAimTolerance = 0.02f;
// A person gives up correcting after this long and shoots anyway.
constexpr int kMaxDragFrames = 45;
// Frames a person takes to read a window, or to see what a tap did, before the next tap.
constexpr int kReadFrames = 20;

// True only for a component that exists and whose object and parents are all active. The null
// check lets callers pass an unset button or video straight in.
bool Shown(const engine::Component* c) { return c != nullptr && c->GetGameObject()->activeInHierarchy(); }

// Returns the first button under the window's controller with exactly this object name, or null,
// which the callers check before tapping.
engine::Button* NamedButtonIn(WindowDetail& window, const char* name) {
  for (engine::Button* button : window.WindowController()->GetComponentsInChildren<engine::Button>()) {
    if (button->GetGameObject()->Name() == name) return button;
  }
  return nullptr;
}

FloatVariable* CurrentAim() { return engine::Resources::Load<FloatVariable>("Variables/CurrentAim"); }

}  // namespace

// Taps through the input layer instead of calling the button, so the press takes the route of a
// real one. Corners 0 and 2 are diagonal, so their mean is the centre: (100, 200) and (300, 260)
// give (200, 230). A button without a rectangle is skipped.
void TapButton(const engine::Button* button) {
  const auto* rect = button->GetGameObject()->GetComponent<engine::RectTransform>();
  if (rect == nullptr) return;
  const auto corners = rect->GetWorldCorners();
  const glm::vec2 at = engine::RectTransformUtility::WorldToScreenPoint(nullptr, (corners[0] + corners[2]) * 0.5f);
  engine::Input::PointerDown(at);
  engine::Input::PointerUp(at);
}

// `print` is moved into _print, and the helpers are then built from _print. Members are
// initialised in the order of their declaration, so _print has to be declared before every helper
// that takes it.
BuiltInPlayer::BuiltInPlayer(std::uint32_t seed, Printer print, float missChance)
    : _print(std::move(print)),
      _random(seed),
      _missChance(missChance),
      _questsWindow(seed, _print),
      _purchases(seed),
      _offers(seed, _print),
      _version(_print),
      _dailyRewards(_print) {}

// Unregisters only from the bus Subscribe last used, and only while that bus is alive. The
// handlers here carry the same owner and slot as the registered ones, and their empty bodies do no
// work. A handler added to Subscribe needs its counterpart here, or the bus keeps a lambda that
// points to a destroyed player.
BuiltInPlayer::~BuiltInPlayer() {
  EventAggregator* bus = ZindleGame::EventAggregator();
  if (bus == nullptr || bus != _bus || bus->IsDisposed()) return;
  bus->Unregister(EventHandler<EventShotResult>(this, engine::SlotId{kShotResult}, [](EventShotResult&) {}));
  bus->Unregister(EventHandler<EventLevelCompleted>(this, engine::SlotId{kLevelCompleted}, [](EventLevelCompleted&) {}));
  bus->Unregister(EventHandler<EventLevelChanged>(this, engine::SlotId{kLevelChanged}, [](EventLevelChanged&) {}));
  bus->Unregister(EventHandler<EventStageBegin>(this, engine::SlotId{kStageBegin}, [](EventStageBegin&) {}));
  bus->Unregister(EventHandler<EventResetStage>(this, engine::SlotId{kResetStage}, [](EventResetStage&) {}));
  bus->Unregister(EventHandler<EventCoinCollected>(this, engine::SlotId{kCoin}, [](EventCoinCollected&) {}));
  bus->Unregister(EventHandler<EventAfterLevelResult>(this, engine::SlotId{kAfterLevel}, [](EventAfterLevelResult&) {}));
  bus->Unregister(EventHandler<EventReviveOfferResult>(this, engine::SlotId{kRevive}, [](EventReviveOfferResult&) {}));
  bus->Unregister(EventHandler<EventGiftResult>(this, engine::SlotId{kGift}, [](EventGiftResult&) {}));
}

// Called on every frame, so it has to be cheap and repeatable: a bus already held returns at once,
// and a different one gets the whole set of handlers. False means there is no usable bus yet, and
// Frame then does no playing.
bool BuiltInPlayer::Subscribe() {
  EventAggregator* bus = ZindleGame::EventAggregator();
  if (bus == nullptr || bus->IsDisposed()) return false;
  if (bus == _bus) return true;
  _bus = bus;
  bus->Register(EventHandler<EventShotResult>(this, engine::SlotId{kShotResult}, [this](EventShotResult& e) { OnShotResult(e); }));
  bus->Register(EventHandler<EventLevelCompleted>(this, engine::SlotId{kLevelCompleted},
                                                  [this](EventLevelCompleted& e) { OnLevelCompleted(e); }));
  bus->Register(EventHandler<EventLevelChanged>(this, engine::SlotId{kLevelChanged},
                                                [this](EventLevelChanged& e) { OnLevelChanged(e); }));
  // Being armed stands for one shot. The start or the reset of a stage sets it and the release in
  // Drag clears it, so the player does not shoot twice at the same set-up.
  bus->Register(EventHandler<EventStageBegin>(this, engine::SlotId{kStageBegin}, [this](EventStageBegin&) { _armed = true; }));
  bus->Register(EventHandler<EventResetStage>(this, engine::SlotId{kResetStage}, [this](EventResetStage&) { _armed = true; }));
  bus->Register(EventHandler<EventCoinCollected>(this, engine::SlotId{kCoin}, [this](EventCoinCollected&) {
    ++_levelCoins;
    ++_totals.coins;
  }));
  bus->Register(EventHandler<EventAfterLevelResult>(this, engine::SlotId{kAfterLevel},
                                                    [this](EventAfterLevelResult& e) { OnAfterLevelResult(e); }));
  bus->Register(EventHandler<EventReviveOfferResult>(this, engine::SlotId{kRevive},
                                                     [this](EventReviveOfferResult& e) { OnReviveOfferResult(e); }));
  bus->Register(EventHandler<EventGiftResult>(this, engine::SlotId{kGift}, [this](EventGiftResult& e) { OnGiftResult(e); }));
  // The level on screen when the player arrives is ready to be played.
  _armed = true;
  return true;
}

// The two kinds of missing object count differently. Without an initialised level manager, a level
// or a stage there is nothing to aim at, so the answer is no. A missing shot flag, window manager
// or window queue blocks nothing.
bool BuiltInPlayer::ReadyToAim() const {
  LevelManager* levels = LevelManager::Instance();
  if (levels == nullptr || !levels->IsInitialized() || levels->IsLevelTransitionInProgress()) return false;
  if (levels->CurrentLevel() == nullptr || levels->CurrentStage() == nullptr || !levels->CurrentStage()->Value()) return false;
  if (BoolVariable* shot = levels->IsShotInProgress(); shot != nullptr && shot->Value()) return false;
  if (WindowManager* windows = ZindleGame::WindowMgr(); windows != nullptr && windows->GetTopWindow() != nullptr) return false;
  if (auto* queue = AGame::Service<WindowQueue>(); queue != nullptr && queue->IsActive()) return false;
  return true;
}

// Call only when ReadyToAim holds: the level manager, the level and the stage are used here
// without a check.
void BuiltInPlayer::ChooseAim() {
  LevelManager* levels = LevelManager::Instance();
  Stage* stage = levels->CurrentStage()->Value().Get();
  const float expected = stage->ExpectedShotAim;
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  // Decided once for the whole shot and kept, because OnShotResult marks the printed line with it.
  _meantToMiss = unit(_random) < _missChance;
  if (_meantToMiss) {
    // Far enough to the side that the curve ends beside the goal.
    const float offset = 0.45f + 0.25f * unit(_random);
    // The offset lies between 0.45 and 0.70, to a random side. If that leaves the range -1 to 1,
    // the other side is taken: expected 0.5 with offset 0.6 gives 1.1, so the aim becomes -0.1.
    // Clamping alone would pull the shot back towards the goal.
    float aim = expected + (unit(_random) < 0.5f ? -offset : offset);
    if (aim < -1.0f || aim > 1.0f) aim = expected + (aim < -1.0f ? offset : -offset);
    _targetAim = std::clamp(aim, -1.0f, 1.0f);
  } else {
    // A small spread of at most 0.02 to either side of the expected aim, so good shots are not all
    // identical.
    _targetAim = std::clamp(expected + 0.04f * (unit(_random) - 0.5f), -1.0f, 1.0f);
  }
  // Level, stage and stage count are noted at the moment of aiming. The lines printed for the
  // result use these copies, since the level manager may have moved on by then.
  _level = levels->CurrentLevelIndex() != nullptr ? levels->CurrentLevelIndex()->Value() : 0;
  _stage = levels->CurrentStageIndex() != nullptr ? levels->CurrentStageIndex()->Value() : 0;
  _stageCount = static_cast<int>(levels->CurrentLevel()->Stages.size());
}

// One step of a feedback loop: read the aim the game reports, compare it with the target, and move
// the pointer by part of the difference. Repeated every frame, this closes in on the target
// without knowing exactly how the game turns movement into aim.
void BuiltInPlayer::Drag() {
  FloatVariable* aim = CurrentAim();
  const float current = aim != nullptr ? aim->Value() : 0.0f;
  const float error = _targetAim - current;
  // The frame counter goes up only when the aim is still off, because the tolerance test comes
  // first. With a limit of 45, the 45th frame that is still off releases the ball anyway, so a
  // target that cannot be reached does not hold the drag for good.
  if (std::abs(error) <= kAimTolerance || ++_dragFrames >= kMaxDragFrames) {
    engine::Input::PointerUp(glm::vec2(_pointerX, _pointerY));
    _armed = false;
    // The level's coin count at release; OnShotResult subtracts it to get the coins of this shot
    // alone.
    _coinsAtShot = _levelCoins;
    ++_totals.shots;
    _phase = Phase::Watching;
    return;
  }
  // The aim grows as the finger goes left across the area; half its width is a full aim.
  const float halfWidth = static_cast<float>(engine::Screen::width()) * 0.5f;
  // Moves 0.8 of the estimated distance to avoid overshooting. On a screen 1000 wide, an error of
  // 0.5 moves the pointer 0.8 * 0.5 * 500 = 200 pixels to the left. The clamp keeps it one pixel
  // inside the screen.
  _pointerX = std::clamp(_pointerX - 0.8f * error * halfWidth, 1.0f, static_cast<float>(engine::Screen::width()) - 1.0f);
  engine::Input::PointerMove(glm::vec2(_pointerX, _pointerY));
}

// The order matters. Purchases get their frame even without an event bus. Equipment and open
// windows come before the aiming and put the player back to Waiting, so a settling time that was
// interrupted starts anew. Both are limited to Waiting and Settling, so they cannot cut into a
// press or a drag.
void BuiltInPlayer::Frame() {
  _purchases.Frame();
  if (!Subscribe()) return;
  if (const std::string board = _quests.Frame(); !board.empty()) _print(board);
  if ((_phase == Phase::Waiting || _phase == Phase::Settling) && _equipment.Frame(_totals.levelsCompleted, ReadyToAim())) {
    _phase = Phase::Waiting;
    return;
  }
  if ((_phase == Phase::Waiting || _phase == Phase::Settling) && AnswerWindow()) {
    _phase = Phase::Waiting;
    return;
  }
  switch (_phase) {
    case Phase::Waiting:
      if (ReadyToAim()) {
        const IntVariable* index = LevelManager::Instance()->CurrentLevelIndex();
        // The index counts from 0 and the quests player is given a level number from 1. When the
        // window is opened the frame ends here, and AnswerWindow takes over once it is on top.
        if (_questsWindow.MaybeOpen((index != nullptr ? index->Value() : _level) + 1)) break;
      }
      if (_armed && ReadyToAim()) {
        // A shopping trip also ends the frame. The phase stays Waiting and the player stays armed,
        // so the shot comes later.
        if (_purchases.GoShopping()) break;
        _settleUntil = engine::Time::time() + kSettleSeconds;
        _phase = Phase::Settling;
      }
      break;
    case Phase::Settling:
      if (!ReadyToAim()) {
        // Something came up during the wait, such as a window or a level transition. Going back to
        // Waiting means the full settling time is served again.
        _phase = Phase::Waiting;
      } else if (engine::Time::time() >= _settleUntil) {
        ChooseAim();
        // Low on the screen, clear of the cancel corner.
        _pointerX = static_cast<float>(engine::Screen::width()) * 0.5f;
        _pointerY = static_cast<float>(engine::Screen::height()) * 0.3f;
        // The pointer goes down in one frame and first moves in the next. _pointerX and _pointerY
        // hold its position from here to the release, and Drag works from them.
        engine::Input::PointerDown(glm::vec2(_pointerX, _pointerY));
        _dragFrames = 0;
        _phase = Phase::Pressed;
      }
      break;
    case Phase::Pressed:
      // A first move past the drag threshold starts the drag.
      _pointerX += 20.0f;
      engine::Input::PointerMove(glm::vec2(_pointerX, _pointerY));
      _phase = Phase::Dragging;
      break;
    case Phase::Dragging:
      Drag();
      break;
    case Phase::Watching:
      // Nothing to do here: OnShotResult returns the phase to Waiting.
      break;
  }
}

// The draw lies in [0, 1), so a chance of 0 never succeeds and a chance of 1 does every time.
// Every call uses up one random number.
bool BuiltInPlayer::Chance(float p) { return std::uniform_real_distribution<float>(0.0f, 1.0f)(_random) < p; }

double BuiltInPlayer::Coins() { return CoinsHeld(); }

// Returns true as long as a window is on top, even when nothing is tapped, because Frame must not
// aim behind it. The window's id picks the answer; the helpers are asked in turn for windows not
// handled here.
bool BuiltInPlayer::AnswerWindow() {
  WindowManager* windows = ZindleGame::WindowMgr();
  WindowDetailPtr top = windows != nullptr ? windows->GetTopWindow() : nullptr;
  if (!top) {
    // A pooled window comes back with the same id: it counts again after it has gone.
    _windowID = 0;
    return false;
  }
  // A new window starts with a clean slate: the video choice and the countdown choice belong to
  // one showing, and the reading time begins again.
  if (top->UniqueID() != _windowID) {
    _windowID = top->UniqueID();
    _videoTried = false;
    _waitingForCountdown = false;
    _framesSinceTap = 0;
    ++_totals.windowsShown;
    const std::string id = top->WindowDefinition ? top->WindowDefinition->ID : std::string("?");
    _windowsThisLevel += (_windowsThisLevel.empty() ? "" : ", ") + id;
  }
  // The counter runs only once the window is fully open, since the state is tested first. With 20
  // reading frames, the 20th open frame is the first that may tap. Answers set the counter back to
  // 0, which spaces repeated taps by the same time.
  if (top->State() != WindowDetail::WindowState::Opened || ++_framesSinceTap < kReadFrames) return true;
  const std::string& id = top->WindowDefinition ? top->WindowDefinition->ID : std::string();
  if (id == ILevelWindows::kAfterLevelWindow) {
    AnswerAfterLevel(*top);
  } else if (id == ILevelWindows::kRestartLevelWindow) {
    AnswerRestart(*top);
  } else if (id == RateAppPopupDefinition::kWindowID) {
    AnswerRate(*top);
  } else if (id == GiftsManager::kGiftWindow) {
    AnswerGift(*top);
  } else if (id == UnlockSkinOfferPopupDefinition::kWindowID) {
    AnswerSkinOffer(*top);
  } else if (_version.Answer(*top) || _dailyRewards.Answer(*top)) {
    // Before the offers and the purchases, which also answer the claim-reward window.
    _framesSinceTap = 0;
  } else if (_questsWindow.Answer(*top)) {
    _framesSinceTap = 0;
  } else if (_purchases.AnswerWindow(*top)) {
    _framesSinceTap = 0;
  } else if (OffersPlayer::Answers(id)) {
    _framesSinceTap = 0;
    _offers.Answer(*top, _level + 1);
  }
  return true;
}

// Taps at most once per call and is called again while the window stays open. So the video can be
// tried first, and the claim button is taken on a later look if the window is still there.
void BuiltInPlayer::AnswerAfterLevel(WindowDetail& window) {
  auto* controller = dynamic_cast<AfterLevelWindowController*>(window.WindowController());
  if (controller == nullptr) return;
  _framesSinceTap = 0;
  VideoButton* video = controller->ClaimVideoButton.Get();
  // The advert covers the screen until it ends.
  if (video != nullptr && video->IsAwaitingResult()) return;
  // Chance comes last in the test, so a number is drawn only when a video button is really on
  // show. A failed draw falls through and marks the video as tried, so the choice is not drawn
  // again for this window.
  if (!_videoTried && Shown(video) && Chance(0.5f)) {
    // When no video can be shown the window stays open and the next look takes the coins.
    _videoTried = true;
    // Counted before the tap, for the claim line. The tap is made all the same, as a person would
    // make it.
    if (!video->IsRewardedVideoReady()) ++_videosUnavailable;
    TapButton(video->Button());
    return;
  }
  _videoTried = true;
  if (engine::Button* claim = controller->ClaimButton.Get(); Shown(claim)) {
    TapButton(claim);
  } else if (engine::Button* decline = controller->DeclineButton.Get(); Shown(decline)) {
    TapButton(decline);
  }
}

// A person asked to rate the app agrees about one time in three.
void BuiltInPlayer::AnswerRate(WindowDetail& window) {
  _framesSinceTap = 0;
  const bool rate = Chance(1.0f / 3.0f);
  const char* name = rate ? "RateButton" : "LaterButton";
  // If the window lacks the chosen button, nothing is printed or tapped, and the next look draws
  // again.
  if (engine::Button* button = NamedButtonIn(window, name)) {
    _print(fmt::format("popup \"{}\" after level {}: {}", RateAppPopupDefinition::kWindowID, _level + 1,
                       rate ? "the player rates the app" : "the player answers later"));
    TapButton(button);
  }
}

namespace {

// Gives amount and currency, or the skin's id, or the type name for other rewards. A null reward
// passes both casts as null and ends as "nothing".
std::string DescribeReward(const AZindleRewardInstance* reward) {
  if (const auto* currency = dynamic_cast<const CurrencyRewardInstance*>(reward)) {
    return fmt::format("{} {}", AZindleRewardInstance::StringifyDoubleReward(currency->Amount), currency->CurrencyID);
  }
  if (const auto* skin = dynamic_cast<const SkinRewardInstance*>(reward)) {
    return fmt::format("skin \"{}\"", skin->SkinID);
  }
  return reward != nullptr ? std::string(reward->TypeName()) : std::string("nothing");
}

}  // namespace

// A gift box is opened after its video when one can be shown, a won skin worn, and the gift
// claimed; without a video the box is closed unopened.
void BuiltInPlayer::AnswerGift(WindowDetail& window) {
  auto* controller = dynamic_cast<GiftWindowController*>(window.WindowController());
  if (controller == nullptr) return;
  _framesSinceTap = 0;
  VideoButton* video = controller->OpenButton.Get();
  if (video != nullptr && video->IsAwaitingResult()) return;
  // The video is tried once per window and only for a box that is still closed. Later looks go on
  // to the closing buttons below.
  if (!controller->IsOpened() && !_videoTried && Shown(video)) {
    _videoTried = true;
    if (!video->IsRewardedVideoReady()) ++_videosUnavailable;
    TapButton(video->Button());
    return;
  }
  if (engine::Button* equip = controller->EquipCloseButton.Get(); Shown(equip)) {
    TapButton(equip);
  } else if (engine::Button* claim = controller->ClaimCloseButton.Get(); Shown(claim)) {
    TapButton(claim);
  }
}

// The offer of a skin is taken about half the time.
void BuiltInPlayer::AnswerSkinOffer(WindowDetail& window) {
  auto* controller = dynamic_cast<UnlockSkinOfferWindow*>(window.WindowController());
  if (controller == nullptr) return;
  _framesSinceTap = 0;
  // The decision is drawn before the button is looked up, and the line is printed only when there
  // is a button to tap, so no purchase is reported without a tap.
  const bool buy = Chance(0.5f);
  engine::Button* button = buy ? controller->BuyButton.Get() : NamedButtonIn(window, "CloseButton");
  if (button == nullptr) return;
  const auto* context = controller->Context();
  const SkinDefinition* skin = context != nullptr ? context->OfferedSkin.Get() : nullptr;
  _print(fmt::format("popup \"{}\" after level {}: skin \"{}\" for {} coins, {}", UnlockSkinOfferPopupDefinition::kWindowID,
                     _level + 1, skin != nullptr ? skin->Name() : "?", skin != nullptr ? skin->UnlockPrice.Value : 0.0,
                     buy ? "the player buys it" : "the player declines"));
  TapButton(button);
}

// While a claim is pending, the gift's coins raise the starting balance. With 100 before, a gift
// of 50 and a claim of 20, the balance ends at 170; the start becomes 150 and the claim line
// rightly says 20.
void BuiltInPlayer::OnGiftResult(EventGiftResult& e) {
  if (e.Claimed) {
    // A gift box of the last stage opens after the level is done: its coins are not the claim's.
    if (_awaitingClaim && e.Reward != nullptr) _coinsBeforeClaim += e.Reward->GetContainedCoins();
    _giftsThisLevel += (_giftsThisLevel.empty() ? "" : ", ") + DescribeReward(e.Reward);
  } else {
    _giftsThisLevel += (_giftsThisLevel.empty() ? "" : ", ") + std::string("left unopened");
  }
}

// Once the player has chosen to let the countdown run, every later look at this window returns at
// once, until AnswerWindow sees another window and resets the choice.
void BuiltInPlayer::AnswerRestart(WindowDetail& window) {
  auto* controller = dynamic_cast<RestartLevelWindowController*>(window.WindowController());
  if (controller == nullptr || _waitingForCountdown) return;
  _framesSinceTap = 0;
  VideoButton* video = controller->ButtonContinueVideo.Get();
  if (video != nullptr && video->IsAwaitingResult()) return;
  // With a video on show, half the time it is tapped. Of the other half, 0.3 wait for the
  // countdown, which is 15 percent overall, and the remaining 35 percent restart at once. Marking
  // the video as tried first makes this a single decision.
  if (!_videoTried && Shown(video)) {
    _videoTried = true;
    if (Chance(0.5f)) {
      if (!video->IsRewardedVideoReady()) ++_videosUnavailable;
      TapButton(video->Button());
      return;
    }
    if (Chance(0.3f)) {
      // Lets the countdown decide.
      _waitingForCountdown = true;
      return;
    }
  }
  _videoTried = true;
  // The tap-to-restart button is preferred; the plain restart button is used only when the first
  // is not on show.
  if (engine::Button* tap = controller->ButtonTapToRestartTxt.Get(); Shown(tap)) {
    TapButton(tap);
  } else if (engine::Button* restart = controller->ButtonRestart.Get(); Shown(restart)) {
    TapButton(restart);
  }
}

void BuiltInPlayer::OnAfterLevelResult(EventAfterLevelResult& e) {
  // Cleared before the null check, so the wait for the claim ends even without a result. In that
  // case no line is printed and the texts gathered for the level carry over to the next claim.
  _awaitingClaim = false;
  if (e.Result == nullptr) return;
  const bool multiplied = e.Result->Multiplied;
  if (multiplied) {
    ++_totals.videosWatched;
    ++_videosThisLevel;
  }
  // Read after the claim. The difference from _coinsBeforeClaim is the amount printed: 150 before
  // and 210 now is 60 coins.
  const double after = Coins();
  // Quests are claimed in their window; the claim line shows the board.
  const std::string quests = QuestsWindowPlayer::BoardText();
  // The purchases player is told of the claim before its text for the level is taken for the line
  // below.
  _purchases.OnLevelClaimed();
  _print(fmt::format("level {} claimed: {} coins{}; coins {} -> {}; windows: {}; videos watched: {}{}{}{}{}{}",
                     e.Context ? e.Context->LevelNumber : 0, after - _coinsBeforeClaim,
                     multiplied ? fmt::format(" (x{} after a video)", e.Result->VideoMultiplier) : std::string(" (x1)"),
                     _coinsBeforeClaim, after, _windowsThisLevel, _videosThisLevel,
                     _videosUnavailable > 0 ? fmt::format(" ({} asked for while none was ready)", _videosUnavailable)
                                            : std::string(),
                     InterstitialsText(), _giftsThisLevel.empty() ? std::string() : "; gift: " + _giftsThisLevel,
                     quests, _purchases.TakeLevelText()) +
         _offers.LevelText());
  // What was gathered for this level has been printed, so the next level starts empty. Goals,
  // misses and coins are reset earlier, in OnLevelCompleted.
  _windowsThisLevel.clear();
  _giftsThisLevel.clear();
  _videosThisLevel = 0;
  _videosUnavailable = 0;
}

// Empty when the scene has no interstitial starter, so the claim line simply leaves this part out.
// A missing banner manager is reported as a hidden banner.
std::string BuiltInPlayer::InterstitialsText() {
  const InterstitialStarter* starter = engine::FindObjectOfType<InterstitialStarter>();
  if (starter == nullptr) return {};
  const BannerDisplayManager* banner = engine::FindObjectOfType<BannerDisplayManager>();
  return fmt::format("; interstitials shown: {}, skip tokens left: {}; banner {}", starter->InterstitialsShown(),
                     starter->CurrentSkipTokens(), banner != nullptr && banner->IsVisible() ? "shown" : "hidden");
}

// Tells three outcomes apart: continued after a video, restarted although a video was available,
// and restarted without that choice. _level and _stage still hold the values noted when the shot
// was aimed.
void BuiltInPlayer::OnReviveOfferResult(EventReviveOfferResult& e) {
  if (e.WatchedVideo) {
    ++_totals.videosWatched;
    ++_videosThisLevel;
  }
  // The stage that was missed (the event carries the one the answer led to).
  _print(fmt::format("level {} stage {}: {}", _level + 1, _stage + 1,
                     e.WatchedVideo        ? "continued after a video"
                     : e.WasVideoAvailable ? "restarted (a continue was offered)"
                                           : "restarted"));
}

// Results from cheats are left out entirely: they change no tally and do not end the watching. For
// a real shot the coins are a difference, so 3 at release and 5 now make 2 coins.
void BuiltInPlayer::OnShotResult(EventShotResult& e) {
  if (e.IsCheat) return;
  const int coins = _levelCoins - _coinsAtShot;
  if (e.IsSuccess) {
    ++_levelGoals;
    ++_totals.goals;
  } else {
    ++_levelMisses;
    ++_totals.misses;
  }
  _print(fmt::format("level {} stage {}/{}: {}{}, {} coin(s)", _level + 1, _stage + 1, _stageCount,
                     e.IsSuccess ? "goal" : "miss", _meantToMiss ? " (aimed wide)" : "", coins));
  // Lets Frame act again. The next shot still needs _armed, which a stage start or reset sets.
  _phase = Phase::Waiting;
}

void BuiltInPlayer::OnLevelCompleted(EventLevelCompleted& e) {
  ++_totals.levelsCompleted;
  // The balance before the after-level claim, which OnAfterLevelResult compares with. From here
  // until that result, coins from gifts are added to it.
  _coinsBeforeClaim = Coins();
  _awaitingClaim = true;
  _print(fmt::format("level {} completed: {} goal(s), {} miss(es), {} coin(s) collected; {}", e.LevelIndex + 1,
                     _levelGoals, _levelMisses, _levelCoins, DescribeKickerSinceLastCall()));
  // Reset only after the line above has used them. Coin counts of shots are differences of
  // _levelCoins, so a shot result that arrived after this reset would be measured against the
  // wrong start.
  _levelGoals = 0;
  _levelMisses = 0;
  _levelCoins = 0;
  _nextLevelShown = false;
}

void BuiltInPlayer::OnLevelChanged(EventLevelChanged&) {
  // A level change before any level is completed, such as the first load, does not count as the
  // next level being shown.
  if (_totals.levelsCompleted > 0) _nextLevelShown = true;
}

}  // namespace zindle::content
