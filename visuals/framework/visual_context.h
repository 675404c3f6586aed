#pragma once
// Everything the visual framework keeps at class level, in one place: the update loop's three
// callback lists, the components whose callbacks already failed once, the random source of its
// play modes, and the last canvas fit. reset() puts all of it back to program start; the player's
// teardown runs it, so nothing of one run (or one test) reaches the next.
//
// Parts of the framework that keep state of their own hold it as a slot (State<T>()): a slot is
// made on first use and dropped by reset(), so a new kind of state needs no change here.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/object.h"

namespace zindle::visuals {

class UpdateInEditorCore;
class CanvasScalerCustom;

// Which of a component's three operations a callback names.
enum class UpdateOperation { OnBeforeUpdate = 0, OnUpdate = 1, OnAfterUpdate = 2 };

// One entry of an update list: a component and one of its operations. Two callbacks are equal when
// both name the same component (alive or not) and the same operation.
struct UpdateCallback {
  engine::Ref<UpdateInEditorCore> component;
  UpdateOperation operation = UpdateOperation::OnUpdate;

  friend bool operator==(const UpdateCallback& a, const UpdateCallback& b) {
    return a.component.Raw() == b.component.Raw() && a.operation == b.operation;
  }
};

// The canvas fit of the last refresh, copied out as plain values so that it stays readable after
// the scaler that made it is gone.
struct CanvasFit {
  float scaleX = 0.0f;
  float scaleY = 0.0f;
  float defaultOffsetX = 0.0f;
  float defaultOffsetY = 0.0f;
  float shiftY = 0.0f;
  float shiftYTop = 0.0f;
  float shiftYBottom = 0.0f;
  float screenWidth = 0.0f;
  float screenHeight = 0.0f;
};

class VisualContext {
 public:
  static VisualContext& Get();

  void reset();

  // The update loop (see fast_update.h).
  std::vector<UpdateCallback> beforeUpdate;
  std::vector<UpdateCallback> update;
  std::vector<UpdateCallback> afterUpdate;
  // Instance ids of components whose callback threw; each is logged once.
  std::set<int> failedComponents;

  // A uniform value in [0, 1], both ends included (the engine's random stream unless replaced).
  std::function<float()> randomValue;

  // The canvas scaler that woke last (weak: it reads as empty once destroyed) and the scale of the
  // last refresh, which outlives it.
  engine::Ref<CanvasScalerCustom> canvasScaler;
  std::optional<glm::vec3> canvasScale;
  std::optional<CanvasFit> canvasFit;

  template <class T>
  T& State() {
    auto& slot = slots_[std::type_index(typeid(T))];
    if (!slot) slot = std::shared_ptr<void>(new T(), [](void* p) { delete static_cast<T*>(p); });
    return *static_cast<T*>(slot.get());
  }

  // A random value through randomValue, clamped to [0, 1].
  float Random01();

 private:
  VisualContext();
  std::map<std::type_index, std::shared_ptr<void>> slots_;
};

}  // namespace zindle::visuals
