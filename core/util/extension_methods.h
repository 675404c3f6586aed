#pragma once
// Small helpers that read as methods of engine types: colours, images, layer masks, scene objects,
// vectors, interface rectangles, exception chains and routines.

#include <cstddef>
#include <exception>
#include <functional>
#include <iterator>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/object.h"
#include "platform/engine/rect.h"
#include "platform/engine/routine.h"
#include "platform/engine/screen.h"

namespace engine {
class Behaviour;
class GameObject;
class Image;
class RectTransform;
}  // namespace engine

namespace zindle {

class ColorExtensionMethods {
 public:
  // Colours are (r, g, b, a).
  static glm::vec4 WithA(const glm::vec4& color, float a) { return {color.r, color.g, color.b, a}; }
};

class ImageExtensionMethods {
 public:
  // Keeps r, g and b. A missing image is left alone.
  static void SetAlpha(engine::Image* image, float alpha);
};

class LayerMaskExtensions {
 public:
  // Bit (layer modulo 32) of the mask, the way a shift of a 32-bit mask wraps.
  static bool Contains(int mask, int layer) {
    const unsigned bit = 1u << (static_cast<unsigned>(layer) & 31u);
    return (static_cast<unsigned>(mask) & bit) != 0u;
  }
};

class GameObjectExtensionMethods {
 public:
  // The object's layer and, with includeChildren, that of every object below it, inactive ones
  // included.
  static void SetLayer(engine::GameObject* object, int layer, bool includeChildren);
  // Every live entry; destroyed or empty entries are skipped and a missing list does nothing.
  static void SetActive(const std::vector<engine::Ref<engine::GameObject>>* objects, bool active);
  static void SetActive(const std::vector<engine::Ref<engine::GameObject>>& objects, bool active) {
    SetActive(&objects, active);
  }
};

class VectorExtensionMethods {
 public:
  static glm::vec2 xz(const glm::vec3& v) { return {v.x, v.z}; }
  static glm::vec3 WithX(const glm::vec3& v, float x) { return {x, v.y, v.z}; }
  static glm::vec3 WithY(const glm::vec3& v, float y) { return {v.x, y, v.z}; }
  static glm::vec3 WithZ(const glm::vec3& v, float z) { return {v.x, v.y, z}; }
  static glm::vec2 WithY(const glm::vec2& v, float y) { return {v.x, y}; }
  static glm::vec3 DivideElementWise(const glm::vec3& v, const glm::vec3& u) { return {v.x / u.x, v.y / u.y, v.z / u.z}; }
  static glm::vec3 Abs(const glm::vec3& v);
};

class RectTransformExtensions {
 public:
  // The rectangle in screen pixels with y measured down from the top of the screen, from the
  // world position, the lossy scale and the pivot (rotation is not taken into account).
  static engine::Rect ToScreenSpaceRect(const engine::RectTransform* rectTransform);
};

// The chain of an exception and the ones nested in it (std::throw_with_nested), outermost first.
// Lazy: each step looks one level deeper only when asked, and every iteration starts again at the
// exception it was made from. An empty exception gives an empty sequence.
class ExceptionChain {
 public:
  class iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = std::exception_ptr;
    using difference_type = std::ptrdiff_t;
    using pointer = const std::exception_ptr*;
    using reference = const std::exception_ptr&;

    iterator() = default;
    explicit iterator(std::exception_ptr current) : current_(std::move(current)) {}
    reference operator*() const { return current_; }
    pointer operator->() const { return &current_; }
    iterator& operator++();
    iterator operator++(int) {
      iterator old = *this;
      ++*this;
      return old;
    }
    friend bool operator==(const iterator& a, const iterator& b) { return a.current_ == b.current_; }

   private:
    std::exception_ptr current_;
  };

  explicit ExceptionChain(std::exception_ptr first) : first_(std::move(first)) {}
  iterator begin() const { return iterator(first_); }
  iterator end() const { return iterator(); }

 private:
  std::exception_ptr first_;
};

class ExceptionExtensions {
 public:
  static ExceptionChain InnerExceptionsAndSelf(std::exception_ptr exception) { return ExceptionChain(std::move(exception)); }
  // The exception nested directly in this one; empty when there is none.
  static std::exception_ptr InnerException(const std::exception_ptr& exception);
};

class BehaviourExtensionMethods {
 public:
  // Starts, on the behaviour, a routine that runs routine to its end and then calls callback (when
  // given). The handle is empty when the behaviour could not start it.
  static engine::Coroutine StartCoroutineWithCallback(engine::Behaviour* component, engine::Routine routine,
                                                      std::function<void()> callback);
  // That wrapping routine, not started.
  static engine::Routine CoroutineWithCallback(engine::Routine routine, std::function<void()> callback);
};

}  // namespace zindle
