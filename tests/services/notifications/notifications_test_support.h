/*
 * Stands at both ends of the manager under test: the package it calls and the presets it asks.
 * Calls are flattened into strings, so one comparison checks order, arguments and absence of extra
 * calls, while the full contents are kept for fields the strings leave out. Nothing here raises a
 * signal by itself; tests emit those of the package interface.
 */
#pragma once
// A notification package that records what it is asked and initialises when the test says, and a
// preset that answers what the test scripts and counts its text reads.

#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/sdk/local_notifications_sdk.h"
#include "services/notifications/a_local_notification_preset.h"

namespace notifications_test {

class FakePackage final : public engine::ILocalNotificationsSdk {
 public:
  // Initialize leaves this untouched, which lets a test stay in the gap between the request and
  // its completion.
  bool initialized = false;
  std::optional<engine::NotificationInitOptions> options;
  // "init", "cancel all", "cancel 3", "once 60 #1 title|text", "repeat 60/3600 #1 ...",
  // "once @<ticks>u #1 ...", "repeat @<ticks>l/86400 #1 ...".
  std::vector<std::string> calls;
  // Filled by schedule calls alone, so its indexes differ from those of calls: after "cancel all"
  // and one schedule, the content is at 0 and its string at 1. Clearing calls does not clear it.
  std::vector<engine::NotificationContent> contents;

  void Initialize(const engine::NotificationInitOptions& o) override {
    options = o;
    calls.push_back("init");
  }
  bool IsInitialized() const override { return initialized; }
  void CancelAll() override { calls.push_back("cancel all"); }
  void Cancel(int id) override { calls.push_back(fmt::format("cancel {}", id)); }
  void ScheduleOnce(int s, const engine::NotificationContent& c) override { Record(fmt::format("once {}", s), c); }
  void ScheduleOnce(engine::NotificationDate at, const engine::NotificationContent& c) override {
    Record(fmt::format("once @{}{}", at.ticks, at.isUtc ? "u" : "l"), c);
  }
  void ScheduleRepeating(int s, int interval, const engine::NotificationContent& c) override {
    Record(fmt::format("repeat {}/{}", s, interval), c);
  }
  void ScheduleRepeating(engine::NotificationDate at, int interval, const engine::NotificationContent& c) override {
    Record(fmt::format("repeat @{}{}/{}", at.ticks, at.isUtc ? "u" : "l", interval), c);
  }

 private:
  void Record(const std::string& what, const engine::NotificationContent& c) {
    calls.push_back(fmt::format("{} #{} {}|{}", what, c.id, c.title, c.text));
    contents.push_back(c);
  }
};

class ScriptedPreset final : public zindle::ALocalNotificationPreset {
 public:
  std::optional<zindle::ScheduleSetup> answer;
  std::optional<zindle::NotificationOptions> userData;
  // Borrowed from the test and shared between presets; null turns the recording off.
  std::vector<std::string>* reads = nullptr;

  ScriptedPreset(int id, zindle::ScheduleModes mode, std::optional<zindle::ScheduleSetup> setup) : answer(setup) {
    UniqueID = id;
    ScheduleMode = mode;
  }
  std::optional<zindle::ScheduleSetup> OnRescheduleRequest(std::optional<zindle::NotificationOptions>& options) override {
    // Overwrites whatever the caller passed, even when the answer is empty.
    options = userData;
    return answer;
  }
  std::string GetLocalizedTitleString() override {
    if (reads != nullptr) reads->push_back(fmt::format("title {}", UniqueID));
    return fmt::format("t{}", UniqueID);
  }
  std::string GetLocalizedTextString() override {
    if (reads != nullptr) reads->push_back(fmt::format("text {}", UniqueID));
    return fmt::format("x{}", UniqueID);
  }
};

}  // namespace notifications_test
