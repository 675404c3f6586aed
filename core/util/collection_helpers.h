#pragma once
// Small helpers over lists, dictionaries, queues and enum values. The list helpers take any
// container with size() and operator[] (std::vector, std::deque, std::array); a missing list or
// queue is passed as a null pointer.

#include <concepts>
#include <cstddef>
#include <functional>
#include <iterator>
#include <optional>
#include <queue>
#include <stdexcept>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/random.h"

namespace zindle {

class ListExtensions {
 public:
  // The element at an index drawn uniformly from [0, size) with the engine's shared generator;
  // a default value for an empty or missing list (no draw is made then).
  template <class List>
  static typename List::value_type RandomElement(const List& list);
  template <class List>
  static typename List::value_type RandomElement(const List* list);

  // A forward Fisher-Yates shuffle in place with the engine's shared generator: for i from 0 to
  // size - 2, j is drawn in i .. size - 1 and the two swapped.
  template <class List>
  static void RandomizeOrder(List& list);
};

class ListHelper {
 public:
  // Clears the list and, when capacity > 0, gives it that capacity; returns it.
  template <class T>
  static std::vector<T>& ClearOrCreate(std::vector<T>& list, int capacity);
  // The same for a list that may be missing: a missing one is made with that capacity.
  template <class T>
  static std::vector<T>& ClearOrCreate(std::optional<std::vector<T>>& list, int capacity);
};

class DictionaryHelper {
 public:
  // One entry (getKey(item), getVal(item)) per item, in order. A repeated key throws
  // std::invalid_argument and no dictionary is returned.
  template <class Source, class GetKey, class GetVal>
  static auto Construct(const Source& source, GetKey getKey, GetVal getVal);
};

class QueueExtensions {
 public:
  // Removes the elements for which the predicate holds; the others keep their order. Nothing for a
  // missing queue. Each element is tested once. Should the predicate throw, the queue is left in its
  // original order minus the elements already removed, and the exception goes on to the caller.
  template <class T, class Container, class Predicate>
  static void RemoveWhere(std::queue<T, Container>* queue, Predicate removeIfTrue);
  template <class T, class Container, class Predicate>
  static void RemoveWhere(std::queue<T, Container>& queue, Predicate removeIfTrue) {
    RemoveWhere(&queue, std::move(removeIfTrue));
  }
};

class EnumHelper {
 public:
  // Compared with == in the order given (two null pointers are equal).
  template <class T>
  static bool IsOneOf(const T& value, const T& v1, const T& v2) {
    return value == v1 || value == v2;
  }
  template <class T>
  static bool IsOneOf(const T& value, const T& v1, const T& v2, const T& v3) {
    return value == v1 || value == v2 || value == v3;
  }
};

// ---- implementation ----

template <class List>
typename List::value_type ListExtensions::RandomElement(const List& list) {
  if (list.size() == 0) return typename List::value_type{};
  const int index = engine::Random::Range(0, static_cast<int>(list.size()));
  return list[static_cast<std::size_t>(index)];
}

template <class List>
typename List::value_type ListExtensions::RandomElement(const List* list) {
  if (list == nullptr) return typename List::value_type{};
  return RandomElement(*list);
}

template <class List>
void ListExtensions::RandomizeOrder(List& list) {
  const int count = static_cast<int>(list.size());
  for (int i = 0; i < count - 1; ++i) {
    const int j = engine::Random::Range(i, count);
    using std::swap;
    swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
  }
}

template <class T>
std::vector<T>& ListHelper::ClearOrCreate(std::vector<T>& list, int capacity) {
  list.clear();
  if (capacity > 0) {
    // Cleared lists keep their storage; one much larger than asked is given back first.
    if (list.capacity() > static_cast<std::size_t>(capacity)) list.shrink_to_fit();
    list.reserve(static_cast<std::size_t>(capacity));
  }
  return list;
}

template <class T>
std::vector<T>& ListHelper::ClearOrCreate(std::optional<std::vector<T>>& list, int capacity) {
  if (!list) {
    list.emplace();
    if (capacity > 0) list->reserve(static_cast<std::size_t>(capacity));
    return *list;
  }
  return ClearOrCreate(*list, capacity);
}

template <class Source, class GetKey, class GetVal>
auto DictionaryHelper::Construct(const Source& source, GetKey getKey, GetVal getVal) {
  using Item = decltype(*std::begin(source));
  using Key = std::decay_t<std::invoke_result_t<GetKey&, Item>>;
  using Val = std::decay_t<std::invoke_result_t<GetVal&, Item>>;
  std::unordered_map<Key, Val> result;
  for (const auto& item : source) {
    auto [it, added] = result.try_emplace(std::invoke(getKey, item), std::invoke(getVal, item));
    (void)it;
    if (!added) {
      throw std::invalid_argument("[DictionaryHelper] Construct() - An item with the same key has already been added");
    }
  }
  return result;
}

template <class T, class Container, class Predicate>
void QueueExtensions::RemoveWhere(std::queue<T, Container>* queue, Predicate removeIfTrue) {
  if (queue == nullptr) return;
  const std::size_t count = queue->size();
  for (std::size_t done = 0; done < count; ++done) {
    bool remove = false;
    try {
      remove = static_cast<bool>(std::invoke(removeIfTrue, std::as_const(queue->front())));
    } catch (...) {
      // Rotate the untested rest behind the kept ones, so the order is the original one again.
      for (std::size_t rest = done; rest < count; ++rest) {
        T item = std::move(queue->front());
        queue->pop();
        queue->push(std::move(item));
      }
      throw;
    }
    T item = std::move(queue->front());
    queue->pop();
    if (!remove) queue->push(std::move(item));
  }
}

}  // namespace zindle
