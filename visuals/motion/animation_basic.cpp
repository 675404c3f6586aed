/*
 * Plays one legacy clip at a time, with a fresh Animation component for each new or forced clip.
 * PlayAnimation drops the old component and queues the clip; Update builds the new component once
 * the old one is gone, and starts it. Events placed at the clip's start and end come back through
 * OnAnimationEvent to StartAnimation and EndAnimation, which decide whether the component is
 * rewound or removed. m_Stop and m_DestoryLast carry that decision from one event to the next.
 */
#include "visuals/motion/animation_basic.h"

#include <cmath>

#include "platform/engine/game_object.h"
#include "visuals/framework/visual_context.h"

namespace zindle::visuals {

engine::Animation* AnimationBasic::LiveAnimation() {
  if (m_Animation.Get() == nullptr) m_Animation = GetComponent<engine::Animation>();
  return m_Animation.Get();
}

// Looks the state up by the clip's name, the same name Update adds it under. Null while there is
// no component or no clip, so callers have to test for it.
engine::AnimationState* AnimationBasic::CurrentState() {
  engine::Animation* animation = LiveAnimation();
  if (animation == nullptr) return nullptr;
  engine::AnimationClip* clip = animation->clip();
  return clip != nullptr ? animation->GetState(clip->Name()) : nullptr;
}

void AnimationBasic::DestroyAnimation() {
  if (engine::Animation* animation = GetComponent<engine::Animation>()) engine::Destroy(animation);
  m_Animation.Reset();
}

// The order matters: the paused clip resumes first, auto-play may then replace it, and the start
// time mode has the last word on the position. Without a component the start time waits for
// Update.
void AnimationBasic::OnEnable() {
  ContinueCurrentAnimation();
  PlayOnIndexByType();
  if (LiveAnimation() != nullptr) {
    SetStartTime();
  } else {
    m_SetStartTimeDelayed = true;
  }
}

void AnimationBasic::OnDisable() { PauseCurrentAnimation(); }

void AnimationBasic::OnDestroy() {
  DestroyAnimation();
  m_setDelayAnimationClip.Reset();
  m_DestoryLast = false;
  m_Stop = false;
}

void AnimationBasic::PlayOnIndex(int index, bool forcePlay) {
  if (index < 0 || index >= static_cast<int>(Animations.size())) return;
  PlayAnimation(Animations[static_cast<std::size_t>(index)].Get(), forcePlay);
}

void AnimationBasic::PlayAnimation(engine::AnimationClip* clip, bool forcePlay) {
  if (clip == nullptr) return;
  // Cleared so that the new clip's own start event does not make StartAnimation remove it.
  m_DestoryLast = false;
  engine::Animation* animation = LiveAnimation();
  // Clips are compared by name, so two clips sharing one count as the same. A match keeps its
  // component and has just the start time mode applied again.
  if (animation != nullptr && animation->clip() != nullptr && animation->clip()->Name() == clip->Name() &&
      !forcePlay) {
    SetStartTime();
    return;
  }
  DestroyAnimation();
  m_SetStartTimeDelayed = true;
  clip->SetLegacy(true);
  m_setDelayAnimationClip = clip;
}

void AnimationBasic::PlayOnIndexByType() {
  const int count = static_cast<int>(Animations.size());
  auto randomIndex = [count] {
    if (count <= 0) return -1;
    // A draw of 0.7 with 4 clips gives 2.8, so index 2; a result equal to the count is held to the
    // last clip. With no clips the -1 above is ignored by PlayOnIndex.
    const int i = static_cast<int>(VisualContext::Get().Random01() * static_cast<float>(count));
    return i < count ? i : count - 1;
  };
  switch (_AutoPlayIntex) {
    case AutoPlayIndex::Random:
      PlayOnIndex(randomIndex(), false);
      break;
    case AutoPlayIndex::RandomOnce:
      // The flag outlasts disabling, so a Once mode picks a single time until ResetOnceSetttings
      // clears it.
      if (!m_OnceRandomIndex) {
        m_OnceRandomIndex = true;
        PlayOnIndex(randomIndex(), false);
      }
      break;
    case AutoPlayIndex::Index:
      PlayOnIndex(StartIndex, false);
      break;
    case AutoPlayIndex::IndexOnce:
      if (!m_OnceIndex) {
        m_OnceIndex = true;
        PlayOnIndex(StartIndex, false);
      }
      break;
    case AutoPlayIndex::None:
      break;
  }
}

void AnimationBasic::Update() {
  engine::AnimationClip* clip = m_setDelayAnimationClip.Get();
  if (clip == nullptr) return;
  // The old component goes at the end of the frame it was destroyed in.
  if (engine::Animation* old = GetComponent<engine::Animation>(); old != nullptr && old->IsAlive()) {
    // The clip stays queued, so the next Update tries the swap again.
    m_Animation = old;
    return;
  }
  engine::Animation* animation = GetGameObject()->AddComponent<engine::Animation>();
  if (animation == nullptr) return;
  m_Animation = animation;
  // Without the end event EndAnimation would not run, and completion would not be signalled.
  clip->SetEvents({{0.0f, kStartEvent}, {clip->length(), kEndEvent}});
  clip->SetWrapMode(_WrapMode);
  clip->SetLegacy(true);
  animation->SetPlayAutomatically(false);
  animation->SetClip(clip);
  animation->AddClip(clip, clip->Name());
  // The start time needs the clip's state, so it waits until the clip is set and added, and is
  // applied before Play.
  if (m_SetStartTimeDelayed) {
    m_SetStartTimeDelayed = false;
    SetStartTime();
  }
  animation->Play(clip->Name());
  m_setDelayAnimationClip.Reset();
}

void AnimationBasic::SetStartTime() {
  engine::AnimationState* state = CurrentState();
  if (state == nullptr) return;
  switch (_StartTimeMode) {
    case StartTime::Random:
      state->SetTime(VisualContext::Get().Random01() * state->length());
      break;
    case StartTime::RandomOnce:
      if (!m_OnceRandomOnce) {
        m_OnceRandomOnce = true;
        state->SetTime(VisualContext::Get().Random01() * state->length());
      }
      break;
    case StartTime::FromStart:
      state->SetTime(0.0f);
      break;
    case StartTime::FromStartOnce:
      if (!m_OnceFromStart) {
        m_OnceFromStart = true;
        state->SetTime(0.0f);
      }
      break;
  }
}

// Jumps to the first frame or to the end rather than removing the component here. m_Stop then
// makes whichever clip event arrives next remove it, even for a looping clip.
void AnimationBasic::StopCurrentAnimation() {
  engine::AnimationState* state = CurrentState();
  if (state == nullptr) return;
  state->SetTime(OnComepleteAnimationDefault ? 0.0f : state->length());
  m_lastNormalizeTime = 0.0f;
  m_DestoryLast = false;
  m_Stop = true;
}

void AnimationBasic::PauseCurrentAnimation() {
  engine::AnimationState* state = CurrentState();
  if (state == nullptr) return;
  state->SetSpeed(0.0f);
  // Kept as a fraction of the length, for ContinueCurrentAnimation to restore when the object is
  // enabled again.
  m_lastNormalizeTime = state->normalizedTime();
}

void AnimationBasic::ContinueCurrentAnimation() {
  engine::AnimationState* state = CurrentState();
  if (state == nullptr) return;
  state->SetSpeed(1.0f);
  state->SetNormalizedTime(m_lastNormalizeTime);
  // CurrentState has just gone through LiveAnimation, so m_Animation is live here.
  m_Animation->Play(state->name());
}

// On an ordinary first start both flags are off and nothing happens. After a stop, or after
// EndAnimation has rewound a finished clip, the component is removed at this start event.
void AnimationBasic::StartAnimation() {
  if (m_Stop || (m_DestoryLast && _WrapMode == engine::WrapMode::Default)) {
    m_Stop = false;
    m_DestoryLast = false;
    DestroyAnimation();
  }
}

void AnimationBasic::EndAnimation() {
  // Looping clips run on.
  if (_WrapMode != engine::WrapMode::Default && !m_Stop) return;
  // Removes the component at the end position when no return to the first frame is wanted or a
  // stop is pending. Otherwise the clip is rewound and played once more, so that its first frame
  // is applied before StartAnimation removes the component.
  if (!OnComepleteAnimationDefault || m_Stop) {
    m_Stop = false;
    DestroyAnimation();
  } else if (engine::AnimationState* state = CurrentState()) {
    state->SetTime(0.0f);
    m_Animation->Play(state->name());
    m_DestoryLast = true;
  }
  SIGNAL_ANIMATION_COMPLETED.Invoke(this);
}

void AnimationBasic::ResetOnceSetttings() {
  m_OnceIndex = false;
  m_OnceRandomIndex = false;
  m_OnceFromStart = false;
  m_OnceRandomOnce = false;
}

void AnimationBasic::OnAnimationEvent(const engine::AnimationClipEvent& event) {
  if (event.functionName == kStartEvent) {
    StartAnimation();
  } else if (event.functionName == kEndEvent) {
    EndAnimation();
  }
}

// Bypasses the queue: puts the live clips on the component at once, the first entry as its
// default, without adding the start and end events.
void AnimationBasic::DebugAnimation() {
  engine::Animation* animation = GetComponent<engine::Animation>();
  if (animation == nullptr) animation = GetGameObject()->AddComponent<engine::Animation>();
  if (animation == nullptr) return;
  for (const auto& ref : Animations) {
    engine::AnimationClip* clip = ref.Get();
    if (clip == nullptr) continue;
    clip->SetWrapMode(_WrapMode);
    clip->SetLegacy(true);
    animation->AddClip(clip, clip->Name());
  }
  if (!Animations.empty()) animation->SetClip(Animations.front().Get());
  animation->SetPlayAutomatically(true);
  m_Animation = animation;
}

}  // namespace zindle::visuals
