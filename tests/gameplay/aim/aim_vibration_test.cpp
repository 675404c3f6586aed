// The short pulse each time the finger moves onto or off the cancel area during a drag, with the
// save data loaded (vibrations follow the app record's setting).

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "gameplay/aim/aim_input.h"
#include "gameplay/save/save_data.h"
#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/sdk/vibrator.h"
#include "tests/gameplay/save/save_test_support.h"

namespace {

using namespace zindle;

class AimVibrationTest : public save_test::SaveDataTest {
 protected:
  void SetUp() override {
    SaveDataTest::SetUp();
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    engine::Vibrator::SetDeviceHasVibrator(true);
  }
  void TearDown() override {
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    SaveDataTest::TearDown();
  }
};

TEST_F(AimVibrationTest, EachEntryAndExitOfTheCancelAreaPulsesOnceAndTheReleaseDoesNot) {
  StartGame();
  SaveData::LoadAsync();
  EndRemoteFetch();
  ASSERT_TRUE(StepUntil([] { return SaveData::IsLoaded(); }));

  BoolVariable isAiming{"IsAiming", false};
  BoolVariable cancelPending{"IsAimCancelPending", false};
  FloatVariable currentAim{"CurrentAim", 0.0f};
  engine::RectTransform* bounds = engine::RectTransform::Create("AimArea");
  bounds->SetSizeDelta(glm::vec2(1000.0f, 1000.0f));
  auto* aim = bounds->GetGameObject()->AddComponent<AimInput>();
  aim->Bounds = bounds;
  aim->IsAiming = &isAiming;
  aim->IsAimCancelPending = &cancelPending;
  aim->CurrentAim = &currentAim;
  engine::GameObject* cancelObject = engine::GameObject::Create("Cancel");
  cancelObject->AddComponent<CancelAim>();

  const std::vector<std::int64_t> before = engine::Vibrator::GetSystemService()->Pulses();
  engine::PointerEventData outside;
  engine::PointerEventData over;
  over.hovered.emplace_back(cancelObject);
  aim->OnBeginDrag(outside);
  for (int i = 0; i < 3; ++i) {
    aim->OnDrag(over);
    aim->OnDrag(over);  // staying on the area changes nothing
    aim->OnDrag(outside);
  }
  aim->OnDrag(over);
  aim->OnEndDrag(over);
  std::vector<std::int64_t> pulses = engine::Vibrator::GetSystemService()->Pulses();
  pulses.erase(pulses.begin(), pulses.begin() + static_cast<std::ptrdiff_t>(before.size()));
  // Three entries and exits, then one more entry; the release itself is silent.
  EXPECT_EQ(pulses, std::vector<std::int64_t>(7, 12));
  EXPECT_FALSE(cancelPending.Value());

  // After the drag the handler is gone: the variable changing elsewhere does not pulse.
  cancelPending.SetValue(true);
  EXPECT_EQ(engine::Vibrator::GetSystemService()->Pulses().size(), before.size() + 7);
}

}  // namespace
