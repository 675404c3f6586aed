/*
 * Checks the components and records that switch something between an on and an off look. A test
 * wires a toggle to its targets, calls SetState, and reads the targets back. Visibility and look
 * are tested together, because a toggle that hides its target leaves sprite and colour as they
 * were. Other tests cover toggles that pass the state on to lists of further toggles, records or
 * value presets, including lists with null entries.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "core/reload/domain_reload_handler.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/player.h"
#include "platform/engine/rendering/animator.h"
#include "platform/engine/rendering/animator_controller.h"
#include "platform/engine/rendering/shader.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "tests/view/state/state_fixture.h"
#include "view/state/graphic_color_preset.h"
#include "view/state/image_sprite_preset.h"
#include "view/state/object_toggle_state_preset.h"
#include "view/state/togglable.h"
#include "view/state/toggle_animator.h"
#include "view/state/toggle_behaviour.h"
#include "view/state/toggle_game_object.h"
#include "view/state/toggle_image.h"
#include "view/state/toggle_image_style.h"
#include "view/state/toggle_items.h"
#include "view/state/toggle_items_group.h"
#include "view/state/toggle_list.h"
#include "view/state/toggle_object_state.h"
#include "view/state/toggle_state.h"
#include "view/state/toggle_text.h"
#include "view/state/toggle_text_style.h"

namespace {

using namespace statetest;

// Activation alone must not touch the text, even though the stored state is already true. After
// that each SetState writes, also when the state stays the same.
TEST_F(StateTest, ToggleKeepsItsDesignedLookUntilTheFirstWriteAndRewritesOnEveryWrite) {
  GameObject* go = GameObject::Create("t");
  // The object stays inactive while the fields are filled, so the toggle already has its state and
  // ChangeColor when the object is activated.
  go->SetActive(false);
  auto* text = go->AddComponent<engine::Text>();
  text->SetColor(kGreen);
  auto* toggle = go->AddComponent<ToggleText>();
  toggle->_state = true;
  toggle->ChangeColor = true;
  go->SetActive(true);
  EXPECT_EQ(text->color(), kGreen);
  EXPECT_TRUE(toggle->State());
  toggle->SetState(true);
  EXPECT_EQ(text->color(), kToggleWhite);
  // Puts a foreign colour back so that the next call, with an unchanged state, can be seen to
  // write white again.
  text->SetColor(kGreen);
  toggle->SetState(true);
  EXPECT_EQ(text->color(), kToggleWhite);
  toggle->SetState(false);
  EXPECT_EQ(text->color(), kToggleGrey);
}

TEST_F(StateTest, ToggleBehaviourAndGameObjectSwitchTheirTargets) {
  auto* target = GameObject::Create("target")->AddComponent<engine::Image>();
  auto* tb = GameObject::Create("tb")->AddComponent<ToggleBehaviour>();
  tb->TargetBehaviour = target;
  tb->SetState(false);
  EXPECT_FALSE(target->Enabled());
  tb->SetState(true);
  EXPECT_TRUE(target->Enabled());

  GameObject* on = GameObject::Create("on");
  GameObject* off = GameObject::Create("off");
  auto* tg = GameObject::Create("tg")->AddComponent<ToggleGameObject>();
  tg->OnGameObject = on;
  tg->OffGameObject = off;
  tg->SetState(true);
  EXPECT_TRUE(on->activeSelf());
  EXPECT_FALSE(off->activeSelf());
  tg->SetState(false);
  EXPECT_FALSE(on->activeSelf());
  EXPECT_TRUE(off->activeSelf());
  // With the off reference emptied, the next SetState has only one object to switch. Nothing is
  // asserted after it; the call just has to return.
  tg->OffGameObject.Reset();
  tg->SetState(true);
}

// A restart needs a change from off to on as well as the flag. Writing true twice plays the state
// once, and turning on with the flag cleared plays nothing.
TEST_F(StateTest, ToggleAnimatorRestartsOnlyWhenSwitchedOn) {
  GameObject* go = GameObject::Create("a");
  auto* animator = MakeAnimator(go);
  auto* t = go->AddComponent<ToggleAnimator>();
  t->TargetAnimator = animator;
  t->RestartAnimWhenTurnedOn = true;
  t->StateName = "Pop";
  t->SetState(true);
  EXPECT_TRUE(animator->Enabled());
  EXPECT_TRUE(InState(animator, "Pop"));
  // Moves the animator away from Pop, so a wrong restart by the second SetState(true) would show.
  animator->Play("Idle");
  t->SetState(true);
  EXPECT_TRUE(InState(animator, "Idle"));
  t->SetState(false);
  EXPECT_FALSE(animator->Enabled());
  t->RestartAnimWhenTurnedOn = false;
  t->SetState(true);
  EXPECT_TRUE(InState(animator, "Idle"));
}

// Off hides the image here, so the first SetState(false) disables it and leaves the sprite at "on"
// and the colour white. Once VisibleOffState is true, the same call writes the off sprite and
// grey.
TEST_F(StateTest, ToggleImageChangesLookOnlyWhileVisible) {
  GameObject* go = GameObject::Create("img");
  auto* image = go->AddComponent<engine::Image>();
  auto* t = go->AddComponent<ToggleImage>();
  t->VisibleOffState = false;
  t->ChangeSprite = true;
  t->OnSprite = "on";
  t->OffSprite = "off";
  t->ChangeColor = true;
  t->SetState(true);
  EXPECT_TRUE(image->Enabled());
  EXPECT_EQ(image->sprite(), "on");
  EXPECT_EQ(image->color(), kToggleWhite);
  t->SetState(false);
  EXPECT_FALSE(image->Enabled());
  EXPECT_EQ(image->sprite(), "on");
  EXPECT_EQ(image->color(), kToggleWhite);
  t->VisibleOffState = true;
  t->OffSprite.clear();
  t->SetState(false);
  EXPECT_EQ(image->sprite(), "");
  EXPECT_EQ(image->color(), kToggleGrey);

  // Without an image on its object the toggle does nothing.
  GameObject::Create("bare")->AddComponent<ToggleImage>()->SetState(true);
}

// Only on styles are given to the image, so the off state has nothing to write and "start" and
// green remain. Switching on then brings "gold" and red.
TEST_F(StateTest, StyleTogglesTakeOnlyTheStylesThatExist) {
  GameObject* go = GameObject::Create("img");
  auto* image = go->AddComponent<engine::Image>();
  auto* t = go->AddComponent<ToggleImageStyle>();
  t->ChangeSprite = true;
  t->ChangeColor = true;
  t->OnSprite = SpriteStyle("gold");
  t->OnColor = ColorStyle(kRed);
  image->SetSprite("start");
  image->SetColor(kGreen);
  t->SetState(false);
  EXPECT_EQ(image->sprite(), "start");
  EXPECT_EQ(image->color(), kGreen);
  t->SetState(true);
  EXPECT_EQ(image->sprite(), "gold");
  EXPECT_EQ(image->color(), kRed);

  GameObject* tg = GameObject::Create("txt");
  auto* text = tg->AddComponent<engine::Text>();
  auto* ts = tg->AddComponent<ToggleTextStyle>();
  ts->ChangeColor = true;
  ts->OffColor = ColorStyle(kBlue);
  // The on state hides the text, so the blue from the off state stays. There is no on colour
  // either, so blue would be expected even if the text were visible.
  ts->VisibleOnState = false;
  ts->SetState(false);
  EXPECT_EQ(text->color(), kBlue);
  ts->SetState(true);
  EXPECT_FALSE(text->Enabled());
  EXPECT_EQ(text->color(), kBlue);
}

// Adds a group with five toggles. The items vector keeps the same pointers as the group, in the
// same order, so a test can compare the states by index.
class ItemsTest : public StateTest {
 protected:
  void SetUp() override {
    // The override replaces the base SetUp, so it must call it; otherwise the reload reset would
    // not run before the objects are made.
    StateTest::SetUp();
    group = GameObject::Create("group")->AddComponent<ToggleItemsGroup>();
    for (int i = 0; i < 5; ++i) {
      auto* item = GameObject::Create("item")->AddComponent<ToggleBehaviour>();
      items.push_back(item);
      group->Items.push_back(item);
    }
  }
  std::vector<bool> States() const {
    std::vector<bool> out;
    for (auto* i : items) out.push_back(i->State());
    return out;
  }
  ToggleItemsGroup* group = nullptr;
  std::vector<ToggleBehaviour*> items;
};

// Setup turns on the items from start for count places and turns the others off. The first two
// rows differ only in the group's own state and expect the same result.
TEST_F(ItemsTest, GroupLaysOutItsRangeWhateverItsOwnState) {
  struct Case {
    bool state;
    int start, count;
    std::vector<bool> expected;
  };
  // A count of -1 runs to the end: start 2 gives items 2, 3 and 4. A count past the end is cut:
  // start 3 with 10 gives items 3 and 4. In the last row start plus count, 4 + 2147483647, does
  // not fit in a 32-bit int, so the end of the range cannot come from a plain int sum.
  const std::vector<Case> cases = {
      {true, 1, 2, {false, true, true, false, false}},
      {false, 1, 2, {false, true, true, false, false}},
      {true, 2, -1, {false, false, true, true, true}},
      {true, 3, 10, {false, false, false, true, true}},
      {true, 0, 0, {false, false, false, false, false}},
      {true, 4, 2147483647, {false, false, false, false, true}},
  };
  // The items are not reset between rows, so each row also checks that leftovers are cleared: row
  // three turns on item 2, and row four must turn it off again.
  for (const auto& c : cases) {
    group->Setup(c.state, c.start, c.count);
    EXPECT_EQ(States(), c.expected) << c.start << "," << c.count;
  }
}

TEST_F(ItemsTest, PlainItemsFollowTheStateAndSkipMissingEntries) {
  ToggleItems* plain = GameObject::Create("plain")->AddComponent<ToggleItems>();
  plain->Items = {items[0], nullptr, items[2]};
  plain->SetState(true);
  EXPECT_TRUE(items[0]->State());
  EXPECT_TRUE(items[2]->State());
  // The list has three entries, so 7 lies past its end and -1 before its start; both calls must be
  // ignored.
  plain->SetToggleableAt(7, false);
  plain->SetToggleableAt(-1, false);
  EXPECT_TRUE(items[0]->State());
}

// With the off state the target is deactivated and the off sprite is not written, so "start"
// remains. The on state activates the target first and then its sprite is applied.
TEST_F(StateTest, TogglableHiddenTargetKeepsItsLook) {
  GameObject* target = GameObject::Create("target");
  auto* image = target->AddComponent<engine::Image>();
  image->SetSprite("start");
  // A plain value and not a component, so its target, image and text have to be assigned by hand.
  Togglable t;
  t._target = target;
  t._targetImage = image;
  t.ChangeVisibility = true;
  t.OnStateSet = Togglable::VisibilityChange::Activate;
  t.OffStateSet = Togglable::VisibilityChange::Deactivate;
  t.ChangeSprite = true;
  t.OnSprite = SpriteStyle("on");
  t.OffSprite = SpriteStyle("off");
  t.SetState(false);
  EXPECT_FALSE(target->activeSelf());
  EXPECT_EQ(image->sprite(), "start");
  t.SetState(true);
  EXPECT_TRUE(target->activeSelf());
  EXPECT_EQ(image->sprite(), "on");
}

// The return value tells whether the target counts as visible after the change, which decides
// whether a look is worth writing. Enable and Disable switch the image and the text, while
// Activate and Deactivate switch the target object.
TEST_F(StateTest, TogglableVisibilityTable) {
  GameObject* target = GameObject::Create("target");
  auto* image = target->AddComponent<engine::Image>();
  auto* text = GameObject::Create("label")->AddComponent<engine::Text>();
  Togglable t;
  t._target = target;
  t._targetImage = image;
  t._targetText = text;
  using VC = Togglable::VisibilityChange;
  EXPECT_TRUE(t.SetVisibleState(VC::Ignore));
  EXPECT_FALSE(t.SetVisibleState(VC::Disable));
  EXPECT_FALSE(image->Enabled());
  EXPECT_FALSE(text->Enabled());
  // Disable must leave the object itself active; only its graphics are off.
  EXPECT_TRUE(target->activeSelf());
  EXPECT_TRUE(t.SetVisibleState(VC::Enable));
  EXPECT_TRUE(image->Enabled());
  EXPECT_TRUE(text->Enabled());
  EXPECT_FALSE(t.SetVisibleState(VC::Deactivate));
  EXPECT_FALSE(target->activeSelf());
  EXPECT_TRUE(t.SetVisibleState(VC::Activate));
  EXPECT_TRUE(target->activeSelf());
  // A value outside the known cases must throw and not be taken for one of them.
  EXPECT_THROW(t.SetVisibleState(static_cast<VC>(5)), std::out_of_range);
}

TEST_F(StateTest, ToggleListSwitchesRecordsThenBehaviours) {
  auto* list = GameObject::Create("list")->AddComponent<ToggleList>();
  auto* text = GameObject::Create("label")->AddComponent<engine::Text>();
  Togglable record;
  record._targetText = text;
  record.ChangeColor = true;
  record.OnColor = ColorStyle(kRed);
  record.OffColor = ColorStyle(kBlue);
  // The list stores a copy, so the record has to be filled in before this line, and its state is
  // later read from list->Toggles[0] and not from the local record.
  list->Toggles.push_back(record);
  auto* other = GameObject::Create("o")->AddComponent<ToggleBehaviour>();
  list->ToggleableBehaviours = {other, nullptr};
  list->SetState(true);
  EXPECT_EQ(text->color(), kRed);
  EXPECT_TRUE(list->Toggles[0].State());
  EXPECT_TRUE(other->State());
  list->SetState(false);
  EXPECT_EQ(text->color(), kBlue);
  EXPECT_FALSE(other->State());
}

// Each state has its own list, and only the list of the new state is applied. On writes red; off
// writes blue and also the sprite "dim", which the on list does not mention.
TEST_F(StateTest, ObjectToggleStatePresetAppliesTheListOfItsState) {
  auto* image = GameObject::Create("i")->AddComponent<engine::Image>();
  auto* holder = GameObject::Create("h")->AddComponent<ToggleState>();
  auto preset = std::make_unique<ObjectToggleStatePreset>();
  preset->_target = image;
  preset->OnStateValuePresets.push_back(V<GraphicColorPreset>(kRed));
  preset->OffStateValuePresets.push_back(V<GraphicColorPreset>(kBlue));
  preset->OffStateValuePresets.push_back(V<ImageSpritePreset>(std::string("dim")));
  holder->_objectToggleStatePreset.push_back(std::move(preset));
  // A null entry after the real one; both SetState calls below must pass over it.
  holder->_objectToggleStatePreset.push_back(nullptr);
  holder->SetState(true);
  EXPECT_EQ(image->color(), kRed);
  holder->SetState(false);
  EXPECT_EQ(image->color(), kBlue);
  EXPECT_EQ(image->sprite(), "dim");

  auto* single = GameObject::Create("s")->AddComponent<ToggleObjectState>();
  single->_objectToggleStatePreset->OnStateValuePresets.push_back(V<GraphicColorPreset>(kGreen));
  single->SetState(true);  // no target: nothing happens
  EXPECT_TRUE(single->State());
  // The state is already true from the call before, which had no target to write to. Setting true
  // again must still apply the on list, now turning the image green.
  single->_objectToggleStatePreset->_target = image;
  single->SetState(true);
  EXPECT_EQ(image->color(), kGreen);
}

}  // namespace
