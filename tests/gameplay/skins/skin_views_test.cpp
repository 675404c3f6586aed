// The skin views: a view shows only skins of its kind, draws secret skins as a silhouette until
// owned, and the player's skin view follows the active skin or previews the selected one.

#include "gameplay/skins/a_skin_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "gameplay/skins/player_skin_view.h"
#include "platform/engine/ui/image.h"
#include "tests/support/skins_test_support.h"

namespace {

using testing::ElementsAre;
using zindle::BallSkinDefinition;
using zindle::CharacterSkinDefinition;
using zindle::SkinDefinition;
using zindle::SkinsManager;

// A ball view that remembers what it drew.
class RecordingBallView : public zindle::ASkinView<BallSkinDefinition> {
 public:
  using ASkinView<BallSkinDefinition>::ApplySkin;
  // Overriding this overload hides the inherited one that takes a SkinDefinition*, so the using
  // line above brings it back. The tests enter through the inherited overload, which checks the
  // kind and then calls this one.
  void ApplySkin(BallSkinDefinition* skin) override { drawn.push_back(skin); }
  // Kept in drawing order with repeats, so a skin drawn twice shows up as two entries.
  std::vector<SkinDefinition*> drawn;
};

class SkinViewsTest : public skins_test::SkinsTest {
 protected:
  // Without a graphic CanvasMeshRenderer stays unset, which the view has to tolerate. With one,
  // the image sits on an object of its own, so hiding the view's object does not touch it.
  RecordingBallView* MakeView(bool withGraphic) {
    engine::GameObject* go = engine::GameObject::Create("view");
    auto* view = go->AddComponent<RecordingBallView>();
    if (withGraphic) {
      graphic_ = engine::GameObject::Create("mesh")->AddComponent<engine::Image>();
      view->CanvasMeshRenderer = graphic_;
    }
    return view;
  }
  engine::Image* graphic_ = nullptr;
};

// Alpha is 1, so the silhouette is opaque black and not a transparent image.
const glm::vec4 kBlack(0.0f, 0.0f, 0.0f, 1.0f);
const glm::vec4 kWhite(1.0f);

TEST_F(SkinViewsTest, AViewIsShownOnlyForSkinsOfItsKind) {
  // False starts the run without skins managers; a view needs only the skin it is handed.
  StartRun(false);
  RecordingBallView* view = MakeView(false);
  EXPECT_EQ(view->GetSkinType(), typeid(BallSkinDefinition));
  // The cast selects the overload that checks the kind. Home is a character skin, so the ball view
  // switches its own object off.
  view->ApplySkin(static_cast<SkinDefinition*>(skins_.home));
  EXPECT_FALSE(view->GetGameObject()->activeSelf());
  view->ApplySkin(static_cast<SkinDefinition*>(skins_.neon));
  EXPECT_TRUE(view->GetGameObject()->activeSelf());
  // A bare nullptr would fit both pointer overloads and not compile, hence the cast. Null hides
  // the view just as a foreign kind does.
  view->ApplySkin(static_cast<SkinDefinition*>(nullptr));
  EXPECT_FALSE(view->GetGameObject()->activeSelf());
  // Only the matching skin reached the typed overload; the other two calls hid the view without
  // drawing.
  EXPECT_THAT(view->drawn, ElementsAre(skins_.neon));
}

TEST_F(SkinViewsTest, ASecretSkinIsABlackSilhouetteUntilOwned) {
  StartRun(false);
  RecordingBallView* view = MakeView(true);
  view->ApplySkin(static_cast<SkinDefinition*>(skins_.candy));
  EXPECT_EQ(graphic_->color(), kBlack);
  // Read after the first application, so the count below covers just the unlock and the second
  // application.
  const int dirty = graphic_->materialDirtyCount();
  SkinsManager::UnlockSkin(skins_.candy);
  EXPECT_EQ(graphic_->color(), kBlack);  // redrawn only at the next application
  view->ApplySkin(static_cast<SkinDefinition*>(skins_.candy));
  EXPECT_EQ(graphic_->color(), kWhite);
  // The colour change marks the material dirty exactly once, and the unlock adds nothing to it.
  EXPECT_EQ(graphic_->materialDirtyCount(), dirty + 1);
}

TEST_F(SkinViewsTest, PlainSkinsAndViewsWithoutSilhouettesAreDrawnWhite) {
  StartRun(false);
  RecordingBallView* view = MakeView(true);
  view->ApplySkin(static_cast<SkinDefinition*>(skins_.neon));  // locked, not secret
  EXPECT_EQ(graphic_->color(), kWhite);
  // Candy is secret and not owned, so the graphic turns black first. That makes the white below a
  // real change and not a leftover from neon.
  view->ApplySkin(static_cast<SkinDefinition*>(skins_.candy));
  ASSERT_EQ(graphic_->color(), kBlack);
  view->AllowSecretSilhouette = false;
  view->ApplySkin(static_cast<SkinDefinition*>(skins_.candy));
  EXPECT_EQ(graphic_->color(), kWhite);
  // A skin of another kind still sets the graphic's colour.
  view->AllowSecretSilhouette = true;
  // The last argument makes the skin secret. The graphic is white at this point, so black can only
  // come from this application, even though the ball view does not draw a character skin.
  auto* secretCharacter =
      skins_test::MakeSkin<CharacterSkinDefinition>("Robot", Unlock::Gift, 0.0, true);
  view->ApplySkin(static_cast<SkinDefinition*>(secretCharacter));
  EXPECT_EQ(graphic_->color(), kBlack);
}

// ---- the player's skin view ----

class PlayerSkinViewTest : public SkinViewsTest {
 protected:
  zindle::PlayerSkinView* MakePlayerView(RecordingBallView* view, zindle::SkinDefinitionVariable* active,
                                         zindle::SkinDefinitionVariable* selected) {
    engine::GameObject* go = engine::GameObject::Create("player view");
    // The object is inactive while the component is added, so the view is not enabled before its
    // three fields are set. Activating it at the end makes it read them, draw and subscribe.
    go->SetActive(false);
    auto* playerView = go->AddComponent<zindle::PlayerSkinView>();
    playerView->SkinView = view;
    playerView->_activeSkin = active;
    playerView->_selectedSkin = selected;
    go->SetActive(true);
    return playerView;
  }
};

TEST_F(PlayerSkinViewTest, ItShowsTheActiveSkinAndFollowsItsChanges) {
  StartRun();
  RecordingBallView* view = MakeView(false);
  // With no selected variable the view has just the active skin to follow.
  zindle::PlayerSkinView* playerView = MakePlayerView(view, skins_.activeBall, nullptr);
  SkinsManager::SetSkinActive(skins_.neon);
  // Classic was drawn on enabling, neon by the change. Neon was never unlocked: equipping does not
  // ask for ownership, unlike the restore from the file.
  EXPECT_THAT(view->drawn, ElementsAre(skins_.classic, skins_.neon));
  // Re-enabled: subscribed once, not twice.
  playerView->SetEnabled(false);
  // Equipped while the view is disabled, so nothing is drawn now. Enabling the view again catches
  // up by drawing the current skin.
  SkinsManager::SetSkinActive(skins_.candy);
  playerView->SetEnabled(true);
  SkinsManager::SetSkinActive(skins_.classic);
  // A subscription kept while disabled would add a second candy, and one doubled on re-enabling
  // would add a second classic at the end.
  EXPECT_THAT(view->drawn, ElementsAre(skins_.classic, skins_.neon, skins_.candy, skins_.classic));
}

TEST_F(PlayerSkinViewTest, ASelectedSkinOfTheSameKindIsPreviewedAndOfAnotherKindIgnored) {
  StartRun();
  // The variable starts out empty, so the view begins with the active skin and previews only once
  // a value is set.
  auto* selected = engine::Resources::RegisterAsset("Selected", std::make_unique<zindle::SkinDefinitionVariable>());
  RecordingBallView* view = MakeView(false);
  MakePlayerView(view, skins_.activeBall, selected);
  selected->SetValue(static_cast<SkinDefinition*>(skins_.neon));
  EXPECT_EQ(view->drawn.back(), skins_.neon);
  // Clearing the selection brings back classic, which shows that the preview never changed the
  // active skin.
  selected->SetValue(static_cast<SkinDefinition*>(nullptr));
  EXPECT_EQ(view->drawn.back(), skins_.classic);

  // A view of the character skins with a ball skin selected shows the active character skin.
  engine::GameObject* go = engine::GameObject::Create("character view");
  // Held inactive until its fields are set, as in MakePlayerView.
  go->SetActive(false);
  auto* characterView = go->AddComponent<zindle::PlayerSkinView>();
  struct CharacterViewStub : zindle::ASkinView<CharacterSkinDefinition> {
    using ASkinView<CharacterSkinDefinition>::ApplySkin;
    // It keeps just the last skin drawn; null means that nothing was drawn.
    void ApplySkin(CharacterSkinDefinition* skin) override { shown = skin; }
    CharacterSkinDefinition* shown = nullptr;
  };
  auto* stub = engine::GameObject::Create("stub")->AddComponent<CharacterViewStub>();
  characterView->SkinView = stub;
  characterView->_activeSkin = skins_.activeCharacter;
  characterView->_selectedSkin = selected;
  // Selected before the view wakes, so its very first drawing already has to pass over a ball skin
  // and choose the active character skin.
  selected->SetValue(static_cast<SkinDefinition*>(skins_.neon));
  go->SetActive(true);
  EXPECT_EQ(stub->shown, skins_.home);
  // Had the ball skin been handed on to the stub, the kind check would have switched its object
  // off.
  EXPECT_TRUE(stub->GetGameObject()->activeSelf());
}

}  // namespace
