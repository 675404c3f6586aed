// The quest board file (quests.dat) as the cipher gives it: the target locks the text with the
// storage's own key, so every input reaches the board's readers. Input: the board's text.
//
// Beyond what every save file must do (save_storages.h), the board a file gives is linked and
// its quests are made as the quests manager makes them: every state that stays names a known
// definition, and every quest asks for at least one and has a progress that is a number.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/save_storages.h"
#include "meta/quests/a_event_based_quest_def.h"
#include "meta/quests/quest.h"
#include "meta/quests/quest_def_watch_videos.h"
#include "meta/quests/questboard_so.h"
#include "meta/rewards/reward_json_types.h"

namespace {

constexpr const char* kStorage = "quests";

// The definitions a board file of the seed corpus names.
struct Definitions {
  zindle::QuestDefScoreGoals goals;
  zindle::QuestDefWatchVideos videos;
  zindle::QuestDefCompleteQuests main;
  std::shared_ptr<zindle::ScriptableObjectDictionary> dictionary = std::make_shared<zindle::ScriptableObjectDictionary>();

  Definitions() {
    goals.SetName("ScoreGoals");
    videos.SetName("WatchVideos");
    main.SetName("CompleteQuests");
    main.RequiredCount = 1;
    for (zindle::AQuestDefinition* d : {static_cast<zindle::AQuestDefinition*>(&goals),
                                        static_cast<zindle::AQuestDefinition*>(&videos),
                                        static_cast<zindle::AQuestDefinition*>(&main)}) {
      dictionary->AddEntry(d);
    }
  }
};

Definitions& Known() {
  static Definitions definitions;
  return definitions;
}

void CheckQuest(const std::shared_ptr<zindle::QuestStateSO>& state) {
  auto quest = zindle::Quest::Create(state);
  if (quest->Definition() == nullptr) fuzz::Fail("a linked state names no definition");
  if (quest->RequiredCount() < 1) fuzz::Fail("a quest asks for less than one");
  if (!std::isfinite(quest->CurrentProgress())) fuzz::Fail("a quest's progress is not a number");
  (void)quest->IsClaimable();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SetUpSaveTargets();
  zindle::RegisterRewardJsonTypes();
  Known();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::Text(data, size);
  std::string file;
  {
    fuzz::ClearScratchDataDirectory();
    fuzz::OpenStorage<zindle::QuestboardSO> sealer(kStorage, false, Known().dictionary);
    file = sealer.Locked() ? sealer.EncryptText(text) : std::string(text);
  }
  fuzz::CheckSaveFile<zindle::QuestboardSO>(kStorage, file, Known().dictionary);

  // The file the storage left behind, linked as the manager links it.
  fuzz::OpenStorage<zindle::QuestboardSO> storage(kStorage, true, Known().dictionary);
  zindle::QuestboardSO& board = *storage.Data();
  board.InitializeLinks();
  for (const auto& state : board.Quests()) CheckQuest(state);
  if (board.MainQuest() && board.MainQuest()->QuestType() != nullptr) CheckQuest(board.MainQuest());
  board.TerminateLinks();
  return 0;
}
