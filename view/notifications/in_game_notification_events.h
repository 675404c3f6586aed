/*
 * Plain data carriers, one for literal text, one for terms and one for a universal translation.
 * The manager's handler for each type copies the fields into a matching notification and queues
 * it, so the event need not outlive the call.
 */
#pragma once
// The events on the event bus that ask the notification manager for a toast.

#include <string>

#include <glm/vec4.hpp>

#include "core/event_bus/event_aggregator.h"
#include "view/loc/loc_universal_translation.h"

namespace zindle {

struct CustomNotificationEvent : IEvent {
  static constexpr bool IsValueEvent = true;
  CustomNotificationEvent(std::string titleText, std::string infoText, std::string icon, glm::vec4 titleColor)
      : TitleText(std::move(titleText)), InfoText(std::move(infoText)), Icon(std::move(icon)), TitleColor(titleColor) {}
  // When empty, the toast becomes a single info line and TitleColor is ignored.
  std::string TitleText;
  std::string InfoText;
  std::string Icon;
  glm::vec4 TitleColor;
};

struct CustomLocalizedNotificationEvent : IEvent {
  static constexpr bool IsValueEvent = true;
  CustomLocalizedNotificationEvent(std::string titleTerm, std::string infoTerm, std::string icon, glm::vec4 titleColor)
      : TitleTerm(std::move(titleTerm)), InfoTerm(std::move(infoTerm)), Icon(std::move(icon)), TitleColor(titleColor) {}
  // Chooses the layout as TitleText does above: empty means an info line.
  std::string TitleTerm;
  std::string InfoTerm;
  std::string Icon;
  glm::vec4 TitleColor;
};

// Has no title or colour, since it is shown as an info line.
struct CustomUniversalNotificationEvent : IEvent {
  static constexpr bool IsValueEvent = true;
  CustomUniversalNotificationEvent(LocUniversalTranslation translation, std::string icon)
      : Translation(std::move(translation)), Icon(std::move(icon)) {}
  LocUniversalTranslation Translation;
  std::string Icon;
};

}  // namespace zindle
