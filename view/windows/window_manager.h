#pragma once
// The window manager: every pop-up window opens and closes through it. It owns three interface
// layers (top, main, bottom), loads a window's object by the path in its definition, keeps closed
// windows for reuse or destroys them, lists the open windows in the order their opening began,
// gives focus to the upper-most one, lets occluding windows hide the ones below them and tells the
// screen underneath when it is covered, and hands each window's result back to its opener.
//
// Event tree of the layers (built at start): the root node on the manager's object is the parent
// of the top layer's parent view, which is the parent of the main layer's node, which is the
// parent of every window controller opened on the root. A child window's controller is an event
// child of its parent window's controller instead. The screen manager hangs the root node under
// the active screen controller, so window events bubble into the screen.

#include <any>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/game/a_service_manager.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "platform/signals/signal.h"
#include "view/windows/window_definition.h"
#include "view/windows/window_detail.h"

namespace engine {
class Camera;
class Canvas;
class GameObject;
class RectTransform;
class Transform;
}  // namespace engine

namespace zindle {

class BaseParentViewBehaviour;
class BaseWindowController;
class EventBehaviour;

enum class WindowEventType : int { Opening = 0, Open = 1, Closing = 2, Closed = 3, AllClosed = 4 };

class IWindowManager {
 public:
  using ClosedCallback = WindowDetail::ClosedCallback;
  using OpenedCallback = WindowDetail::OpenedCallback;

  virtual ~IWindowManager() = default;
  virtual WindowDetailPtr OpenWindowOnRoot(WindowDefinition* windowDefinition, const std::any& context = {},
                                           ClosedCallback onClosedCallback = {},
                                           OpenedCallback onOpenedCallback = {}) = 0;
};

class WindowManager : public AServiceManager<WindowManager>, public IWindowManager {
 public:
  // (event, record); the record is none for AllClosed.
  using WindowEventSignal = engine::Signal<WindowEventType, WindowDetailPtr>;
  using ViewOcclusionChangeSignal = engine::Signal<bool>;
  using WindowErrorSignal = engine::Signal<std::exception_ptr>;
  using FinishedCallback = std::function<void()>;
  using ProgressCallback = std::function<void(float)>;

  static inline const std::string Prefix = "Vexa_Window_";
  static inline const std::string PreloadTurnedOnName = "PreloadTurnedOn";

  WindowManager();
  ~WindowManager() override;

  // ---- editor data ----
  // Master switch for preloading and for keeping closed windows.
  bool PreloadEnabled = true;
  bool PreloadWindowsOnStart = true;
  // One window per frame instead of all at once.
  bool PreloadInCoroutine = false;
  // Views placed above the windows.
  engine::Ref<engine::RectTransform> TopUI;
  // Windows are made here.
  engine::Ref<engine::RectTransform> MainUI;
  // The interface drawn below the windows.
  engine::Ref<engine::RectTransform> BottomUI;
  std::vector<engine::Ref<WindowDefinition>> WindowDefinitions;
  // The bottom canvas is disabled while the view is occluded.
  bool HideBottomUIWhenOccluded = true;
  // Cameras on these layers are left out of blurred backgrounds.
  int BlurredBackgroundIgnoreLayers = 0;

  // ---- run-time state ----
  // The open windows in the order their opening began (newest last).
  std::vector<WindowDetailPtr> OpenedWindows;
  // Dispatched when the manager has started, just before the start-up preload.
  engine::Signal<> OnManagerInitializedSignal;
  // Dispatched when a preload pass has finished.
  engine::Signal<> OnWindowsPreloadedSignal;

  bool WindowsPreloadDone() const { return _windowsPreloadDone; }
  const WindowDetailPtr& WindowDetailInFocus() const { return _windowDetailInFocus; }
  // Some open window covers the view below the windows.
  bool ViewOccluded() const { return _viewOccluded; }
  virtual bool TurnOffBlurredBackgrounds() const { return _turnOffBlurredBackgrounds; }
  virtual void SetTurnOffBlurredBackgrounds(bool value) { _turnOffBlurredBackgrounds = value; }
  // The camera on the manager's object, fetched at start.
  engine::Camera* RootCamera() const;
  // The event node at the root of every window's tree; none before start and after teardown.
  EventBehaviour* RootViewEventBehaviour() const;
  // None after teardown.
  virtual WindowEventSignal* OnWindowEventSignal() { return _windowEventSignal.get(); }
  ViewOcclusionChangeSignal* OnViewOcclusionChangeSignal() { return _onViewOcclusionChangeSignal.get(); }

