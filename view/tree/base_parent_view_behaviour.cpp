/*
 * Keeps an ordered list of child views and carries its own show and hide to them. LinkViewBehavior
 * adds a child, watches for its destruction and brings it to the parent's current state. A later
 * change goes through UpdateVisibility to OnShowInternal or OnHideInternal, which walk the list
 * before the parent's own hook. Children leave on an unlink call or request, when they are
 * destroyed, or when the parent is.
 */
#include "view/tree/base_parent_view_behaviour.h"

#include <algorithm>

#include "core/util/component_helpers.h"
#include "view/tree/event_behaviour.h"

namespace zindle {

BaseParentViewBehaviour::BaseParentViewBehaviour() { _linkedViewBehaviors.reserve(10); }

BaseParentViewBehaviour::~BaseParentViewBehaviour() {
  // Only reached with children left when the destroy handler never ran (the parent never woke):
  // the children must not call back into it.
  const auto watch = WatchOf();
  for (const auto& c : _linkedViewBehaviors) {
    if (ABaseViewBehaviour* child = c.Get()) child->OnDestroyed.Remove(watch);
  }
}

engine::Event<ABaseViewBehaviour*>::Handler BaseParentViewBehaviour::WatchOf() {
  return engine::Event<ABaseViewBehaviour*>::Handler(this, &BaseParentViewBehaviour::OnLinkedBehaviorDestroyed);
}

void BaseParentViewBehaviour::Init() {
  // The list is moved out and reset, so the preset children are linked once. LinkViewBehavior runs
  // Init first as well, which puts them ahead of a child linked before the parent wakes.
  if (_manualChildViewBehaviours) {
    ViewList manual = std::move(*_manualChildViewBehaviours);
    _manualChildViewBehaviours.reset();
    _linkedViewBehaviors = ViewList();
    _linkedViewBehaviors.reserve(manual.size() + 10);
    for (const auto& entry : manual) {
      if (ABaseViewBehaviour* view = entry.Get()) LinkViewBehaviorInternal(view);
    }
  }
  _initialized = true;
}

void BaseParentViewBehaviour::Awake() {
  if (!_initialized) Init();
}

bool BaseParentViewBehaviour::LinkViewBehavior(ABaseViewBehaviour* viewBehaviour) {
  if (!_initialized) Init();
  return LinkViewBehaviorInternal(viewBehaviour);
}

// Returns true only for a view that was already linked; a fresh link, null and the parent itself
// all give false.
bool BaseParentViewBehaviour::LinkViewBehaviorInternal(ABaseViewBehaviour* view) {
  if (view == nullptr || view == this) return false;
  if (IsViewBehaviorLinked(view)) return true;
  AddChildBehaviour(view);
  _linkedViewBehaviors.emplace_back(view);
  view->OnDestroyed.Add(WatchOf());
  view->OnLinked(this);
  // A running pass reaches the new child itself.
  if (_stateChangeInProgress) return false;
  BaseParentViewBehaviour* p = GameObjectExtensions::GetComponentInParents<BaseParentViewBehaviour>(this);
  // While the parent is still Undefined neither call runs, and the child waits for the parent's
  // first change of state.
  if (_showState == ShowState::Shown) view->OnShowView(p);
  if (_showState == ShowState::Hidden) view->OnHideView(p);
  return false;
}

bool BaseParentViewBehaviour::IsViewBehaviorLinked(const ABaseViewBehaviour* viewBehaviour) const {
  if (viewBehaviour == nullptr) return false;
  return std::any_of(_linkedViewBehaviors.begin(), _linkedViewBehaviors.end(),
                     [&](const auto& c) { return c.Get() == viewBehaviour; });
}

bool BaseParentViewBehaviour::UnlinkViewBehavior(ABaseViewBehaviour* viewBehaviour) {
  if (viewBehaviour == nullptr) return false;
  auto it = std::find_if(_linkedViewBehaviors.begin(), _linkedViewBehaviors.end(),
                         [&](const auto& c) { return c.Get() == viewBehaviour; });
  if (it == _linkedViewBehaviors.end()) return false;
  viewBehaviour->OnDestroyed.Remove(WatchOf());
  _linkedViewBehaviors.erase(it);
  RemoveChildBehaviour(viewBehaviour);
  viewBehaviour->OnUnlinked();
  return true;
}

void BaseParentViewBehaviour::OnLinkedBehaviorDestroyed(ABaseViewBehaviour* view) {
  // Hidden before unlinking, so OnHide runs while the view still has its parent. This also clears
  // the visible flag, and ABaseViewBehaviour::OnDestroy then skips its own hide.
  if (view->IsViewVisible()) view->OnHideView(this);
  UnlinkViewBehavior(view);
}

void BaseParentViewBehaviour::SendGameEvent_Internal(const std::string& eventID, const GameEventParam& param) {
  if (eventID == UNLINK_VIEW_REQUEST_EVENT) {
    // The cast needs exactly ABaseViewBehaviour*, the type UnlinkFromParentBehaviour puts in;
    // another payload yields null and is ignored. The event stops here either way.
    if (auto* const* view = std::any_cast<ABaseViewBehaviour*>(&param)) UnlinkViewBehavior(*view);
    return;
  }
  EventBehaviour::SendGameEvent_Internal(eventID, param);
}

void BaseParentViewBehaviour::Pass(ShowState state, bool visible) {
  _isViewVisible = visible;
  const bool withChildren = !_linkedViewBehaviors.empty();
  if (withChildren) _stateChangeInProgress = true;
  // Children are reached only if the state really changes: with an inactive object, a show sets
  // just the flag, and OnEnable does the walk later.
  UpdateVisibility(state);
  if (withChildren) _stateChangeInProgress = false;
}

void BaseParentViewBehaviour::OnShowView(BaseParentViewBehaviour* parentView) {
  (void)parentView;
  Pass(ShowState::Shown, true);
}

void BaseParentViewBehaviour::OnHideView(BaseParentViewBehaviour* parentView) {
  (void)parentView;
  Pass(ShowState::Hidden, false);
}

void BaseParentViewBehaviour::OnShowInternal() {
  // By index with the length re-read: children may be linked while the pass runs.
  for (_currentIndex = 0; _currentIndex < static_cast<int>(_linkedViewBehaviors.size()); ++_currentIndex) {
    if (ABaseViewBehaviour* child = _linkedViewBehaviors[static_cast<std::size_t>(_currentIndex)].Get()) {
      child->OnShowView(this);
    }
  }
  OnShow();
}

void BaseParentViewBehaviour::OnHideInternal() {
  for (_currentIndex = 0; _currentIndex < static_cast<int>(_linkedViewBehaviors.size()); ++_currentIndex) {
    if (ABaseViewBehaviour* child = _linkedViewBehaviors[static_cast<std::size_t>(_currentIndex)].Get()) {
      child->OnHideView(this);
    }
  }
  OnHide();
}

void BaseParentViewBehaviour::OnDestroy() {
  ABaseViewBehaviour::OnDestroy();
  // Taking the list out first means that an unlink request raised during these hides finds no
  // entry to erase from the list being walked.
  ViewList children = std::move(_linkedViewBehaviors);
  _linkedViewBehaviors.clear();
  const auto watch = WatchOf();
  for (const auto& c : children) {
    ABaseViewBehaviour* child = c.Get();
    if (child == nullptr) continue;
    child->OnHideView(this);
    child->OnDestroyed.Remove(watch);
    child->OnUnlinked();
  }
}

}  // namespace zindle
