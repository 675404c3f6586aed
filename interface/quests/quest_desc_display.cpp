/*
 * Keeps a localized text in step with the quest linked to a parent row. On show it connects to the
 * row's OnLinkedQuestChanged signal and draws the current quest once; on hide or destruction it
 * disconnects.
 */
#include "interface/quests/quest_desc_display.h"

#include <string>

#include "interface/quests/quest_entry_display.h"
#include "meta/quests/quest.h"
#include "view/loc/loc_single_string_param.h"
#include "view/loc/localize.h"

namespace zindle {

void QuestDescDisplay::OnShow() {
  AViewBehaviour::OnShow();
  if (!ParentEntry) ParentEntry = GetComponentInParent<QuestEntryDisplay>(true);
  QuestEntryDisplay* entry = ParentEntry.Get();
  if (entry == nullptr) return;
  // Drops an earlier connection first, so that a repeated show does not leave two.
  StopListening();
  entry->OnLinkedQuestChanged.Connect(this, engine::SlotId{1}, [this](const std::shared_ptr<Quest>& quest) { DisplayQuest(quest); });
  _listenedEntry = entry;
  // The signal reports only later changes, so the quest already linked is drawn by hand.
  DisplayQuest(entry->LinkedQuest());
}

void QuestDescDisplay::OnHide() {
  StopListening();
  AViewBehaviour::OnHide();
}

void QuestDescDisplay::OnDestroy() {
  StopListening();
  AViewBehaviour::OnDestroy();
}

// Works on the entry that was really connected, so it still disconnects correctly if ParentEntry
// has been set to another row since. Calling it again is harmless.
void QuestDescDisplay::StopListening() {
  if (QuestEntryDisplay* entry = _listenedEntry.Get()) entry->OnLinkedQuestChanged.DisconnectAll(this);
  _listenedEntry.Reset();
}

// With a null quest or definition the previous text stays. A required count of 5 is passed to the
// term as the string "5".
void QuestDescDisplay::DisplayQuest(const std::shared_ptr<Quest>& quest) {
  Localize* text = DescLocalize.Get();
  if (!quest || quest->Definition() == nullptr || text == nullptr) return;
  text->SetTerm(quest->Definition()->DescTerm);
  LocSingleStringParam::SetParameter(text, "PARAM1", std::to_string(quest->RequiredCount()));
}

}  // namespace zindle