  // ---- process-wide ----
  // Rethrow window hook errors that no listener takes.
  static bool RethrowErrorInWindows;
  static WindowErrorSignal& OnWindowError();
  // Hands an exception raised in a window hook to the OnWindowError listeners: true when one
  // listened. Otherwise it is logged as an error, and thrown again when RethrowErrorInWindows.
  static bool DispatchException(std::exception_ptr exception);
  // The preference "Vexa_Window_PreloadTurnedOn": on only when it holds exactly 1 (default 1).
  static bool PreloadUserTurnedOn();
  static void SetPreloadUserTurnedOn(bool value);
  // The open record of the nearest window controller on the object or above it.
  static WindowDetailPtr GetParentWindowDetail(const engine::GameObject* gameObject);
  // Back to a fresh run: no error listeners, no rethrow.
  static void ResetClassState();

  // ---- opening ----
  // Each answers the window's record (Opening while it animates, Opened without an animation),
  // or none when the definition is unknown or loading or preparing the window failed.
  WindowDetailPtr OpenWindowOnRoot(WindowDefinition* windowDefinition, const std::any& context = {},
                                   ClosedCallback onClosedCallback = {},
                                   OpenedCallback onOpenedCallback = {}) override;
  virtual WindowDetailPtr OpenWindowOnRoot(const std::string& ID, const std::any& context = {},
                                           ClosedCallback onClosedCallback = {},
                                           OpenedCallback onOpenedCallback = {});
  // A parent controller whose window is not open opens the window on the root.
  virtual WindowDetailPtr OpenWindow(WindowDefinition* windowDefinition, BaseWindowController* parent,
                                     const std::any& context = {}, ClosedCallback onClosedCallback = {},
                                     OpenedCallback onOpenedCallback = {});
  virtual WindowDetailPtr OpenWindow(const std::string& ID, BaseWindowController* parent,
                                     const std::any& context = {}, ClosedCallback onClosedCallback = {},
                                     OpenedCallback onOpenedCallback = {});
  // An absent parent opens on the root.
  virtual WindowDetailPtr OpenWindow(const std::string& ID, const WindowDetailPtr& parent,
                                     const std::any& context = {}, ClosedCallback onClosedCallback = {},
                                     OpenedCallback onOpenedCallback = {});
  virtual WindowDetailPtr OpenWindow(WindowDefinition* windowDefinition, const WindowDetailPtr& parent,
                                     const std::any& context = {}, ClosedCallback onClosedCallback = {},
                                     OpenedCallback onOpenedCallback = {});

  // ---- closing ----
  // The animated close. False when the window is not open, or is Opening or Closing (then the
  // window keeps its earlier result). A result that is present becomes the window's result.
  virtual bool CloseWindow(const std::string& windowID, const std::any& result = {});
  virtual bool CloseWindow(WindowDefinition* windowDefinition, const std::any& result = {});
  virtual bool CloseWindow(const WindowDetailPtr& windowDetail, const std::any& result = {});
  // The same for the open window with that unique id: safe with an id kept from an earlier
  // opening, which never matches a later window.
  bool CloseWindowByUniqueID(int windowUniqueID, const std::any& result = {});
  // Closes without animation, child windows first. False when the window is not open.
  virtual bool CloseWindowImmediately(const std::string& windowID);
  virtual bool CloseWindowImmediately(WindowDefinition* windowDefinition);
  virtual bool CloseWindowImmediately(const WindowDetailPtr& windowDetail);
  bool CloseWindowImmediatelyByUniqueID(int windowUniqueID);
  // Newest to oldest; windows that are Opening or Closing are left as they are.
  void CloseAllWindows();
  void CloseAllWindowsImmediately();

  // ---- the back key ----
  // The focused window's controller gets HandleBackKeyPress(); false when no window has focus.
  bool HandleBackKeyPress();

  // ---- queries ----
  virtual WindowDefinition* GetWindowDefinitionFromID(const std::string& ID) const;
  virtual WindowDetailPtr GetOpenedWindow(int windowUniqueID) const;
  // The oldest open record of the definition / of the id.
  WindowDetailPtr GetOpenedWindow(const WindowDefinition* windowDefinition) const;
  WindowDetailPtr GetOpenedWindow(const std::string& windowID) const;
  bool IsWindowOpened(const WindowDetailPtr& windowDetail) const;
  bool IsWindowOpened(const WindowDefinition* windowDefinition) const;
  // The upper-most active open window under MainUI whose id is not listed.
  WindowDetailPtr GetTopWindow(const std::vector<std::string>& windowsToIgnore = {}) const;
  bool IsWindowPreloaded(const WindowDefinition* windowDefinition) const;
  WindowDetailPtr GetPreloadedWindow(const WindowDefinition* windowDefinition) const;

