// Windows touched from worker threads while the command thread owns the pump.
//
// One lock (the UI lock) serialises the window functions a worker may call: creating and destroying
// windows and dialogs, SendMessage (and with it Get/SetWindowText, control messages), EndDialog and
// FindWindow; PostMessage and timers have their own lock. The command thread holds the UI lock while
// it dispatches and lets workers in each time it pumps (tvx_pump_messages, tvx_wait_pumping, modal
// loops), so a worker's call runs between two messages, never inside one.
#pragma once

#include "win/wintypes.h"

namespace tvx::ui {

// Recursive on the owning thread.
TVX_PLATFORM_API void UiLockAcquire();
TVX_PLATFORM_API void UiLockRelease();
// Called by the pump: when this thread holds the UI lock and a worker waits for it, hands the lock
// over, waits until the worker's call is done, then takes it back with the same depth.
TVX_PLATFORM_API void UiLockYield();

class UiLock {
 public:
  UiLock() { UiLockAcquire(); }
  ~UiLock() { UiLockRelease(); }
  UiLock(const UiLock&) = delete;
  UiLock& operator=(const UiLock&) = delete;
};

}  // namespace tvx::ui
