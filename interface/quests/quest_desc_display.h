#pragma once
// The description of the quest its row shows: the definition's term, with the required count as
// "PARAM1". It follows the row's linked quest while shown.

#include <memory>

#include "platform/engine/object.h"
#include "view/tree/a_view_behaviour.h"

namespace zindle {

class Localize;
class Quest;
class QuestEntryDisplay;

class QuestDescDisplay : public AViewBehaviour {
 public:
  // ---- editor data ----
  // Found among the ancestors when not set.
  engine::Ref<QuestEntryDisplay> ParentEntry;
  engine::Ref<Localize> DescLocalize;

  void OnShow() override;
  void OnHide() override;
  void OnDestroy() override;

  // Nothing for no quest.
  void DisplayQuest(const std::shared_ptr<Quest>& quest);

 private:
  void StopListening();

  engine::Ref<QuestEntryDisplay> _listenedEntry;
};

}  // namespace zindle
