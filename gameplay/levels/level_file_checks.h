#pragma once
// The checks a level file's records make on what they read, shared by every object kind so that
// all of them refuse a bad value the same way: a JSON error from "[LevelLoader]" that names the
// key, which fails the whole level file.
//
// Every number a level file holds is bounded, not only finite: a ball origin or a target a
// thousand kilometres away makes an aim line of millions of dots and a shot that never lands, and
// a float that far out has lost the centimetres the physics works in. The bounds sit far above
// what the shipped levels use (coordinates up to 180, sizes up to 40, 5 stages of at most 6
// objects, no scale).

#include <cstddef>
#include <string>

#include <glm/vec3.hpp>

#include "platform/serialization/json.h"

namespace zindle::level_file_checks {

inline constexpr const char* kSource = "[LevelLoader]";

// The largest magnitude of any number a level file holds: a coordinate, an angle, a size, a mass.
inline constexpr float kMaxMagnitude = 1000.0f;
// The largest magnitude of a scale factor on any axis, so that a scaled stage cannot carry its
// points beyond the coordinates' bound by a thousandfold.
inline constexpr float kMaxScale = 100.0f;
// The most stages a level and objects a stage may hold.
inline constexpr std::size_t kMaxStages = 32;
inline constexpr std::size_t kMaxObjectsPerStage = 128;

[[noreturn]] void Refuse(const std::string& detail);

// Finite and within -kMaxMagnitude .. kMaxMagnitude.
void RequireFinite(const char* key, float value);
// The same on every axis.
void RequireFinite(const char* key, const glm::vec3& value);
// Finite, greater than 0 and at most kMaxMagnitude.
void RequirePositive(const char* key, float value);
// Finite, 0 or more and at most kMaxMagnitude.
void RequireNotNegative(const char* key, float value);
// Finite, greater than 0 and at most kMaxMagnitude on every axis.
void RequirePositive(const char* key, const glm::vec3& value);
// Finite and within -kMaxScale .. kMaxScale on every axis.
void RequireScale(const char* key, const glm::vec3& value);
// A count of things a level places, from 1 to 64.
void RequireCount(const char* key, int value);
// A list of at most `most` entries.
void RequireAtMost(const char* key, std::size_t size, std::size_t most);

// Refuses a null entry in the list under `key` of a JSON object, naming it as "key[i]". A null
// read into a record held by value would give a default one silently: a stage with nothing in it
// to score. Anything that is not an object holding a list is left to the reader to refuse.
void RequireNoNullEntries(const engine::json::Json& object, const char* key);

}  // namespace zindle::level_file_checks
