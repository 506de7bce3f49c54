/*
 * Keeps the program's own time: a UTC instant in milliseconds, a local offset and a tick count,
 * all of which stand still until a call here changes them. The calendar getters read the instant
 * under g_mutex and convert it with FromUnixMs, while the tick getters only load the atomic.
 * tvx_clock_advance, also reached through Sleep, adds the same amount to instant and tick and then
 * calls the listeners with the lock released. The set, reset and real-start calls replace all
 * three values and call no listener, so the tick can jump in either direction there.
 */
#include "win/clock.h"

#include <atomic>
#include <ctime>
#include <map>
#include <mutex>
#include <vector>

namespace {

// The instant is kept as milliseconds since 1970-01-01 UTC plus the local offset; the tick count
// moves with it.
constexpr std::int64_t kFixedStartUnixMs = 1554112800000LL;  // 2019-04-01 10:00:00.000 UTC
constexpr ULONGLONG kFixedStartTick = 100000;

// Guards the instant, the offset, the listener map and the next id, and orders the writers of
// g_tick. It is not recursive: code that holds it must not call a function that locks it, such as
// tvx_clock_unix_ms.
std::mutex g_mutex;
std::int64_t g_unix_ms = kFixedStartUnixMs;
int g_offset_minutes = 0;
// Written under g_mutex with the instant; read alone without it (every window message stamps its time).
std::atomic<ULONGLONG> g_tick{kFixedStartTick};
int g_next_listener = 1;
// Callers hold g_mutex. The map is never freed, so code running during static destruction can
// still use it. Ids only grow, so iteration follows the order of registration.
std::map<int, std::function<void(DWORD)>>& Listeners() {
  static auto* m = new std::map<int, std::function<void(DWORD)>>();
  return *m;
}

// Days from civil date (proleptic Gregorian), after H. Hinnant's algorithm.
std::int64_t DaysFromCivil(int y, unsigned m, unsigned d) {
  // Years are counted from March, which puts the leap day at the very end; January and February
  // belong to the year before.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // With March as month 0, (153 * month + 2) / 5 is the number of days before the month: April,
  // month 1, gives 155 / 5 = 31.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

SYSTEMTIME FromUnixMs(std::int64_t ms) {
  // Rounds down for instants before 1970 too, so that rem stays within one day: ms = -1 gives day
  // -1 and rem 86399999.
  std::int64_t days = ms >= 0 ? ms / 86400000 : -((-ms + 86399999) / 86400000);
  std::int64_t rem = ms - days * 86400000;
  std::int64_t z = days + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(y);
  st.wMonth = static_cast<WORD>(m);
  st.wDay = static_cast<WORD>(d);
  st.wDayOfWeek = static_cast<WORD>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday (4)
  st.wHour = static_cast<WORD>(rem / 3600000);
  st.wMinute = static_cast<WORD>(rem / 60000 % 60);
  st.wSecond = static_cast<WORD>(rem / 1000 % 60);
  st.wMilliseconds = static_cast<WORD>(rem % 1000);
  return st;
}

std::int64_t ToUnixMs(const SYSTEMTIME& st) {
  return DaysFromCivil(st.wYear, st.wMonth, st.wDay) * 86400000 + st.wHour * 3600000LL +
         st.wMinute * 60000LL + st.wSecond * 1000LL + st.wMilliseconds;
}

}  // namespace

// Shared with the file-time conversions.
std::int64_t tvx_clock_civil_to_unix_ms(const SYSTEMTIME& st) {
  return ToUnixMs(st);
}
SYSTEMTIME tvx_clock_unix_ms_to_civil(std::int64_t ms) {
  return FromUnixMs(ms);
}
int tvx_clock_utc_offset_minutes() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_offset_minutes;
}

DWORD GetTickCount() {
  // Keeps the low 32 bits, so the count wraps after 2^32 ms, about 49.7 days, while GetTickCount64
  // goes on.
  return static_cast<DWORD>(g_tick.load(std::memory_order_acquire));
}
ULONGLONG GetTickCount64() {
  return g_tick.load(std::memory_order_acquire);
}
DWORD timeGetTime() {
  return GetTickCount();
}

