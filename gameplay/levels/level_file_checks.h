#pragma once
// The checks a level file's records make on what they read, shared by every object kind so that
// all of them refuse a bad value the same way: a JSON error from "[LevelLoader]" that names the
// key, which fails the whole level file.

#include <string>

#include <glm/vec3.hpp>

namespace zindle::level_file_checks {

inline constexpr const char* kSource = "[LevelLoader]";

[[noreturn]] void Refuse(const std::string& detail);

void RequireFinite(const char* key, float value);
// Every axis finite.
void RequireFinite(const char* key, const glm::vec3& value);
// Finite and greater than 0.
void RequirePositive(const char* key, float value);
// Finite and 0 or more.
void RequireNotNegative(const char* key, float value);
// Finite and greater than 0 on every axis.
void RequirePositive(const char* key, const glm::vec3& value);
// A count of things a level places, from 1 to 64.
void RequireCount(const char* key, int value);

}  // namespace zindle::level_file_checks
