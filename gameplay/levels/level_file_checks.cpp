#include "gameplay/levels/level_file_checks.h"

#include <cmath>

#include "platform/serialization/serializer.h"

namespace zindle::level_file_checks {

void Refuse(const std::string& detail) { throw engine::json::JsonError(kSource, detail); }

void RequireFinite(const char* key, float value) {
  if (!std::isfinite(value)) Refuse(std::string("'") + key + "' must be finite");
}

void RequireFinite(const char* key, const glm::vec3& value) {
  for (int i = 0; i < 3; ++i) RequireFinite(key, value[i]);
}

void RequirePositive(const char* key, float value) {
  if (!std::isfinite(value) || value <= 0.0f) Refuse(std::string("'") + key + "' must be a positive number");
}

void RequireNotNegative(const char* key, float value) {
  if (!std::isfinite(value) || value < 0.0f) Refuse(std::string("'") + key + "' must be 0 or more");
}

void RequirePositive(const char* key, const glm::vec3& value) {
  for (int i = 0; i < 3; ++i) {
    if (!std::isfinite(value[i]) || value[i] <= 0.0f) Refuse(std::string("'") + key + "' must be positive on every axis");
  }
}

void RequireCount(const char* key, int value) {
  // A wall of thousands of bodies is no level anyone authored; refuse it rather than stall.
  if (value < 1 || value > 64) Refuse(std::string("'") + key + "' must be within 1..64, not " + std::to_string(value));
}

}  // namespace zindle::level_file_checks