void GetSystemTime(SYSTEMTIME* st) {
  if (!st) return;
  std::lock_guard<std::mutex> lock(g_mutex);
  *st = FromUnixMs(g_unix_ms);
}

void GetLocalTime(SYSTEMTIME* st) {
  if (!st) return;
  std::lock_guard<std::mutex> lock(g_mutex);
  *st = FromUnixMs(g_unix_ms + g_offset_minutes * 60000LL);
}

void GetSystemTimeAsFileTime(FILETIME* ft) {
  if (!ft) return;
  std::int64_t ms = tvx_clock_unix_ms();
  // FILETIME counts units of 100 ns from 1601: the sum moves the origin back from 1970, and 10000
  // units make a millisecond.
  std::uint64_t v = static_cast<std::uint64_t>(ms + 11644473600000LL) * 10000ULL;
  ft->dwLowDateTime = static_cast<DWORD>(v);
  ft->dwHighDateTime = static_cast<DWORD>(v >> 32);
}

std::int64_t tvx_clock_unix_ms() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_unix_ms;
}

void tvx_clock_advance(DWORD ms) {
  DWORD now;
  std::vector<std::function<void(DWORD)>> listeners;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    ULONGLONG tick = g_tick.load(std::memory_order_relaxed) + ms;
    g_tick.store(tick, std::memory_order_release);
    g_unix_ms += ms;
    now = static_cast<DWORD>(tick);
    // The listeners are copied here and called after the lock is released, so that one may read or
    // advance the clock or remove itself without a deadlock. One removed during the round is still
    // called from the copy.
    for (auto& [id, fn] : Listeners()) listeners.push_back(fn);
  }
  for (auto& fn : listeners) fn(now);
}

void Sleep(DWORD ms) {
  // INFINITE moves nothing, but the listeners still run.
  tvx_clock_advance(ms == INFINITE ? 0 : ms);
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* counter) {
  if (!counter) return FALSE;
  counter->QuadPart = static_cast<LONGLONG>(GetTickCount64() * 1000);  // microseconds
  return TRUE;
}
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
  if (!frequency) return FALSE;
  frequency->QuadPart = 1000000;
  return TRUE;
}

int tvx_clock_add_listener(std::function<void(DWORD now)> listener) {
  std::lock_guard<std::mutex> lock(g_mutex);
  int id = g_next_listener++;
  Listeners()[id] = std::move(listener);
  return id;
}

void tvx_clock_remove_listener(int id) {
  std::lock_guard<std::mutex> lock(g_mutex);
  Listeners().erase(id);
}

void tvx_clock_set_real_start() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  time_t secs = ts.tv_sec;
  tm local{};
  localtime_r(&secs, &local);
  std::lock_guard<std::mutex> lock(g_mutex);
  g_unix_ms = static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
  // tm_gmtoff is in seconds east of UTC: nine hours ahead is 32400, stored as 540.
  g_offset_minutes = static_cast<int>(local.tm_gmtoff / 60);
  timespec mono{};
  clock_gettime(CLOCK_MONOTONIC, &mono);
  g_tick.store(static_cast<ULONGLONG>(mono.tv_sec) * 1000 + mono.tv_nsec / 1000000, std::memory_order_release);
}

void tvx_clock_set(const SYSTEMTIME& local, int utcOffsetMinutes, ULONGLONG tick) {
  std::lock_guard<std::mutex> lock(g_mutex);
  // The argument is local time, the stored instant UTC: 10:00 with an offset of 540 is kept as
  // 01:00.
  g_unix_ms = ToUnixMs(local) - utcOffsetMinutes * 60000LL;
  g_offset_minutes = utcOffsetMinutes;
  g_tick.store(tick, std::memory_order_release);
}

void tvx_clock_reset() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_unix_ms = kFixedStartUnixMs;
  g_offset_minutes = 0;
  g_tick.store(kFixedStartTick, std::memory_order_release);
}
