/*
 * Runs the gift box from closed to claimed. Preparing puts widgets, animator and claim state back
 * to the start; Open, reached from the video signal or straight after opening for a pre-opened
 * gift, claims the gift and stores the feedback it returns. Both closing buttons and the back key
 * run that stored feedback before they close. _claimed links the steps: it blocks a second Open
 * and becomes the result.
 */
#include "interface/meta_windows/gift_window_controller.h"

#include <stdexcept>

#include "platform/audio/audio_mixer.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"

namespace zindle {

namespace {

void PlayGiftSound(const char* sound) {
  engine::SoundRequest request;
  request.volume = 1.0f;
  engine::AudioMixer::Shared().Play(sound, request);
}

// Takes the component pointer as Get() returns it, so a missing widget is skipped here and callers
// need no check.
void ShowGiftWidget(engine::Component* component, bool active) {
  if (component != nullptr) component->GetGameObject()->SetActive(active);
}

}  // namespace

void GiftWindowController::PrepareToOpenWindow(GiftContext* context) {
  if (context == nullptr) throw std::invalid_argument("[GiftWindowController] PrepareToOpenWindow() - The context is null");
  if (RewardDisplay* display = GiftRewardDisplay.Get()) display->SetReward(context->GiftContentReward);
  if (RewardDisplay* display = DuplicateReimbursementRewardDisplay.Get()) {
    display->SetReward(context->DuplicateReimbursementReward);
  }
  ShowGiftWidget(OpenButton.Get(), !context->IsPreOpened);
  // Hidden for every gift at first; only Open brings it back, and only for an equippable one.
  ShowGiftWidget(EquipCloseButton.Get(), false);
  if (engine::Animator* animator = GiftAnimator.Get()) {
    animator->SetTrigger(kReset);
    // An Open trigger left over from an earlier opening would otherwise compete with the reset.
    animator->ResetTrigger(kOpen);
  }
  if (Localize* title = TitleLocalize.Get()) title->SetTerm(context->IsPreOpened ? TitleTermPreOpened : TitleTermStandard);
  _claimed = false;
  // Drops feedback that an earlier opening never ran, so it cannot fire for this gift.
  _claimAction = nullptr;
}

void GiftWindowController::OnWindowOpened() {
  ZindleWindowController<GiftContext>::OnWindowOpened();
  // Not done while preparing, because Open clears the Reset trigger that was just set there.
  if (GiftContext* context = Context(); context != nullptr && context->IsPreOpened) Open();
}

void GiftWindowController::Open() {
  GiftContext* context = Context();
  if (context == nullptr || _claimed) return;
  if (engine::Animator* animator = GiftAnimator.Get()) {
    animator->ResetTrigger(kReset);
    animator->SetTrigger(kOpen);
    animator->SetBool(kIsDuplicate, context->IsDuplicate);
  }
  // Set before Claim, so a call that comes back into Open meanwhile stops at the check above. It
  // records that the box was opened, whatever Claim returns.
  _claimed = true;
  _claimAction = context->Claim();
  ShowGiftWidget(OpenButton.Get(), false);
  if (context->IsEquippable) ShowGiftWidget(EquipCloseButton.Get(), true);
}

void GiftWindowController::RunPendingClaim() {
  // Empty when the box was never opened, when Claim returned no feedback, or when it has already
  // run.
  if (!_claimAction) return;
  // Cleared first: the feedback runs once, whatever it does.
  RewardFeedback action = std::move(_claimAction);
  _claimAction = nullptr;
  std::optional<glm::vec3> from;
  if (engine::Button* close = ClaimCloseButton.Get()) from = close->GetTransform()->position();
  action(from);
}

// Closing an unopened box runs no feedback and reports GiftResult{false}.
void GiftWindowController::OnCloseClicked() {
  RunPendingClaim();
  CloseWindow(std::any(GiftResult{_claimed}));
}

void GiftWindowController::OnEquipClicked() {
  RunPendingClaim();
  // Asks the gift itself, not _claimed, whether it was claimed; otherwise the window closes
  // without equipping. This comes before the close, while the context is still needed.
  if (GiftContext* context = Context(); context != nullptr && context->IsClaimed()) context->Equip();
  CloseWindow(std::any(GiftResult{_claimed}));
}

void GiftWindowController::HandleBackKeyPress() { OnCloseClicked(); }

void GiftWindowController::OnShow() {
  ZindleWindowController<GiftContext>::OnShow();
  if (VideoButton* video = OpenButton.Get()) {
    video->SignalVideoWatched.Connect(this, &GiftWindowController::Open);
    _subscribedVideo = video;
  }
  if (engine::Button* close = ClaimCloseButton.Get()) {
    close->onClick().Add({this, &GiftWindowController::OnCloseClicked});
    _subscribedClose = close;
  }
  if (engine::Button* equip = EquipCloseButton.Get()) {
    equip->onClick().Add({this, &GiftWindowController::OnEquipClicked});
    _subscribedEquip = equip;
  }
}

void GiftWindowController::OnHide() {
  if (VideoButton* video = _subscribedVideo.Get()) video->SignalVideoWatched.Disconnect(this, &GiftWindowController::Open);
  if (engine::Button* close = _subscribedClose.Get()) close->onClick().Remove({this, &GiftWindowController::OnCloseClicked});
  if (engine::Button* equip = _subscribedEquip.Get()) equip->onClick().Remove({this, &GiftWindowController::OnEquipClicked});
  _subscribedVideo.Reset();
  _subscribedClose.Reset();
  _subscribedEquip.Reset();
  ZindleWindowController<GiftContext>::OnHide();
}

// GiftWindowController calls none of these; it only sets the animator's triggers and leaves the
// timing of the sounds to the animation.
void GiftAnimSounds::PlaySoundWindup() { PlayGiftSound("Box_Open_Windup"); }
void GiftAnimSounds::PlaySoundPop() { PlayGiftSound("Box_Open_Pop"); }
void GiftAnimSounds::PlaySoundBubblePop() { PlayGiftSound("Bubble_Pop"); }
void GiftAnimSounds::PlaySoundImpact() { PlayGiftSound("UI_Impact_Small"); }
void GiftAnimSounds::PlaySoundImpactBigger() { PlayGiftSound("UI_Impact_Bigger"); }
void GiftAnimSounds::PlaySoundShowReward() { PlayGiftSound("Reward_Show"); }
void GiftAnimSounds::PlaySoundDuplicate() { PlayGiftSound("Locked_Character"); }

}  // namespace zindle
