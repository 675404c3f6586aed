#pragma once
// The event system: it takes the pointer input (input.h) once per frame, finds what lies under
// each pointer through the raycasters and calls the pointer handlers (event_interfaces.h).
//
// Hit test: every active and enabled raycaster adds its hits; they are sorted topmost first:
//   - between raycasters: the event camera of greater depth, then the greater sort order priority
//     (overlay canvases by sorting order, above camera and world canvases), then the greater render
//     order priority (the later overlay root);
//   - then the greater sorting layer, the greater sorting order;
//   - within one root canvas the greater drawing depth (later in the hierarchy is on top);
//   - then the nearer hit, then the order the raycasters found them in.
// The topmost hit is the object under the pointer; each event bubbles from it up to the first
// object with a handler of its kind (ExecuteEvents::ExecuteHierarchy).
//
// One pointer, as a finger uses it:
//   down   enter (from the hit object up to where the chain meets what it was over), pointer down
//          (bubbling; the object that takes it, or else the nearest click handler, is the pressed
//          object), then initialize potential drag on the nearest drag handler
//   move   exit and enter as the object under the pointer changes; while pressed, once the pointer
//          is pixelDragThreshold pixels from where it pressed, begin drag on the drag handler (a
//          press that starts a drag can no longer click; when the drag handler is not the pressed
//          object, the pressed object gets its pointer up at once), then drag at every move
//   up     the final move first; pointer up on the pressed object; click on it when it is also the
//          nearest click handler of the object now under the pointer and no drag started; end drag;
//          then the finger is lifted, so everything it was over gets its exit (innermost first)
// A move without a press hovers, as a mouse would: enter and exit, nothing else.
// The processing runs in the player's input phase: an enabled event system installs the player's
// input hook, which processes through the current event system.

#include <map>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ui/event_data.h"
#include "platform/engine/ui/event_interfaces.h"

namespace engine {

class EventSystem : public Behaviour {
 public:
  static constexpr int kDefaultDragThreshold = 10;
  // Presses of the same object closer than this count up clickCount.
  static constexpr float kMultiClickTime = 0.3f;

  // The first active and enabled event system (creation order); nothing when none. Known, not
  // searched for: a system registers when it enables and leaves when it disables or goes.
  static EventSystem* current();

  int pixelDragThreshold() const { return pixelDragThreshold_; }
  void SetPixelDragThreshold(int pixels) { pixelDragThreshold_ = pixels < 0 ? 0 : pixels; }

  // Takes the pointer input due by now and delivers it, in order. The input hook calls this each
  // frame; calling it again in a frame only delivers what was put in since.
  void Process();

  // Everything under eventData.position, topmost first.
  void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const;

  // Whether a pointer is over an object that a raycaster hit (any pointer, or the one given).
  bool IsPointerOverGameObject() const;
  bool IsPointerOverGameObject(int pointerId) const;
  // The state of a pointer the system has seen; nothing for one it has not.
  const PointerEventData* GetPointerEventData(int pointerId) const;

  void OnEnable() override;
  void OnDisable() override;
  ~EventSystem() override;

 private:
  struct Pointer {
    PointerEventData data;
    bool pressed = false;
    bool seen = false;
  };

  static void ProcessCurrent();
  Pointer& PointerFor(int pointerId);
  void MoveTo(Pointer& p, glm::vec2 position);
  void Press(Pointer& p, const PointerInput& input);
  void Release(Pointer& p, glm::vec2 position);
  void ProcessDrag(Pointer& p);
  void UpdateHit(Pointer& p);
  void HandleEnterExit(Pointer& p, GameObject* newEnter);

  int pixelDragThreshold_ = kDefaultDragThreshold;
  std::map<int, Pointer> pointers_;
  int processing_ = 0;
  bool clearRequested_ = false;
};

}  // namespace engine
