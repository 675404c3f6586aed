/*
 * Turns due pointer input into enter, exit, down, up, click and drag calls on game objects.
 * Process updates the canvas layouts and passes each input to Press, MoveTo or Release, which
 * hit-test through RaycastAll and take the front hit as the target. What a pointer is over, has
 * pressed and drags stays in its entry of pointers_ between inputs, held weakly because a handler
 * may destroy objects. Enabled systems share one list, and the first active one in it receives the
 * input.
 */
#include "platform/engine/ui/event_system.h"

#include <algorithm>
#include <climits>

#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/player.h"
#include "platform/engine/rendering/camera.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/execute_events.h"
#include "platform/engine/ui/graphic_raycaster.h"
#include "platform/engine/ui/raycaster.h"

namespace engine {

namespace {

// What a hit sorts by, read once per hit.
struct SortKey {
  const RaycastResult* result;
  const BaseRaycaster* module;
  bool hasCamera;
  float cameraDepth;
  int sortOrderPriority;
  int renderOrderPriority;
  // Hits of one domain are ordered by drawing depth: the root canvas for canvas raycasters.
  const void* depthDomain;
};

// A raycaster's hits come one after another; what they share is read once (a canvas's render order
// walks every object of the scene).
SortKey KeyOf(const RaycastResult& r, const SortKey* previous) {
  SortKey k{&r, r.module.Get(), false, 0.0f, INT_MIN, INT_MIN, nullptr};
  if (k.module == nullptr) return k;
  if (previous != nullptr && previous->module == k.module) {
    k = *previous;
    // The shared values are copied, but each key must still point to its own hit.
    k.result = &r;
    return k;
  }
  if (const Camera* c = k.module->eventCamera()) {
    k.hasCamera = true;
    k.cameraDepth = c->depth();
  }
  k.sortOrderPriority = k.module->sortOrderPriority();
  k.renderOrderPriority = k.module->renderOrderPriority();
  const auto* g = dynamic_cast<const GraphicRaycaster*>(k.module);
  const Canvas* canvas = g != nullptr ? g->canvas() : nullptr;
  // Nested canvases of one root share a domain, so their depths compare even when different
  // raycasters found the hits.
  k.depthDomain = canvas != nullptr ? static_cast<const void*>(canvas->rootCanvas())
                                    : static_cast<const void*>(k.module->rootRaycaster());
  return k;
}

// True when a is drawn above b.
bool Above(const SortKey& ka, const SortKey& kb) {
  const RaycastResult& a = *ka.result;
  const RaycastResult& b = *kb.result;
  if (ka.module != kb.module) {
    // Camera depth decides only when both raycasters have a camera; an overlay against a camera
    // canvas goes on to the priorities.
    if (ka.hasCamera && kb.hasCamera && ka.cameraDepth != kb.cameraDepth) return ka.cameraDepth > kb.cameraDepth;
    if (ka.sortOrderPriority != kb.sortOrderPriority) return ka.sortOrderPriority > kb.sortOrderPriority;
    if (ka.renderOrderPriority != kb.renderOrderPriority) return ka.renderOrderPriority > kb.renderOrderPriority;
  }
  if (a.sortingLayer != b.sortingLayer) return a.sortingLayer > b.sortingLayer;
  if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
  if (a.depth != b.depth && ka.depthDomain == kb.depthDomain) return a.depth > b.depth;
  if (a.distance != b.distance) return a.distance < b.distance;
  // The last tie goes to the hit with the lower index, which keeps the order definite.
  return a.index < b.index;
}

// Counts the ancestors: 0 for a root object, and also 0 for one that has been destroyed.
int DepthOf(const Ref<GameObject>& object) {
  int depth = 0;
  if (const GameObject* go = object.Get()) {
    for (const Transform* t = go->GetTransform()->parent(); t != nullptr; t = t->parent()) ++depth;
  }
  return depth;
}

// Finds the nearest shared ancestor, counting a and b themselves: for a parent and its child it is
// the parent. Objects of separate hierarchies give null.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
  if (a == nullptr || b == nullptr) return nullptr;
  for (const Transform* ta = a->GetTransform(); ta != nullptr; ta = ta->parent()) {
    for (const Transform* tb = b->GetTransform(); tb != nullptr; tb = tb->parent()) {
      if (ta == tb) return ta->GetGameObject();
    }
  }
  return nullptr;
}

// From the object up to (not including) stop.
std::vector<Ref<GameObject>> ChainUpTo(GameObject* from, const GameObject* stop) {
  std::vector<Ref<GameObject>> chain;
  for (const Transform* t = from != nullptr ? from->GetTransform() : nullptr; t != nullptr; t = t->parent()) {
    // With a null stop the chain runs up to and including the root.
    if (t->GetGameObject() == stop) break;
    chain.emplace_back(t->GetGameObject());
  }
  return chain;
}

}  // namespace

