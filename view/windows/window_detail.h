#pragma once
// The run-time record of one loaded window instance: its state, the callbacks of the code that
// opened it and its result; the pool of spare records and the storage of loaded records that the
// window manager keeps.
//
// Records are shared (std::shared_ptr) and recycled: a record whose window was destroyed goes back
// to the pool and is handed out again, so a record kept past its window's close may describe
// another window later. Code that closes a window it opened some time ago should do so by the
// window's unique id (WindowManager::CloseWindowByUniqueID), which a recycled record never carries.

#include <any>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "platform/signals/signal.h"
#include "view/windows/window_definition.h"
#include "view/windows/window_return_data.h"

namespace engine {
class GameObject;
class RectTransform;
class Template;
class Transform;
}  // namespace engine

namespace zindle {

class BaseWindowController;
class WindowDetail;

using WindowDetailPtr = std::shared_ptr<WindowDetail>;

class WindowDetail : public std::enable_shared_from_this<WindowDetail> {
 public:
  enum class WindowState : int {
    Undefined = 0,
    Closed = 1,
    Opening = 2,
    Opened = 3,
    Closing = 4,
    Pooled = 5
  };

  using OpenedCallback = std::function<void(const WindowDetailPtr&)>;
  // The return data may be none (no result was set yet).
  using ClosingCallback =
      std::function<void(const WindowDetailPtr&, const std::shared_ptr<zindle::WindowReturnData>&)>;
  using ClosedCallback = std::function<void(const zindle::WindowReturnData&)>;
  using StateChangeCallback = std::function<void(const WindowDetailPtr&)>;
  // (record, immediately)
  using CloseRequestSignal = engine::Signal<WindowDetailPtr, bool>;

  WindowDetail();
  ~WindowDetail();
  WindowDetail(const WindowDetail&) = delete;
  WindowDetail& operator=(const WindowDetail&) = delete;

  // Run once when the state becomes Opened, then dropped.
  std::vector<OpenedCallback> OnOpened;
  // Run once when the state becomes Closing, then dropped.
  std::vector<ClosingCallback> OnClosing;
  // Run once by DispatchOnClosed at the end of the close, then dropped.
  std::vector<ClosedCallback> OnClosed;
  // Run at every state change; dropped when the state becomes Closed or Pooled.
  std::vector<StateChangeCallback> OnStateChange;

  // Process-wide: every record's controller close request goes out here; the window manager
  // listens.
  static CloseRequestSignal WindowCloseRequest;

  engine::Ref<engine::GameObject> RootGameObject;
  engine::Ref<engine::RectTransform> RootRectTransform;
  // None until a result is set.
  std::shared_ptr<zindle::WindowReturnData> WindowReturnData;
  engine::Ref<zindle::WindowDefinition> WindowDefinition;

  BaseWindowController* WindowController() const;
  void SetWindowController(BaseWindowController* controller) { SetController(controller); }
  void SetController(BaseWindowController* controller);

  // 0 when unset.
  int UniqueID() const { return _uniqueID; }
  void SetUniqueID(int id) { _uniqueID = id; }

  bool HasFocus() const { return _hasFocus; }
  // Also gives the controller the same focus.
  void SetHasFocus(bool value);

  WindowState State() const { return _state; }
  // Runs the state change; the window manager is the only writer.
  void SetState(WindowState value);

  // The listener of the controller's close request: stores the result (none included), adds the
  // callback to OnClosed and passes the request on to WindowCloseRequest. The window manager keeps
  // the earlier result when it refuses the close.
  void OnCloseRequest(bool immediately, const std::any& result, const ClosedCallback& onClosedCallback);

  void SetWindowResult(const std::any& result);
  // Runs OnClosed once with the return data (made with no result when none was set), then drops
  // the return data in every case.
  void DispatchOnClosed();

