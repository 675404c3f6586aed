/*
 * Defers the base class's cancel-and-schedule step until the save data has loaded.
 */
#include "services/notifications/zindle_notifications_manager.h"

#include "gameplay/save/callbacks_on_ready.h"
#include "gameplay/save/save_data.h"

namespace zindle {

void ZindleNotificationsManager::OnInitialized() {
  // The callback holds a Ref and tests it when run, since the manager may be destroyed while the
  // save is still loading.
  engine::Ref<ZindleNotificationsManager> self(this);
  SaveData::DoWhenLoaded(CallbacksOnReady::Callback(this, 0,
                                                    [self] {
                                                      if (self) self->CancelAllAndScheduleGameStart();
                                                    }),
                         CallOrderPriority::Late);
}

}  // namespace zindle
