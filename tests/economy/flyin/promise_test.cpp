/*
 * Checks a one-shot promise: callbacks run in the order they were attached, one attached after
 * resolution runs at once, and a default-constructed promise has no state, so calls on it do
 * nothing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/flyin/promise.h"

namespace flyin_test {
namespace {

TEST(PromiseTest, ResolvesOnceAndRunsCallbacksInOrderWhenAttachedBeforeOrAfter) {
  auto p = zindle::Promise<int>::Create();
  std::vector<std::string> log;
  p.Then([&](const int& v) { log.push_back("then " + std::to_string(v)); });
  p.Finally([&] {
    log.push_back("finally");
    // Attached while resolving: runs at once, after the value is set.
    p.Then([&](const int& v) { log.push_back("late " + std::to_string(v)); });
  });
  EXPECT_FALSE(p.IsResolved());
  p.Resolve(4);
  // The second value is dropped: Value() stays 4 and no callback runs again, so the log keeps a
  // single "then".
  p.Resolve(9);
  EXPECT_EQ(p.Value(), 4);
  p.Then([&](const int& v) { log.push_back("after " + std::to_string(v)); });
  EXPECT_EQ(log, (std::vector<std::string>{"then 4", "finally", "late 4", "after 4"}));

  zindle::Promise<int> none;
  EXPECT_FALSE(static_cast<bool>(none));
  none.Then([&](const int&) { log.push_back("never"); });
  none.Resolve(1);
  EXPECT_FALSE(none.IsResolved());
  EXPECT_EQ(log.size(), 4u);
  EXPECT_TRUE(zindle::Promise<int>::Resolved(3).IsResolved());
}

}  // namespace
}  // namespace flyin_test
