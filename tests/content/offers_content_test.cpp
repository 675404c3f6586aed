// The game's special offers as the booted game holds them: the offers of the content file, the
// offer window they open from the offers' level on, and an offer's purchase paid into the wallet
// with the adverts removed and the claim-reward window in front.

#include "content/offers_content.h"

#include <gtest/gtest.h>

#include "content/play/game_session.h"
#include "gameplay/root/zindle_game.h"
#include "gameplay/save/save_data.h"
#include "interface/offers/offer_window_controller.h"
#include "meta/offers/zindle_offers_manager.h"
#include "tests/support/game_session_fixture.h"
#include "view/windows/window_manager.h"

namespace {

using namespace zindle;

class SpecialOffersContentTest : public test_support::GameSessionTest {
 protected:
  static std::string TopWindow() {
    WindowDetailPtr top = ZindleGame::WindowMgr()->GetTopWindow();
    return top && top->WindowDefinition ? top->WindowDefinition->ID : std::string();
  }
};

TEST_F(SpecialOffersContentTest, AnOfferOpensFromItsLevelAndItsPurchasePaysAndRemovesAdverts) {
  content::GameSession game(dir_ / "data");
  ASSERT_TRUE(game.ReachedMain());
  auto* offers = dynamic_cast<ZindleSpecialOffersManager*>(AGame::Service<ASpecialOffersManager>());
  ASSERT_NE(offers, nullptr);
  ASSERT_NE(offers->SpecialOfferGenerators(), nullptr);
  ASSERT_EQ(offers->SpecialOfferGenerators()->size(), 3u);
  for (const char* id : {"special_offer_1", "special_offer_2", "special_offer_3"}) {
    ISpecialOfferDefinition* definition = nullptr;
    EXPECT_TRUE(offers->TryGetOfferByID(id, definition)) << id;
  }
  EXPECT_FALSE(offers->TryStartOffer(SpecialOfferSource::PopUp())) << "before the offers' level";

  SaveData::CampaignData()->SetCurrentCampaignLevelIndex(offers->FirstOfferAfterLevelCount);
  ASSERT_TRUE(offers->TryStartOffer(SpecialOfferSource::PopUp()));
  game.Player().RunFrames(5);
  ASSERT_EQ(TopWindow(), content::kSpecialOfferWindow);
  auto* window = dynamic_cast<SpecialOfferWindowController*>(ZindleGame::WindowMgr()->GetTopWindow()->WindowController());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->SpecialOfferDisplay->DiscountPercentageDisplay->text(), "-75%");
  EXPECT_TRUE(offers->IsOfferActive());

  const double before = Coins();
  EXPECT_TRUE(offers->GrantOfferForProduct("special_offer_1"));
  game.Player().RunFrames(5);
  EXPECT_EQ(Coins(), before + 1000.0);
  EXPECT_TRUE(SaveData::AppData()->HasRemoveAds());
  EXPECT_EQ(TopWindow(), "ClaimReward");
  EXPECT_FALSE(offers->IsOfferActive()) << "a granted offer ends";
}

}  // namespace
