/*
 * Carries out one configured reaction when its animator reports an event. RegisterAnimator hooks a
 * delegate into the animator list that suits Event; the delegate calls ProcessActionIfPossible,
 * which checks the Target channel, and for timing events the event type too, before ProcessAction
 * does the work. Resets, plays and stops are passed on to other animators, whose own actions may
 * run inside the call. Until RegisterAnimator has run, _animator is null and the action does
 * nothing.
 */
#include "visuals/transform/transform_action.h"

#include <string>

#include "platform/engine/log.h"
#include "platform/engine/rendering/renderer.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "visuals/transform/transform_animator_ultimate.h"

namespace zindle::visuals {

namespace {

// Tells this action's two kinds of delegate apart, since both are made with the same owner
// pointer.
constexpr engine::SlotId kPlainSlot = 1;
constexpr engine::SlotId kEventSlot = 2;

template <class T>
void SetEnabledAll(const std::vector<T*>& components, bool enabled) {
  for (T* c : components) c->SetEnabled(enabled);
}

}  // namespace

const char* ToString(TransformAction::ActionTypes type) {
  using A = TransformAction::ActionTypes;
  switch (type) {
    case A::Position:
      return "Position";
    case A::Rotation:
      return "Rotation";
    case A::Scale:
      return "Scale";
    case A::Renderer:
      return "Renderer";
    case A::RendererWithChildrens:
      return "RendererWithChildrens";
    case A::ResetTimer:
      return "ResetTimer";
    case A::ResetAllTimersChildren:
      return "ResetAllTimersChildren";
    case A::Play:
      return "Play";
    case A::Stop:
      return "Stop";
  }
  return "?";
}

TransformAction::Callback TransformAction::PlainCallback() {
  // weak_from_this needs the action to be held by a shared_ptr already; otherwise the pointer is
  // empty and the delegate does nothing. lock also keeps the action alive for the length of the
  // call.
  return Callback(this, kPlainSlot, [weak = weak_from_this()] {
    if (auto self = weak.lock()) self->ProcessActionIfPossible();
  });
}

TransformAction::AnimationCallback TransformAction::EventCallback() {
  return AnimationCallback(this, kEventSlot, [weak = weak_from_this()](BasicT::ActionTypes type) {
    if (auto self = weak.lock()) self->ProcessActionIfPossible(type);
  });
}

void TransformAction::RegisterAnimator(TransformAnimatorUltimate* animator) {
  _animator = animator;
  // Null detaches the action: hooks made earlier stay in their lists, but IsSettingActivated then
  // answers false.
  if (animator == nullptr) return;
  switch (Event) {
    case Events::OnPlay:
      animator->AddActionOnPlay(PlainCallback());
      break;
    case Events::Enable:
      animator->AddActionEnabled(PlainCallback());
      break;
    case Events::StartDelayFirstTime:
    case Events::Start:
    case Events::End:
      // The three timing events share one delegate, which hears the other BasicT events too;
      // CanProcessCall later picks out the one that matches Event.
      animator->AddActionAnimation(Target, EventCallback());
      break;
  }
}

bool TransformAction::IsSettingActivated() const {
  if (_animator == nullptr) return false;
  switch (Target) {
    case Targets::Position:
      return _animator->Position;
    case Targets::Rotation:
      return _animator->Rotation;
    case Targets::Scale:
      return _animator->Scale;
  }
  return false;
}

bool TransformAction::CanProcessCall(BasicT::ActionTypes type) const {
  Events mapped;
  switch (type) {
    case BasicT::ActionTypes::FirstTimeDelayStart:
      mapped = Events::StartDelayFirstTime;
      break;
    case BasicT::ActionTypes::ProgressStart:
      mapped = Events::Start;
      break;
    case BasicT::ActionTypes::ProgressCompleted:
      mapped = Events::End;
      break;
    default:
      // The end of a single loop triggers nothing.
      return false;
  }
  // Enable and OnPlay are never mapped, so an action set to them is refused here; it runs through
  // the overload without a type.
  return mapped == Event && IsSettingActivated();
}

void TransformAction::ProcessActionIfPossible() {
  if (IsSettingActivated()) ProcessAction();
}

void TransformAction::ProcessActionIfPossible(BasicT::ActionTypes type) {
  if (CanProcessCall(type)) ProcessAction();
}

void TransformAction::ProcessAction() {
  if (_animator == nullptr || !_animator->IsAlive()) return;
  // The animator's own transform, not its Target.
  engine::Transform* own = _animator->GetTransform();
  switch (ActionType) {
    case ActionTypes::Position:
      // Position is local and flattened to z 0, while the rotation below is set with SetRotation,
      // not SetLocalRotation.
      own->SetLocalPosition({Position.x, Position.y, 0.0f});
      break;
    case ActionTypes::Rotation:
      own->SetRotation(engine::Euler(0.0f, 0.0f, Rotation));
      break;
    case ActionTypes::Scale:
      own->SetLocalScale({Scale.x, Scale.y, 0.0f});
      break;
    case ActionTypes::Renderer:
      EnableRenderer(Active);
      break;
    case ActionTypes::RendererWithChildrens:
      EnableAllRenderers(Active);
      break;
    case ActionTypes::ResetTimer:
      for (const auto& a : AnimatorToReset) {
        // An active animator runs its enable path here, Enable actions included; its m_InEnable
        // guard ends the chain when two animators reset each other from Enable actions.
        if (TransformAnimatorUltimate* other = a.Get()) other->ResetTimers();
      }
      break;
    case ActionTypes::ResetAllTimersChildren:
      if (engine::GameObject* root = AnimatorsToReset.Get()) {
        for (TransformAnimatorUltimate* other : root->GetComponentsInChildren<TransformAnimatorUltimate>(false)) {
          other->ResetTimers();
        }
      }
      break;
    case ActionTypes::Play:
      for (const auto& a : AnimatorsPlay) {
        if (TransformAnimatorUltimate* other = a.Get()) other->Play();
      }
      break;
    case ActionTypes::Stop:
      for (const auto& a : AnimatorsStop) {
        if (TransformAnimatorUltimate* other = a.Get()) other->Stop();
      }
      break;
  }
  // Written after the work, so actions set off in other animators appear in the log before this
  // one.
  engine::Log::Info(std::string("ProcessAction: ") + ToString(ActionType));
}

void TransformAction::EnableRenderer(bool enabled) {
  if (_animator == nullptr) return;
  engine::GameObject* go = _animator->GetGameObject();
  SetEnabledAll(go->GetComponents<engine::Image>(), enabled);
  SetEnabledAll(go->GetComponents<engine::RawImage>(), enabled);
  SetEnabledAll(go->GetComponents<engine::SpriteRenderer>(), enabled);
  SetEnabledAll(go->GetComponents<engine::Text>(), enabled);
}

void TransformAction::EnableAllRenderers(bool enabled) {
  if (_animator == nullptr) return;
  engine::GameObject* go = _animator->GetGameObject();
  SetEnabledAll(go->GetComponentsInChildren<engine::Image>(false), enabled);
  SetEnabledAll(go->GetComponentsInChildren<engine::RawImage>(false), enabled);
  // Covers the Renderer type, where EnableRenderer asks for SpriteRenderer only.
  SetEnabledAll(go->GetComponentsInChildren<engine::Renderer>(false), enabled);
  SetEnabledAll(go->GetComponentsInChildren<engine::Text>(false), enabled);
}

}  // namespace zindle::visuals
