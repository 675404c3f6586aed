/*
 * Checks when a currency counter plays its tick sound. The controller reports the amount it shows,
 * and the sound component compares it with an earlier amount and plays through the shared mixer,
 * whose history the tests count. Amounts are first set by hand and then driven by a real pocket.
 */
#include "economy/currency_display/currency_change_sound.h"
#include "tests/support/display_test_support.h"

namespace display_test {
namespace {

class CurrencyChangeSoundTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    engine::AudioMixer::Shared().RegisterGroup("Coins_Tick", engine::SoundGroupSettings{});
    controller = MakeDisplay<zindle::GlobalCurrencyController>("counter", false);
    engine::GameObject* go = controller->GetGameObject();
    // The object is inactive while the component is added, so that SoundName is in place before
    // activation.
    go->SetActive(false);
    sound = go->AddComponent<zindle::CurrencyControllerChangeSound>();
    sound->SoundName = "Coins_Tick";
    go->SetActive(true);
  }
  int Plays() const { return static_cast<int>(engine::AudioMixer::Shared().History().size()); }

  zindle::GlobalCurrencyController* controller = nullptr;
  zindle::CurrencyControllerChangeSound* sound = nullptr;
};

TEST_F(CurrencyChangeSoundTest, SoundsOnceTheShownAmountMovesByHalfAUnit) {
  controller->SetAmount(40.0);
  EXPECT_EQ(Plays(), 0) << "the first update only seeds";
  controller->SetAmount(40.0);
  EXPECT_EQ(Plays(), 0);
  controller->SetAmount(41.0);
  ASSERT_EQ(Plays(), 1);
  const auto& played = engine::AudioMixer::Shared().History().back();
  EXPECT_EQ(played.group, "Coins_Tick");
  EXPECT_EQ(played.request.volume, 1.0f);
  EXPECT_FALSE(played.request.pitch.has_value()) << "the group's own pitch";
  EXPECT_EQ(played.request.delay, 0.0f);
  EXPECT_TRUE(played.request.variation.empty()) << "a random variation";

  controller->SetAmount(41.0);
  EXPECT_EQ(Plays(), 1) << "compared with the amount last reported";
  controller->SetAmount(41.4);
  // The reference is still 41, the amount that last sounded: 41.4 and 40.95 are less than half a
  // unit away, while 40.4 below is 0.6 away.
  controller->SetAmount(40.95);
  EXPECT_EQ(Plays(), 1);
  controller->SetAmount(40.4);
  EXPECT_EQ(Plays(), 2) << "a fall sounds too";
  // The literal 7 picks the whole-number overload.
  controller->SetAmount(7);
  EXPECT_EQ(Plays(), 2) << "whole-number updates do not move the fractional amount";
}

TEST_F(CurrencyChangeSoundTest, FollowsTheCounterAsItClimbs) {
  auto* manager = MakeManager({coins, gems});
  controller->SetCurrencyDefinition(coins);
  controller->OnShowView(nullptr);
  EXPECT_EQ(Plays(), 0) << "showing writes the amount once: seeded";
  auto* pocket = manager->GetDoubleCurrencyPocket("coins");
  // A quarter unit is too small to sound. The next step brings the total to 1.25 and plays, and
  // the one after moves a full unit again.
  pocket->AddDisplayValue(0.25);
  EXPECT_EQ(Plays(), 0);
  pocket->AddDisplayValue(1.0);
  pocket->AddDisplayValue(1.0);
  EXPECT_EQ(Plays(), 2);
  engine::DestroyImmediate(sound);
  pocket->AddDisplayValue(1.0);
  EXPECT_EQ(Plays(), 2);
}

}  // namespace
}  // namespace display_test
