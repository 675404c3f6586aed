/*
 * Implements the engine helpers that need the full engine types, plus the walk through nested
 * exceptions. SetAlpha and the GameObject helpers ignore a null argument, while ToScreenSpaceRect
 * and StartCoroutineWithCallback throw on one. ExceptionChain steps by calling InnerException
 * until it gets an empty pointer.
 */
#include "core/util/extension_methods.h"

#include <cmath>
#include <stdexcept>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rect.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect_transform.h"

namespace zindle {

void ImageExtensionMethods::SetAlpha(engine::Image* image, float alpha) {
  if (image == nullptr) return;
  image->SetColor(ColorExtensionMethods::WithA(image->color(), alpha));
}

void GameObjectExtensionMethods::SetLayer(engine::GameObject* object, int layer, bool includeChildren) {
  if (object == nullptr) return;
  object->SetLayer(layer);
  if (!includeChildren) return;
  for (engine::Transform* t : object->GetComponentsInChildren<engine::Transform>(true)) {
    t->GetGameObject()->SetLayer(layer);
  }
}

void GameObjectExtensionMethods::SetActive(const std::vector<engine::Ref<engine::GameObject>>* objects, bool active) {
  if (objects == nullptr) return;
  // Activation hooks may change the list's targets, so each entry is read when it is reached.
  for (std::size_t i = 0; i < objects->size(); ++i) {
    // Indexing and asking size() again on each pass keeps the loop valid if a hook changes the
    // list's length, where an iterator could dangle.
    if (engine::GameObject* go = (*objects)[i].Get()) go->SetActive(active);
  }
}

glm::vec3 VectorExtensionMethods::Abs(const glm::vec3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

engine::Rect RectTransformExtensions::ToScreenSpaceRect(const engine::RectTransform* rectTransform) {
  if (rectTransform == nullptr) throw std::invalid_argument("[RectTransformExtensions] ToScreenSpaceRect() - rectTransform is null");
  const engine::Transform* t = rectTransform->GetTransform();
  const glm::vec3 scale = t->lossyScale();
  const engine::Rect local = rectTransform->rect();
  const float width = local.width * scale.x;
  const float height = local.height * scale.y;
  const glm::vec3 position = t->position();
  const glm::vec2 pivot = rectTransform->pivot();
  engine::Rect rect{position.x, static_cast<float>(engine::Screen::height()) - position.y, width, height};
  rect.x -= pivot.x * width;
  // The pivot is a fraction measured from the bottom, so the top edge lies (1 - pivot.y) of the
  // height above it. On a 1080-pixel screen, position y 300, height 100 and pivot 0.5 give 780 -
  // 50 = 730.
  rect.y -= (1.0f - pivot.y) * height;
  return rect;
}

std::exception_ptr ExceptionExtensions::InnerException(const std::exception_ptr& exception) {
  if (!exception) return nullptr;
  try {
    // An exception_ptr cannot be inspected directly; rethrowing it lets the catch clauses tell
    // whether the exception carries a nested one.
    std::rethrow_exception(exception);
  } catch (const std::nested_exception& nested) {
    return nested.nested_ptr();
  } catch (...) {
    return nullptr;
  }
}

ExceptionChain::iterator& ExceptionChain::iterator::operator++() {
  // After the innermost exception this becomes empty and so equals end(), which ends a range-for.
  current_ = ExceptionExtensions::InnerException(current_);
  return *this;
}

// Both parameters are taken by value so that they live in the coroutine's frame; references could
// dangle once it suspends. An invalid routine is skipped, and the callback still runs.
engine::Routine BehaviourExtensionMethods::CoroutineWithCallback(engine::Routine routine, std::function<void()> callback) {
  if (routine.Valid()) co_await std::move(routine);
  if (callback) callback();
}

engine::Coroutine BehaviourExtensionMethods::StartCoroutineWithCallback(engine::Behaviour* component,
                                                                        engine::Routine routine,
                                                                        std::function<void()> callback) {
  if (component == nullptr) {
    throw std::invalid_argument("[BehaviourExtensions] StartCoroutineWithCallback() - component is null");
  }
  return component->StartCoroutine(CoroutineWithCallback(std::move(routine), std::move(callback)));
}

}  // namespace zindle
