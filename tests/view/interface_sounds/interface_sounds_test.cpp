/*
 * Checks the components that turn clicks, animation events and collisions into play requests on
 * the shared audio mixer. The tests read the mixer's history, where each record holds both the
 * request as the component sent it and the result the mixer made of it. That split shows whether a
 * pitch or variation came from the component or was left to the group. The button components
 * listen only while enabled, so those tests also count listeners after switching them off and on.
 */
#include "view/interface_sounds/interface_sounds.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/audio/audio_mixer.h"
#include "platform/engine/ui/button.h"
#include "platform/physics/physics.h"
#include "tests/support/view_scene_fixture.h"
#include "view/tab/tabs.h"

namespace {

using zindle::AnimatorTriggerSounds;
using zindle::ButtonSound;
using zindle::PlaySoundMixer;
using zindle::PlaySoundOnCollision;
using zindle::TabButtonSound;

class InterfaceSoundTest : public viewtest::SceneTest {
 protected:
  void SetUp() override {
    viewtest::SceneTest::SetUp();
    engine::SoundGroupSettings click;
    // 1.5 differs from the 1.0, 2.0 and 3.0 used as component pitches, so a result of 1.5 can only
    // be the group's own pitch.
    click.pitch = 1.5f;
    click.variations = {"soft", "hard"};
    mixer().RegisterGroup("click", click);
  }
  static engine::AudioMixer& mixer() { return engine::AudioMixer::Shared(); }
  // Tests compare with absolute counts, so the history has to be empty when a test begins.
  static std::size_t Played() { return mixer().History().size(); }
  // Needs at least one play, since back() on an empty history is undefined. It returns a reference
  // into the history, so fetch it again after each play.
  static const engine::PlayRecord& Last() { return mixer().History().back(); }
};

// ---- the request ----

TEST_F(InterfaceSoundTest, TheMixerComponentAsksForItsGroupWithItsSettings) {
  auto* sound = engine::GameObject::Create("s")->AddComponent<PlaySoundMixer>();
  sound->GroupName = "click";
  sound->Volume = 0.5f;
  sound->Pitch = 2.0f;
  sound->Delay = 0.25f;
  // The name is set while the variation type is still the default, to show that a name alone does
  // not select a variation.
  sound->VariationName = "hard";

  sound->PlaySoundAndForget();  // random by default: the name is not passed
  EXPECT_EQ(Last().group, "click");
  EXPECT_EQ(Last().request.volume, 0.5f);
  EXPECT_EQ(Last().request.pitch, std::optional<float>(2.0f));
  EXPECT_EQ(Last().request.delay, 0.25f);
  EXPECT_EQ(Last().request.variation, "");

  // Now the name counts. PlaySound returns the result directly, and both ways of playing land in
  // the same history, hence two records.
  sound->VariationType = PlaySoundMixer::SoundVariationType::PlaySpecific;
  const engine::PlayResult result = sound->PlaySound();
  EXPECT_TRUE(result.Played());
  EXPECT_EQ(result.variation, "hard");
  EXPECT_EQ(Played(), 2u);

  // An unregistered group is reported through the status of the returned result.
  sound->GroupName = "nothing";
  EXPECT_EQ(sound->PlaySound().status, engine::PlayStatus::UnknownGroup);
}

// ---- buttons ----

TEST_F(InterfaceSoundTest, AButtonSoundsWhileEnabledAndSubscribesOnceAgainWhenReEnabled) {
  engine::GameObject* go = Inactive("button");
  auto* button = go->AddComponent<engine::Button>();
  auto* sound = go->AddComponent<ButtonSound>();
  sound->GroupName = "click";
  go->SetActive(true);
  button->onClick().Invoke();
  EXPECT_EQ(Played(), 1u);

  go->SetActive(false);
  // Invokes the event itself and not a pointer click, so the button's own inactive state cannot
  // hide a sound listener that stayed subscribed.
  button->onClick().Invoke();
  EXPECT_EQ(Played(), 1u);
  go->SetActive(true);
  // Together with the reactivation above, the sound has now been enabled three times. One listener
  // and one extra play show that each disable removed what the enable before it had added.
  sound->SetEnabled(false);
  sound->SetEnabled(true);
  button->onClick().Invoke();
  EXPECT_EQ(Played(), 2u);
  EXPECT_EQ(button->onClick().Count(), 1);
}

TEST_F(InterfaceSoundTest, ATabButtonSoundsOnItsClickSignal) {
  engine::GameObject* go = Inactive("tab");
  auto* tab = go->AddComponent<zindle::TabButton>();
  auto* sound = go->AddComponent<TabButtonSound>();
  sound->GroupName = "click";
  go->SetActive(true);
  // A tab button announces clicks through a signal instead of a button event, but the same rule
  // holds: silent while disabled, and a single listener after re-enabling.
  tab->onClick.Emit();
  EXPECT_EQ(Played(), 1u);
  sound->SetEnabled(false);
  tab->onClick.Emit();
  EXPECT_EQ(Played(), 1u);
  sound->SetEnabled(true);
  tab->onClick.Emit();
  EXPECT_EQ(Played(), 2u);
  EXPECT_EQ(tab->onClick.Count(), 1);
}

TEST_F(InterfaceSoundTest, ASoundComponentWithoutItsButtonDoesNothing) {
  engine::GameObject* go = engine::GameObject::Create("lonely");
  // The object is already active, so both components wake at once with no button beside them.
  // Switching the object off and on then runs their disable and enable paths without one too.
  go->AddComponent<ButtonSound>()->GroupName = "click";
  go->AddComponent<TabButtonSound>()->GroupName = "click";
  go->SetActive(false);
  go->SetActive(true);
  EXPECT_EQ(Played(), 0u);
}

// ---- animation-event sounds ----

TEST_F(InterfaceSoundTest, AnIndexOutsideThePresetsPlaysNothing) {
  auto* sounds = engine::GameObject::Create("anim")->AddComponent<AnimatorTriggerSounds>();
  sounds->PlaySound(0);  // no presets at all
  sounds->Sounds = std::vector<AnimatorTriggerSounds::SoundPreset>{
      {"click", "", 1.0f}, {"click", "soft", 0.5f}, {"click", "hard", 0.25f}};
  // With three presets the valid indexes are 0 to 2. 3 is the first one past the end, and -1 must
  // be refused before it can be taken for a huge unsigned index.
  for (int index : {-1, 3, 100}) sounds->PlaySound(index);
  EXPECT_EQ(Played(), 0u);
  sounds->PlaySound(2);
  // Stops the test if nothing was played, because Last() would then read from an empty history.
  ASSERT_EQ(Played(), 1u);
  EXPECT_EQ(Last().result.variation, "hard");
  EXPECT_EQ(Last().request.volume, 0.25f);
}

TEST_F(InterfaceSoundTest, APresetPassesItsPitchOnlyWhenOverridingAndABlankVariationIsRandom) {
  auto* sounds = engine::GameObject::Create("anim")->AddComponent<AnimatorTriggerSounds>();
  // A name made only of spaces counts as no name, so the request leaves the variation to the
  // mixer.
  AnimatorTriggerSounds::SoundPreset preset("click", "   ", 0.75f);
  // Set but not switched on: while OverridePitch is false the request carries no pitch, and the
  // group's 1.5 is used instead of 3.0.
  preset.Pitch = 3.0f;
  sounds->PlaySound(preset);
  EXPECT_EQ(Last().request.variation, "");
  EXPECT_FALSE(Last().request.pitch.has_value());
  EXPECT_EQ(Last().result.pitch, 1.5f);  // the group's own
  EXPECT_TRUE(Last().result.Played());

  preset.OverridePitch = true;
  preset.VariationName = "soft";
  sounds->PlaySound(preset);
  EXPECT_EQ(Last().request.pitch, std::optional<float>(3.0f));
  EXPECT_EQ(Last().result.variation, "soft");
  EXPECT_EQ(Last().request.delay, 0.0f);
}

TEST_F(InterfaceSoundTest, ANamedGroupPlaysAtFullVolumeWithItsOwnPitch) {
  auto* sounds = engine::GameObject::Create("anim")->AddComponent<AnimatorTriggerSounds>();
  // Playing by group name needs no preset: volume is 1 and both pitch and variation are left to
  // the group.
  sounds->PlaySpecificSound("click");
  EXPECT_EQ(Last().group, "click");
  EXPECT_EQ(Last().request.volume, 1.0f);
  EXPECT_FALSE(Last().request.pitch.has_value());
  EXPECT_EQ(Last().request.variation, "");
}

TEST(SoundPresetDefaults, EmptyNamesFullVolumeAndTheGroupsPitch) {
  const AnimatorTriggerSounds::SoundPreset d = AnimatorTriggerSounds::GetDefaultValue();
  EXPECT_EQ(d.GroupName, "");
  EXPECT_EQ(d.VariationName, "");
  EXPECT_EQ(d.Volume, 1.0f);
  EXPECT_FALSE(d.OverridePitch);
  // This 1.0 has no effect by default, since a preset's pitch is sent only when OverridePitch is
  // true.
  EXPECT_EQ(d.Pitch, 1.0f);
}

TEST_F(InterfaceSoundTest, ACollisionSoundsAtItsFirstContactPointEveryTimeSomethingStartsTouching) {
  engine::SoundGroupSettings thud;
  thud.spatial = true;
  mixer().RegisterGroup("thud", thud);
  engine::GameObject* floor = engine::GameObject::Create("Floor");
  // The floor is 1 high and centred on the origin, so its top is at 0.5. A stone of radius 0.25
  // starting at 1.5 has its lowest point at 1.25 and falls 0.75 before it touches.
  floor->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(20.0f, 1.0f, 20.0f));
  floor->AddComponent<PlaySoundOnCollision>()->GroupName = "thud";
  for (const float x : {-3.0f, 4.0f}) {
    engine::GameObject* stone = engine::GameObject::Create("Stone");
    stone->GetTransform()->SetPosition(glm::vec3(x, 1.5f, 0.0f));
    stone->AddComponent<engine::SphereCollider>()->SetRadius(0.25f);
    stone->AddComponent<engine::Rigidbody>();
  }
  // Long enough for both stones to land and then lie still, so a sound repeated while resting
  // would also be counted.
  Frames(12);
  std::vector<engine::PlayRecord> thuds;
  for (const engine::PlayRecord& r : mixer().History()) {
    if (r.group == "thud") thuds.push_back(r);
  }
  // Also guards the two indexed reads at the end of the test.
  ASSERT_EQ(thuds.size(), 2u) << "one per stone landing; resting on the floor is no new collision";
  for (const engine::PlayRecord& r : thuds) {
    ASSERT_TRUE(r.position.has_value());
    EXPECT_NEAR(r.position->y, 0.5f, 0.05f) << "on the floor's top, under the stone";
    EXPECT_TRUE(r.result.Played());
    EXPECT_FLOAT_EQ(r.request.volume, 1.0f);
    EXPECT_FALSE(r.request.pitch.has_value());
  }
  // Both stones fall from the same height, so their order in the history is not relied on; the
  // smaller x must be the left stone and the larger the right.
  EXPECT_NEAR(std::min(thuds[0].position->x, thuds[1].position->x), -3.0f, 0.05f);
  EXPECT_NEAR(std::max(thuds[0].position->x, thuds[1].position->x), 4.0f, 0.05f);
}

}  // namespace
