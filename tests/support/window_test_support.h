#pragma once
// A fresh run per test with a window manager on a manual clock: the three layers under the
// manager's object, window templates registered by path, and window controllers and animation
// segments that write what happens to them into one log.

#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/game/a_game.h"
#include "core/reload/domain_reload_handler.h"
#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/engine/player.h"
#include "platform/engine/preferences.h"
#include "platform/engine/resources.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/graphic_raycaster.h"
#include "platform/engine/input.h"
#include "platform/engine/ui/rect_transform.h"
#include "view/windows/animation/a_window_animation_segment.h"
#include "view/windows/animation/window_animation_controller.h"
#include "view/windows/animation/window_animation_state.h"
#include "view/windows/base_window_controller.h"
#include "view/windows/window_manager.h"
#include "tests/support/manager_builders.h"
#include "tests/support/data_directory.h"

// Window kinds are written with designated initializers that leave the defaults out; this
// compiler warns about every member left out even when it has a default.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace windowtest {

using zindle::BaseWindowController;
using zindle::WindowDefinition;
using zindle::WindowDetail;
using zindle::WindowDetailPtr;
using zindle::WindowEventType;
using zindle::WindowHidingBehaviour;
using zindle::WindowManager;
using zindle::WindowOccludedAction;
using zindle::WindowOccludingView;
using zindle::WindowPreloadSetting;
using zindle::WindowReturnData;
using State = zindle::WindowDetail::WindowState;
using Log = std::vector<std::string>;

// A window controller that logs its hooks as "<id>:<hook>".
class TestWindow : public BaseWindowController {
 public:
  Log* log = nullptr;
  std::string tag;
  std::function<void(TestWindow&, const std::any&)> onPrepare;
  std::any lastContext;
  int readyCount = 0;

  void PrepareToOpenWindow(const std::any& context) override {
    lastContext = context;
    Write("prepare");
    if (onPrepare) onPrepare(*this, context);
  }
  void OnWindowFocusChange(bool hasFocus) override { Write(hasFocus ? "focus" : "unfocus"); }
  void OnWindowOccludedChange(bool isOccluded) override { Write(isOccluded ? "occluded" : "freed"); }
  void OnWindowOpening() override { Write("opening"); }
  void OnWindowOpened() override { Write("opened"); }
  void OnWindowReady() override {
    ++readyCount;
    Write("ready");
  }
  void OnWindowClosed(bool onPreload) override { Write(onPreload ? "closed(preload)" : "closed"); }
  void OnWindowClosing() override { Write("closing"); }
  void OnWindowWillBeDestroyed() override { Write("willBeDestroyed"); }

  void Write(const std::string& what) const {
    if (log != nullptr) log->push_back(tag + ":" + what);
  }
};

// A segment the test finishes by hand: it starts when asked and reports when the test calls
// OnOpenAnimationFinished / OnCloseAnimationFinished. FinishAnimation jumps and reports, as a
// tween killed with completion does.
class TestSegment : public zindle::AWindowAnimationSegment {
 public:
  int openStarts = 0;
  int closeStarts = 0;

  void SetToClosedState() override { _windowAnimationState = zindle::WindowAnimationState::Closed; }
  void SetToOpenedState() override { _windowAnimationState = zindle::WindowAnimationState::Opened; }
  bool StartOpenAnimation() override {
    if (_windowAnimationState != zindle::WindowAnimationState::Closed) return false;
    _windowAnimationState = zindle::WindowAnimationState::Opening;
    ++openStarts;
    return true;
  }
  bool StartCloseAnimation() override {
    if (_windowAnimationState != zindle::WindowAnimationState::Opened) return false;
    _windowAnimationState = zindle::WindowAnimationState::Closing;
    ++closeStarts;
    return true;
  }
  void FinishAnimation() override {
    if (_windowAnimationState == zindle::WindowAnimationState::Opening) OnOpenAnimationFinished();
    if (_windowAnimationState == zindle::WindowAnimationState::Closing) OnCloseAnimationFinished();
  }
};

