#pragma once
// Plays one of a list of clips on its object through the engine's legacy animation component.
// Changing clips replaces the animation component: the old one is destroyed and the new clip
// starts in a later frame, once it is gone, on a fresh component. Each clip played gets two
// events, "StartAnimation" at 0 and "EndAnimation" at its length, through which the component
// raises SIGNAL_ANIMATION_COMPLETED at the end and leaves the object in the clip's last pose, or
// (OnComepleteAnimationDefault) in its first pose.
//
// Modes choose the clip played on enable (_AutoPlayIntex) and where in it to start
// (_StartTimeMode); the "Once" modes act the first time only, until ResetOnceSetttings().

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/rendering/animation.h"
#include "platform/signals/event.h"

namespace zindle::visuals {

class AnimationBasic : public engine::Behaviour, public engine::IAnimationEventHandler {
 public:
  enum class AutoPlayIndex { Random = 0, RandomOnce = 1, Index = 2, IndexOnce = 3, None = 4 };
  enum class StartTime { Random = 0, RandomOnce = 1, FromStart = 2, FromStartOnce = 3 };

  static constexpr const char* kStartEvent = "StartAnimation";
  static constexpr const char* kEndEvent = "EndAnimation";

  std::vector<engine::Ref<engine::AnimationClip>> Animations;
  engine::Ref<engine::Animation> m_Animation;
  bool OnComepleteAnimationDefault = false;
  engine::WrapMode _WrapMode = engine::WrapMode::Default;
  AutoPlayIndex _AutoPlayIntex = AutoPlayIndex::None;
  int StartIndex = 0;
  StartTime _StartTimeMode = StartTime::FromStartOnce;
  bool m_DestoryLast = false;
  bool m_Stop = false;
  engine::Ref<engine::AnimationClip> m_setDelayAnimationClip;
  engine::Event<AnimationBasic*> SIGNAL_ANIMATION_COMPLETED;
  float m_lastNormalizeTime = 0.0f;
  bool m_OnceIndex = false;
  bool m_OnceRandomIndex = false;
  bool m_OnceFromStart = false;
  bool m_OnceRandomOnce = false;
  bool m_SetStartTimeDelayed = false;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;
  void OnAnimationEvent(const engine::AnimationClipEvent& event) override;

  void PlayOnIndex() { PlayOnIndex(StartIndex, false); }
  void PlayOnIndexForce() { PlayOnIndex(StartIndex, true); }
  void PlayOnIndex(int index, bool forcePlay);
  void PlayAnimation(engine::AnimationClip* clip, bool forcePlay);
  void PlayOnIndexByType();
  void SetStartTime();
  void StopCurrentAnimation();
  void PauseCurrentAnimation();
  void ContinueCurrentAnimation();
  void StartAnimation();
  void EndAnimation();
  void ResetOnceSetttings();
  // Plays the first clip at once on the object's animation component (made when missing), for a
  // look at the clips without the component's own flow.
  void DebugAnimation();

 private:
  // The live animation component, taken from the object when not known.
  engine::Animation* LiveAnimation();
  engine::AnimationState* CurrentState();
  void DestroyAnimation();
};

}  // namespace zindle::visuals
