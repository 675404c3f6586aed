/*
 * Checks how a loading display turns a fraction into a percent text, an image fill and a spark
 * position along a bar. The fixture builds the scene objects under one canvas and hands them to
 * the display by pointer; the tests then step the player or call the display directly, and read
 * the parts back. Parts that are unset or destroyed are covered too: whatever can still be shown
 * must be updated.
 */
#include "core/loader/loader_display.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/reload/domain_reload_handler.h"
#include "platform/engine/engine.h"

namespace {

using engine::GameObject;
using engine::RectTransform;
using zindle::LoaderDisplay;

class LoaderDisplayTest : public testing::Test {
 protected:
  void SetUp() override {
    zindle::DomainReloadHandler::OnRuntimeLoad();
    RectTransform* canvas = RectTransform::Create("Loading");
    display = canvas->GetGameObject()->AddComponent<LoaderDisplay>();
    text = GameObject::Create("Percent", canvas->GetTransform())->AddComponent<engine::Text>();
    image = GameObject::Create("Fill", canvas->GetTransform())->AddComponent<engine::Image>();
    // A bar 200 wide around its pivot: from -100 to 100 in its own space, the spark inside it.
    bar = RectTransform::Create("Bar", canvas->GetTransform());
    bar->SetSizeDelta({200.0f, 20.0f});
    spark = RectTransform::Create("Spark", bar->GetTransform());
    // An x of 7 matches none of the positions the tests expect after an update, so an untouched
    // spark is easy to tell. The y and z are not zero, so a move that reset them would show.
    spark->GetTransform()->SetLocalPosition({7.0f, 3.0f, -2.0f});
    display->LoadPercentageText = text;
    display->ImageLoading = image;
    display->RectTransfromLoadingBar = bar;
    display->RectTransformSpark = spark;
  }
  void TearDown() override { zindle::DomainReloadHandler::OnRuntimeLoad(); }

  // Constructed before SetUp and destroyed after TearDown, so the scene building and the closing
  // reset both happen while the player exists.
  engine::Player player;
  LoaderDisplay* display = nullptr;
  engine::Text* text = nullptr;
  engine::Image* image = nullptr;
  RectTransform* bar = nullptr;
  RectTransform* spark = nullptr;
};

TEST_F(LoaderDisplayTest, StartsAtZero) {
  // Text and fill start with other values, so the checks after the frame prove that the display
  // wrote zero itself.
  text->SetText("loading");
  image->SetFillAmount(0.7f);
  player.Step();
  EXPECT_EQ(text->text(), "0%");
  EXPECT_FLOAT_EQ(image->fillAmount(), 0.0f);
  EXPECT_FLOAT_EQ(spark->GetTransform()->localPosition().x, -100.0f);
}

TEST_F(LoaderDisplayTest, ShowsTheWholePercentAndMovesTheSparkAlongTheBar) {
  struct Case {
    float percentage;
    std::string text;
    float fill;
    float sparkX;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The percent is cut, not rounded: 0.999 gives 99.9 and shows "99%", while the fill and the
  // spark keep the exact fraction, -100 + 200 * 0.999 = 99.8. Values outside 0 to 1 are clamped,
  // and NaN counts as 0.
  for (const Case& c : {Case{0.0f, "0%", 0.0f, -100.0f}, Case{0.25f, "25%", 0.25f, -50.0f},
                        Case{1.0f / 3.0f, "33%", 1.0f / 3.0f, -100.0f + 200.0f / 3.0f},
                        Case{0.999f, "99%", 0.999f, 99.8f}, Case{1.0f, "100%", 1.0f, 100.0f},
                        Case{1.5f, "100%", 1.0f, 100.0f}, Case{-0.5f, "0%", 0.0f, -100.0f},
                        Case{nan, "0%", 0.0f, -100.0f}}) {
    SCOPED_TRACE(c.percentage);
    display->SetPercentage(c.percentage);
    EXPECT_EQ(text->text(), c.text);
    EXPECT_NEAR(image->fillAmount(), c.fill, 1e-5f);
    const glm::vec3 p = spark->GetTransform()->localPosition();
    EXPECT_NEAR(p.x, c.sparkX, 1e-3f);
    EXPECT_FLOAT_EQ(p.y, 3.0f);
    EXPECT_FLOAT_EQ(p.z, -2.0f);
  }
}

TEST_F(LoaderDisplayTest, TheSparkFollowsTheBarsOwnRectangle) {
  // Pivot at the left edge: the rectangle runs from 0 to 200.
  bar->SetPivot({0.0f, 0.5f});
  // Half of a rectangle from 0 to 200 is 100; with the fixture's centred pivot the same call would
  // give 0.
  display->SetSparkPosition(0.5f);
  EXPECT_FLOAT_EQ(spark->GetTransform()->localPosition().x, 100.0f);
}

TEST_F(LoaderDisplayTest, MissingPartsAreLeftOut) {
  display->RectTransformSpark = nullptr;
  display->SetPercentage(0.5f);
  EXPECT_EQ(text->text(), "50%");
  EXPECT_FLOAT_EQ(image->fillAmount(), 0.5f);
  EXPECT_FLOAT_EQ(spark->GetTransform()->localPosition().x, 7.0f);

  display->RectTransformSpark = spark;
  display->RectTransfromLoadingBar = nullptr;
  display->LoadPercentageText = nullptr;
  display->SetPercentage(0.75f);
  // Still the text of the earlier call, because no text was assigned when 0.75 was set.
  EXPECT_EQ(text->text(), "50%");
  EXPECT_FLOAT_EQ(image->fillAmount(), 0.75f);
  EXPECT_FLOAT_EQ(spark->GetTransform()->localPosition().x, 7.0f);

  // A part destroyed since it was set counts as missing.
  display->LoadPercentageText = text;
  display->RectTransfromLoadingBar = bar;
  // From here on the image pointer dangles, so the remaining checks read only the text and the
  // spark.
  engine::DestroyImmediate(image->GetGameObject());
  display->SetPercentage(1.0f);
  EXPECT_EQ(text->text(), "100%");
  EXPECT_FLOAT_EQ(spark->GetTransform()->localPosition().x, 100.0f);
}

}  // namespace
