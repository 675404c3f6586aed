/*
 * Tests two views that show or hide a canvas group according to variables: one asks whether its
 * variable holds a value, the other whether that value matches the value of a listed variable. A
 * typical test registers assets, makes a view under the shared parent, shows or hides that parent
 * and reads the group. Some call EvaluateState directly to check the decision apart from the
 * group. Listener counts check that a view follows its variables while shown and lets go when
 * hidden or destroyed.
 */
#include "interface/widgets/show_if.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/variables/variables.h"
#include "platform/engine/resources.h"
#include "platform/engine/ui/canvas_group.h"
#include "tests/interface/widgets/widget_test_support.h"

namespace {

using zindle::ShowIfEqualToAnyOf;
using zindle::ShowIfNotNull;
using zindle::VariableSlot;

// A skin asset and the variable that names the chosen one.
class Skin : public engine::ScriptableObject {
 public:
  using engine::ScriptableObject::ScriptableObject;
};
class SkinVariable : public zindle::AVariable<Skin*> {
 public:
  using zindle::AVariable<Skin*>::AVariable;
};
// The same, held through an engine handle.
class SkinRefVariable : public zindle::AVariable<engine::Ref<Skin>> {
 public:
  using zindle::AVariable<engine::Ref<Skin>>::AVariable;
};

class ShowIfTest : public widgettest::WidgetTest {
 protected:
  template <class F>
  F* MakeShowIf(const std::string& name = "showIf") {
    // The group is added and Reset is called while the object is still inactive, so this is done
    // before the view wakes. The fixture keeps just the group of the view made last.
    return MakeView<F>(name, [this](F& f) {
      group = f.GetGameObject()->template AddComponent<engine::CanvasGroup>();
      f.Reset();
    });
  }

  template <class V, class... Args>
  static V* Asset(const std::string& name, Args&&... args) {
    // Ownership moves into the registry, so tests hold plain pointers and never delete them.
    return engine::Resources::RegisterAsset(name, std::make_unique<V>(name, std::forward<Args>(args)...));
  }

  // Not the opposite of HiddenNow: early in a fade in, the group already takes input while alpha
  // is still 0, and then both are false.
  bool Shown() const { return group->alpha() == 1.0f && group->interactable() && group->blocksRaycasts(); }
  bool HiddenNow() const { return group->alpha() == 0.0f && !group->interactable() && !group->blocksRaycasts(); }

