/*
 * Checks a notification manager that shows a few toasts at a time, queues the rest and stacks the
 * visible ones below each other. A request goes through the manager into a toast made from a
 * template; the toast puts an action on the sequencer, and completing that action takes the toast
 * off the active list and lets the next waiting request in. Queue changes are visible as soon as
 * Finish returns, while positions move during frames. SetUp has to configure the manager before
 * activating it; the tests then drive it with Show, events, Finish and Frames.
 */
#include "view/notifications/a_in_game_notification_controller.h"
#include "view/notifications/i_in_game_notification.h"
#include "view/notifications/i_in_game_notification_manager.h"
#include "view/notifications/in_game_info_notification.h"
#include "view/notifications/in_game_notification_events.h"
#include "view/notifications/in_game_notification_manager.h"
#include "view/notifications/in_game_notification_view.h"
#include "view/notifications/localized_in_game_info_notification.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/resources.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/tween/tween.h"
#include "tests/support/view_scene_fixture.h"
#include "view/loc/i_localize_param.h"
#include "view/loc/loc_universal_param_provider.h"
#include "view/loc/loc_universal_translation.h"

namespace {

using zindle::AInGameNotificationController;
using zindle::ASequenceAction;
using zindle::InGameNotificationManager;
using zindle::InGameNotificationView;
using zindle::ISequencer;
using zindle::Localize;

// Part of the slot step: the slots expected below lie 50 apart, which is 40 of toast and a gap of
// 10.
constexpr float kHeight = 40.0f;

// A toast that fades its icon in over a long time; tests finish it by hand. Every write of its
// tween is counted in a counter the test owns, so writes after its death would show.
class FadeToast : public AInGameNotificationController {
 public:
  InGameNotificationView* View() const override { return GetComponent<InGameNotificationView>(); }
  // Builds the action whose completion ends the showing. It is stored before it is queued so that
  // Finish can reach it; with a null sequencer it is created but not handed over.
  void StartAnimation(ISequencer* sequencer) override {
    ++starts;
    engine::Tween tween = engine::Tweens::Float(0.0f, 1.0f, 100.0f, [this](float v) {
      // Silent until a test sets the pointer, so one chosen toast can be counted among several.
      if (writes != nullptr) ++*writes;
      if (engine::Image* icon = View()->Icon.Get()) icon->SetColor({1, 1, 1, v});
    });
    // The tween calls back through a raw this, so it is tied to the toast; the destruction test
    // below expects the writes to end with the object.
    tween.SetEase(engine::Ease::Linear).SetTarget(this);
    SequenceAction = std::make_shared<zindle::TweenSequenceAction>(tween, 0.0f);
    // This is the toast's way back to the manager: without it a completed action would leave the
    // toast in its slot and the queue would not move on.
    SequenceAction->SetOnComplete([this](ASequenceAction* a) { OnSequenceComplete(a); });
    if (sequencer != nullptr) sequencer->AddSingleImmediate(SequenceAction);
  }
  // Runs the completion path within the call, with no frame in between. StartAnimation must have
  // run before, as it creates the action.
  void Finish() { SequenceAction->Complete(true); }