// ---- PointerEventData ----

Camera* PointerEventData::enterEventCamera() const {
  const BaseRaycaster* m = pointerCurrentRaycast.module.Get();
  return m != nullptr ? m->eventCamera() : nullptr;
}

Camera* PointerEventData::pressEventCamera() const {
  const BaseRaycaster* m = pointerPressRaycast.module.Get();
  return m != nullptr ? m->eventCamera() : nullptr;
}

// ---- EventSystem ----

namespace {

// The enabled systems, oldest first. Searching the scenes for them cost a quarter of a frame.
std::vector<EventSystem*>& EnabledSystems() {
  static std::vector<EventSystem*> systems;
  return systems;
}

void Forget(EventSystem* system) {
  auto& systems = EnabledSystems();
  systems.erase(std::remove(systems.begin(), systems.end(), system), systems.end());
}

}  // namespace

EventSystem* EventSystem::current() {
  for (EventSystem* es : EnabledSystems()) {
    if (es->IsActiveAndEnabled()) return es;
  }
  return nullptr;
}

EventSystem::~EventSystem() { Forget(this); }

void EventSystem::ProcessCurrent() {
  if (EventSystem* es = current()) es->Process();
}

void EventSystem::OnEnable() {
  auto& systems = EnabledSystems();
  // Taking the system out first prevents a double entry.
  Forget(this);
  // Keeps the list sorted by instance ID whatever the order of enabling: 7 joining 3 and 9 gives
  // 3, 7, 9.
  const auto at = std::find_if(systems.begin(), systems.end(),
                               [this](const EventSystem* other) { return other->GetInstanceID() > GetInstanceID(); });
  systems.insert(at, this);
  // The hook is a static function that looks up the current system at each call, so it holds no
  // pointer to this one and can outlive it.
  if (Player* player = Player::Current()) player->SetInputHook(&EventSystem::ProcessCurrent);
}

void EventSystem::OnDisable() {
  Forget(this);
  // A handler may switch the system off while it delivers; the pointers it is using stay until
  // the delivery ends.
  if (processing_ > 0) {
    clearRequested_ = true;
  } else {
    pointers_.clear();
  }
}

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const {
  results.clear();
  for (BaseRaycaster* r : BaseRaycaster::All()) {
    if (r->IsActiveAndEnabled()) r->Raycast(eventData, results);
  }
  // The keys point into results, so the hits are copied out in sorted order before results is
  // replaced.
  std::vector<SortKey> keys;
  keys.reserve(results.size());
  for (const RaycastResult& r : results) keys.push_back(KeyOf(r, keys.empty() ? nullptr : &keys.back()));
  std::stable_sort(keys.begin(), keys.end(), Above);
  std::vector<RaycastResult> sorted;
  sorted.reserve(keys.size());
  for (const SortKey& k : keys) sorted.push_back(*k.result);
  results = std::move(sorted);
}

bool EventSystem::IsPointerOverGameObject() const {
  // Release empties pointerEnter, so a lifted finger does not count until a later input puts it
  // over something again.
  return std::any_of(pointers_.begin(), pointers_.end(),
                     [](const auto& entry) { return entry.second.data.pointerEnter.Get() != nullptr; });
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  const auto it = pointers_.find(pointerId);
  return it != pointers_.end() && it->second.data.pointerEnter.Get() != nullptr;
}

const PointerEventData* EventSystem::GetPointerEventData(int pointerId) const {
  const auto it = pointers_.find(pointerId);
  return it != pointers_.end() ? &it->second.data : nullptr;
}

EventSystem::Pointer& EventSystem::PointerFor(int pointerId) {
  // The first input of an id creates its entry. The entry stays after the release, which lets the
  // next press compare itself with lastPress and clickTime.
  Pointer& p = pointers_[pointerId];
  p.data.pointerId = pointerId;
  return p;
}

void EventSystem::Process() {
  if (!IsActiveAndEnabled()) return;
  const std::vector<PointerInput> inputs = Input::TakeDuePointerInput();
  if (inputs.empty()) return;
  // Hit-test against the layout as the screen and the cameras are now.
  Canvas::ForceUpdateCanvases();
  // While the count is above zero OnDisable only requests the clearing of pointers_, because the
  // loop below and the methods it calls hold references into it. The destructor carries the
  // request out when the outermost delivery ends, also when a handler throws.
  struct Delivering {
    EventSystem& system;
    explicit Delivering(EventSystem& s) : system(s) { ++system.processing_; }
    ~Delivering() {
      if (--system.processing_ == 0 && system.clearRequested_) {
        system.clearRequested_ = false;
        system.pointers_.clear();
      }
    }
    Delivering(const Delivering&) = delete;
    Delivering& operator=(const Delivering&) = delete;
  } delivering(*this);
  for (const PointerInput& in : inputs) {
    // A handler may have switched the system off in the middle of the batch; the rest is then not
    // delivered.
    if (!IsActiveAndEnabled()) break;
    Pointer& p = PointerFor(in.pointerId);
    switch (in.kind) {
      case PointerInput::Kind::Down:
        // A second down without an up between counts as movement, so the state of the first press
        // is kept.
        if (p.pressed) {
          MoveTo(p, in.position);
        } else {
          Press(p, in);
        }
        break;
      case PointerInput::Kind::Move:
        MoveTo(p, in.position);
        break;
      case PointerInput::Kind::Up:
        if (p.pressed) {
          Release(p, in.position);
        } else {
          // An up without a press only updates the position and the hover; there is nothing to
          // click or drop.
          MoveTo(p, in.position);
        }
        break;
    }
  }
}

