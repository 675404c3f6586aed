/*
 * Checks the process-wide store that holds the framework's state, one slot per type, and how that
 * state is dropped by a reset or by the end of a player.
 */
#include "visuals/framework/visual_context.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "visuals/framework/fast_update.h"
#include "visuals/framework/update_in_editor_core.h"

namespace {

using zindle::visuals::VisualContext;

struct Counter {
  int value = 0;
};

class Listed : public zindle::visuals::UpdateInEditorCore {};

TEST(VisualContextTest, SlotsAreMadeOnFirstUseAndDroppedByReset) {
  VisualContext& context = VisualContext::Get();
  context.State<Counter>().value = 3;
  EXPECT_EQ(context.State<Counter>().value, 3);
  context.reset();
  EXPECT_EQ(context.State<Counter>().value, 0);
}

TEST(VisualContextTest, ThePlayersTeardownStartsTheNextRunFresh) {
  {
    engine::Player player;
    engine::GameObject::Create("listed")->AddComponent<Listed>();
    VisualContext::Get().randomValue = [] { return 0.25f; };
    VisualContext::Get().canvasScale = glm::vec3(2.0f);
    EXPECT_EQ(zindle::visuals::FastUpdate::UpdateList().size(), 1u);
    EXPECT_FLOAT_EQ(VisualContext::Get().Random01(), 0.25f);
  }
  EXPECT_TRUE(zindle::visuals::FastUpdate::UpdateList().empty());
  EXPECT_FALSE(VisualContext::Get().canvasScale.has_value());
  VisualContext::Get().randomValue = [] { return 7.0f; };
  // Values from the random source are limited to 1 at the top, so 7 comes back as 1.
  EXPECT_FLOAT_EQ(VisualContext::Get().Random01(), 1.0f);
  // Keeps the replaced random source from reaching later tests in the same process.
  VisualContext::Get().reset();
}

}  // namespace
