/*
 * Connects a quest banner's button to the quests window and fills in the banner's text. Start
 * subscribes the click and OnDestroy removes it; between them a tap hands the shown quest to the
 * window as its context. The show clock is shared by all banners and is cleared through the reload
 * handler.
 */
#include "interface/quests/a_quest_popup.h"

#include <any>
#include <string>

#include "core/game/a_game.h"
#include "core/reload/domain_reload_handler.h"
#include "gameplay/root/zindle_game.h"
#include "interface/quests/quests_window_context.h"
#include "meta/quests/quest.h"
#include "meta/quests/quests_manager.h"
#include "platform/engine/log.h"
#include "platform/engine/ui/button.h"
#include "view/loc/loc_single_string_param.h"
#include "view/loc/localize.h"
#include "view/windows/window_manager.h"

namespace zindle {

namespace {
const bool kQuestPopUpResetRegistered =
    DomainReloadHandler::RegisterClearOnReload("AQuestPopUp::_nextShowTime", [] { AQuestPopUp::ResetClassState(); });

// Built the same way for Add and Remove: owner and slot identify the subscription, so both places
// must use this helper.
engine::Event<>::Handler PopUpClick(AQuestPopUp* popup) {
  return engine::Event<>::Handler(popup, engine::SlotId{1}, [popup] { popup->OnButtonClicked(); });
}
}  // namespace

void AQuestPopUp::Start() {
  if (engine::Button* button = Button.Get()) {
    button->onClick().Add(PopUpClick(this));
    // Remembered so that OnDestroy unsubscribes from this very button, even if the Button field
    // has changed since.
    _subscribedButton = button;
  }
}

void AQuestPopUp::OnDestroy() {
  if (engine::Button* button = _subscribedButton.Get()) button->onClick().Remove(PopUpClick(this));
  _subscribedButton.Reset();
}

void AQuestPopUp::OnButtonClicked() {
  const QuestsManager* manager = AGame::Service<QuestsManager>();
  WindowManager* windows = ZindleGame::WindowMgr();
  if (manager == nullptr || !manager->IsReady() || windows == nullptr) return;
  // An open quests window is closed first, so the new one is opened with this banner's quest as
  // its context.
  if (windows->GetOpenedWindow(QuestsWindowContext::kWindowID)) windows->CloseWindowImmediately(QuestsWindowContext::kWindowID);
  auto context = std::make_shared<QuestsWindowContext>();
  context->Source = QuestsWindowSource::CompletionPopupNotif;
  context->SourceQuest = _currentlyShownQuest;
  if (!windows->OpenWindowOnRoot(QuestsWindowContext::kWindowID, std::any(context))) {
    engine::Log::Warning("[AQuestPopUp] OnButtonClicked() - The window \"Quests\" did not open");
  }
}

// With no text, quest or definition it returns early and the label keeps its previous content.
void AQuestPopUp::ShowQuestName(const std::shared_ptr<Quest>& quest) {
  Localize* text = QuestNameLocalize.Get();
  if (text == nullptr || !quest || quest->Definition() == nullptr) return;
  text->SetTerm(quest->Definition()->DescTerm);
  LocSingleStringParam::SetParameter(text, "PARAM1", std::to_string(quest->RequiredCount()));
}

}  // namespace zindle