  engine::CanvasGroup* group = nullptr;
};

// ---- not null ----

TEST_F(ShowIfTest, NotNullShowsForASetVariableWithAValue) {
  Skin* red = Asset<Skin>("red");
  struct Case {
    const char* name;
    VariableSlot variable;
    bool shown;
  };
  // An unset slot, a null pointer and an empty handle count as no value, while the number 0 counts
  // as one.
  const Case cases[] = {
      {"no variable", VariableSlot(), false},
      {"null pointer", Asset<SkinVariable>("none", nullptr), false},
      {"a skin", Asset<SkinVariable>("chosen", red), true},
      {"empty handle", Asset<SkinRefVariable>("noneRef"), false},
      {"a skin by handle", Asset<SkinRefVariable>("chosenRef", engine::Ref<Skin>(red)), true},
      {"a number", Asset<zindle::IntVariable>("zero", 0), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* showIf = MakeShowIf<ShowIfNotNull>(c.name);
    showIf->Variable = c.variable;
    Show();
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(HiddenNow(), !c.shown);
    Hide();
    engine::DestroyImmediate(showIf->GetGameObject());
  }
}

TEST_F(ShowIfTest, NotNullFadesWhenTheValueChangesWhileShown) {
  Skin* red = Asset<Skin>("red");
  auto* chosen = Asset<SkinVariable>("chosen", nullptr);
  auto* showIf = MakeShowIf<ShowIfNotNull>();
  showIf->Variable = chosen;
  Show();
  EXPECT_TRUE(HiddenNow());

  chosen->SetValue(red);
  // Input is switched on at once but alpha starts from 0, and 0.5 seconds, four frames of 0.125,
  // is enough to finish the fade.
  EXPECT_TRUE(group->interactable());
  EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
  Seconds(0.5f);
  EXPECT_TRUE(Shown());

  Hide();
  // The view no longer listens after hiding, so the null leaves the group as it was.
  chosen->SetValue(static_cast<Skin*>(nullptr));
  Seconds(0.5f);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(chosen->OnChanged.Count(), 0);
}

TEST_F(ShowIfTest, AHandleToADestroyedSkinCountsAsNull) {
  Skin* red = Asset<Skin>("red");
  auto* chosen = Asset<SkinRefVariable>("chosen", engine::Ref<Skin>(red));
  auto* showIf = MakeShowIf<ShowIfNotNull>();
  showIf->Variable = chosen;
  EXPECT_TRUE(showIf->EvaluateState());
  // The variable still holds its handle; what changes is that the skin behind it is gone.
  red->Unload();
  EXPECT_FALSE(showIf->EvaluateState());
}

// ---- equal to any of ----

class EqualToAnyOfTest : public ShowIfTest {
 protected:
  void SetUp() override {
    ShowIfTest::SetUp();
    red = Asset<Skin>("red");
    blue = Asset<Skin>("blue");
    chosen = Asset<SkinVariable>("chosen", nullptr);
    left = Asset<SkinVariable>("left", red);
    right = Asset<SkinVariable>("right", blue);
  }

  Skin* red = nullptr;
  Skin* blue = nullptr;
  SkinVariable* chosen = nullptr;
  SkinVariable* left = nullptr;
  SkinVariable* right = nullptr;
};

TEST_F(EqualToAnyOfTest, TheDefaultTwoEmptySlotsShowWithoutFailingAndStayHidden) {
  auto* showIf = MakeShowIf<ShowIfEqualToAnyOf>();
  ASSERT_EQ(showIf->EqualToAnyOf.size(), 2u);
  EXPECT_FALSE(showIf->EqualToAnyOf[0]);
  // Unset, and then set to null: neither is "equal" to an empty slot.
  Show();
  EXPECT_TRUE(HiddenNow());
  Hide();
  showIf->Variable = chosen;
  Show();
  EXPECT_TRUE(HiddenNow());
  EXPECT_EQ(chosen->OnChanged.Count(), 1);
}

TEST_F(EqualToAnyOfTest, ItShowsWhileTheWatchedSkinIsTheVerySameAssetAsOneListed) {
  Skin* redTwin = Asset<Skin>("red copy");  // alike in every way, yet another asset
  struct Case {
    const char* name;
    Skin* chosen;
    bool shown;
  };
  const Case cases[] = {
      {"the first", red, true},
      {"the second", blue, true},
      {"a twin", redTwin, false},
      {"none", nullptr, false},
  };
  auto* showIf = MakeShowIf<ShowIfEqualToAnyOf>();
  showIf->Variable = chosen;
  showIf->EqualToAnyOf = {left, right};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    chosen->SetValue(c.chosen);
    EXPECT_EQ(showIf->EvaluateState(), c.shown);
    Show();
    EXPECT_EQ(Shown(), c.shown);
    Hide();
  }
}

TEST_F(EqualToAnyOfTest, EmptySlotsAreSkippedBesideFilledOnes) {
  auto* showIf = MakeShowIf<ShowIfEqualToAnyOf>();
  showIf->Variable = chosen;
  // The empties stand on both sides of the filled slot, so neither matching nor listening may stop
  // at the first one.
  showIf->EqualToAnyOf = {VariableSlot(), right, nullptr};
  chosen->SetValue(blue);
  Show();
  EXPECT_TRUE(Shown());
  EXPECT_EQ(right->OnChanged.Count(), 1);
}

TEST_F(EqualToAnyOfTest, AnEmptyListNeverShows) {
  auto* showIf = MakeShowIf<ShowIfEqualToAnyOf>();
  showIf->Variable = chosen;
  showIf->EqualToAnyOf.clear();
  Show();
  EXPECT_TRUE(HiddenNow());
}

TEST_F(EqualToAnyOfTest, EqualNumbersAreTwoValuesNotOneObject) {
  auto* a = Asset<zindle::IntVariable>("a", 7);
  auto* b = Asset<zindle::IntVariable>("b", 7);
  auto* showIf = MakeShowIf<ShowIfEqualToAnyOf>();
  showIf->Variable = a;
  // Both variables hold 7, and even the watched variable listed itself does not match, because
  // numbers have no object identity to compare as skins do.
  showIf->EqualToAnyOf = {b, a};
  EXPECT_FALSE(showIf->EvaluateState());
}

TEST_F(EqualToAnyOfTest, NullIsTheSameAsNullForSetVariables) {
  // Both variables now hold null and count as equal, unlike an unset slot, which matches nothing.
  left->SetValue(static_cast<Skin*>(nullptr));
  auto* showIf = MakeShowIf<ShowIfEqualToAnyOf>();
  showIf->Variable = chosen;
  showIf->EqualToAnyOf = {left};
  EXPECT_TRUE(showIf->EvaluateState());
}

TEST_F(EqualToAnyOfTest, AChangeOfAnyListedVariableIsFollowedWhileShown) {
  auto* showIf = MakeShowIf<ShowIfEqualToAnyOf>();
  showIf->Variable = chosen;
  showIf->EqualToAnyOf = {left, right};
  chosen->SetValue(red);
  Show();
  EXPECT_TRUE(Shown());

  // Chosen stays red while the listed values become blue and null, so no match is left; setting
  // right to red later brings one back.
  left->SetValue(blue);
  right->SetValue(static_cast<Skin*>(nullptr));
  Seconds(0.5f);
  EXPECT_TRUE(HiddenNow());

  right->SetValue(red);
  Seconds(0.5f);
  EXPECT_TRUE(Shown());
}

TEST_F(EqualToAnyOfTest, HidingLeavesEveryVariableAloneEvenAfterASlotChanged) {
  auto* showIf = MakeShowIf<ShowIfEqualToAnyOf>();
  showIf->Variable = chosen;
  // The watched variable listed too is followed once.
  showIf->EqualToAnyOf = {left, chosen};
  Show();
  EXPECT_EQ(chosen->OnChanged.Count(), 1);
  EXPECT_EQ(left->OnChanged.Count(), 1);

  // The list is replaced while shown, so Hide has to let go of left, which was followed at Show,
  // and cannot work from the current list.
  showIf->EqualToAnyOf = {right};
  Hide();
  EXPECT_EQ(chosen->OnChanged.Count(), 0);
  EXPECT_EQ(left->OnChanged.Count(), 0);
  EXPECT_EQ(right->OnChanged.Count(), 0);

  Show();
  // Destroyed without hiding first, which must also drop the listeners.
  engine::DestroyImmediate(showIf->GetGameObject());
  EXPECT_EQ(chosen->OnChanged.Count(), 0);
  EXPECT_EQ(right->OnChanged.Count(), 0);
  // A change now must not reach the destroyed view.
  chosen->SetValue(blue);
}

}  // namespace
