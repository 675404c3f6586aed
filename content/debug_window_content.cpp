/*
 * Builds the debug window in code and reads it back for the built-in player. RegisterDebugWindow
 * hands two builders to the engine's resources, one for the window and one for a level entry,
 * which the window's level selection takes as its button template. BuildDebugWindow wires the
 * buttons, texts and selection together. ChooseOnDebugWindow later finds the texts again by their
 * object paths, so the names given while building and the paths read there must stay the same.
 */
#include "content/debug_window_content.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <string>
#include <vector>

#include "content/ui_build.h"
#include "gameplay/debug/debug_buttons.h"
#include "gameplay/debug/debug_displays.h"
#include "gameplay/debug/debug_level_selection_window.h"
#include "gameplay/debug/fps_counter.h"
#include "gameplay/level_manager/level_manager.h"
#include "gameplay/levels/levels_list.h"
#include "platform/engine/game_object.h"
#include "platform/engine/resources.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/text.h"
#include "view/windows/animation/window_animation_controller.h"
#include "view/windows/base_window_controller.h"

namespace zindle::content {

namespace {

using engine::GameObject;
using engine::RectTransform;

constexpr const char* kEntryTemplate = "Debug/GoToLevel";

// Lays the level entries out in rows of four, as they come and go.
class DebugEntryGrid : public engine::Behaviour {
 public:
  // Runs after the frame's updates, so entries spawned or removed in them get their place in the
  // same frame. Child 5 lands in column 1 of row 1: x = -330 + 220 = -110, y = -130. A child
  // without a RectTransform is not moved but still uses up its place in the grid.
  void LateUpdate() override {
    engine::Transform* t = GetTransform();
    for (int i = 0; i < t->ChildCount(); ++i) {
      auto* rt = t->GetChild(i)->GetGameObject()->GetComponent<RectTransform>();
      if (rt == nullptr) continue;
      rt->SetAnchoredPosition(glm::vec2(-330.0f + 220.0f * static_cast<float>(i % 4), -130.0f * static_cast<float>(i / 4)));
    }
  }
};

engine::Button* LabelledButton(const char* name, engine::Transform* parent, glm::vec2 at, const char* label) {
  engine::Text* text = nullptr;
  // MakeButton hands the label back through its last argument, which is why the text can be set
  // right after it.
  engine::Button* button = MakeButton(name, parent, at, text);
  text->SetText(label);
  return button;
}

// Puts the debug behaviour on the button's own object and returns the behaviour, so that the
// caller can go on to set its fields, as the time scale loop does.
template <class TButton>
TButton* DebugButtonOn(const char* name, engine::Transform* parent, glm::vec2 at, const char* label) {
  return LabelledButton(name, parent, at, label)->GetGameObject()->AddComponent<TButton>();
}

void BuildEntry(GameObject& root) {
  Place(RectTransform::Ensure(&root), glm::vec2(0.0f), glm::vec2(200.0f, 110.0f));
  root.AddComponent<engine::Image>();
  auto* entry = root.AddComponent<DebugGoToLevel>();
  // The button sits on the entry's root beside the image. The entry keeps hold of it, and
  // ChooseOnDebugWindow passes it on as the button to press.
  entry->Button = root.AddComponent<engine::Button>();
  entry->LevelNameDisplay = MakeText("Name", root.GetTransform(), glm::vec2(0.0f), glm::vec2(180.0f, 90.0f));
}

void BuildDebugWindow(GameObject& root) {
  engine::Transform* panel = WindowRoot(root, kDebugWindow, glm::vec2(1000.0f, 1700.0f));
  auto* window = root.AddComponent<BaseWindowController>();
  window->CloseWindowOnBackPress = true;

  DebugButtonOn<DebugSkipLevel>("SkipLevel", panel, glm::vec2(-330.0f, 720.0f), "Skip level");
  DebugButtonOn<DebugSkipStage>("SkipStage", panel, glm::vec2(0.0f, 720.0f), "Skip stage");
  DebugButtonOn<DebugPrevStage>("PrevStage", panel, glm::vec2(330.0f, 720.0f), "Back a stage");
  const std::pair<const char*, float> scales[] = {{"TimeScaleHalf", 0.5f}, {"TimeScaleOne", 1.0f}, {"TimeScaleDouble", 2.0f}};
  float x = -330.0f;
  for (const auto& [name, scale] : scales) {
    const std::string label = fmt::format("x{}", scale);
    DebugButtonOn<DebugSetTimeScale>(name, panel, glm::vec2(x, 580.0f), label.c_str())->TimeScale = scale;
    // The three scales land at x = -330, 0 and 330, in line with the row of buttons above.
    x += 330.0f;
  }

  // The names here make up the paths "Panel/SkipTokens/Text" and "Panel/ContactOffset/Text" that
  // ChooseOnDebugWindow looks up. After a rename on one side the value would come out empty, with
  // no error.
  auto* tokens = GameObject::Create("SkipTokens", panel)->AddComponent<DebugInterstitialSkipTokensDisplay>();
  tokens->_text = MakeText("Text", tokens->GetTransform(), glm::vec2(-330.0f, 440.0f), glm::vec2(300.0f, 80.0f));
  auto* offset = GameObject::Create("ContactOffset", panel)->AddComponent<DebugPhysicsContactOffsetDisplay>();
  offset->_text = MakeText("Text", offset->GetTransform(), glm::vec2(0.0f, 440.0f), glm::vec2(300.0f, 80.0f));
  auto* fps = GameObject::Create("FPS", panel);
  fps->AddComponent<FPSCounter>();
  // The frame rate is shown in a TextMesh and not in a UI text, so ChooseOnDebugWindow reads it
  // from "Panel/FPS" itself and not through TextOf.
  fps->AddComponent<engine::TextMesh>();
  auto* fpsDisplay = fps->AddComponent<FPSDisplay>();
  fpsDisplay->_meshRenderer = fps->AddComponent<engine::MeshRenderer>();

  auto* selectionObject = GameObject::Create("LevelSelection", panel);
  Place(RectTransform::Ensure(selectionObject), glm::vec2(0.0f, -200.0f), glm::vec2(900.0f, 1000.0f));
  auto* selection = selectionObject->AddComponent<DebugLevelSelectionWindow>();
  auto* entries = GameObject::Create("Entries", selectionObject->GetTransform());
  Place(RectTransform::Ensure(entries), glm::vec2(0.0f, 200.0f), glm::vec2(900.0f, 600.0f));
  entries->AddComponent<DebugEntryGrid>();
  selection->Parent = entries->GetTransform();
  // Looked up while the window is being built, so the entry template has to be registered by then;
  // RegisterDebugWindow registers both together.
  selection->GoToLevelButtonPrefab = engine::Resources::GetTemplate(kEntryTemplate);
  selection->Levels = engine::Resources::Load<LevelsList>("Levels/LevelsList");
  selection->ButtonPrevCycle = LabelledButton("PrevCycle", selectionObject->GetTransform(), glm::vec2(-330.0f, -420.0f), "<");
  selection->ButtonNextCycle = LabelledButton("NextCycle", selectionObject->GetTransform(), glm::vec2(330.0f, -420.0f), ">");
  selection->CycleNumberDisplay =
      MakeText("Cycle", selectionObject->GetTransform(), glm::vec2(0.0f, -420.0f), glm::vec2(200.0f, 100.0f));
  engine::Ref<BaseWindowController> self(window);
  // Captures a Ref and asks it at the time of the call, so a choice that arrives when the window
  // is gone does nothing.
  selection->DoOnLevelSelected = [self] {
    if (BaseWindowController* w = self.Get()) w->CloseWindow();
  };

  // Opens and closes through the segment controller; it has no segments, so it is immediate.
  window->AnimationController = root.AddComponent<WindowAnimationController>();
}

// The text at the path under root, or an empty string when the object or its text component is not
// there.
std::string TextOf(const engine::GameObject* root, const char* path) {
  const engine::Transform* t = root->GetTransform()->Find(path);
  const engine::Text* text = t != nullptr ? t->GetGameObject()->GetComponent<engine::Text>() : nullptr;
  return text != nullptr ? text->text() : "";
}

}  // namespace

void RegisterDebugWindow() {
  engine::Resources::RegisterTemplate(kEntryTemplate, BuildEntry);
  engine::Resources::RegisterTemplate("Windows/Debug", BuildDebugWindow);
}

DebugWindowChoice ChooseOnDebugWindow(const BaseWindowController* window) {
  if (window == nullptr) return {};
  const DebugLevelSelectionWindow* selection = window->GetComponentInChildren<DebugLevelSelectionWindow>();
  // Not the debug window: the choice stays empty, with no button and no words.
  if (selection == nullptr) return {};
  DebugWindowChoice choice;
  const engine::GameObject* root = window->GetGameObject();
  const engine::Transform* fps = root->GetTransform()->Find("Panel/FPS");
  const engine::TextMesh* fpsText = fps != nullptr ? fps->GetGameObject()->GetComponent<engine::TextMesh>() : nullptr;
  std::vector<std::string> entries;
  for (const auto& entry : selection->SpawnedInstances()) {
    if (entry) entries.push_back(entry->LevelNameDisplay ? entry->LevelNameDisplay->text() : "?");
  }
  // The cycle is counted from zero inside and from one in the line shown, so cycle 0 reads as
  // "cycle 1".
  choice.shown = fmt::format("debug window: skip tokens {}, contact offset {}, {}; cycle {}: levels {}",
                             TextOf(root, "Panel/SkipTokens/Text"), TextOf(root, "Panel/ContactOffset/Text"),
                             fpsText != nullptr ? fpsText->text() : "fps: ?", selection->CurrentCycle() + 1,
                             fmt::join(entries, " "));
  // The entry of the level after the one on screen, when the cycle shows it.
  const LevelManager* levels = LevelManager::Instance();
  // Level indices start at zero. On index 4 the next is 5, which is reported as "level 6". Without
  // a level manager or its index variable the second level, index 1, is taken.
  const int next = levels != nullptr && levels->CurrentLevelIndex() != nullptr ? levels->CurrentLevelIndex()->Value() + 1 : 1;
  for (const auto& entry : selection->SpawnedInstances()) {
    // With no match in the shown cycle the button stays null while the line of text is still
    // returned.
    if (entry && entry->LevelIndex() == next) {
      choice.button = entry->Button.Get();
      choice.pressed = fmt::format("the entry of level {}", next + 1);
    }
  }
  return choice;
}

}  // namespace zindle::content
