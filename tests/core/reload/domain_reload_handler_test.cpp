/*
 * Registers four callbacks while the test program's globals are initialised and expects a reload
 * to run the clear callbacks before the execute methods. The callbacks append to one shared log,
 * so each test empties it and sets g_failExecute before calling OnRuntimeLoad.
 */
#include "core/reload/domain_reload_handler.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using zindle::DomainReloadHandler;

int g_counter = 7;
std::vector<std::string> g_log;
bool g_failExecute = false;

const bool kClearFails = DomainReloadHandler::RegisterClearOnReload("failing", [] {
  g_log.push_back("clear-fail");
  // An error in a clear callback does not stop the reset: the first test still expects "clear" in
  // the log and g_counter at 0 after this throw.
  throw std::runtime_error("cannot clear");
});
const bool kClearCounter = DomainReloadHandler::RegisterClearOnReload("g_counter", [] {
  g_log.push_back("clear");
  g_counter = 0;
});
const bool kExecuteFirst = DomainReloadHandler::RegisterExecuteOnReload("first", [] {
  g_log.push_back("exec1");
  if (g_failExecute) throw std::runtime_error("set-up failed");
});
const bool kExecuteSecond = DomainReloadHandler::RegisterExecuteOnReload("second", [] { g_log.push_back("exec2"); });

TEST(DomainReloadHandler, ClearsEverythingThenRunsMethodsOnceEach) {
  g_log.clear();
  g_failExecute = false;
  g_counter = 7;
  DomainReloadHandler::OnRuntimeLoad();
  EXPECT_EQ(g_counter, 0);
  EXPECT_EQ(g_log, (std::vector<std::string>{"clear-fail", "clear", "exec1", "exec2"}));
}

TEST(DomainReloadHandler, FailingMethodEndsTheResetAndReachesTheCaller) {
  g_log.clear();
  g_failExecute = true;
  EXPECT_THROW(DomainReloadHandler::OnRuntimeLoad(), std::runtime_error);
  EXPECT_EQ(g_log, (std::vector<std::string>{"clear-fail", "clear", "exec1"}));
  g_failExecute = false;
}

}  // namespace
