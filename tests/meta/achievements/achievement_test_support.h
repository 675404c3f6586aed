#pragma once
// A requirement on a counter the test moves, and a manager that reads its achievements from a
// definitions text, as a game would supply both.

#include <string>

#include "meta/achievements/a_achievements_manager.h"
#include "meta/achievements/a_int_requirement.h"
#include "meta/achievements/achievement_definitions.h"
#include "meta/achievements/achievement_json_types.h"
#include "platform/serialization/serializer.h"

namespace achievement_test {

inline int& Counter() {
  static int counter = 0;
  return counter;
}

class CounterRequirement : public zindle::achievements::AIntRequirement {
 public:
  int SourceValue() const override { return Counter(); }
  template <class V>
  void Describe(V& v) {
    AIntRequirement::Describe(v);
  }
};

inline void RegisterTypes() {
  zindle::achievements::RegisterAchievementJsonTypes();
  engine::json::TypeRegistry::Register<CounterRequirement, zindle::achievements::ARequirement>("req_counter");
}

// One level needing the counter at `target` or more.
inline std::string Level(int target, const std::string& androidId = "") {
  return R"({"_androidID":")" + androidId + R"(","_requirements":[{"$type":"req_counter","StartVal":0,"ActivationRule":0,"ActivationVal":)" +
         std::to_string(target) + "}]}";
}

inline std::string Leveled(const std::string& id, const std::string& group, const std::string& levels) {
  return R"({"$type":"ach_lvld","_id":")" + id + R"(","_groups":[")" + group + R"("],"lvls":[)" + levels + "]}";
}

class TestAchievementsManager : public zindle::achievements::AAchievementsManager {
 public:
  std::string Definitions;

 protected:
  AchievementArray InitAchievements() override {
    zindle::achievements::AchievementDefinitions definitions("test achievements");
    definitions.Json = Definitions;
    return definitions.Achievements();
  }
};

}  // namespace achievement_test
