// The windows that hand something over: the gift (pre-opened, after a video, a duplicate, equip,
// closed unopened, reopened), the claim-reward window, the force-update window and the skin offer,
// whose spend is on disk as soon as the skin is unlocked.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/event_bus/event_aggregator.h"
#include "gameplay/events/event_unlock_skin_offer_result.h"
#include "gameplay/events/event_update_offer_result.h"
#include "gameplay/root/zindle_game.h"
#include "interface/meta_windows/claim_reward_window_controller.h"
#include "interface/meta_windows/force_update_window_controller.h"
#include "interface/meta_windows/gift_window_controller.h"
#include "interface/meta_windows/unlock_skin_offer_window.h"
#include "meta/rewards/currency_reward_instance.h"
#include "meta/rewards/multi_reward_instance.h"
#include "meta/rewards/reward_services.h"
#include "meta/rewards/skin_reward_instance.h"
#include "platform/engine/application.h"
#include "platform/engine/rendering/animator.h"
#include "tests/interface/meta_windows/meta_window_test_support.h"
#include "tests/support/reward_test_support.h"
#include "tests/support/skins_test_support.h"
#include "gameplay/skins/ball_skins_manager.h"
#include "gameplay/skins/character_skins_manager.h"
#include "gameplay/skins/skins_manager.h"
#include "interface/meta_windows/unlock_skin_offer_context.h"
#include "interface/popups/unlock_skin_offer_popup_definition.h"
#include "gameplay/save/app_data_so.h"

namespace metawindowtest {
namespace {

using levelwindowtest::Answer;

// Opens the windows that give something through the window manager and checks what arrives behind
// them: credits, unlocked and worn skins, sounds, events and the saved coins. This fixture
// installs fake reward services that record each grant, while the skin offer's fixture further
// down works on skin managers and loaded save data. A test defines its window, starts the manager,
// opens it with a context and presses buttons. Two frames usually follow a closing press before
// the answer is read.
class RewardWindowTest : public MetaWindowTest {
 protected:
  void SetUp() override {
    MetaWindowTest::SetUp();
    // The fixture keeps its own share of the fake, so that tests can read what was recorded while
    // the game code uses the installed one.
    services = std::make_shared<reward_test::FakeRewardServices>();
    zindle::RewardServices::Install(services);
    // The registry takes over the skin and hands back a plain pointer, which the fixture uses but
    // does not own.
    neon = engine::Resources::RegisterAsset("Ball_Neon", std::make_unique<zindle::BallSkinDefinition>());
    services->skins.push_back(neon);
  }
  void TearDown() override {
    zindle::RewardServices::ResetClassState();
    MetaWindowTest::TearDown();
  }

  std::shared_ptr<zindle::GiftContext> Gift(std::shared_ptr<zindle::AZindleRewardInstance> content, bool preOpened,
                                            std::shared_ptr<zindle::AZindleRewardInstance> reimbursement = nullptr) {
    auto context = std::make_shared<zindle::GiftContext>();
    context->GiftContentReward = std::move(content);
    // Has to come before the move on the next line: a moved-from shared_ptr is null, and the gift
    // would no longer count as a duplicate.
    context->IsDuplicate = reimbursement != nullptr;
    context->DuplicateReimbursementReward = std::move(reimbursement);
    // Worked out after the content and the duplicate fields are set, because it looks at the
    // reward the player receives. Only a skin can be equipped, so a gift of coins yields a null
    // cast and false.
    context->IsEquippable = dynamic_cast<zindle::SkinRewardInstance*>(context->ReceivedReward().get()) != nullptr;
    context->IsPreOpened = preOpened;
    return context;
  }
  static std::shared_ptr<zindle::CurrencyRewardInstance> CoinsReward(double amount) {
    return std::make_shared<zindle::CurrencyRewardInstance>("coins", amount);
  }