  // Counts the showings of this one object, so a value of 2 proves that it was reused.
  int starts = 0;
  int* writes = nullptr;
};

class NotificationTest : public viewtest::SceneTest {
 protected:
  void SetUp() override {
    viewtest::SceneTest::SetUp();
    prefab = engine::Resources::RegisterTemplate("ui/toast", [](engine::GameObject& root) {
      engine::RectTransform::Ensure(&root)->SetSizeDelta({300.0f, kHeight});
      auto* view = root.AddComponent<InGameNotificationView>();
      // Text and Localize share one child object, and the view's fields are filled through the
      // references, so each call wires a complete line.
      auto text = [&](const char* name, engine::Ref<engine::Text>& field, engine::Ref<Localize>& loc) {
        engine::GameObject* go = engine::GameObject::Create(name, root.GetTransform());
        field = go->AddComponent<engine::Text>();
        loc = go->AddComponent<Localize>();
      };
      text("title", view->TitleText, view->TitleLocalize);
      text("description", view->DescriptionText, view->DescriptionLocalize);
      text("info", view->InfoText, view->InfoLocalize);
      // The provider sits beside InfoLocalize because the parameter test looks it up from that
      // component.
      view->InfoLocalize->GetGameObject()->AddComponent<zindle::LocUniversalParamProvider>();
      view->Icon = engine::GameObject::Create("icon", root.GetTransform())->AddComponent<engine::Image>();
      view->IconBkg = engine::GameObject::Create("iconBkg", root.GetTransform())->AddComponent<engine::Image>();
      root.AddComponent<FadeToast>();
    });
    // A root of its own rather than a child of the manager's object, so toasts survive when the
    // manager is destroyed.
    parent = engine::RectTransform::Create("toasts");
    // Created inactive so that prefab, parent and registration flag are in place before activation
    // wakes the manager.
    engine::GameObject* go = Inactive("notifications");
    manager = go->AddComponent<InGameNotificationManager>();
    manager->NotificationPrefab = prefab;
    manager->ParentTransform = parent;
    manager->RegInGlobalManager = true;
    go->SetActive(true);
    Frames(1);  // Start takes the sequencer
  }

  void Show(const std::string& info) {
    manager->ShowNotification(std::make_shared<zindle::InGameInfoNotification>(info, ""));
  }
  // The cast relies on the toast coming from the SetUp template, whose controller is a FadeToast.
  // An index past the active list makes at() throw.
  FadeToast* Active(std::size_t i) const { return static_cast<FadeToast*>(manager->ActiveNotifications().at(i).Get()); }
  // Zero is the top slot and lower slots are negative, so a rising toast has a value growing
  // towards zero.
  static float Y(AInGameNotificationController* c) {
    return c->GetComponent<engine::RectTransform>()->anchoredPosition().y;
  }
  std::vector<float> Ys() const {
    std::vector<float> out;
    for (const auto& c : manager->ActiveNotifications()) out.push_back(Y(c.Get()));
    return out;
  }
  static std::string InfoOf(AInGameNotificationController* c) { return c->View()->InfoText->text(); }

