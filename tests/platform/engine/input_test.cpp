// Keys read frame by frame, as the back key is read.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/player.h"
#include "platform/engine/time.h"
#include "tests/platform/engine/engine_test_support.h"

namespace {

using engine::GameObject;
using engine::Input;
using engine::KeyCode;

// The three answers for one key in one frame, compared as a single value, so a failed check shows
// all of them together and not just the one that differed.
struct KeyFrame {
  bool down, held, up;
  friend bool operator==(const KeyFrame&, const KeyFrame&) = default;
};

std::ostream& operator<<(std::ostream& os, const KeyFrame& k) {
  return os << "{down " << k.down << ", held " << k.held << ", up " << k.up << "}";
}

KeyFrame Read(KeyCode key) { return {Input::GetKeyDown(key), Input::GetKey(key), Input::GetKeyUp(key)}; }

class InputTest : public ::testing::Test {
 protected:
  // Declared ahead of the player, so it is constructed first and outlives the player's
  // destruction.
  enginetest::FreshDevice fresh;
  engine::Player player;

  void Frame(int frames = 1) { player.RunFrames(frames); }
};

TEST_F(InputTest, AKeyIsDownForOneFrameHeldUntilReleasedAndUpForOneFrame) {
  Input::PressKey(KeyCode::Escape);
  EXPECT_EQ(Read(KeyCode::Escape), (KeyFrame{false, false, false})) << "not before the next frame";
  Frame();
  EXPECT_EQ(Read(KeyCode::Escape), (KeyFrame{true, true, false}));
  Frame();
  EXPECT_EQ(Read(KeyCode::Escape), (KeyFrame{false, true, false}));
  Input::ReleaseKey(KeyCode::Escape);
  // A release, like a press, waits for the next frame: the key still reads as held here, and the
  // up edge comes only after Frame().
  EXPECT_EQ(Read(KeyCode::Escape), (KeyFrame{false, true, false}));
  Frame();
  EXPECT_EQ(Read(KeyCode::Escape), (KeyFrame{false, false, true}));
  Frame();
  EXPECT_EQ(Read(KeyCode::Escape), (KeyFrame{false, false, false}));
  EXPECT_EQ(Read(KeyCode::Space), (KeyFrame{false, false, false})) << "other keys are untouched";
}

TEST_F(InputTest, APressAndReleaseBeforeOneFrameAreBothSeenInIt) {
  Input::PressKey(KeyCode::Escape);
  Input::ReleaseKey(KeyCode::Escape);
  Frame();
  // Both edges land in the same frame, but held is false because the release came last. A tap
  // shorter than a frame is therefore missed by GetKey and caught by GetKeyDown.
  EXPECT_EQ(Read(KeyCode::Escape), (KeyFrame{true, false, true}));
  Frame();
  EXPECT_EQ(Read(KeyCode::Escape), (KeyFrame{false, false, false}));
}

// Reads the back key every frame the way a pause menu does.
class BackKeyWatcher : public engine::Behaviour {
 public:
  void Update() override {
    // The press comes after this frame's key state was settled, so GetKeyDown on the next line
    // still answers false until the following frame.
    if (pressAtFrame == engine::Time::frameCount()) Input::PressKey(KeyCode::Escape);
    if (Input::GetKeyDown(KeyCode::Escape)) downFrames.push_back(engine::Time::frameCount());
  }
  int pressAtFrame = -1;
  std::vector<int> downFrames;
};

TEST_F(InputTest, AKeyPressedDuringAFrameIsReadFromTheNextOneAndOnlyOnce) {
  auto* watcher = GameObject::Create("Pause")->AddComponent<BackKeyWatcher>();
  Frame();
  // If the count stands at 1 here, the press falls in frame 2, frames 2 to 5 run, and downFrames
  // must hold just 3.
  watcher->pressAtFrame = engine::Time::frameCount() + 1;
  Frame(4);
  EXPECT_EQ(watcher->downFrames, (std::vector<int>{watcher->pressAtFrame + 1}));
}

TEST_F(InputTest, ResetForgetsKeysAndPointerInput) {
  Input::PressKey(KeyCode::A);
  Frame();
  ASSERT_TRUE(Input::GetKey(KeyCode::A));
  Input::PointerDown({10, 10});
  Input::Reset();
  EXPECT_FALSE(Input::GetKey(KeyCode::A));
  // The pointer went down after the last frame, so it was still queued when Reset dropped it.
  EXPECT_EQ(Input::PendingPointerInputCount(), 0);
  EXPECT_EQ(Input::mousePosition(), glm::vec2(0, 0));
}

TEST_F(InputTest, ThePointerPositionIsTheLatestOneSeenByNow) {
  Input::PointerMove({10, 20});
  Frame();
  Input::PointerMove({30, 40});
  EXPECT_EQ(Input::mousePosition(), glm::vec2(10, 20));
  Frame();
  EXPECT_EQ(Input::mousePosition(), glm::vec2(30, 40)) << "also when no event system took it";
}

TEST(InputAcrossPlayers, ANewPlayerDoesNotSeeTheKeysOfTheLastOne) {
  // Input's state is static and this test has no fixture, so it clears that state itself at both
  // ends.
  Input::Reset();
  {
    // The block destroys the first player before the second is made, since two cannot exist at
    // once. Escape is never released, so a leak would show as a held key.
    engine::Player first;
    Input::PressKey(KeyCode::Escape);
    first.RunFrames(3);
    ASSERT_TRUE(Input::GetKey(KeyCode::Escape));
  }
  engine::Player second;
  EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
  // A stale press could also surface as a down edge in the new player's first frame, so one is run
  // before asking again.
  second.Step();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
  Input::Reset();
}

}  // namespace
