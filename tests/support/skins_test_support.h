#pragma once
// Shared fixture of the skins tests: the save data fixture's fresh process and data directory,
// a run that builds the skins managers before the saves load (as the managers scene does), skin
// assets made by hand, and a wallet stand-in that the skins ask whether a price can be paid.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/saving/dirty_flag.h"
#include "gameplay/save/save_data.h"
#include "gameplay/skins/ball_skins_manager.h"
#include "gameplay/skins/character_skins_manager.h"
#include "gameplay/skins/i_skin_currency_check.h"
#include "gameplay/skins/skin_definition.h"
#include "gameplay/skins/skin_definitions.h"
#include "gameplay/skins/skin_variables.h"
#include "gameplay/skins/skins_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/resources.h"
#include "tests/gameplay/save/save_test_support.h"

namespace skins_test {

// Pays any price of a currency up to its balance.
class FakeWallet final : public zindle::ISkinCurrencyCheck {
 public:
  std::map<std::string, double> balance;
  bool HasEnoughCurrency(const zindle::SkinPrice& price) const override {
    auto it = balance.find(price.Currency);
    return it != balance.end() && it->second >= price.Value;
  }
};

template <class TSkin>
TSkin* MakeSkin(const std::string& name, zindle::SkinUnlockType type, double price = 0.0, bool secret = false) {
  auto skin = std::make_unique<TSkin>();
  skin->UnlockType = type;
  skin->UnlockPrice = zindle::SkinPrice{"coins", price};
  skin->IsSecret = secret;
  return engine::Resources::RegisterAsset(name, std::move(skin));
}

template <class TList>
TList* MakeList(const std::string& name, const std::vector<typename TList::SkinType*>& items) {
  auto list = std::make_unique<TList>();
  for (auto* skin : items) list->Items.emplace_back(skin);
  if (!items.empty()) list->Default = items.front();
  return engine::Resources::RegisterAsset(name, std::move(list));
}

// A manager configured before it wakes.
template <class TManager>
TManager* MakeManager(typename TManager::SkinListType* list, zindle::SkinDefinitionVariable* variable,
                      const std::string& objectName = "manager") {
  engine::GameObject* go = engine::GameObject::Create(objectName);
  go->SetActive(false);
  auto* manager = go->AddComponent<TManager>();
  manager->_skinDefinitions = list;
  manager->_activeSkin = variable;
  go->SetActive(true);
  return manager;
}

class SkinsTest : public save_test::SaveDataTest {
 protected:
  using Unlock = zindle::SkinUnlockType;

  // The skins of one run: the assets go with the run's player.
  struct Skins {
    zindle::BallSkinDefinition* classic;  // the ball default, unlocked by default
    zindle::BallSkinDefinition* neon;     // bought for 250
    zindle::BallSkinDefinition* candy;    // a gift, secret
    zindle::CharacterSkinDefinition* home;   // the character default
    zindle::CharacterSkinDefinition* keeper; // bought for 300
    zindle::BallSkinDefinitions* balls;
    zindle::CharacterSkinDefinitions* characters;
    zindle::SkinDefinitionVariable* activeBall;
    zindle::SkinDefinitionVariable* activeCharacter;
  };

  void SetUp() override {
    save_test::SaveDataTest::SetUp();
    wallet_ = std::make_shared<FakeWallet>();
  }

  // A run's start up to loaded saves, the managers built first (nothing in the data directory
  // is touched).
  void StartRun(bool withManagers = true) {
    StartGame();
    zindle::SkinsManager::SetCurrencyCheck(wallet_);
    skins_ = MakeSkins();
    if (withManagers) {
      ballManager_ = MakeManager<zindle::BallSkinsManager>(skins_.balls, skins_.activeBall, "balls");
      characterManager_ =
          MakeManager<zindle::CharacterSkinsManager>(skins_.characters, skins_.activeCharacter, "characters");
    }
    zindle::SaveData::LoadAsync();
    EndRemoteFetch();
    ASSERT_TRUE(StepUntil([] { return zindle::SaveData::IsLoaded(); }));
    player_->Step();
  }

  static Skins MakeSkins() {
    Skins s{};
    s.classic = MakeSkin<zindle::BallSkinDefinition>("Classic", Unlock::UnlockedByDefault);
    s.neon = MakeSkin<zindle::BallSkinDefinition>("Neon", Unlock::Purchase, 250.0);
    s.candy = MakeSkin<zindle::BallSkinDefinition>("Candy", Unlock::Gift, 0.0, true);
    s.home = MakeSkin<zindle::CharacterSkinDefinition>("Home", Unlock::UnlockedByDefault);
    s.keeper = MakeSkin<zindle::CharacterSkinDefinition>("Keeper", Unlock::Purchase, 300.0);
    s.balls = MakeList<zindle::BallSkinDefinitions>("Balls", {s.classic, s.neon, s.candy});
    s.characters = MakeList<zindle::CharacterSkinDefinitions>("Characters", {s.home, s.keeper});
    s.activeBall = engine::Resources::RegisterAsset("ActiveBall", std::make_unique<zindle::SkinDefinitionVariable>());
    s.activeCharacter =
        engine::Resources::RegisterAsset("ActiveCharacter", std::make_unique<zindle::SkinDefinitionVariable>());
    return s;
  }

  static zindle::PlayerDataSO& Player() { return *zindle::SaveData::PlayerData(); }
  static bool PlayerIsDirty() { return Player().GetDirtyFlag() != zindle::DirtyFlag::NoChange; }

  std::string PlayerFile() const { return Open(File("player.dat"), zindle::SaveData::kPlayerDataID); }

  std::shared_ptr<FakeWallet> wallet_;
  Skins skins_{};
  zindle::BallSkinsManager* ballManager_ = nullptr;
  zindle::CharacterSkinsManager* characterManager_ = nullptr;
};

}  // namespace skins_test
