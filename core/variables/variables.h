#pragma once
// The typed variables the game shares between components.

#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "core/variables/a_variable.h"

namespace zindle {

class BoolVariable : public AVariable<bool> {
 public:
  using AVariable<bool>::AVariable;
};

// ToString(format): the value under a numeric format ("D2", "N0", "0" ...).
class IntVariable : public AVariable<int> {
 public:
  using AVariable<int>::AVariable;
  using AVariable<int>::ToString;
  std::string ToString(std::string_view formatString) const override;
};

// ToString(): "0.00"; ToString(format): the value under a numeric format.
class FloatVariable : public AVariable<float> {
 public:
  using AVariable<float>::AVariable;
  std::string ToString() const override;
  std::string ToString(std::string_view formatString) const override;
};

class DoubleVariable : public AVariable<double> {
 public:
  using AVariable<double>::AVariable;
  std::string ToString() const override;
  std::string ToString(std::string_view formatString) const override;
};

class StringVariable : public AVariable<std::string> {
 public:
  using AVariable<std::string>::AVariable;
};

class Vector2Variable : public AVariable<glm::vec2> {
 public:
  using AVariable<glm::vec2>::AVariable;
};

class Vector3Variable : public AVariable<glm::vec3> {
 public:
  using AVariable<glm::vec3>::AVariable;
};

}  // namespace zindle
