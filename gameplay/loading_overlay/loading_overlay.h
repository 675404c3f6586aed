#pragma once
// An overlay shown while at least one caller asks for it: every Show needs its own Hide. The
// request count is class-level and shared by every overlay; it never drops below zero, so a stray
// extra Hide (an advert reporting both its close and a failure) cannot keep the overlay from
// showing later.
//
// Class-level state: the request count, back to 0 on ResetClassState() (run by the reload reset).

#include "core/util/singleton.h"

namespace zindle {

class LoadingOverlay : public Singleton<LoadingOverlay> {
 public:
  // One more request; the overlay shows. Without an overlay instance only the count changes.
  static void Show();
  // One request fewer; the overlay hides once none is left. A Hide without a pending request is
  // logged and changes nothing.
  static void Hide();

  // The overlay's object is active exactly while requests are pending.
  void UpdateState();

  // Before the first frame, so an overlay that arrives while requests are pending shows at once.
  void Start() override;

  static int PendingRequests() { return _semaphore; }
  static void ResetClassState();

 private:
  static void UpdateInstance();

  static int _semaphore;
};

}  // namespace zindle
