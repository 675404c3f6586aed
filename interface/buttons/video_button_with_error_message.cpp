/*
 * Answers a failed video start with a toast chosen by the device's network state, and shows
 * readiness by dimming alone, so a press still gets through to an explanation.
 */
#include "interface/buttons/video_button_with_error_message.h"

#include "interface/buttons/button_feedback.h"
#include "interface/hud/hint_messages_manager.h"
#include "platform/engine/application.h"

namespace zindle {

void VideoButtonWithErrorMessage::OnFailedToStartVideo() {
  VideoButton::OnFailedToStartVideo();
  // Any value other than NotReachable counts as online.
  const bool online = engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
  ShowMessage(online ? HintMessagesManager::TryAgainLaterTerm() : HintMessagesManager::UnavailableOfflineTerm());
}

void VideoButtonWithErrorMessage::SetState(bool ready) {
  if (!SetGraphicAlpha) return;
  button_feedback::Dim(_targetCanvasGroup.Get(), Button(), ready);
}

void VideoButtonWithErrorMessage::ShowMessage(const std::string& term) {
  button_feedback::ShowRefusal(term, Button(), this);
}

}  // namespace zindle
