/*
 * Tests single values from level files and throws a JsonError at the first that fails, so a normal
 * return means the value passed. The float checks share Within for their ranges and leave through
 * Refuse, which sets the common source. RequireNoNullEntries builds its own error instead, because
 * it works on the raw JSON and has to add the path itself.
 */
#include "gameplay/levels/level_file_checks.h"

#include <cmath>
#include <cstdio>

#include "platform/serialization/serializer.h"

namespace zindle::level_file_checks {

namespace {

// Short enough for a log line: 1e+30 rather than thirty-one digits.
std::string Text(float value) {
  char buffer[32];
  // %g keeps six significant digits, so even a float as long as -3.40282e+38 fits the buffer with
  // room to spare.
  std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
  return buffer;
}

std::string Quoted(const char* key) { return std::string("'") + key + "'"; }

// Both ends count as inside; NaN and the infinities never do.
bool Within(float value, float low, float high) { return std::isfinite(value) && value >= low && value <= high; }

}  // namespace

void Refuse(const std::string& detail) { throw engine::json::JsonError(kSource, detail); }

void RequireFinite(const char* key, float value) {
  // Tested apart from the range so that NaN or infinity gets its own message.
  if (!std::isfinite(value)) Refuse(Quoted(key) + " must be finite");
  if (!Within(value, -kMaxMagnitude, kMaxMagnitude)) {
    Refuse(Quoted(key) + " must be within -" + Text(kMaxMagnitude) + ".." + Text(kMaxMagnitude) + ", not " +
           Text(value));
  }
}

void RequireFinite(const char* key, const glm::vec3& value) {
  for (int i = 0; i < 3; ++i) RequireFinite(key, value[i]);
}

void RequirePositive(const char* key, float value) {
  // Within lets 0 through, so the second test is what refuses it.
  if (!Within(value, 0.0f, kMaxMagnitude) || value <= 0.0f) {
    Refuse(Quoted(key) + " must be a positive number up to " + Text(kMaxMagnitude) + ", not " + Text(value));
  }
}

void RequireNotNegative(const char* key, float value) {
  if (!Within(value, 0.0f, kMaxMagnitude)) {
    Refuse(Quoted(key) + " must be within 0.." + Text(kMaxMagnitude) + ", not " + Text(value));
  }
}

void RequirePositive(const char* key, const glm::vec3& value) {
  for (int i = 0; i < 3; ++i) {
    if (!Within(value[i], 0.0f, kMaxMagnitude) || value[i] <= 0.0f) {
      Refuse(Quoted(key) + " must be positive and up to " + Text(kMaxMagnitude) + " on every axis, not " +
             Text(value[i]));
    }
  }
}

void RequireScale(const char* key, const glm::vec3& value) {
  for (int i = 0; i < 3; ++i) {
    if (!std::isfinite(value[i])) Refuse(Quoted(key) + " must be finite");
    // Zero and negative factors pass: -100 and 0 are accepted, 100.5 is not.
    if (!Within(value[i], -kMaxScale, kMaxScale)) {
      Refuse(Quoted(key) + " must be within -" + Text(kMaxScale) + ".." + Text(kMaxScale) + " on every axis, not " +
             Text(value[i]));
    }
  }
}

void RequireCount(const char* key, int value) {
  // A wall of thousands of bodies is no level anyone authored; refuse it rather than stall.
  if (value < 1 || value > 64) Refuse(Quoted(key) + " must be within 1..64, not " + std::to_string(value));
}

void RequireAtMost(const char* key, std::size_t size, std::size_t most) {
  if (size > most) {
    Refuse(Quoted(key) + " may hold at most " + std::to_string(most) + " entries, not " + std::to_string(size));
  }
}

void RequireNoNullEntries(const engine::json::Json& object, const char* key) {
  if (!object.is_object()) return;
  const auto list = object.find(key);
  if (list == object.end() || !list->is_array()) return;
  for (std::size_t i = 0; i < list->size(); ++i) {
    if (!(*list)[i].is_null()) continue;
    engine::json::JsonError error(kSource, "an entry of " + Quoted(key) + " is null");
    // The path is built from the inside out: the index first, then the key in front of it, so a
    // null third stage is reported at Stages[2].
    error.PrependIndex(i);
    error.PrependKey(key);
    throw error;
  }
}

}  // namespace zindle::level_file_checks
