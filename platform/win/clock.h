// The injectable clock. Time moves only when someone advances it (Sleep, pump waits, timers, wait
// directives of the event stream), so a test that waits 1000 ms takes no time. Tests start at a
// fixed instant (2019-04-01 10:00:00.000, local time = UTC, tick count 100000); the console starts
// from the real wall clock with tvx_clock_set_real_start().
#pragma once

#include <cstdint>
#include <functional>

#include "win/wintypes.h"

TVX_PLATFORM_API DWORD GetTickCount();
TVX_PLATFORM_API ULONGLONG GetTickCount64();
TVX_PLATFORM_API DWORD timeGetTime();
TVX_PLATFORM_API void GetLocalTime(SYSTEMTIME* st);
TVX_PLATFORM_API void GetSystemTime(SYSTEMTIME* st);
TVX_PLATFORM_API void GetSystemTimeAsFileTime(FILETIME* ft);
// Advances the clock by ms (listeners run); never sleeps.
TVX_PLATFORM_API void Sleep(DWORD ms);
TVX_PLATFORM_API BOOL QueryPerformanceCounter(LARGE_INTEGER* counter);
TVX_PLATFORM_API BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);

// Moves the clock forward by ms and then calls every listener with the new tick count. A listener
// may advance the clock again (its own listeners then run for that move). Listeners run on the
// thread that moves the clock (a worker's Sleep too), so they should only queue work.
TVX_PLATFORM_API void tvx_clock_advance(DWORD ms);
// Registers a listener; returns an id for tvx_clock_remove_listener.
TVX_PLATFORM_API int tvx_clock_add_listener(std::function<void(DWORD now)> listener);
TVX_PLATFORM_API void tvx_clock_remove_listener(int id);
// Starts from the real wall clock and the real time zone (the clock still moves only when advanced).
TVX_PLATFORM_API void tvx_clock_set_real_start();
// Sets the instant (local time; UTC offset in minutes) and the tick count.
TVX_PLATFORM_API void tvx_clock_set(const SYSTEMTIME& local, int utcOffsetMinutes, ULONGLONG tick);
// Back to the fixed start.
TVX_PLATFORM_API void tvx_clock_reset();
// Milliseconds since 1970-01-01 UTC of the current instant.
TVX_PLATFORM_API std::int64_t tvx_clock_unix_ms();
