#pragma once
// What a pocket reports when a value moves: the value before and after, and for an animated
// change where its chunks start and after how long.

#include <glm/vec3.hpp>

#include <optional>

namespace zindle {

template <class T>
struct CurrencyChangeOf {
  T PreviousValue{};
  T CurrentValue{};
  CurrencyChangeOf() = default;
  CurrencyChangeOf(T previous, T current) : PreviousValue(previous), CurrentValue(current) {}
  friend bool operator==(const CurrencyChangeOf&, const CurrencyChangeOf&) = default;
};

template <class T>
struct CurrencyAnimatedChange {
  CurrencyChangeOf<T> Change;
  std::optional<glm::vec3> FromPosition;
  float Delay = 0.0f;
  CurrencyAnimatedChange() = default;
  CurrencyAnimatedChange(CurrencyChangeOf<T> change, std::optional<glm::vec3> fromPosition, float delay)
      : Change(change), FromPosition(fromPosition), Delay(delay) {}
};

}  // namespace zindle