  // ---- loading and preloading ----
  // A new instance in a record added to the storage; none when loading fails.
  WindowDetailPtr LoadWindow(WindowDefinition* windowDefinition);
  // A new instance put away as Pooled, even when one is pooled already.
  WindowDetailPtr PreloadWindow(WindowDefinition* windowDefinition);
  // The pooled record of the definition, else PreloadWindow.
  WindowDetailPtr PreloadWindowOnce(WindowDefinition* windowDefinition);
  // Every definition with PreloadSetting Preload, at once.
  void PreloadWindows();
  // The same, one window per frame, with progress (loaded / total) after each.
  void PreloadWindowsAsync(FinishedCallback onFinishedCallback = {},
                           ProgressCallback onProgressCallback = {});
  engine::Routine LoadWindowAsync(WindowDefinition* windowDefinition, bool isPreload);

  // ---- focus and occlusion ----
  // Focus follows the drawing order under MainUI.
  void UpdateFocus();
  // Occlusion follows the order of OpenedWindows.
  void UpdateOcclusionStates();

  // ---- the top layer ----
  void AddViewToTopUI(engine::Transform* rootTransform, EventBehaviour* rootBehaviour);
  void RemoveViewFromTopUI(EventBehaviour* rootBehaviour);

  // ---- teardown ----
  void DestroyManager();

  // ---- engine hooks ----
  void Start() override;
  void OnDestroy() override;

 protected:
  void OnWindowCloseRequest(WindowDetailPtr windowDetail, bool closeImmediately);

 private:
  WindowDetailPtr OpenWindowInternal(WindowDefinition* windowDefinition, const WindowDetailPtr& parent,
                                     const std::any& context, ClosedCallback onClosedCallback,
                                     OpenedCallback onOpenedCallback);
  void OnWindowOpened(const WindowDetailPtr& windowDetail);
  void AddWindowToParentView(const WindowDetailPtr& windowDetail, const WindowDetailPtr& parent);
  void RemoveWindowFromParentView(const WindowDetailPtr& windowDetail);
  // A failed opening: a pooled instance goes back to the pool hidden, a new one is destroyed.
  void ClearWindow(const WindowDetailPtr& windowDetail, bool fromPool);
  // result: a result to store when the close is accepted (none keeps what the window holds).
  bool CloseWindowInternal(const WindowDetailPtr& windowDetail, const std::any* result);
  bool CloseWindowImmediatelyInternal(const WindowDetailPtr& windowDetail);
  void CleanupClosedWindow(const WindowDetailPtr& windowDetail);
  void DestroyWindow(const WindowDetailPtr& windowDetail);
  void AddWindowDetailToPool(const WindowDetailPtr& windowDetail);
  WindowDetailPtr FirstOpened(const std::function<bool(const WindowDetail&)>& match) const;
  void Dispatch(WindowEventType eventType, const WindowDetailPtr& windowDetail);
  void SetViewOccluded(bool value);
  engine::Routine PreloadWindowsRoutine(FinishedCallback onFinishedCallback,
                                        ProgressCallback onProgressCallback);
  bool Started() const { return _windowDetailPool != nullptr; }

  WindowDetailPtr _windowDetailInFocus;
  std::unique_ptr<WindowsStorage> _allWindows;
  std::unique_ptr<WindowDetailPool> _windowDetailPool;
  bool _viewOccluded = false;
  bool _turnOffBlurredBackgrounds = false;
  bool _windowsPreloadDone = false;
  bool _listeningToCloseRequests = false;
  engine::Ref<engine::Camera> _rootCamera;
  engine::Ref<engine::Canvas> _topCanvas;
  engine::Ref<engine::Canvas> _mainCanvas;
  engine::Ref<engine::Canvas> _bottomCanvas;
  engine::Ref<engine::RectTransform> _topCanvasTransform;
  engine::Ref<engine::RectTransform> _mainCanvasTransform;
  engine::Ref<engine::RectTransform> _bottomCanvasTransform;
  engine::Ref<BaseParentViewBehaviour> _topLayerParentView;
  engine::Ref<EventBehaviour> _mainLayerViewEvents;
  engine::Ref<EventBehaviour> _rootLayerViewEvents;
  std::unique_ptr<WindowEventSignal> _windowEventSignal;
  std::unique_ptr<ViewOcclusionChangeSignal> _onViewOcclusionChangeSignal;
};

}  // namespace zindle