  // The lambda fills the fixture's pointers when the window's controller is made, not when this
  // method is called. Until then they are null, so tests touch them only after opening the gift.
  void DefineGift() {
    Define({.id = "Gift", .framesDelay = 0, .makeController = [this](engine::GameObject& root) {
              gift = root.AddComponent<zindle::GiftWindowController>();
              auto* open = engine::GameObject::Create("open", root.GetTransform());
              open->AddComponent<engine::Button>();
              giftOpen = open->AddComponent<zindle::VideoButton>();
              // The same ID has to be passed to the fake ads when a test finishes the gift's
              // video.
              giftOpen->UniqueLocationID = "gift-video";
              gift->OpenButton = giftOpen;
              gift->ClaimCloseButton = giftClose =
                  engine::GameObject::Create("close", root.GetTransform())->AddComponent<engine::Button>();
              giftClose->GetTransform()->SetPosition({5.0f, 6.0f, 0.0f});
              gift->EquipCloseButton = giftEquip =
                  engine::GameObject::Create("equip", root.GetTransform())->AddComponent<engine::Button>();
              gift->GiftAnimator = giftAnimator = root.AddComponent<engine::Animator>();
              return gift;
            }});
  }

  // The last value the window wrote to the gift animator's parameter; -1 when none.
  float LastWrite(const char* name, engine::AnimatorParameterWrite::Kind kind) const {
    // No test expects a write of -1, so it can stand for a parameter that was never written. The
    // loop goes through the whole history and lets later writes replace earlier ones. Name and
    // kind must both match, so a bool is not taken for a trigger.
    float value = -1.0f;
    for (const auto& w : giftAnimator->ParameterWrites()) {
      if (w.nameHash == engine::Animator::StringToHash(name) && w.kind == kind) value = w.value;
    }
    return value;
  }
  bool OpenTriggered() const { return LastWrite(zindle::GiftWindowController::kOpen, engine::AnimatorParameterWrite::Kind::Trigger) == 1.0f; }

