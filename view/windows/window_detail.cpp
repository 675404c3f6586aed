/*
 * Ties a window's record to its controller and carries both through loading, state changes, close
 * requests and put-away. A load builds the instance asleep, gives the record its controller and
 * id, and then lets it wake. A state change reaches the controller first, then the listeners, then
 * the one-shot callbacks of that state. A close request is parked on the record and sent through a
 * process-wide signal; its result counts once the close is accepted. Spare records wait in the
 * pool, loaded ones are listed in the storage, and ids come from one shared counter.
 */
#include "view/windows/window_detail.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

#include "core/reload/domain_reload_handler.h"
#include "platform/engine/game_object.h"
#include "platform/engine/resources.h"
#include "platform/engine/ui/rect_transform.h"
#include "view/tree/view_cast_error.h"
#include "view/windows/base_window_controller.h"
#include "view/windows/window_manager.h"

namespace zindle {

WindowDetail::CloseRequestSignal WindowDetail::WindowCloseRequest;
int WindowDetail::_lastUniqueId = 0;

namespace {
// Exists for the side effect of its initialiser, which registers the reset during static
// initialisation.
const bool kResetWindowDetail =
    DomainReloadHandler::RegisterClearOnReload("WindowDetail", [] { WindowDetail::ResetClassState(); });
}  // namespace

WindowDetail::WindowDetail() = default;

WindowDetail::~WindowDetail() {
  // The controller outlives a record only in teardown; it must not call back into a freed one.
  StopListening(_windowController.Get());
}

void WindowDetail::ResetStaticSignal() { WindowCloseRequest.Clear(); }

void WindowDetail::ResetClassState() {
  (void)kResetWindowDetail;
  ResetStaticSignal();
  _lastUniqueId = 0;
}

BaseWindowController* WindowDetail::WindowController() const { return _windowController.Get(); }

void WindowDetail::SetController(BaseWindowController* controller) {
  // Setting the same controller again must not connect its close request a second time.
  if (_windowController.Get() == controller) return;
  // Let go before the new one is taken, or the old controller's close requests would still reach
  // this record.
  StopListening(_windowController.Get());
  _windowController = controller;
  ListenTo(controller);
}

void WindowDetail::ListenTo(BaseWindowController* controller) {
  if (controller == nullptr) return;
  if (auto* signal = controller->OnCloseRequestSignal()) signal->Connect(this, &WindowDetail::OnCloseRequest);
}

void WindowDetail::StopListening(BaseWindowController* controller) {
  if (controller == nullptr) return;
  if (auto* signal = controller->OnCloseRequestSignal())
    signal->Disconnect(this, &WindowDetail::OnCloseRequest);
}

void WindowDetail::SetHasFocus(bool value) {
  _hasFocus = value;
  if (BaseWindowController* controller = WindowController()) controller->SetHasFocus(value);
}

// The new state is stored before anyone is told, so each callback already reads it through
// State(). Setting the current state again runs nothing.
void WindowDetail::SetState(WindowState value) {
  if (value == _state) return;
  _state = value;
  if (BaseWindowController* controller = WindowController()) controller->SetState(value);
  // Needs a record owned by a shared_ptr, as shared_from_this throws otherwise. The pointer also
  // keeps the record alive while callbacks run.
  const WindowDetailPtr self = shared_from_this();
  // A copy: a listener may add or drop listeners.
  const std::vector<StateChangeCallback> listeners = OnStateChange;
  for (const auto& listener : listeners) {
    if (listener) listener(self);
  }
  // Follows the value passed in, not _state, which a listener may have changed again by now.
  switch (value) {
    case WindowState::Closed:
    case WindowState::Pooled:
      // Listeners have seen this last change; dropping them keeps them from hearing about the next
      // use of a pooled window.
      OnStateChange.clear();
      break;
    case WindowState::Opened: {
      // The list is emptied before the callbacks run, so one added meanwhile waits for the next
      // opening and none runs twice.
      std::vector<OpenedCallback> callbacks = std::exchange(OnOpened, {});
      for (const auto& callback : callbacks) {
        if (callback) callback(self);
      }
      break;
    }
    case WindowState::Closing: {
      std::vector<ClosingCallback> callbacks = std::exchange(OnClosing, {});
      // Held separately, so a callback that sets another result does not change what the later
      // callbacks of this round receive.
      const std::shared_ptr<zindle::WindowReturnData> data = WindowReturnData;
      for (const auto& callback : callbacks) {
        if (callback) callback(self, data);
      }
      break;
    }
    default:
      break;
  }
}

// The callback is queued before the request goes out, because an immediate close may run OnClosed
// inside the emission.
void WindowDetail::OnCloseRequest(bool immediately, const std::any& result,
                                  const ClosedCallback& onClosedCallback) {
  if (onClosedCallback) OnClosed.push_back(onClosedCallback);
  const WindowDetailPtr self = shared_from_this();
  // Held while the request is handled; the manager takes it when it accepts the close, so a
  // refused close (the window is still opening, or already closing) keeps the earlier result.
  std::optional<std::any> previous = std::exchange(_requestedResult, result);
  try {
    WindowCloseRequest.Emit(self, immediately);
  } catch (...) {
    _requestedResult = std::move(previous);
    throw;
  }
  // Requests may nest: one made with result B while A is parked puts A back when it returns.
  // Without an outer request this empties the slot.
  _requestedResult = std::move(previous);
}

// Tells two kinds of nothing apart. An empty optional means that no request is pending and leaves
// the result alone; an optional that holds an empty value is a request without a result, and it
// replaces an earlier one.
void WindowDetail::AcceptRequestedResult() {
  if (!_requestedResult) return;
  SetWindowResult(*_requestedResult);
  _requestedResult.reset();
}

// Must run while the definition and id are still on the record, so before Recycle.
void WindowDetail::SetWindowResult(const std::any& result) {
  WindowReturnData = std::make_shared<zindle::WindowReturnData>(WindowDefinition.Get(), _uniqueID, result);
}

void WindowDetail::DispatchOnClosed() {
  if (!OnClosed.empty()) {
    // Callbacks take the data by reference, so there has to be an object even when no result was
    // set.
    if (!WindowReturnData) {
      WindowReturnData =
          std::make_shared<zindle::WindowReturnData>(WindowDefinition.Get(), _uniqueID, std::any());
    }
    // Keeps the data alive through the loop, even if a callback resets the record's own pointer.
    const std::shared_ptr<zindle::WindowReturnData> data = WindowReturnData;
    std::vector<ClosedCallback> callbacks = std::exchange(OnClosed, {});
    for (const auto& callback : callbacks) {
      if (callback) callback(*data);
    }
  }
  // Dropped without callbacks too, or a pooled window would hand an old result to its next close.
  WindowReturnData.reset();
}

// DispatchException can throw again when nobody listens and RethrowErrorInWindows is set, so a
// caller that must undo something still needs its own handler.
void WindowDetail::OpenBehavior() {
  try {
    BaseWindowController* controller = WindowController();
    if (controller == nullptr) return;
    // A record whose definition is gone is treated as Hide.
    const WindowHidingBehaviour hiding =
        WindowDefinition ? WindowDefinition->PoolingBehaviour : WindowHidingBehaviour::Hide;
    switch (hiding) {
      case WindowHidingBehaviour::Hide:
        controller->ShowWindowInternal();
        break;
      case WindowHidingBehaviour::Deactivate:
        controller->ActivateWindow();
        break;
      default:
        throw std::invalid_argument("[WindowDetail] OpenBehavior() - Unknown pooling behaviour " +
                                    std::to_string(static_cast<int>(hiding)));
    }
  } catch (...) {
    WindowManager::DispatchException(std::current_exception());
  }
}

// Unlike OpenBehavior, this lets exceptions through to the caller, which decides whether the rest
// of its work goes on.
void WindowDetail::ClosedBehavior(bool onPreload) {
  BaseWindowController* controller = WindowController();
  if (controller == nullptr) return;
  const WindowHidingBehaviour hiding =
      WindowDefinition ? WindowDefinition->PoolingBehaviour : WindowHidingBehaviour::Hide;
  switch (hiding) {
    case WindowHidingBehaviour::Hide:
      controller->HideWindowInternal();
      break;
    case WindowHidingBehaviour::Deactivate:
      controller->DeactivateWindow();
      break;
    default:
      throw std::invalid_argument("[WindowDetail] ClosedBehavior() - Unknown pooling behaviour " +
                                  std::to_string(static_cast<int>(hiding)));
  }
  controller->OnWindowClosed(onPreload);
}

namespace {
// The template a path names. A path that names an asset of another kind is a conversion error.
const engine::Template* TemplateAt(const std::string& path, bool assetFound) {
  // The template is asked for first, so assetFound matters only when there is none: true then
  // means the wrong kind of asset, false means nothing at the path.
  if (const engine::Template* t = engine::Resources::GetTemplate(path)) return t;
  if (assetFound) {
    throw ViewCastError("[WindowDetail] LoadWindow() - '" + path + "' is not an object template");
  }
  return nullptr;
}
}  // namespace

bool WindowDetail::LoadWindow(zindle::WindowDefinition* windowDefinition, engine::Transform* parent) {
  if (windowDefinition == nullptr) return false;
  const std::string& path = windowDefinition->ResourcePath;
  // Asked only to learn whether something other than a template lies at the path, which decides
  // between an exception and a plain false.
  const bool assetFound = engine::Resources::Load<engine::ScriptableObject>(path) != nullptr;
  const engine::Template* loaded = TemplateAt(path, assetFound);
  if (loaded == nullptr) return false;
  return InstantiateLoadedWindow(windowDefinition, parent, loaded);
}

engine::Routine WindowDetail::LoadWindowAsync(zindle::WindowDefinition* windowDefinition,
                                              engine::Transform* parent) {
  // Kept alive for the whole load, whoever else lets go of the record meanwhile.
  const WindowDetailPtr self = shared_from_this();
  if (windowDefinition == nullptr) co_return;
  const engine::Ref<zindle::WindowDefinition> definition(windowDefinition);
  const engine::Ref<engine::Transform> under(parent);
  // Copied, because the definition may be destroyed while the request is pending.
  const std::string path = windowDefinition->ResourcePath;
  // The engine's resource request tells when the path can be read; the template registry answers
  // for object templates, the request itself for an asset of another kind.
  const std::shared_ptr<engine::ResourceRequest> request =
      engine::Resources::LoadAsync<engine::ScriptableObject>(path);
  while (!request->isDone()) co_await engine::NextFrame{};
  if (!definition) co_return;
  const engine::Template* loaded = TemplateAt(path, request->asset() != nullptr);
  if (loaded == nullptr) co_return;
  co_await engine::NextFrame{};
  // A null parent is allowed from the start; a parent that was given but has been destroyed during
  // the wait ends the load.
  if (!definition || (parent != nullptr && !under)) co_return;
  InstantiateLoadedWindow(definition.Get(), under.Get(), loaded);
}

bool WindowDetail::InstantiateLoadedWindow(zindle::WindowDefinition* windowDefinition,
                                           engine::Transform* parent, const engine::Template* loadedObject) {
  if (windowDefinition == nullptr || loadedObject == nullptr) return false;
  // The engine wakes an instance as soon as it is built under an active parent; building it under
  // an inactive holder and deactivating it there keeps everything on it asleep until it is wired.
  engine::GameObject* holder = engine::GameObject::Create("[WindowLoading]", parent);
  holder->SetActive(false);
  engine::GameObject* instance = nullptr;
  try {
    instance = engine::Instantiate(loadedObject, holder->GetTransform());
  } catch (...) {
    // Otherwise the empty holder would stay behind under the parent.
    engine::DestroyImmediate(holder);
    throw;
  }
  if (instance != nullptr) {
    instance->SetActive(false);
    instance->GetTransform()->SetParent(parent, false);
  }
  // The instance has left the holder by now; destroyed earlier, the holder would take it along.
  engine::DestroyImmediate(holder);
  if (instance == nullptr) return false;

  BaseWindowController* controller = instance->GetComponent<BaseWindowController>();
  if (controller == nullptr) {
    // Nothing on it ever woke; left behind it would be a dead object under the layer.
    RootGameObject.Reset();
    RootRectTransform.Reset();
    engine::DestroyImmediate(instance);
    return false;
  }
  RootGameObject = instance;
  RootRectTransform = engine::RectTransform::Ensure(instance);
  SetController(controller);
  // Taken after the last failure return, so a failed load uses up no id. The first is 1, which
  // leaves 0 for unset.
  const int id = ++_lastUniqueId;
  WindowDefinition = windowDefinition;
  _uniqueID = id;
  // Given while the object is still inactive, so code that runs when it wakes already finds the
  // id.
  controller->SetUniqueWindowID(id);
  // A Deactivate window wakes only at its first opening, when it is activated.
  if (windowDefinition->PoolingBehaviour == WindowHidingBehaviour::Hide) instance->SetActive(true);
  return true;
}

WindowDetail& WindowDetail::Recycle() {
  WindowReturnData.reset();
  OnOpened.clear();
  OnClosing.clear();
  OnClosed.clear();
  OnStateChange.clear();
  RootGameObject.Reset();
  RootRectTransform.Reset();
  // Also disconnects the close request, so the old controller can no longer reach a record that
  // may soon describe another window.
  SetController(nullptr);
  // Comes after the controller is dropped: the flag is reset without telling the old controller of
  // a focus change.
  SetHasFocus(false);
  WindowDefinition.Reset();
  // Delayed callbacks compare the id they remembered with this one, so 0 makes them give up.
  _uniqueID = 0;
  _requestedResult.reset();
  _state = WindowState::Undefined;
  return *this;
}

// Id and callbacks stay because the manager still sends the Closed event and runs OnClosed after
// the object has gone.
WindowDetail& WindowDetail::Clear() {
  RootGameObject.Reset();
  RootRectTransform.Reset();
  SetController(nullptr);
  _state = WindowState::Undefined;
  return *this;
}

// ---- WindowDetailPool ----

void WindowDetailPool::InitWindowDetailsPool(int size) {
  _windowDetailPool = std::vector<WindowDetailPtr>();
  // A negative size counts as 0; cast directly, -1 would become a huge count.
  const std::size_t count = size > 0 ? static_cast<std::size_t>(size) : 0;
  _windowDetailPool.reserve(count);
  for (std::size_t i = 0; i < count; ++i) _windowDetailPool.push_back(std::make_shared<WindowDetail>());
}

WindowDetailPtr WindowDetailPool::GetWindowDetailFromPool() {
  if (_windowDetailPool.empty()) return std::make_shared<WindowDetail>();
  WindowDetailPtr last = std::move(_windowDetailPool.back());
  _windowDetailPool.pop_back();
  return last;
}

void WindowDetailPool::AddWindowDetailToPool(const WindowDetailPtr& windowDetail) {
  if (windowDetail == nullptr) return;
  windowDetail->Recycle();
  // Handed out twice, one record would describe two windows.
  if (std::find(_windowDetailPool.begin(), _windowDetailPool.end(), windowDetail) != _windowDetailPool.end())
    return;
  _windowDetailPool.push_back(windowDetail);
}

// ---- WindowsStorage ----

std::shared_ptr<WindowsStorage::DetailList> WindowsStorage::ListOf(
    const zindle::WindowDefinition* windowDefinition) const {
  // Definitions are compared as pointers and not dereferenced. A linear search keeps them in the
  // order in which they arrived.
  for (const auto& [definition, list] : WindowsDictionary) {
    if (definition == windowDefinition) return list;
  }
  return nullptr;
}

void WindowsStorage::AddWindowDetail(const WindowDetailPtr& windowDetail) {
  if (windowDetail == nullptr) return;
  const zindle::WindowDefinition* definition = windowDetail->WindowDefinition.Raw();
  if (const auto list = ListOf(definition)) {
    const int id = windowDetail->UniqueID();
    const bool listed = std::any_of(list->begin(), list->end(),
                                    [id](const WindowDetailPtr& d) { return d->UniqueID() == id; });
    if (!listed) list->push_back(windowDetail);
    return;
  }
  WindowsDictionary.emplace_back(definition, std::make_shared<DetailList>(DetailList{windowDetail}));
}

// The record is looked up under its current definition, so it must be removed before Recycle
// resets that.
void WindowsStorage::RemoveWindowDetail(const WindowDetailPtr& windowDetail) {
  if (windowDetail == nullptr) return;
  const zindle::WindowDefinition* definition = windowDetail->WindowDefinition.Raw();
  for (auto entry = WindowsDictionary.begin(); entry != WindowsDictionary.end(); ++entry) {
    if (entry->first != definition) continue;
    DetailList& list = *entry->second;
    auto it = std::find(list.begin(), list.end(), windowDetail);
    if (it == list.end()) return;
    list.erase(it);
    // The erase invalidates both the iterator and the list reference; the return right after keeps
    // them from being used.
    if (list.empty()) WindowsDictionary.erase(entry);
    return;
  }
}

WindowDetailPtr WindowsStorage::GetWindowDetail(const zindle::WindowDefinition* windowDefinition,
                                                WindowDetail::WindowState state) const {
  const auto list = ListOf(windowDefinition);
  if (list == nullptr) return nullptr;
  for (const auto& d : *list) {
    if (d->State() == state) return d;
  }
  return nullptr;
}

const WindowsStorage::DetailList* WindowsStorage::GetWindowDetails(
    const zindle::WindowDefinition* windowDefinition) const {
  // The dictionary keeps the list alive; the pointer dangles once the definition's last record is
  // removed.
  return ListOf(windowDefinition).get();
}

bool WindowsStorage::Contains(const WindowDetailPtr& windowDetail) const {
  for (const auto& entry : WindowsDictionary) {
    if (std::find(entry.second->begin(), entry.second->end(), windowDetail) != entry.second->end())
      return true;
  }
  return false;
}

void WindowsStorage::RunOnAllWindowDetails(const std::function<void(const WindowDetailPtr&)>& callback) {
  if (!callback) return;
  std::vector<std::shared_ptr<DetailList>> lists;
  lists.reserve(WindowsDictionary.size());
  // The lists are collected beforehand, so a definition that gets its first record during the walk
  // is not visited.
  for (const auto& entry : WindowsDictionary) lists.push_back(entry.second);
  for (const auto& list : lists) {
    for (std::size_t i = 0; i < list->size(); ++i) {
      // Copied, because the callback may grow the list and move its elements, or drop the last
      // other owner of the record.
      const WindowDetailPtr record = (*list)[i];
      callback(record);
    }
  }
}

}  // namespace zindle
