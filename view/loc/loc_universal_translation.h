#pragma once
// A term with its parameters, text colour and priority: one of several texts competing for one
// field, the highest priority shown.

#include <string>

#include <glm/vec4.hpp>

#include "view/loc/i_localize_param.h"
#include "view/loc/i_priority_item.h"

namespace zindle {

struct LocUniversalTranslation : IPriorityItem {
  LocUniversalTranslation() = default;
  LocUniversalTranslation(std::string term, int priority, LocalizeParamList localizeParams = {})
      : Term(std::move(term)), Priority(priority), LocalizeParams(std::move(localizeParams)) {}

  int ItemPriority() const override { return Priority; }
  // Ascending by priority; 0 against something that is not a priority item (null).
  int CompareTo(const IPriorityItem* other) const;

  std::string Term;
  bool ChangeColor = false;
  glm::vec4 TextColor{1.0f};
  int Priority = 0;
  LocalizeParamList LocalizeParams;
};

}  // namespace zindle
