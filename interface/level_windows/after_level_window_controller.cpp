/*
 * Fills the after-level window from its context, listens to its buttons while it is shown and pays
 * out the level's coins once. Preparing picks one of two layouts, a plain claim or a video claim
 * with a decline, and clears the claimed flag. All clicks and the watched video end in Claim(),
 * which blocks repeats, offers a popup, hides the widgets, credits the amount, starts the coin
 * animation and closes the window with a result.
 */
#include "interface/level_windows/after_level_window_controller.h"

#include <fmt/format.h>

#include <glm/vec3.hpp>
#include <optional>
#include <stdexcept>
#include <string>

#include "core/saving/dirty_flag.h"
#include "economy/currency/i_currency_manager.h"
#include "economy/currency_display/currency_display.h"
#include "gameplay/root/global_managers.h"
#include "gameplay/root/zindle_game.h"
#include "gameplay/sound/sound_model.h"
#include "interface/popups/popup_manager.h"
#include "platform/audio/audio_mixer.h"
#include "platform/engine/log.h"
#include "platform/engine/transform.h"
#include "view/loc/loc_single_string_param.h"

namespace zindle {

namespace {

void PlayOnce(const char* sound) {
  engine::SoundRequest request;
  request.volume = 1.0f;
  engine::AudioMixer::Shared().Play(sound, request);
}

void SetActive(engine::Component* component, bool active) {
  if (component != nullptr) component->GetGameObject()->SetActive(active);
}

}  // namespace

void LevelRewardDisplay::Initialize(const AfterLevelContext& context) const {
  const bool shown = IsBonusLevel == context.IsBonusLevel;
  // The root is switched off as well as on, because a reused window may still show the display for
  // the other kind of level.
  if (engine::GameObject* root = Root.Get()) root->SetActive(shown);
  if (!shown) return;
  if (CurrencyDisplay* display = CurrencyReward.Get()) display->SetAmount(context.BaseClaimAmount);
}

void AfterLevelWindowController::PrepareToOpenWindow(AfterLevelContext* context) {
  // Both checks come before any flag or widget is touched, so a refused context changes nothing in
  // this class.
  if (context == nullptr) {
    throw std::invalid_argument("[AfterLevelWindowController] PrepareToOpenWindow() - The context is null");
  }
  if (context->BaseClaimAmount.CurrencyDefinition == nullptr) {
    throw std::invalid_argument(
        "[AfterLevelWindowController] PrepareToOpenWindow() - The claim amount has no currency ('" +
        context->BaseClaimAmount.UniqueID() + "')");
  }
  // A pooled window is prepared again for every opening.
  _claimed = false;

  for (const LevelRewardDisplay& display : RewardDisplays) display.Initialize(*context);
  if (Localize* levelNumber = LevelNumberDisplay.Get()) {
    LocSingleStringParam::SetParameter(levelNumber, kLevelNumberParam, std::to_string(context->LevelNumber));
  }
  // The float's shortest form: 1.5 shows as x1.5, 2 as x2.
  if (engine::Text* multiplier = MultiplierDisplay.Get())
    multiplier->SetText(fmt::format("x{}", context->VideoMultiplier));

  // All three are set both ways, since the last opening's claim hid them all. The plain claim
  // never appears together with the video claim and the decline.
  SetActive(ClaimButton.Get(), !context->CanBeMultiplied);
  SetActive(ClaimVideoButton.Get(), context->CanBeMultiplied);
  SetActive(DeclineButton.Get(), context->CanBeMultiplied);
}

void AfterLevelWindowController::OnWindowOpened() {
  ZindleWindowController<AfterLevelContext>::OnWindowOpened();
  PlayOnce(SoundModel::Reward_Show);
}

// Subscribes to every button present, whichever layout is active. Claim and decline share a
// handler: declining the video still pays the base amount.
void AfterLevelWindowController::OnShow() {
  ZindleWindowController<AfterLevelContext>::OnShow();
  if (engine::Button* claim = ClaimButton.Get()) {
    claim->onClick().Add({this, &AfterLevelWindowController::OnClaimClicked});
    _subscribedClaim = claim;
  }
  if (engine::Button* decline = DeclineButton.Get()) {
    decline->onClick().Add({this, &AfterLevelWindowController::OnClaimClicked});
    _subscribedDecline = decline;
  }
  if (VideoButton* video = ClaimVideoButton.Get()) {
    video->SignalVideoWatched.Connect(this, &AfterLevelWindowController::OnVideoWatched);
    _subscribedVideo = video;
  }
}

void AfterLevelWindowController::OnHide() {
  if (engine::Button* claim = _subscribedClaim.Get()) {
    claim->onClick().Remove({this, &AfterLevelWindowController::OnClaimClicked});
  }
  if (engine::Button* decline = _subscribedDecline.Get()) {
    decline->onClick().Remove({this, &AfterLevelWindowController::OnClaimClicked});
  }
  if (VideoButton* video = _subscribedVideo.Get()) {
    video->SignalVideoWatched.Disconnect(this, &AfterLevelWindowController::OnVideoWatched);
  }
  // Forgotten after removal, so a second hide without a show between them finds nothing to take
  // off.
  _subscribedClaim.Reset();
  _subscribedDecline.Reset();
  _subscribedVideo.Reset();
  ZindleWindowController<AfterLevelContext>::OnHide();
}

void AfterLevelWindowController::OnClaimClicked() { Claim(false); }

void AfterLevelWindowController::OnVideoWatched() { Claim(true); }

// Pays the base amount, or the base times the multiplier after a video. Returns without effect
// when this opening has already been claimed or has no context.
void AfterLevelWindowController::Claim(bool multiplied) {
  AfterLevelContext* context = Context();
  if (_claimed || context == nullptr) return;
  // Set before the popup, the payment and the closing, so that a claim triggered from within any
  // of them stops at the check above.
  _claimed = true;
  // At most one follow-up popup, judged before this level's coins are credited.
  if (PopupManager* popups = GlobalManagers::PopupManager()) popups->TryShowPopup(context->LevelIndex);

  SetActive(ClaimButton.Get(), false);
  SetActive(ClaimVideoButton.Get(), false);
  SetActive(DeclineButton.Get(), false);
  for (const LevelRewardDisplay& display : RewardDisplays) {
    if (engine::GameObject* root = display.Root.Get()) root->SetActive(false);
  }

  // A copy, so the context keeps the base amount. With a base of 50 and a multiplier of 1.5, a
  // watched video credits 75, while the result below carries 50, 1.5 and true.
  CurrencyAmountDouble amount = context->BaseClaimAmount;
  if (multiplied)
    amount.Value = context->BaseClaimAmount.Value * static_cast<double>(context->VideoMultiplier);

  ICurrencyManager* currencies = ZindleGame::CurrencyMgr();
  if (currencies == nullptr) {
    // Nothing was paid, so nothing may be reported as claimed: the window closes without result.
    engine::Log::Error("[AfterLevelWindowController] Claim() - No currency service: " +
                       fmt::format("{}", amount.Value) + " " + amount.UniqueID() + " could not be credited");
    CloseWindow();
    return;
  }
  // The coins are added first and the returned entry then drives the animation, so the payment
  // does not wait for the fly-in.
  const CurrencyPocketChangeEntryDouble entry = currencies->AddCurrencySilent(amount, DirtyFlag::OnEndOfFrame);
  // Without a claim button the chunks start where the overlay puts chunks of no origin.
  std::optional<glm::vec3> from;
  // The button was deactivated above, but its transform still gives the position.
  if (engine::Button* claim = ClaimButton.Get()) from = claim->GetTransform()->position();
  entry.Animate(from, 0.0f);
  PlayOnce(SoundModel::Reward_Claim);
  CloseWindow(AfterLevelResult(context->BaseClaimAmount, context->VideoMultiplier, multiplied));
}

}  // namespace zindle
