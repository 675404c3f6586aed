/*
 * Repeats each analytics call on the listed back ends through ForEach, which holds the loop and
 * the null check in one place. The calls run one after another on the caller's thread, and nothing
 * is stored or queued here.
 */
#include "services/analytics/multi_analytics_manager.h"

namespace zindle {

// This template is defined here and not in the header, which works because its callers are all in
// this file.
template <class Call>
void MultiAnalyticsManager::ForEach(const Call& call) const {
  // A back end gone meanwhile is passed over.
  for (const engine::Ref<AAnalyticsImplementation>& i : Implementations) {
    if (AAnalyticsImplementation* target = i.Get()) call(*target);
  }
}

void MultiAnalyticsManager::LogEvent(const std::string& eventName) {
  ForEach([&](AAnalyticsImplementation& i) { i.LogEvent(eventName); });
}

void MultiAnalyticsManager::LogEvent(const std::string& eventName, const std::string& parameterName, int value) {
  ForEach([&](AAnalyticsImplementation& i) { i.LogEvent(eventName, parameterName, value); });
}

// The value keeps its type inside the lambda, so each back end is called through the same 64-bit
// form.
void MultiAnalyticsManager::LogEvent(const std::string& eventName, const std::string& parameterName, std::int64_t value) {
  ForEach([&](AAnalyticsImplementation& i) { i.LogEvent(eventName, parameterName, value); });
}

void MultiAnalyticsManager::LogEvent(const std::string& eventName, const std::string& parameterName, double value) {
  ForEach([&](AAnalyticsImplementation& i) { i.LogEvent(eventName, parameterName, value); });
}

void MultiAnalyticsManager::LogEvent(const std::string& eventName, const std::string& parameterName,
                                     const std::string& value) {
  ForEach([&](AAnalyticsImplementation& i) { i.LogEvent(eventName, parameterName, value); });
}

// The list is handed on as it came, missing entries included, so leaving those out is up to each
// back end.
void MultiAnalyticsManager::LogEvent(const std::string& eventName, const AnalyticsParameters& parameters) {
  ForEach([&](AAnalyticsImplementation& i) { i.LogEvent(eventName, parameters); });
}

void MultiAnalyticsManager::SetUserProperty(const std::string& propertyName, const std::string& value) {
  ForEach([&](AAnalyticsImplementation& i) { i.SetUserProperty(propertyName, value); });
}

// Repeats are not filtered: the same screen set twice is forwarded twice.
void MultiAnalyticsManager::SetCurrentScreen(const std::string& screenName, const std::string& screenClass) {
  ForEach([&](AAnalyticsImplementation& i) { i.SetCurrentScreen(screenName, screenClass); });
}

}  // namespace zindle