  std::shared_ptr<reward_test::FakeRewardServices> services;
  zindle::BallSkinDefinition* neon = nullptr;
  zindle::GiftWindowController* gift = nullptr;
  zindle::VideoButton* giftOpen = nullptr;
  engine::Button* giftClose = nullptr;
  engine::Button* giftEquip = nullptr;
  engine::Animator* giftAnimator = nullptr;
};

// ---- the gift ----

TEST_F(RewardWindowTest, APreOpenedGiftOpensWithoutAVideoAndPaysOnceOnClose) {
  DefineGift();
  StartManager();
  Answer closed;
  ASSERT_NE(Open("Gift", Gift(CoinsReward(30.0), true), closed), nullptr);
  EXPECT_FALSE(Active(giftOpen));
  EXPECT_TRUE(gift->IsOpened());
  EXPECT_TRUE(OpenTriggered());
  // The coins are there before the close button is pressed: a pre-opened gift pays as it opens,
  // and closing only reports the claim.
  EXPECT_EQ(services->Credited("coins"), 30.0);
  EXPECT_FALSE(Active(giftEquip));

  Press(giftClose);
  // Gives the closing time to finish, so that the answer has arrived when it is read.
  Frames(2);
  ASSERT_EQ(closed.calls, 1);
  ASSERT_NE(closed.As<zindle::GiftResult>(), nullptr);
  EXPECT_TRUE(closed.As<zindle::GiftResult>()->Claimed);
  // Exactly one claim sound over opening and closing together.
  EXPECT_EQ(services->sounds, (std::vector<std::string>{"Reward_Claim"}));
}

TEST_F(RewardWindowTest, AGiftOpensAfterTheVideoAndClosedUnopenedGrantsNothing) {
  DefineGift();
  StartManager();
  Answer closed;
  ASSERT_NE(Open("Gift", Gift(CoinsReward(30.0), false), closed), nullptr);
  EXPECT_TRUE(Active(giftOpen));
  EXPECT_FALSE(OpenTriggered());
  Press(giftClose);
  Frames(2);
  ASSERT_NE(closed.As<zindle::GiftResult>(), nullptr);
  // The answer is a proper result even here; only its flag tells that the gift was left unopened.
  EXPECT_FALSE(closed.As<zindle::GiftResult>()->Claimed);
  EXPECT_TRUE(services->credits.empty());

  Answer second;
  ASSERT_NE(Open("Gift", Gift(CoinsReward(20.0), false), second), nullptr);
  Press(giftOpen);
  ads->Finish(std::string("gift-video"), true);
  Frames(2);
  EXPECT_TRUE(gift->IsOpened());
  // 20 and not 50: the 30 coins of the first gift, closed unopened, must not be paid late.
  EXPECT_EQ(services->Credited("coins"), 20.0);
  EXPECT_FALSE(Active(giftOpen));
}

TEST_F(RewardWindowTest, ADuplicateSkinGivesTheReimbursementAndCannotBeWorn) {
  DefineGift();
  StartManager();
  // Marks the skin as owned in the fake services. The context's duplicate flag does not come from
  // here but from the reimbursement passed to Gift.
  services->owned.insert(neon);
  Answer closed;
  ASSERT_NE(Open("Gift", Gift(std::make_shared<zindle::SkinRewardInstance>(neon), true, CoinsReward(75.0)), closed),
            nullptr);
  EXPECT_EQ(LastWrite(zindle::GiftWindowController::kIsDuplicate, engine::AnimatorParameterWrite::Kind::Bool), 1.0f);
  EXPECT_EQ(services->Credited("coins"), 75.0);
  // The 75 coins take the place of the skin, so no unlock may be asked for as well.
  EXPECT_TRUE(services->unlocked.empty());
  EXPECT_FALSE(Active(giftEquip));
  Press(giftEquip);  // hidden: nothing
  EXPECT_TRUE(services->worn.empty());
}

TEST_F(RewardWindowTest, AWonSkinIsWornFromTheEquipButton) {
  DefineGift();
  StartManager();
  Answer closed;
  ASSERT_NE(Open("Gift", Gift(std::make_shared<zindle::SkinRewardInstance>(neon), true), closed), nullptr);
  // Unlocked as soon as the gift opens. Wearing it is a separate step that needs the equip button,
  // which also closes the window with the gift claimed.
  EXPECT_EQ(services->unlocked, (std::vector<zindle::SkinDefinition*>{neon}));
  ASSERT_TRUE(Active(giftEquip));
  Press(giftEquip);
  Frames(2);
  EXPECT_EQ(services->worn, (std::vector<zindle::SkinDefinition*>{neon}));
  ASSERT_NE(closed.As<zindle::GiftResult>(), nullptr);
  EXPECT_TRUE(closed.As<zindle::GiftResult>()->Claimed);
}

TEST_F(RewardWindowTest, AGiftOpenedAgainFromThePoolPaysNothingMore) {
  DefineGift();
  StartManager();
  // One context serves both rounds. A gift that paid at each opening would bring the credit to 80.
  auto context = Gift(CoinsReward(40.0), true);
  for (int i = 0; i < 2; ++i) {
    // A fresh answer for each round; the two frames below let the closing finish before it goes
    // out of scope.
    Answer closed;
    ASSERT_NE(Open("Gift", context, closed), nullptr);
    Press(giftClose);
    Frames(2);
  }
  EXPECT_EQ(services->Credited("coins"), 40.0);
}

// ---- claim reward ----

TEST_F(RewardWindowTest, TheClaimRewardWindowShowsTheRewardsCurrenciesAndHandsTheClaimPosition) {
  // Filled by the lambda when the controller is made, so both are usable only once the window has
  // been opened.
  engine::Button* claim = nullptr;
  zindle::ClaimRewardWindowController* window = nullptr;
  Define({.id = "ClaimReward", .framesDelay = 0, .makeController = [&](engine::GameObject& root) {
            window = root.AddComponent<zindle::ClaimRewardWindowController>();
            window->_claimButton = claim = engine::GameObject::Create("claim", root.GetTransform())->AddComponent<engine::Button>();
            claim->GetTransform()->SetPosition({1.0f, 2.0f, 3.0f});
            return window;
          }});
  StartManager();
  auto context = std::make_shared<zindle::ClaimRewardContext>();
  // Two coin rewards around a skin, so that the currency list has both a repeat to merge and a
  // reward without a currency to pass over.
  context->Reward = std::make_shared<zindle::MultiRewardInstance>(
      std::vector<std::shared_ptr<zindle::AZindleRewardInstance>>{CoinsReward(5.0), std::make_shared<zindle::SkinRewardInstance>(neon),
                                                                  CoinsReward(7.0)});
  std::vector<std::optional<glm::vec3>> claimedAt;
  context->ClaimCallback = [&](std::optional<glm::vec3> at) { claimedAt.push_back(at); };
  Answer closed;
  ASSERT_NE(Open("ClaimReward", context, closed), nullptr);
  ASSERT_TRUE(window->OverlayCurrencies.has_value());
  // The 5 and the 7 coins share one currency and give one entry; the skin adds none.
  ASSERT_EQ(window->OverlayCurrencies->size(), 1u);
  EXPECT_EQ((*window->OverlayCurrencies)[0]->UniqueID, "coins");
  Press(claim);
  // The second press comes before any frame has passed, while the window may still be closing. The
  // callback must have run only once all the same.
  Press(claim);
  Frames(2);
  ASSERT_EQ(claimedAt.size(), 1u);
  // The claim button's own position, as set when the window was built; it reaches the callback
  // unchanged, so an exact comparison works.
  EXPECT_EQ(claimedAt[0], glm::vec3(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(closed.calls, 1);
}

// ---- force update ----

TEST_F(RewardWindowTest, AForcedUpdateHasNoNotNowAndRepeatedUpdatesReportOnceAndOpenTheStoreEachTime) {
  engine::Button* update = nullptr;
  engine::Button* notNow = nullptr;
  engine::Text* userVersion = nullptr;
  Define({.id = "ForceUpdate", .framesDelay = 0, .makeController = [&](engine::GameObject& root) {
            auto* window = root.AddComponent<zindle::ForceUpdateWindowController>();
            window->ButtonUpdate = update = engine::GameObject::Create("update", root.GetTransform())->AddComponent<engine::Button>();
            window->ButtonNotNow = notNow = engine::GameObject::Create("notNow", root.GetTransform())->AddComponent<engine::Button>();
            window->UserVersionDisplay = userVersion =
                engine::GameObject::Create("user", root.GetTransform())->AddComponent<engine::Text>();
            return window;
          }});
  StartManager();
  std::vector<bool> reported;
  // Registered before the first opening, so one list collects the reports of both openings in
  // order.
  zindle::ZindleGame::EventAggregator()->Register(zindle::EventHandler<zindle::EventUpdateOfferResult>(
      this, engine::SlotId{1}, [&](zindle::EventUpdateOfferResult& e) { reported.push_back(e.Accepted); }));
  // The list of opened addresses may already hold entries from elsewhere, so only the growth is
  // compared.
  const std::size_t urlsBefore = engine::Application::OpenedURLs().size();

  auto forced = std::make_shared<zindle::ForceUpdateContext>();
  forced->UserVersion = zindle::VersionNumber::Parse("1.2.3");
  forced->NewVersion = zindle::VersionNumber::Parse("1.3.0");
  forced->IsForcedUpdate = true;
  Answer closed;
  ASSERT_NE(Open("ForceUpdate", forced, closed), nullptr);
  EXPECT_FALSE(Active(notNow));
  // Compared with the version's own text form, so that the test does not fix how a version is
  // written.
  EXPECT_EQ(userVersion->text(), forced->UserVersion.ToString());
  for (int i = 0; i < 3; ++i) Press(update);
  // Three presses, one report, but three visits to the store: the guard against repeats covers the
  // event and not the link.
  EXPECT_EQ(reported, (std::vector<bool>{true}));
  EXPECT_EQ(engine::Application::OpenedURLs().size(), urlsBefore + 3);
  // Accepting does not close a forced update. The player coming back from the store still finds
  // the window.
  EXPECT_TRUE(IsOpen("ForceUpdate"));
  // Closed from outside, since neither button ends a forced update. This adds no report, or the
  // list checked at the end would have three entries.
  manager->CloseWindowImmediately("ForceUpdate");

  // A copy with the same versions, so only the forced flag differs between the two openings.
  auto optional = std::make_shared<zindle::ForceUpdateContext>(*forced);
  optional->IsForcedUpdate = false;
  Answer declined;
  ASSERT_NE(Open("ForceUpdate", optional, declined), nullptr);
  ASSERT_TRUE(Active(notNow));
  Press(notNow);
  Frames(2);
  // The second opening reports again, so the once-only guard counts per opening and not for the
  // window's whole life.
  EXPECT_EQ(reported, (std::vector<bool>{true, false}));
  ASSERT_NE(declined.As<zindle::ForceUpdateResult>(), nullptr);
  EXPECT_FALSE(declined.As<zindle::ForceUpdateResult>()->AcceptedUpdate);
}

}  // namespace
}  // namespace metawindowtest

namespace metawindowtest {
namespace {

// Sets up the skin offer with prices placed around the 50 starting coins: one ball costs exactly
// that, one is a coin dearer, and a character is cheap. Purchases go through the skin managers and
// the save data, so the tests can check ownership, the active skin and the file on disk. Each
// result event is kept as a line such as "Ball_Fifty:bought".
class UnlockSkinOfferTest : public MetaWindowTest {
 protected:
  void SetUp() override {
    MetaWindowTest::SetUp();
    // Coins start at 50.
    ball = skins_test::MakeSkin<zindle::BallSkinDefinition>("Ball_Fifty", zindle::SkinUnlockType::Purchase, 50.0);
    dearBall = skins_test::MakeSkin<zindle::BallSkinDefinition>("Ball_FiftyOne", zindle::SkinUnlockType::Purchase, 51.0);
    // Each list also gets a skin that is unlocked by default, beside the ones that have to be
    // bought.
    auto* classic = skins_test::MakeSkin<zindle::BallSkinDefinition>("Ball_Classic", zindle::SkinUnlockType::UnlockedByDefault);
    keeper = skins_test::MakeSkin<zindle::CharacterSkinDefinition>("Keeper", zindle::SkinUnlockType::Purchase, 10.0);
    auto* home = skins_test::MakeSkin<zindle::CharacterSkinDefinition>("Home", zindle::SkinUnlockType::UnlockedByDefault);
    skins_test::MakeManager<zindle::BallSkinsManager>(
        skins_test::MakeList<zindle::BallSkinDefinitions>("Balls", {classic, ball, dearBall}),
        engine::Resources::RegisterAsset("ActiveBall", std::make_unique<zindle::SkinDefinitionVariable>()), "balls");
    skins_test::MakeManager<zindle::CharacterSkinsManager>(
        skins_test::MakeList<zindle::CharacterSkinDefinitions>("Characters", {home, keeper}),
        engine::Resources::RegisterAsset("ActiveCharacter", std::make_unique<zindle::SkinDefinitionVariable>()),
        "characters");
    Define({.id = "UnlockSkinOffer", .framesDelay = 0, .makeController = [this](engine::GameObject& root) {
              window = root.AddComponent<zindle::UnlockSkinOfferWindow>();
              window->BuyButton = buy = engine::GameObject::Create("buy", root.GetTransform())->AddComponent<engine::Button>();
              auto* title = engine::GameObject::Create("title", root.GetTransform());
              // The text sits on the same object as the localizing component added next, which is
              // what lets the tests read the chosen title from it.
              titleText = title->AddComponent<engine::Text>();
              window->TitleLocalize = title->AddComponent<zindle::Localize>();
              // Neither term is in the fixture's term table, so the title shows the term itself,
              // and the tests can tell by it which one was chosen.
              window->TermBuyNewBall = "Offer/Ball";
              window->TermBuyNewSkin = "Offer/Skin";
              return window;
            }});
    StartManager();
    // Runs frames until the save data reports that it is loaded; the purchases and the popup
    // record rely on it.
    LoadSaves();
    zindle::ZindleGame::EventAggregator()->Register(zindle::EventHandler<zindle::EventUnlockSkinOfferResult>(
        this, engine::SlotId{1}, [this](zindle::EventUnlockSkinOfferResult& e) {
          // An event without a skin is written as "none" and not dereferenced.
          results.push_back(std::string(e.OfferedSkin != nullptr ? e.OfferedSkin->Name() : "none") + ":" +
                            (e.Bought ? "bought" : "not bought"));
        }));
  }

