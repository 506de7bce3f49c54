// The UI lock: a recursive lock that the pump can hand to a waiting worker between two messages.
#include "mfc/threads.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace tvx::ui {
namespace {

struct UiMutex {
  std::mutex m;
  std::condition_variable cv;
  std::thread::id owner;
  int depth = 0;
  int waiting = 0;
  unsigned long long served = 0;  // contended acquisitions so far
};

UiMutex& M() {
  static UiMutex u;
  return u;
}

}  // namespace

void UiLockAcquire() {
  UiMutex& u = M();
  std::unique_lock<std::mutex> l(u.m);
  auto me = std::this_thread::get_id();
  if (u.depth > 0 && u.owner == me) {
    ++u.depth;
    return;
  }
  ++u.waiting;
  u.cv.wait(l, [&] { return u.depth == 0; });
  --u.waiting;
  ++u.served;
  u.owner = me;
  u.depth = 1;
  u.cv.notify_all();  // a yielding pump waits for this hand-over
}

void UiLockRelease() {
  UiMutex& u = M();
  std::unique_lock<std::mutex> l(u.m);
  if (u.depth == 0 || u.owner != std::this_thread::get_id()) return;
  if (--u.depth == 0) {
    u.owner = std::thread::id();
    u.cv.notify_all();
  }
}

void UiLockYield() {
  UiMutex& u = M();
  std::unique_lock<std::mutex> l(u.m);
  auto me = std::this_thread::get_id();
  if (u.depth == 0 || u.owner != me || u.waiting == 0) return;
  int saved = u.depth;
  u.depth = 0;
  u.owner = std::thread::id();
  u.cv.notify_all();
  // Every worker waiting now has its turn before the lock comes back (later calls do not hold the
  // pump up).
  unsigned long long target = u.served + static_cast<unsigned long long>(u.waiting);
  u.cv.wait(l, [&] { return u.served >= target && u.depth == 0; });
  u.owner = me;
  u.depth = saved;
}

}  // namespace tvx::ui
