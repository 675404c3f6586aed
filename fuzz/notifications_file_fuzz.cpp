// The local-notification package's saved file: a document is refused with a reason, or read into
// entries each within its ranges; what is read writes back as a file that reads to the same.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/engine/clock.h"
#include "platform/sdk/local_notifications.h"

namespace {

bool Same(const engine::ScheduledNotification& a, const engine::ScheduledNotification& b) {
  const engine::NotificationContent& x = a.content;
  const engine::NotificationContent& y = b.content;
  return x.id == y.id && x.title == y.title && x.text == y.text && x.userData == y.userData && x.profile == y.profile &&
         x.badgeNumber == y.badgeNumber && x.buttons == y.buttons && a.fireAtTicks == b.fireAtTicks &&
         a.intervalSeconds == b.intervalSeconds && a.scheduledAtTicks == b.scheduledAtTicks;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::MuteLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::NotificationsFile file;
  std::string problem;
  if (!engine::ParseNotificationsFile(fuzz::Text(data, size), file, problem)) {
    if (problem.empty()) fuzz::Fail("a file was refused without a reason");
    if (!file.scheduled.empty() || file.clickOnNextStart) fuzz::Fail("a refused file gave entries");
    return 0;
  }
  for (const engine::ScheduledNotification& n : file.scheduled) {
    if (n.fireAtTicks < 0 || n.fireAtTicks > engine::clock_ticks::Max) fuzz::Fail("a time out of range was taken");
    if (n.intervalSeconds < 0 || n.intervalSeconds > engine::LocalNotifications::kMaxDelaySeconds) {
      fuzz::Fail("an interval out of range was taken");
    }
  }
  // Invalid UTF-8 is written as U+FFFD, so texts may change once; the second round must not.
  const std::string written = engine::WriteNotificationsFile(file);
  engine::NotificationsFile again;
  if (!engine::ParseNotificationsFile(written, again, problem)) fuzz::Fail("a written file does not read: " + problem);
  if (again.scheduled.size() != file.scheduled.size() || again.clickOnNextStart != file.clickOnNextStart) {
    fuzz::Fail("written and read again, the entries changed:\n" + written);
  }
  engine::NotificationsFile third;
  if (!engine::ParseNotificationsFile(engine::WriteNotificationsFile(again), third, problem)) {
    fuzz::Fail("a file written twice does not read: " + problem);
  }
  for (std::size_t i = 0; i < again.scheduled.size(); ++i) {
    if (!Same(again.scheduled[i], third.scheduled[i])) fuzz::Fail("written twice, an entry changed:\n" + written);
  }
  return 0;
}