void EventSystem::UpdateHit(Pointer& p) {
  std::vector<RaycastResult> results;
  RaycastAll(p.data, results);
  if (results.empty()) {
    p.data.pointerCurrentRaycast.Clear();
  } else {
    p.data.pointerCurrentRaycast = results.front();
  }
}

void EventSystem::MoveTo(Pointer& p, glm::vec2 position) {
  PointerEventData& d = p.data;
  // The first sighting has no earlier position to measure from, and a difference from the origin
  // would look like a jump.
  d.delta = p.seen ? position - d.position : glm::vec2(0.0f);
  d.position = position;
  p.seen = true;
  UpdateHit(p);
  HandleEnterExit(p, d.pointerCurrentRaycast.gameObject.Get());
  // The drag comes after the hover update, so drag handlers see the current hit.
  if (p.pressed) ProcessDrag(p);
}

void EventSystem::Press(Pointer& p, const PointerInput& input) {
  PointerEventData& d = p.data;
  d.button = input.button;
  d.position = input.position;
  p.seen = true;
  UpdateHit(p);
  HandleEnterExit(p, d.pointerCurrentRaycast.gameObject.Get());

  d.eligibleForClick = true;
  d.delta = glm::vec2(0.0f);
  d.dragging = false;
  d.useDragThreshold = true;
  d.pressPosition = d.position;
  // The press keeps its own copy, since each later move replaces the current hit.
  d.pointerPressRaycast = d.pointerCurrentRaycast;
  p.pressed = true;

  // Resolved again from the weak reference, because an enter or exit handler may have destroyed
  // the object.
  GameObject* current = d.pointerCurrentRaycast.gameObject.Get();
  GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
      current, [&d](IPointerDownHandler& h) { h.OnPointerDown(d); });
  // When nothing takes the down, the nearest click handler becomes the pressed object, so a
  // component that handles only clicks still works.
  if (pressed == nullptr) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current);

  const float now = Time::unscaledTime();
  // Presses of the same object less than kMultiClickTime apart count 1, 2, 3; another object or a
  // longer pause starts again at 1. The time runs from press to press and ignores the game's time
  // scale.
  if (pressed != nullptr && pressed == d.lastPress.Get() && now - d.clickTime < kMultiClickTime) {
    ++d.clickCount;
  } else {
    d.clickCount = 1;
  }
  d.clickTime = now;
  d.pointerPress = pressed;
  d.rawPointerPress = current;

  // The drag target is looked up apart from the pressed object and may be another one, such as a
  // list around a button.
  d.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(d.pointerCurrentRaycast.gameObject.Get());
  if (GameObject* drag = d.pointerDrag.Get()) {
    ExecuteEvents::Execute<IInitializePotentialDragHandler>(
        drag, [&d](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
  }
}

void EventSystem::ProcessDrag(Pointer& p) {
  PointerEventData& d = p.data;
  // A release at the last position has a delta of zero and so raises no further drag.
  if (d.pointerDrag.Get() == nullptr || !d.IsPointerMoving()) return;
  if (!d.dragging) {
    const glm::vec2 moved = d.position - d.pressPosition;
    const float threshold = static_cast<float>(pixelDragThreshold_);
    // Squared lengths spare the root. With a threshold of 10, a move of (6, 8) gives 100, which is
    // not below 100, so the drag starts.
    if (d.useDragThreshold && glm::dot(moved, moved) < threshold * threshold) return;
    ExecuteEvents::Execute<IBeginDragHandler>(d.pointerDrag.Get(), [&d](IBeginDragHandler& h) { h.OnBeginDrag(d); });
    d.dragging = true;
    // Dragging is not clicking.
    d.eligibleForClick = false;
  }
  // When the drag belongs to another object the press ends here: the pressed object gets its up
  // now, and with pointerPress empty Release has nothing to click.
  if (d.pointerPress.Get() != d.pointerDrag.Get()) {
    if (d.pointerPress.Get() != nullptr) {
      ExecuteEvents::Execute<IPointerUpHandler>(d.pointerPress.Get(), [&d](IPointerUpHandler& h) { h.OnPointerUp(d); });
      d.lastPress = d.pointerPress;
    }
    d.pointerPress.Reset();
    d.rawPointerPress.Reset();
  }
  // The target is resolved anew for each call, since the handlers before it may have destroyed it.
  ExecuteEvents::Execute<IDragHandler>(d.pointerDrag.Get(), [&d](IDragHandler& h) { h.OnDrag(d); });
}

void EventSystem::Release(Pointer& p, glm::vec2 position) {
  // The release position is handled as a last move first, so hover and drag are up to date before
  // the up is delivered.
  MoveTo(p, position);
  PointerEventData& d = p.data;
  GameObject* current = d.pointerCurrentRaycast.gameObject.Get();

  ExecuteEvents::Execute<IPointerUpHandler>(d.pointerPress.Get(), [&d](IPointerUpHandler& h) { h.OnPointerUp(d); });
  GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current);
  // Read after the up call, whose handler may have destroyed the object.
  GameObject* pressed = d.pointerPress.Get();
  // The pressed object must itself be the nearest click handler at the release point. Pressing a
  // plain label inside a button and releasing on the button's edge still clicks, as both lookups
  // climb to the button.
  if (pressed != nullptr && pressed == clickHandler && d.eligibleForClick) {
    ExecuteEvents::Execute<IPointerClickHandler>(pressed, [&d](IPointerClickHandler& h) { h.OnPointerClick(d); });
  }
  // The end is paired with the begin: a press that never passed the threshold gets neither.
  if (d.dragging) {
    ExecuteEvents::Execute<IEndDragHandler>(d.pointerDrag.Get(), [&d](IEndDragHandler& h) { h.OnEndDrag(d); });
  }

  // Kept for the click count of the next press. When the press is already empty, the value
  // ProcessDrag stored is left alone.
  if (d.pointerPress.Get() != nullptr) d.lastPress = d.pointerPress;
  d.pointerPress.Reset();
  d.rawPointerPress.Reset();
  d.pointerDrag.Reset();
  d.eligibleForClick = false;
  d.dragging = false;
  p.pressed = false;
  // The finger has left the screen.
  HandleEnterExit(p, nullptr);
}