  std::shared_ptr<zindle::UnlockSkinOfferContext> Offer(zindle::SkinDefinition* skin) {
    return std::make_shared<zindle::UnlockSkinOfferContext>(zindle::UnlockSkinOfferContext{skin});
  }
  // Reads the currency file from disk and decrypts it with the test helper, using the key word and
  // salt from the raw settings, so the check does not lean on what the game holds in memory. A
  // missing file gives a readable text, which then shows up in the failure message.
  std::string SavedCurrencies() const {
    const auto raw = saving_test::ReadRawSettings();
    const std::filesystem::path file = std::filesystem::path(engine::Application::persistentDataPath()) / "_CRC.dat";
    if (!std::filesystem::exists(file)) return "(no file)";
    return saving_test::DecryptIndependently(saving_test::ReadFile(file), saving_test::kDeviceId,
                                             raw.keyWords.at("_CRC").get<std::string>(), raw.saltHex);
  }

  zindle::BallSkinDefinition* ball = nullptr;
  zindle::BallSkinDefinition* dearBall = nullptr;
  zindle::CharacterSkinDefinition* keeper = nullptr;
  zindle::UnlockSkinOfferWindow* window = nullptr;
  engine::Button* buy = nullptr;
  engine::Text* titleText = nullptr;
  std::vector<std::string> results;
};

TEST_F(UnlockSkinOfferTest, ExactlyEnoughCoinsBuyUnlockAndWearTheSkinAndTheSpendIsOnDiskAtOnce) {
  Answer closed;
  ASSERT_NE(Open("UnlockSkinOffer", Offer(ball), closed), nullptr);
  EXPECT_EQ(titleText->text(), "Offer/Ball");
  Press(buy);
  // No frame has passed: the unlock is not written yet, the spend already is.
  EXPECT_NE(SavedCurrencies().find(R"("id":"coins","V":0.0)"), std::string::npos) << SavedCurrencies();
  // Ownership and wearing take effect in memory within the press itself, before any frame is run.
  EXPECT_TRUE(zindle::SkinsManager::GetSkinData(ball).IsOwned());
  EXPECT_TRUE(zindle::SkinsManager::IsActiveSkin(ball));
  // 50 - 50 = 0: a price equal to the balance is affordable.
  EXPECT_EQ(Coins(), 0.0);
  Frames(2);
  EXPECT_EQ(closed.calls, 1);
  EXPECT_EQ(results, (std::vector<std::string>{"Ball_Fifty:bought"}));
}

TEST_F(UnlockSkinOfferTest, OneCoinShortClosesWithoutBuyingAndTheCharacterOfferHasItsOwnTitle) {
  Answer closed;
  ASSERT_NE(Open("UnlockSkinOffer", Offer(dearBall), closed), nullptr);
  // With 50 coins against a price of 51 the button still responds: it closes the offer, takes
  // nothing and reports the skin as not bought.
  Press(buy);
  Frames(2);
  EXPECT_FALSE(zindle::SkinsManager::GetSkinData(dearBall).IsOwned());
  EXPECT_EQ(Coins(), 50.0);
  EXPECT_EQ(results, (std::vector<std::string>{"Ball_FiftyOne:not bought"}));

  Answer other;
  ASSERT_NE(Open("UnlockSkinOffer", Offer(keeper), other), nullptr);
  // The title follows the kind of skin on offer: a character gets the skin term, a ball the ball
  // term.
  EXPECT_EQ(titleText->text(), "Offer/Skin");
  manager->CloseWindowImmediately("UnlockSkinOffer");
  // Closing from outside counts as a refusal too, and it is reported at once, without a frame in
  // between.
  EXPECT_EQ(results.back(), "Keeper:not bought");
}

// The popup that opens the offer: the dearest skin the player can afford (the 50-coin ball over
// the 10-coin character); none affordable, no window and nothing recorded.
TEST_F(UnlockSkinOfferTest, ThePopupOffersTheBestAffordableSkinAndShowsNothingWhenNoneIs) {
  // Replaces the check of what the player can afford, so the balance can be set freely, apart from
  // the 50 coins in the save data.
  auto wallet = std::make_shared<skins_test::FakeWallet>();
  zindle::SkinsManager::SetCurrencyCheck(wallet);
  auto made = std::make_unique<zindle::UnlockSkinOfferPopupDefinition>();
  made->_popupId = "unlock_skin";
  zindle::UnlockSkinOfferPopupDefinition* popup = engine::Resources::RegisterAsset("popups/unlock", std::move(made));
  // Only whether an entry exists matters; the data found is dropped.
  const auto recorded = [] {
    const zindle::PopupData* data = nullptr;
    return zindle::SaveData::AppData()->TryGetPopupData("unlock_skin", data);
  };

  // Less than the cheapest price, 10, so there is no skin to offer.
  wallet->balance["coins"] = 5.0;
  EXPECT_FALSE(popup->TryShowPopup(4));
  EXPECT_FALSE(IsOpen("UnlockSkinOffer"));
  EXPECT_FALSE(recorded());

  // Enough for the character at 10 and the ball at 50, but not for the ball at 51, so the dearest
  // affordable skin is not simply the dearest one.
  wallet->balance["coins"] = 50.0;
  ASSERT_TRUE(popup->TryShowPopup(4));
  ASSERT_TRUE(IsOpen("UnlockSkinOffer"));
  EXPECT_TRUE(recorded());
  EXPECT_EQ(window->Context()->OfferedSkin.Get(), ball);
  // The check is set on the class and not on an object, so it is cleared here for the tests that
  // follow.
  zindle::SkinsManager::SetCurrencyCheck(nullptr);
}

}  // namespace
}  // namespace metawindowtest