  engine::Template* prefab = nullptr;
  engine::RectTransform* parent = nullptr;
  InGameNotificationManager* manager = nullptr;
};

// ---- queue, placement and stacking ----

TEST_F(NotificationTest, FiveAtOnceShowThreeAndTheRestFollowOnePerCompletionInOrder) {
  for (const char* s : {"a", "b", "c", "d", "e"}) Show(s);
  ASSERT_EQ(manager->ActiveNotifications().size(), 3u);
  EXPECT_EQ(manager->WaitingCount(), 2u);
  EXPECT_EQ(Ys(), (std::vector<float>{0.0f, -50.0f, -100.0f}));
  EXPECT_EQ(InfoOf(Active(0)), "a");
  Frames(2);
  EXPECT_EQ(Ys(), (std::vector<float>{0.0f, -50.0f, -100.0f}));  // already in their slots

  FadeToast* first = Active(0);
  // "a" leaves the front, "b" and "c" stay at -50 and -100 for now, and the reused object is
  // placed one step below "c", at -150.
  first->Finish();
  ASSERT_EQ(manager->ActiveNotifications().size(), 3u);
  EXPECT_EQ(manager->WaitingCount(), 1u);
  EXPECT_EQ(Active(2), first);  // the finished toast is reused for "d"
  EXPECT_EQ(InfoOf(first), "d");
  EXPECT_EQ(first->starts, 2);
  EXPECT_EQ(Ys(), (std::vector<float>{-50.0f, -100.0f, -150.0f}));

  Frames(1);
  // Each frame lifts a toast by 6: -50 becomes -44, seven more frames give -2, and the next one
  // stops at 0 instead of overshooting to 4.
  EXPECT_EQ(Ys(), (std::vector<float>{-44.0f, -94.0f, -144.0f}));
  Frames(7);
  EXPECT_EQ(Ys(), (std::vector<float>{-2.0f, -52.0f, -102.0f}));
  Frames(1);
  EXPECT_EQ(Ys(), (std::vector<float>{0.0f, -50.0f, -100.0f}));
  Frames(1);
  EXPECT_EQ(Ys(), (std::vector<float>{0.0f, -50.0f, -100.0f}));

  // "b" finishes and its object comes back showing "e", leaving "c", "d" and "e"; the three calls
  // further down empty that list from the front.
  Active(0)->Finish();
  EXPECT_EQ(manager->WaitingCount(), 0u);
  EXPECT_EQ(InfoOf(Active(2)), "e");
  Active(0)->Finish();
  Active(0)->Finish();
  Active(0)->Finish();
  EXPECT_TRUE(manager->ActiveNotifications().empty());
  EXPECT_EQ(manager->InactiveNotifications()->size(), 3u);
  Frames(2);
  EXPECT_TRUE(sequencer->ImmediateActions().empty());  // the stacker ended with the last toast
}

TEST_F(NotificationTest, ATopToastDroppingIntoAFreeSlotAboveFallsToItAtOnce) {
  Show("a");
  Show("b");
  Frames(1);
  // Lifts "b" 80 above its slot. Lowered at the rising speed of 6 it would read 24 after the next
  // frame; the expected -50 shows that downward moves are not spread over frames.
  Active(1)->GetComponent<engine::RectTransform>()->SetAnchoredPosition({0.0f, 30.0f});
  Frames(1);
  EXPECT_EQ(Ys(), (std::vector<float>{0.0f, -50.0f}));
}

// ---- what a toast shows ----

TEST_F(NotificationTest, AnEventWithoutTitleBecomesAnInfoLine) {
  zindle::EventAggregator bus;
  manager->RegisterListeners(&bus);
  // The empty title decides the layout: the text goes to the info line, and the objects of the
  // other two lines are switched off.
  bus.Trigger(zindle::CustomNotificationEvent("", "just info", "coin", {1, 0, 0, 1}));
  ASSERT_EQ(manager->ActiveNotifications().size(), 1u);
  InGameNotificationView* view = Active(0)->View();
  EXPECT_FALSE(view->TitleText->GetGameObject()->activeSelf());
  EXPECT_FALSE(view->DescriptionText->GetGameObject()->activeSelf());
  EXPECT_TRUE(view->InfoText->GetGameObject()->activeSelf());
  EXPECT_EQ(view->InfoText->text(), "just info");

  bus.Trigger(zindle::CustomNotificationEvent("Title", "body", "", {1, 0, 0, 1}));
  InGameNotificationView* second = Active(1)->View();
  EXPECT_TRUE(second->TitleText->GetGameObject()->activeSelf());
  EXPECT_TRUE(second->DescriptionText->GetGameObject()->activeSelf());
  EXPECT_FALSE(second->InfoText->GetGameObject()->activeSelf());
  EXPECT_EQ(second->TitleText->text(), "Title");
  EXPECT_EQ(second->DescriptionText->text(), "body");
  EXPECT_EQ(second->TitleText->color(), glm::vec4(1, 0, 0, 1));

  manager->UnRegisterListeners(&bus);
  // Two toasts are active and a third place is free, so an event that still got through would
  // raise the count at once.
  bus.Trigger(zindle::CustomNotificationEvent("", "ignored", "", {1, 1, 1, 1}));
  EXPECT_EQ(manager->ActiveNotifications().size(), 2u);
}

TEST_F(NotificationTest, LocalizedEventsSetTermsAndTurnLocalisationOn) {
  zindle::EventAggregator bus;
  manager->RegisterListeners(&bus);
  // The layout rule is the same as for plain events, but the strings land in Localize as terms.
  bus.Trigger(zindle::CustomLocalizedNotificationEvent("", "term_info", "", {1, 1, 1, 1}));
  InGameNotificationView* view = Active(0)->View();
  EXPECT_TRUE(view->InfoLocalize->Enabled());
  EXPECT_EQ(view->InfoLocalize->Term(), "term_info");
  EXPECT_FALSE(view->TitleText->GetGameObject()->activeSelf());

  bus.Trigger(zindle::CustomLocalizedNotificationEvent("term_title", "term_desc", "", {1, 1, 1, 1}));
  InGameNotificationView* second = Active(1)->View();
  EXPECT_EQ(second->TitleLocalize->Term(), "term_title");
  EXPECT_EQ(second->DescriptionLocalize->Term(), "term_desc");
  EXPECT_TRUE(second->TitleLocalize->Enabled());
}

// Reuse keeps the state of the components, so showing plain text must undo what showing a term
// left behind. The identity check comes before the others because a fresh toast would say nothing
// about leftovers.
TEST_F(NotificationTest, AReusedToastThatShowedATermShowsAPlainTextAfterwards) {
  manager->ShowNotification(std::make_shared<zindle::LocalizedInGameInfoNotification>("term_info", ""));
  FadeToast* toast = Active(0);
  ASSERT_TRUE(toast->View()->InfoLocalize->Enabled());
  toast->Finish();
  Show("plain words");
  ASSERT_EQ(Active(0), toast);
  EXPECT_FALSE(toast->View()->InfoLocalize->Enabled());
  EXPECT_EQ(toast->View()->InfoText->text(), "plain words");
}

class NamedParam : public zindle::ILocalizeParam {
 public:
  std::string ParamName() const override { return "count"; }
  std::string GetParamValue() const override { return "7"; }
};

TEST_F(NotificationTest, AUniversalNotificationHandsItsParametersToTheInfoLine) {
  zindle::EventAggregator bus;
  manager->RegisterListeners(&bus);
  // The parameter travels inside the translation, through the event, into the provider beside
  // InfoLocalize, where the name "count" resolves to "7".
  zindle::LocUniversalTranslation translation("term_count", 0, {std::make_shared<NamedParam>()});
  bus.Trigger(zindle::CustomUniversalNotificationEvent(translation, "star"));
  InGameNotificationView* view = Active(0)->View();
  auto* provider = view->InfoLocalize->GetComponent<zindle::LocUniversalParamProvider>();
  ASSERT_EQ(provider->Params.size(), 1u);
  EXPECT_EQ(provider->GetParameterValue("count"), std::optional<std::string>("7"));
  EXPECT_EQ(view->InfoLocalize->Term(), "term_count");
  EXPECT_TRUE(view->Icon->Enabled());
  EXPECT_EQ(view->Icon->sprite(), "star");
}

TEST_F(NotificationTest, TheIconIsOnExactlyWithAnIconAndStartsSeeThrough) {
  manager->ShowNotification(std::make_shared<zindle::InGameInfoNotification>("with", "coin"));
  InGameNotificationView* view = Active(0)->View();
  // FadeToast does not touch IconBkg, so its alpha of 0 must come from the toast being prepared;
  // the icon's own fade also begins at 0.
  EXPECT_EQ(view->IconBkg->color().a, 0.0f);
  EXPECT_EQ(view->Icon->color().a, 0.0f);
  EXPECT_TRUE(view->Icon->Enabled());
  Active(0)->Finish();
  Show("without");
  // The pointer taken for the first notification still fits, because the finished toast is reused
  // for the second.
  EXPECT_FALSE(view->Icon->Enabled());
  EXPECT_EQ(view->Icon->sprite(), "");
}

// Implements just the interface, so the manager meets a non-null object that is none of the
// notification classes it knows how to show.
struct ForeignNotification : zindle::IInGameNotification {};

TEST_F(NotificationTest, ANotificationOfAForeignClassOrNoneIsIgnored) {
  manager->ShowNotification(std::shared_ptr<zindle::IInGameNotification>(std::make_shared<ForeignNotification>()));
  manager->ShowNotification(std::shared_ptr<zindle::IInGameNotification>());
  EXPECT_TRUE(manager->ActiveNotifications().empty());
  EXPECT_EQ(manager->WaitingCount(), 0u);
}

// ---- service and lifetime ----

TEST_F(NotificationTest, TheManagerIsAServiceWhileItLives) {
  EXPECT_EQ(zindle::AGame::Service<zindle::IInGameNotificationManager>(), manager);
  // Destroying the manager must also withdraw it as a service, or later lookups would return a
  // dangling pointer.
  engine::DestroyImmediate(manager->GetGameObject());
  EXPECT_EQ(zindle::AGame::Service<zindle::IInGameNotificationManager>(), nullptr);
}

TEST_F(NotificationTest, AToastDestroyedMidAnimationStopsAndLeavesItsSlot) {
  int writes = 0;
  for (const char* s : {"a", "b", "c", "d"}) Show(s);
  // Counts "a" alone: the other toasts keep a null counter, so their fades cannot blur the
  // comparison with atDeath.
  Active(0)->writes = &writes;
  Frames(2);
  ASSERT_GT(writes, 0);
  engine::Destroy(Active(0)->GetGameObject());
  Frames(1);  // gone at the end of this frame
  // Taken after the frame that destroys the object, since the fade may still write earlier in that
  // frame.
  const int atDeath = writes;
  Frames(1);  // the next stacking pass lets it go and shows the waiting one
  ASSERT_EQ(manager->ActiveNotifications().size(), 3u);
  EXPECT_EQ(InfoOf(Active(2)), "d");
  // Placed below the last one (-150), then risen in the same pass like the others.
  EXPECT_EQ(Ys(), (std::vector<float>{-44.0f, -94.0f, -144.0f}));
  EXPECT_EQ(manager->WaitingCount(), 0u);
  // From -44 the first toast needs eight more frames to reach 0; twelve cover that and leave time
  // for stray writes to show.
  Frames(12);
  EXPECT_EQ(writes, atDeath);
  EXPECT_EQ(Ys(), (std::vector<float>{0.0f, -50.0f, -100.0f}));
}

TEST_F(NotificationTest, AManagerDestroyedMidAnimationIsNeverCalledBack) {
  Show("a");
  Show("b");
  FadeToast* first = Active(0);
  FadeToast* second = Active(1);
  Frames(1);
  engine::Destroy(manager->GetGameObject());
  Frames(2);
  // The destroyed manager has taken its handlers off both toasts. One left behind would be called
  // on a dead object by the Finish calls below.
  EXPECT_EQ(first->OnComplete.Count(), 0);
  EXPECT_EQ(second->OnComplete.Count(), 0);
  second->Finish();  // the toasts live on under their own parent
  first->Finish();
  Frames(2);
  // Only the toasts' own actions were left; the stacking routine went with the manager.
  EXPECT_TRUE(sequencer->ImmediateActions().empty());
}

TEST_F(NotificationTest, ATemplateWithoutControllerIsReportedAndLeavesNothing) {
  engine::Template* bare = engine::Resources::RegisterTemplate("ui/bare", [](engine::GameObject& root) {
    engine::RectTransform::Ensure(&root);
  });
  manager->NotificationPrefab = bare;
  // Counted before Show, so an instance that was created, rejected and then kept would raise the
  // number. The frame before the check gives a deferred destruction time to happen.
  const int objects = player->ObjectCount();
  Show("x");
  EXPECT_TRUE(manager->ActiveNotifications().empty());
  Frames(1);
  EXPECT_EQ(player->ObjectCount(), objects);
}

}  // namespace
