/*
 * Decides when a slide-in panel moves and how long it waits first. On waking, a driver turns the
 * panel's place on its canvas into two delays and stores them in the panel; later it puts the
 * panel out at once and lets a view show, gameplay events or the aiming flag call TweenSlideIn and
 * TweenSlideOut. The direction is remembered by the panel, not here, so two events asking for the
 * same direction in a row cause one move. The event drivers subscribe in Start and undo each
 * subscription in OnDestroy, so the two lists must be kept in step.
 */
#include "interface/panels/auto_slide_in.h"

#include <algorithm>

#include "core/util/extension_methods.h"
#include "gameplay/events/event_aim_result.h"
#include "gameplay/events/event_level_changed.h"
#include "gameplay/events/event_level_restarted.h"
#include "gameplay/events/event_request_menu.h"
#include "gameplay/events/event_reset_stage.h"
#include "gameplay/root/zindle_game.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rect.h"
#include "platform/engine/ui/canvas.h"

namespace zindle {

namespace {

// 0 at a, 1 at b, clamped; 0 for an empty range.
float InverseLerp01(float a, float b, float value) {
  // An empty range would divide by zero below, for instance on a canvas that has no width yet.
  if (a == b) return 0.0f;
  // The clamp keeps a panel parked beyond the canvas edge from getting a negative or oversized
  // delay: with a = 0, b = 1000 and value = -50 the result is 0, not -0.05.
  return std::clamp((value - a) / (b - a), 0.0f, 1.0f);
}

// Builds the handler from a method and its owner. Unregister receives a newly built handler rather
// than a stored one, so it has to name the same event, method and owner as the Register call it
// undoes.
template <class TEvent, auto Method, class Owner>
EventHandler<TEvent> HandlerOf(Owner* owner) {
  return EventHandler<TEvent>::template Bind<Method>(owner);
}

}  // namespace

// ---- BaseAutoSlideIn ----

void BaseAutoSlideIn::Awake() {
  AViewBehaviour::Awake();
  InitDelays();
}

// Every early return leaves the panel's present delays untouched, which are 0 unless something
// else set them. The result is a snapshot of the current layout, so it has to be taken while the
// panel is at its resting place, before Start or OnShow puts it out.
void BaseAutoSlideIn::InitDelays() {
  zindle::SlideIn* slideIn = SlideIn.Get();
  if (slideIn == nullptr) return;
  engine::Canvas* canvas = GetComponentInParent<engine::Canvas>(true);
  engine::RectTransform* canvasRect = canvas != nullptr ? canvas->GetComponent<engine::RectTransform>() : nullptr;
  // Goes through the panel's accessor, which finds the rectangle on demand, so the panel need not
  // have woken before this driver.
  engine::RectTransform* panelRect = slideIn->RectTransform();
  if (canvasRect == nullptr || panelRect == nullptr) return;

  // Both rectangles are brought into screen space so that the panel's centre can be compared with
  // the canvas edges, whatever lies between them in the hierarchy.
  const engine::Rect c = RectTransformExtensions::ToScreenSpaceRect(canvasRect);
  const engine::Rect p = RectTransformExtensions::ToScreenSpaceRect(panelRect);
  const glm::vec2 centre = engine::RectCenter(p);
  const float u = InverseLerp01(c.x, c.x + c.width, centre.x);
  const float v = InverseLerp01(c.y, c.y + c.height, centre.y);
  const glm::vec2 m = MultiplierByAxis();
  // With m = (0.12, 0.33), u = 0.5 and v = 1 the slide-in waits 0.06 + 0.33 = 0.39 and the
  // slide-out 0 + 0.06 = 0.06. The additional delay counts for the slide-in only.
  slideIn->SetSlideInDelay(AdditionalSlideInDelay() + u * m.x + v * m.y);
  slideIn->SetSlideOutDelay((1.0f - v) * m.y + (1.0f - u) * m.x);
}

// ---- AutoSlideInView ----

void AutoSlideInView::OnShow() {
  BaseAutoSlideIn::OnShow();
  if (zindle::SlideIn* slideIn = SlideIn.Get()) {
    // The jump also sets the panel's target state to Out. Without it, a panel still marked In from
    // the last show would ignore the TweenSlideIn that follows.
    slideIn->SetStateOut();
    slideIn->TweenSlideIn();
  }
}

// ---- AutoSlideInOnLevelStart ----

void AutoSlideInOnLevelStart::Start() {
  BaseAutoSlideIn::Start();
  // A panel's target state starts as In, so without this jump the first event asking for a
  // slide-in would be ignored.
  if (zindle::SlideIn* slideIn = SlideIn.Get()) slideIn->SetStateOut();
  if (EventAggregator* bus = ZindleGame::LiveEventAggregator()) {
    bus->Register(HandlerOf<EventLevelChanged, &AutoSlideInOnLevelStart::OnLevelChanged>(this), HandlerPriority::Normal);
    bus->Register(HandlerOf<EventLevelRestarted, &AutoSlideInOnLevelStart::OnLevelRestarted>(this),
                  HandlerPriority::Normal);
    bus->Register(HandlerOf<EventAimResult, &AutoSlideInOnLevelStart::OnAimResult>(this), HandlerPriority::Normal);
    bus->Register(HandlerOf<EventRequestMenu, &AutoSlideInOnLevelStart::OnRequestMenu>(this), HandlerPriority::Normal);
  }
  if (BoolVariable* aiming = IsAiming.Get()) {
    aiming->OnValueChanged.Add(
        engine::Delegate<void(const bool&)>::Bind<&AutoSlideInOnLevelStart::OnIsAimingChanged>(this));
    // Remembers which variable was subscribed to, so OnDestroy removes the listener from that one
    // even if IsAiming has been pointed elsewhere since.
    _listenedAiming = aiming;
  }
}

void AutoSlideInOnLevelStart::OnDestroy() {
  // The aggregator may be gone by the time this object is destroyed; then there is nothing to
  // unregister from.
  if (EventAggregator* bus = ZindleGame::LiveEventAggregator()) {
    bus->Unregister(HandlerOf<EventLevelChanged, &AutoSlideInOnLevelStart::OnLevelChanged>(this));
    bus->Unregister(HandlerOf<EventLevelRestarted, &AutoSlideInOnLevelStart::OnLevelRestarted>(this));
    bus->Unregister(HandlerOf<EventAimResult, &AutoSlideInOnLevelStart::OnAimResult>(this));
    bus->Unregister(HandlerOf<EventRequestMenu, &AutoSlideInOnLevelStart::OnRequestMenu>(this));
  }
  if (BoolVariable* aiming = _listenedAiming.Get()) {
    aiming->OnValueChanged.Remove(
        engine::Delegate<void(const bool&)>::Bind<&AutoSlideInOnLevelStart::OnIsAimingChanged>(this));
  }
  _listenedAiming.Reset();
  BaseAutoSlideIn::OnDestroy();
}

void AutoSlideInOnLevelStart::OnLevelChanged(EventLevelChanged&) {
  if (zindle::SlideIn* slideIn = SlideIn.Get()) slideIn->TweenSlideIn();
}

void AutoSlideInOnLevelStart::OnLevelRestarted(EventLevelRestarted&) {
  if (zindle::SlideIn* slideIn = SlideIn.Get()) slideIn->TweenSlideIn();
}

void AutoSlideInOnLevelStart::OnRequestMenu(EventRequestMenu&) {
  if (zindle::SlideIn* slideIn = SlideIn.Get()) slideIn->TweenSlideIn();
}

// A shot that was taken sends the panel out, which changes nothing if aiming has already done so.
// A cancel in stage 0 brings it back; a cancel in stage 2, say, matches neither branch and the
// panel stays where it is.
void AutoSlideInOnLevelStart::OnAimResult(EventAimResult& evt) {
  zindle::SlideIn* slideIn = SlideIn.Get();
  if (slideIn == nullptr) return;
  if (!evt.Canceled) {
    slideIn->TweenSlideOut();
  } else if (evt.StageIndex == 0) {
    // Later stages keep the panels away until the level is over.
    slideIn->TweenSlideIn();
  }
}

void AutoSlideInOnLevelStart::OnIsAimingChanged(const bool& isAiming) {
  // The end of aiming moves nothing by itself; whether the panel returns is left to OnAimResult
  // and the other events.
  if (!isAiming) return;
  if (zindle::SlideIn* slideIn = SlideIn.Get()) slideIn->TweenSlideOut();
}

// ---- AutoSlideOutWhileAiming ----

void AutoSlideOutWhileAiming::Start() {
  BaseAutoSlideIn::Start();
  if (zindle::SlideIn* slideIn = SlideIn.Get()) slideIn->SetStateOut();
  if (EventAggregator* bus = ZindleGame::LiveEventAggregator()) {
    bus->Register(HandlerOf<EventResetStage, &AutoSlideOutWhileAiming::OnResetStage>(this), HandlerPriority::Normal);
    bus->Register(HandlerOf<EventLevelChanged, &AutoSlideOutWhileAiming::OnLevelChanged>(this), HandlerPriority::Normal);
    bus->Register(HandlerOf<EventLevelRestarted, &AutoSlideOutWhileAiming::OnLevelRestarted>(this),
                  HandlerPriority::Normal);
    bus->Register(HandlerOf<EventRequestMenu, &AutoSlideOutWhileAiming::OnRequestMenu>(this), HandlerPriority::Normal);
    bus->Register(HandlerOf<EventAimResult, &AutoSlideOutWhileAiming::OnAimResult>(this), HandlerPriority::Normal);
  }
  if (BoolVariable* aiming = IsAiming.Get()) {
    aiming->OnValueChanged.Add(
        engine::Delegate<void(const bool&)>::Bind<&AutoSlideOutWhileAiming::OnIsAimingChanged>(this));
    _listenedAiming = aiming;
  }
}

void AutoSlideOutWhileAiming::OnDestroy() {
  if (EventAggregator* bus = ZindleGame::LiveEventAggregator()) {
    bus->Unregister(HandlerOf<EventResetStage, &AutoSlideOutWhileAiming::OnResetStage>(this));
    bus->Unregister(HandlerOf<EventLevelChanged, &AutoSlideOutWhileAiming::OnLevelChanged>(this));
    bus->Unregister(HandlerOf<EventLevelRestarted, &AutoSlideOutWhileAiming::OnLevelRestarted>(this));
    bus->Unregister(HandlerOf<EventRequestMenu, &AutoSlideOutWhileAiming::OnRequestMenu>(this));
    bus->Unregister(HandlerOf<EventAimResult, &AutoSlideOutWhileAiming::OnAimResult>(this));
  }
  if (BoolVariable* aiming = _listenedAiming.Get()) {
    aiming->OnValueChanged.Remove(
        engine::Delegate<void(const bool&)>::Bind<&AutoSlideOutWhileAiming::OnIsAimingChanged>(this));
  }
  _listenedAiming.Reset();
  BaseAutoSlideIn::OnDestroy();
}

// Brings the panel back for the next attempt at a stage; AutoSlideInOnLevelStart does not listen
// to this event.
void AutoSlideOutWhileAiming::OnResetStage(EventResetStage&) {
  if (zindle::SlideIn* slideIn = SlideIn.Get()) slideIn->TweenSlideIn();
}

void AutoSlideOutWhileAiming::OnLevelChanged(EventLevelChanged&) {
  if (zindle::SlideIn* slideIn = SlideIn.Get()) slideIn->TweenSlideIn();
}

void AutoSlideOutWhileAiming::OnLevelRestarted(EventLevelRestarted&) {
  if (zindle::SlideIn* slideIn = SlideIn.Get()) slideIn->TweenSlideIn();
}

void AutoSlideOutWhileAiming::OnRequestMenu(EventRequestMenu&) {
  if (zindle::SlideIn* slideIn = SlideIn.Get()) slideIn->TweenSlideIn();
}

// Unlike AutoSlideInOnLevelStart, a cancelled aim brings the panel back whatever the stage index.
void AutoSlideOutWhileAiming::OnAimResult(EventAimResult& evt) {
  zindle::SlideIn* slideIn = SlideIn.Get();
  if (slideIn == nullptr) return;
  if (evt.Canceled) {
    slideIn->TweenSlideIn();
  } else {
    slideIn->TweenSlideOut();
  }
}

void AutoSlideOutWhileAiming::OnIsAimingChanged(const bool& isAiming) {
  if (!isAiming) return;
  if (zindle::SlideIn* slideIn = SlideIn.Get()) slideIn->TweenSlideOut();
}

}  // namespace zindle