// Moves the hover to newEnter and calls only the objects that differ: from A/B to A/C, B gets an
// exit, C an enter, and A hears nothing.
void EventSystem::HandleEnterExit(Pointer& p, GameObject* newEnter) {
  PointerEventData& d = p.data;
  auto exit = [&d](IPointerExitHandler& h) { h.OnPointerExit(d); };
  auto enter = [&d](IPointerEnterHandler& h) { h.OnPointerEnter(d); };

  // The old object also reads as null once destroyed; its surviving ancestors in hovered still
  // need their exit.
  if (newEnter == nullptr || d.pointerEnter.Get() == nullptr) {
    // Moved to a local list, so the loop runs over one that handlers cannot change through the
    // event data.
    std::vector<Ref<GameObject>> hovered = std::move(d.hovered);
    d.hovered.clear();
    // Leaving everything: the innermost objects go first.
    std::stable_sort(hovered.begin(), hovered.end(),
                     [](const Ref<GameObject>& a, const Ref<GameObject>& b) { return DepthOf(a) > DepthOf(b); });
    for (const Ref<GameObject>& h : hovered) ExecuteEvents::Execute<IPointerExitHandler>(h.Get(), exit);
    if (newEnter == nullptr) {
      d.pointerEnter.Reset();
      return;
    }
  }
  GameObject* old = d.pointerEnter.Get();
  if (old == newEnter) return;

  // The handlers called below may destroy either object, so both are held weakly and resolved
  // again before use.
  const Ref<GameObject> target(newEnter);
  GameObject* common = CommonRoot(old, newEnter);
  const Ref<GameObject> commonRef(common);
  for (const Ref<GameObject>& ref : ChainUpTo(old, common)) {
    GameObject* go = ref.Get();
    if (go == nullptr) continue;
    ExecuteEvents::Execute<IPointerExitHandler>(go, exit);
    std::erase_if(d.hovered, [go](const Ref<GameObject>& h) { return h.Raw() == go; });
  }
  // Set between the two loops: exit handlers still find the old object here, enter handlers the
  // new one.
  d.pointerEnter = target;
  if (target.Get() == nullptr) return;
  // The enters run from the target outwards, and each object joins hovered after its call, ready
  // for a later exit.
  for (const Ref<GameObject>& ref : ChainUpTo(target.Get(), commonRef.Get())) {
    GameObject* go = ref.Get();
    if (go == nullptr) continue;
    ExecuteEvents::Execute<IPointerEnterHandler>(go, enter);
    d.hovered.push_back(ref);
  }
}

}  // namespace engine