struct WindowKind {
  std::string id;
  WindowPreloadSetting preload = WindowPreloadSetting::LoadAndDestroy;
  WindowHidingBehaviour pooling = WindowHidingBehaviour::Hide;
  WindowOccludingView occludes = WindowOccludingView::Never;
  WindowOccludedAction whenOccluded = WindowOccludedAction::None;
  // Below 0: no animation controller. Otherwise a segment controller with that many TestSegments.
  int segments = -1;
  int framesDelay = 2;
  // Makes the window's controller instead of a TestWindow.
  std::function<BaseWindowController*(engine::GameObject&)> makeController;
  // More wiring of the window's root (its controller is there already).
  std::function<void(engine::GameObject&)> extra;
};

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zindle::DomainReloadHandler::OnRuntimeLoad();
    engine::Application::Reset();
    // The manager reads the preload preference: from a directory of the test's own, never the
    // user's (which may not even be writable).
    dataDir = test_support::MakeFreshDataDirectory("zindle-windows");
    ASSERT_FALSE(dataDir.empty());
    engine::PlayerPrefs::Reset();
    engine::Input::Reset();
    player = std::make_unique<engine::Player>();
    engine::GameObject::Create("root")->AddComponent<zindle::DefaultGame>();
  }

  void TearDown() override {
    player.reset();
    engine::PlayerPrefs::Reset();
    engine::Application::Reset();
    zindle::DomainReloadHandler::OnRuntimeLoad();
    test_support::LeaveDataDirectory(dataDir);
  }

  // The manager with its layers, woken; it starts in the next frame.
  WindowManager* MakeManager(const std::function<void(WindowManager&)>& configure = {}) {
    manager = test_support::MakeWindowManager("Windows", [&](WindowManager& m) {
      m.MoveUnderGlobalManager = false;
      for (WindowDefinition* d : definitions) m.WindowDefinitions.emplace_back(d);
      if (configure) configure(m);
    });
    return manager;
  }

  // The manager, started (one frame), with the event log connected.
  WindowManager* StartManager(const std::function<void(WindowManager&)>& configure = {}) {
    MakeManager(configure);
    Frames(1);
    ListenToEvents();
    return manager;
  }

  void ListenToEvents() {
    manager->OnWindowEventSignal()->Connect(this, [this](WindowEventType type, WindowDetailPtr d) {
      static const char* names[] = {"Opening", "Open", "Closing", "Closed", "AllClosed"};
      std::string entry = std::string("event:") + names[static_cast<int>(type)];
      if (d && d->WindowDefinition) entry += ":" + d->WindowDefinition->ID;
      log.push_back(entry);
    });
  }

  // A definition and its template at "windows/<id>".
  WindowDefinition* Define(const WindowKind& kind) {
    auto made = std::make_unique<WindowDefinition>();
    made->ID = kind.id;
    made->ResourcePath = "windows/" + kind.id;
    made->PreloadSetting = kind.preload;
    made->PoolingBehaviour = kind.pooling;
    WindowDefinition* definition =
        engine::Resources::RegisterAsset("definitions/" + kind.id, std::move(made));
    engine::Resources::RegisterTemplate(definition->ResourcePath, [this, kind](engine::GameObject& root) {
      root.SetName(kind.id);
      engine::RectTransform::Ensure(&root);
      root.AddComponent<engine::CanvasGroup>();
      root.AddComponent<engine::GraphicRaycaster>();
      BaseWindowController* window = nullptr;
      if (kind.makeController) {
        window = kind.makeController(root);
      } else {
        auto* test = root.AddComponent<TestWindow>();
        test->log = &log;
        test->tag = kind.id;
        window = test;
      }
      window->WindowOccludesView = kind.occludes;
      window->ActionOnBeingOccluded = kind.whenOccluded;
      if (kind.segments >= 0) {
        auto* animation = root.AddComponent<zindle::WindowAnimationController>();
        animation->OpenAnimationFramesDelay = kind.framesDelay;
        for (int i = 0; i < kind.segments; ++i) {
          engine::GameObject* part =
              engine::GameObject::Create("part" + std::to_string(i), root.GetTransform());
          animation->AnimationSegments.emplace_back(part->AddComponent<TestSegment>());
        }
      }
      if (kind.extra) kind.extra(root);
    });
    definitions.push_back(definition);
    if (manager != nullptr) manager->WindowDefinitions.emplace_back(definition);
    return definition;
  }

  static TestWindow* WindowOf(const WindowDetailPtr& d) {
    return d ? dynamic_cast<TestWindow*>(d->WindowController()) : nullptr;
  }
  static std::vector<TestSegment*> SegmentsOf(const WindowDetailPtr& d) {
    std::vector<TestSegment*> out;
    if (d && d->RootGameObject) out = d->RootGameObject->GetComponentsInChildren<TestSegment>(true);
    return out;
  }
  static void ReportOpen(const WindowDetailPtr& d) {
    for (TestSegment* s : SegmentsOf(d)) s->OnOpenAnimationFinished();
  }
  static void ReportClose(const WindowDetailPtr& d) {
    for (TestSegment* s : SegmentsOf(d)) s->OnCloseAnimationFinished();
  }

  // Windows made under MainUI, in drawing order.
  std::vector<std::string> MainChildren() const {
    std::vector<std::string> out;
    for (engine::Transform* t : manager->MainUI->GetTransform()->children())
      out.push_back(t->GetGameObject()->Name());
    return out;
  }

  // The entries of the log that start with the prefix, and the log emptied.
  Log Take() { return std::exchange(log, {}); }

  void Frames(int n) { player->RunFrames(n); }

  std::unique_ptr<engine::Player> player;
  std::filesystem::path dataDir;
  WindowManager* manager = nullptr;
  std::vector<WindowDefinition*> definitions;
  Log log;
};

}  // namespace windowtest
