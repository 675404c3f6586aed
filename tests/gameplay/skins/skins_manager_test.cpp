// The skins managers and the facade over player.dat: the first start, the restore and its
// fallbacks, the records' first states, unlocking, equipping, what is affordable and
// recommendable, and one manager per kind.

#include "gameplay/skins/skins_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "gameplay/events/event_skin_unlocked.h"
#include "gameplay/root/zindle_game.h"
#include "platform/engine/log.h"
#include "tests/support/skins_test_support.h"

namespace {

using testing::ElementsAre;
using zindle::BallSkinDefinition;
using zindle::CharacterSkinDefinition;
using zindle::SkinDefinition;
using zindle::SkinsManager;
using zindle::SkinState;

// It adds nothing to the shared fixture, but gives these tests their suite name and a base for the
// parameterised suite below.
class SkinsManagerTest : public skins_test::SkinsTest {};

// ---- the first start and the restore ----

TEST_F(SkinsManagerTest, AFreshPlayerFileWearsTheDefaultsAndWritesThemIntoAct) {
  StartRun();
  EXPECT_EQ(ballManager_->ActiveSkin(), skins_.classic);
  // The manager and the shared variable must agree, since views read the variable and not the
  // manager.
  EXPECT_EQ(skins_.activeBall->Value(), skins_.classic);
  EXPECT_EQ(characterManager_->ActiveSkin(), skins_.home);
  EXPECT_EQ(SkinsManager::GetActiveSkin<BallSkinDefinition>(), skins_.classic);
  EXPECT_EQ(SkinsManager::GetActiveSkin<CharacterSkinDefinition>(), skins_.home);
  // Written back at once: the file holds it after the frame that loaded it.
  const std::string file = PlayerFile();
  // Each entry is keyed by the kind and holds the skin's asset name, the same name that the
  // restore looks up in the list.
  EXPECT_THAT(file, testing::HasSubstr(R"("act":{"BallSkinDefinition":"Classic","CharacterSkinDefinition":"Home"})"));
  // A fresh player owns the defaults.
  EXPECT_EQ(ballManager_->GetNumUnlockedSkins(), 1);
  EXPECT_EQ(characterManager_->GetNumUnlockedSkins(), 1);
}

TEST_F(SkinsManagerTest, ASecondRunWearsTheSkinsTheFirstRunEquipped) {
  StartRun();
  // The unlock is needed for the second run: the restore refuses a skin that is not owned, so
  // equipping alone would bring back the default.
  SkinsManager::UnlockSkin(skins_.neon);
  SkinsManager::SetSkinActive(skins_.neon);
  SkinsManager::UnlockSkin(skins_.keeper);
  SkinsManager::SetSkinActive(skins_.keeper);
  // One frame lets the pending changes reach the player file before the run ends.
  player_->Step();
  EndRun();

  StartRun();
  EXPECT_EQ(ballManager_->ActiveSkin(), skins_.neon);
  EXPECT_EQ(characterManager_->ActiveSkin(), skins_.keeper);
  EXPECT_EQ(Player().ActiveSkins().at("BallSkinDefinition"), "Neon");
}

// One case: a label for failure messages, the raw player file, and the part of the warning that
// names the skin and the reason.
struct RefusedActiveSkin {
  std::string what;
  std::string file;
  std::string logged;
};

class RefusedSavedActiveSkin : public SkinsManagerTest, public testing::WithParamInterface<RefusedActiveSkin> {};

TEST_P(RefusedSavedActiveSkin, FallsBackToTheDefaultLoggedAndWritesTheDefault) {
  // The file has to be in place before the run starts, because the restore happens during the
  // start.
  Seal("player.dat", "player", GetParam().file);
  // Capturing begins before the start for the same reason: the warning is logged while the
  // managers restore.
  engine::ScopedLogCapture log;
  StartRun();
  EXPECT_EQ(ballManager_->ActiveSkin(), skins_.classic) << GetParam().what;
  // Exactly one, so a refusal is neither silent nor repeated for the same kind.
  EXPECT_EQ(log.Count(engine::LogType::Warning, GetParam().logged), 1) << GetParam().what;
  // The refused name is replaced by the fallback, so once this is saved the next start finds a
  // valid entry.
  EXPECT_EQ(Player().ActiveSkins().at("BallSkinDefinition"), "Classic");
  // The other kind keeps its saved skin.
  EXPECT_EQ(characterManager_->ActiveSkin(), skins_.home);
}

// The first two cases fail the look-up by name, the last two the ownership check. A record with
// "s" 1 is not owned, while the test below restores one with 2. With "sk" null there are no
// records at all, so Candy's is made during the restore and starts out locked, which refuses the
// skin too.
INSTANTIATE_TEST_SUITE_P(
    SkinsManagerTest, RefusedSavedActiveSkin,
    testing::Values(
        RefusedActiveSkin{"a skin no longer in the list",
                          R"({"act":{"BallSkinDefinition":"Retired","CharacterSkinDefinition":"Home"},"sk":null})",
                          "'Retired' is not in the list"},
        RefusedActiveSkin{"another letter case",
                          R"({"act":{"BallSkinDefinition":"neon","CharacterSkinDefinition":"Home"},"sk":null})",
                          "'neon' is not in the list"},
        RefusedActiveSkin{"a skin the player does not own",
                          R"({"act":{"BallSkinDefinition":"Neon","CharacterSkinDefinition":"Home"},)"
                          R"("sk":{"Neon":{"s":1,"a":false}}})",
                          "'Neon' is not owned"},
        RefusedActiveSkin{"a never unlocked skin, its record not yet made",
                          R"({"act":{"BallSkinDefinition":"Candy","CharacterSkinDefinition":"Home"},"sk":null})",
                          "'Candy' is not owned"}));

TEST_F(SkinsManagerTest, AnOwnedSavedSkinIsWornAsSaved) {
  // There is no entry for the character kind. A missing entry is not a refusal, so it must not log
  // a warning either.
  Seal("player.dat", "player",
       R"({"act":{"BallSkinDefinition":"Candy"},"sk":{"Candy":{"s":2,"a":true}}})");
  engine::ScopedLogCapture log;
  StartRun();
  EXPECT_EQ(ballManager_->ActiveSkin(), skins_.candy);
  EXPECT_EQ(log.Count(engine::LogType::Warning, "skin"), 0);
}

// ---- the records ----

TEST_F(SkinsManagerTest, ARecordFetchedFirstSettlesItsStateAndMarksThePlayerFile) {
  // Managers would fetch records while starting. Without them no record exists yet and the file is
  // still unmarked.
  StartRun(false);
  EXPECT_FALSE(PlayerIsDirty());
  // Classic is unlocked by default, so its first fetch settles it as owned. This getter therefore
  // changes saved data the first time it is called for a skin.
  EXPECT_EQ(SkinsManager::GetSkinData(skins_.classic).State(), SkinState::Owned);
  EXPECT_TRUE(PlayerIsDirty());
  // The step saves and clears the mark, so the next check sees only what the following fetches do.
  player_->Step();
  EXPECT_EQ(SkinsManager::GetSkinData(skins_.neon).State(), SkinState::Locked);
  EXPECT_EQ(SkinsManager::GetSkinData(skins_.candy).State(), SkinState::Locked);
  // A locked first state counts as a change as well, not just an owned one.
  EXPECT_TRUE(PlayerIsDirty());
  player_->Step();
  // Settled once: fetching again changes nothing.
  SkinsManager::GetSkinData(skins_.neon);
  EXPECT_FALSE(PlayerIsDirty());
  EXPECT_THROW(SkinsManager::GetSkinData(nullptr), std::invalid_argument);
}

TEST_F(SkinsManagerTest, ARecordNeedsTheSavesLoaded) {
  // The game is started but no load is requested. The skins themselves exist, so the exception can
  // only come from the missing save data.
  StartGame();
  skins_ = MakeSkins();
  EXPECT_THROW(SkinsManager::GetSkinData(skins_.classic), std::logic_error);
}

TEST_F(SkinsManagerTest, AnUnlockRaisesTheEventEachTimeAndSavesOnlyAChange) {
  StartRun();
  std::vector<SkinDefinition*> unlocked;
  // The handler is given this object's address, so it must live for as long as unlocks can raise
  // the event.
  struct Listener {
    std::vector<SkinDefinition*>* out;
    void On(zindle::EventSkinUnlocked& e) { out->push_back(e.Skin); }
  } listener{&unlocked};
  zindle::ZindleGame::EventAggregator()->Register<zindle::EventSkinUnlocked>(
      zindle::EventHandler<zindle::EventSkinUnlocked>(&listener, &Listener::On));

  SkinsManager::UnlockSkin(skins_.neon);
  EXPECT_TRUE(SkinsManager::GetSkinData(skins_.neon).IsOwned());
  EXPECT_TRUE(PlayerIsDirty());
  // The first unlock is saved here, so the mark checked below could only come from the second.
  player_->Step();
  SkinsManager::UnlockSkin(skins_.neon);
  EXPECT_FALSE(PlayerIsDirty());
  // Two events for one change of state: a listener must not take the event as proof that the skin
  // is newly owned.
  EXPECT_THAT(unlocked, ElementsAre(skins_.neon, skins_.neon));
}

// ---- equipping ----

TEST_F(SkinsManagerTest, EachKindWearsOnlyItsOwnSkins) {
  StartRun();
  // Called on the manager directly, a skin of another kind and null are both ignored. Null does
  // not take the active skin off.
  ballManager_->SetActiveSkin(skins_.keeper);
  ballManager_->SetActiveSkin(nullptr);
  EXPECT_EQ(ballManager_->ActiveSkin(), skins_.classic);

  // The facade finds the manager by the skin's kind, so the same skin that the ball manager
  // ignored is now worn by the characters.
  SkinsManager::SetSkinActive(skins_.keeper);
  EXPECT_EQ(ballManager_->ActiveSkin(), skins_.classic);
  EXPECT_EQ(characterManager_->ActiveSkin(), skins_.keeper);
  EXPECT_TRUE(SkinsManager::IsActiveSkin(skins_.keeper));
  // Two skins are active at once, one for each kind. Home is not, because keeper replaced it
  // within its own kind.
  EXPECT_TRUE(SkinsManager::IsActiveSkin(skins_.classic));
  EXPECT_FALSE(SkinsManager::IsActiveSkin(skins_.home));
  EXPECT_FALSE(SkinsManager::IsActiveSkin(nullptr));
  // Every change is written back.
  EXPECT_EQ(Player().ActiveSkins().at("CharacterSkinDefinition"), "Keeper");
}

TEST_F(SkinsManagerTest, AKindWithoutAManagerAnswersNothing) {
  // The skins and the saves are there, but no manager is registered for either kind.
  StartRun(false);
  // With no manager to take it, the request is dropped without an exception.
  SkinsManager::SetSkinActive(skins_.neon);
  EXPECT_EQ(SkinsManager::GetActiveSkin<BallSkinDefinition>(), nullptr);
  EXPECT_FALSE(SkinsManager::IsActiveSkin(skins_.neon));
  EXPECT_FALSE(SkinsManager::IsAnySkinRecommendable<BallSkinDefinition>());
  EXPECT_FALSE(SkinsManager::IsAnySkinRecommendable());
  // It starts at a real skin, so the miss has to clear it.
  SkinDefinition* found = skins_.neon;
  EXPECT_FALSE(SkinsManager::TryGetSkinByID("Neon", found));
  EXPECT_EQ(found, nullptr);
}

// ---- affordable and recommendable ----

TEST_F(SkinsManagerTest, TheBestAffordableSkinHasTheStrictlyHighestPrice) {
  // StartGame and not StartRun, since this test builds its own skins, list and manager and then
  // loads the saves itself.
  StartGame();
  SkinsManager::SetCurrencyCheck(wallet_);
  auto* free = skins_test::MakeSkin<BallSkinDefinition>("Free", Unlock::Purchase, 0.0);
  auto* cheap = skins_test::MakeSkin<BallSkinDefinition>("Cheap", Unlock::Purchase, 100.0);
  // Two skins at the same price, in this order in the list, to show which one a tie keeps.
  auto* first = skins_test::MakeSkin<BallSkinDefinition>("First250", Unlock::Purchase, 250.0);
  auto* second = skins_test::MakeSkin<BallSkinDefinition>("Second250", Unlock::Purchase, 250.0);
  // These three cost more than the 250 skins but cannot be bought. At 1000 coins they would win if
  // the price alone decided.
  auto* gift = skins_test::MakeSkin<BallSkinDefinition>("Gift", Unlock::Gift, 900.0);
  auto* challenge = skins_test::MakeSkin<BallSkinDefinition>("Challenge", Unlock::Challenge, 900.0);
  auto* standard = skins_test::MakeSkin<BallSkinDefinition>("Standard", Unlock::UnlockedByDefault, 900.0);
  auto* dear = skins_test::MakeSkin<BallSkinDefinition>("Dear", Unlock::Purchase, 2000.0);
  auto* list = skins_test::MakeList<zindle::BallSkinDefinitions>(
      "Balls", {standard, free, cheap, first, second, gift, challenge, dear});
  auto* active = engine::Resources::RegisterAsset("Active", std::make_unique<zindle::SkinDefinitionVariable>());
  auto* manager = skins_test::MakeManager<zindle::BallSkinsManager>(list, active);
  zindle::SaveData::LoadAsync();
  EndRemoteFetch();
  // The load takes several frames, and fetching a record before it has finished throws, so nothing
  // is asked until then.
  ASSERT_TRUE(StepUntil([] { return zindle::SaveData::IsLoaded(); }));

  wallet_->balance["coins"] = 0.0;
  SkinDefinition* best = nullptr;
  EXPECT_FALSE(manager->TryGetBestAffordableSkin(best));  // no coins: only the free one, never chosen
  EXPECT_EQ(best, nullptr);
  EXPECT_TRUE(manager->HasAnyAffordableSkin());  // the free one is affordable all the same

  // 1000 coins pay for 0, 100, 250 and 250, but not 2000. The second 250 is not strictly higher
  // than the first, so the earlier one in the list stays.
  wallet_->balance["coins"] = 1000.0;
  ASSERT_TRUE(manager->TryGetBestAffordableSkin(best));
  EXPECT_EQ(best, first);
  // An owned skin drops out, which leaves the other 250 as the best.
  SkinsManager::UnlockSkin(first);
  ASSERT_TRUE(manager->TryGetBestAffordableSkin(best));
  EXPECT_EQ(best, second);
  // 200 coins no longer reach 250, so of the prices 0 and 100 the higher one wins.
  wallet_->balance["coins"] = 200.0;
  ASSERT_TRUE(manager->TryGetBestAffordableSkin(best));
  EXPECT_EQ(best, cheap);

  // Gifts, challenges and default skins are never affordable nor recommendable, whatever the coins.
  wallet_->balance["coins"] = 1e9;
  for (SkinDefinition* skin : {static_cast<SkinDefinition*>(gift), static_cast<SkinDefinition*>(challenge),
                               static_cast<SkinDefinition*>(standard)}) {
    // Fetching the record first also settles its state, so the answer does not depend on whether
    // the skin was asked about before.
    EXPECT_FALSE(SkinsManager::IsSkinRecommendable(skin, &SkinsManager::GetSkinData(skin))) << skin->Name();
  }
  ASSERT_TRUE(manager->TryGetBestAffordableSkin(best));
  // With enough coins the 2000 skin is the highest price among those that can be bought.
  EXPECT_EQ(best, dear);
}

TEST_F(SkinsManagerTest, AcrossKindsTheEarlierKindWinsOnAnEqualPrice) {
  StartGame();
  SkinsManager::SetCurrencyCheck(wallet_);
  auto* ball = skins_test::MakeSkin<BallSkinDefinition>("Ball300", Unlock::Purchase, 300.0);
  auto* character = skins_test::MakeSkin<CharacterSkinDefinition>("Character300", Unlock::Purchase, 300.0);
  auto* dearer = skins_test::MakeSkin<CharacterSkinDefinition>("Character400", Unlock::Purchase, 400.0);
  skins_test::MakeManager<zindle::BallSkinsManager>(
      skins_test::MakeList<zindle::BallSkinDefinitions>("Balls", {ball}),
      engine::Resources::RegisterAsset("ActiveBall", std::make_unique<zindle::SkinDefinitionVariable>()));
  skins_test::MakeManager<zindle::CharacterSkinsManager>(
      skins_test::MakeList<zindle::CharacterSkinDefinitions>("Characters", {character, dearer}),
      engine::Resources::RegisterAsset("ActiveCharacter", std::make_unique<zindle::SkinDefinitionVariable>()));
  zindle::SaveData::LoadAsync();
  EndRemoteFetch();
  ASSERT_TRUE(StepUntil([] { return zindle::SaveData::IsLoaded(); }));
  // Enough for both skins at 300 but not for the one at 400, so the two kinds tie.
  wallet_->balance["coins"] = 350.0;

  const std::type_index ballKind(typeid(BallSkinDefinition));
  const std::type_index characterKind(typeid(CharacterSkinDefinition));
  SkinDefinition* best = nullptr;
  // The kinds are compared in the order of this argument. A later kind needs a strictly higher
  // price, so swapping the two below swaps the winner although the registration order is
  // unchanged.
  ASSERT_TRUE(SkinsManager::TryGetBestAffordableSkin({ballKind, characterKind}, best));
  EXPECT_EQ(best, ball);
  ASSERT_TRUE(SkinsManager::TryGetBestAffordableSkin({characterKind, ballKind}, best));
  EXPECT_EQ(best, character);
  // The balance equals the price, which is enough. 400 is strictly above 300, so the character
  // wins even though its kind comes second.
  wallet_->balance["coins"] = 400.0;
  ASSERT_TRUE(SkinsManager::TryGetBestAffordableSkin({ballKind, characterKind}, best));
  EXPECT_EQ(best, dearer);
  // With no kinds there is nothing to compare, and the previous result is cleared instead of being
  // left in place.
  EXPECT_FALSE(SkinsManager::TryGetBestAffordableSkin({}, best));
  EXPECT_EQ(best, nullptr);

  // Without a wallet to ask, nothing can be paid.
  SkinsManager::SetCurrencyCheck(nullptr);
  EXPECT_FALSE(SkinsManager::TryGetBestAffordableSkin({ballKind, characterKind}, best));
}

TEST_F(SkinsManagerTest, APurchaseSkinIsRecommendedUntilSeenOwnedOrTooDear) {
  StartRun();
  EXPECT_FALSE(SkinsManager::IsAnySkinRecommendable());
  // Enough for neon, which the check after it is marked as seen confirms: nothing else is
  // recommendable at this balance.
  wallet_->balance["coins"] = 250.0;
  EXPECT_TRUE(SkinsManager::IsAnySkinRecommendable<BallSkinDefinition>());
  EXPECT_FALSE(SkinsManager::IsAnySkinRecommendable<CharacterSkinDefinition>());  // the keeper costs 300
  EXPECT_TRUE(SkinsManager::IsAnySkinRecommendable());
  // A missing record or a missing skin is answered with false, whereas GetSkinData throws on a
  // null skin.
  EXPECT_FALSE(SkinsManager::IsSkinRecommendable(skins_.neon, nullptr));
  EXPECT_FALSE(SkinsManager::IsSkinRecommendable(nullptr, &SkinsManager::GetSkinData(skins_.neon)));

  // Being seen ends the recommendation for good at this price; neon is still neither owned nor too
  // dear.
  SkinsManager::GetSkinData(skins_.neon).SetIsSeen(true);
  EXPECT_FALSE(SkinsManager::IsAnySkinRecommendable());
  // Exactly the keeper's price: a balance equal to the price is enough. Neon stays quiet because
  // it was seen.
  wallet_->balance["coins"] = 300.0;
  EXPECT_TRUE(SkinsManager::IsAnySkinRecommendable());
  SkinsManager::UnlockSkin(skins_.keeper);
  EXPECT_FALSE(SkinsManager::IsAnySkinRecommendable());
  // Home, owned by default, and the keeper just unlocked.
  EXPECT_EQ(characterManager_->GetNumUnlockedSkins(), 2);
}

// ---- finding skins ----

TEST_F(SkinsManagerTest, SkinsAreFoundByIdAndByConditionInRegistrationAndListOrder) {
  StartRun();
  SkinDefinition* found = nullptr;
  // Keeper belongs to the second kind, so the search has to go on past the ball manager.
  ASSERT_TRUE(SkinsManager::TryGetSkinByID("Keeper", found));
  EXPECT_EQ(found, skins_.keeper);
  // Case counts here as it does in the lists, and the miss clears the skin found before.
  EXPECT_FALSE(SkinsManager::TryGetSkinByID("keeper", found));
  EXPECT_EQ(found, nullptr);

  // Balls come first because their manager registered first, and each kind keeps its list order.
  // The condition fetches records, so filtering this way can also create them and mark the player
  // file.
  const auto locked = SkinsManager::GetSkinsByCondition(
      [](SkinDefinition* skin) { return !SkinsManager::GetSkinData(skin).IsOwned(); });
  EXPECT_THAT(locked, ElementsAre(skins_.neon, skins_.candy, skins_.keeper));
  EXPECT_THAT(ballManager_->GetAllSkins(), ElementsAre(skins_.classic, skins_.neon, skins_.candy));
}

// ---- one manager per kind ----

TEST_F(SkinsManagerTest, ANewerManagerReplacesTheOlderAndTheOldersEndLeavesItRegistered) {
  StartRun();
  auto* newer = skins_test::MakeManager<zindle::BallSkinsManager>(skins_.balls, skins_.activeBall, "newer");
  // The newer manager takes over as soon as it wakes, while the older one still exists until the
  // end of the frame.
  EXPECT_EQ(SkinsManager::GetSkinsManager<BallSkinDefinition>(), newer);
  // The older one is destroyed by the newer's wake, at the end of the frame.
  player_->Step();
  // The older manager has been destroyed by now, and its own unregistering must not remove its
  // successor. ballManager_ must not be used from here on.
  EXPECT_EQ(SkinsManager::GetSkinsManager<BallSkinDefinition>(), newer);
  SkinsManager::SetSkinActive(skins_.classic);
  EXPECT_TRUE(SkinsManager::IsActiveSkin(skins_.classic));

  // Only the registered manager takes its kind away.
  SkinsManager::UnregisterSkinsManager(typeid(BallSkinDefinition), characterManager_);
  EXPECT_EQ(SkinsManager::GetSkinsManager<BallSkinDefinition>(), newer);
  // Destruction waits for the end of the frame, hence the step before the check.
  engine::Destroy(newer->GetGameObject());
  player_->Step();
  // This time the registered manager itself ended, so the kind is left empty while the characters
  // keep theirs.
  EXPECT_EQ(SkinsManager::GetSkinsManager<BallSkinDefinition>(), nullptr);
  EXPECT_EQ(SkinsManager::GetSkinsManager<CharacterSkinDefinition>(), characterManager_);
}

}  // namespace