  // Shows a put-away window; exceptions go to the window error handling.
  void OpenBehavior();
  // Puts the window away (hidden or deactivated), then the controller's OnWindowClosed.
  void ClosedBehavior(bool onPreload);

  // Loads an instance of the definition under parent. False when the path names nothing, or its
  // template makes no window controller (the instance is then destroyed). Throws std::bad_cast
  // when the path names an asset that is not an object template.
  bool LoadWindow(zindle::WindowDefinition* windowDefinition, engine::Transform* parent);
  // The same over frames: the request is polled once per frame, and the instance made one frame
  // after it is done. Success shows as a controller on the record afterwards.
  engine::Routine LoadWindowAsync(zindle::WindowDefinition* windowDefinition, engine::Transform* parent);
  // Makes the instance from the loaded template, inactive first so that nothing on it wakes before
  // the record has its controller and id.
  bool InstantiateLoadedWindow(zindle::WindowDefinition* windowDefinition, engine::Transform* parent,
                               const engine::Template* loadedObject);

  // Every field cleared, state Undefined without a state change.
  WindowDetail& Recycle();
  // Object and controller dropped, state Undefined without a state change; definition, id,
  // callbacks and return data stay.
  WindowDetail& Clear();

  // Removes every listener of WindowCloseRequest.
  static void ResetStaticSignal();
  // The last unique id handed out (0 in a fresh run).
  static int LastUniqueId() { return _lastUniqueId; }
  // Back to a fresh run: no listeners, ids start at 1 again.
  static void ResetClassState();

 private:
  friend class WindowManager;

  void ListenTo(BaseWindowController* controller);
  void StopListening(BaseWindowController* controller);
  // A close request's result becomes the window's result only once the manager accepts the close.
  void AcceptRequestedResult();

  engine::Ref<BaseWindowController> _windowController;
  std::optional<std::any> _requestedResult;
  int _uniqueID = 0;
  bool _hasFocus = false;
  WindowState _state = WindowState::Undefined;

  static int _lastUniqueId;
};

// Spare records, handed out last in, first out.
class WindowDetailPool {
 public:
  void InitWindowDetailsPool(int size);
  // A new record when the pool is empty.
  WindowDetailPtr GetWindowDetailFromPool();
  // Recycles the record, then keeps it.
  void AddWindowDetailToPool(const WindowDetailPtr& windowDetail);
  std::size_t Count() const { return _windowDetailPool.size(); }

 private:
  std::vector<WindowDetailPtr> _windowDetailPool;
};

// Every loaded record, by definition, in loading order. Definitions keep the order in which they
// first got a record; a list is shared so that a walk over it survives the entry's removal.
class WindowsStorage {
 public:
  using DetailList = std::vector<WindowDetailPtr>;
  using Map = std::vector<std::pair<const zindle::WindowDefinition*, std::shared_ptr<DetailList>>>;

  WindowsStorage() { WindowsDictionary.reserve(10); }

  // Unless a record with the same unique id is listed under its definition already.
  void AddWindowDetail(const WindowDetailPtr& windowDetail);
  // The definition's entry goes with its last record.
  void RemoveWindowDetail(const WindowDetailPtr& windowDetail);
  // The first record of the definition in that state.
  WindowDetailPtr GetWindowDetail(const zindle::WindowDefinition* windowDefinition,
                                  WindowDetail::WindowState state) const;
  // Walks every list by index with its length re-read at each step, so the callback may add to a
  // list it is walking.
  void RunOnAllWindowDetails(const std::function<void(const WindowDetailPtr&)>& callback);
  void Clear() { WindowsDictionary.clear(); }
  bool Contains(const WindowDetailPtr& windowDetail) const;
  // The records of the definition (none when it has no entry).
  const DetailList* GetWindowDetails(const zindle::WindowDefinition* windowDefinition) const;

  Map WindowsDictionary;

 private:
  std::shared_ptr<DetailList> ListOf(const zindle::WindowDefinition* windowDefinition) const;
};

}  // namespace zindle
