// The injectable clock: time moves only when advanced, listeners see every move.
#include <gtest/gtest.h>

#include <vector>

#include "win/win.h"

namespace {

// Drives the simulated clock through Sleep and tvx_clock_advance and reads it back through the
// Windows time calls, which must all agree. The clock is shared by the whole process, so each test
// first resets or sets it.
TEST(Clock, StartsAtAFixedInstantAndMovesOnlyWhenAdvanced) {
  tvx_clock_reset();
  EXPECT_EQ(GetTickCount(), 100000u);
  SYSTEMTIME st;
  GetLocalTime(&st);
  EXPECT_EQ(st.wYear, 2019);
  EXPECT_EQ(st.wMonth, 4);
  EXPECT_EQ(st.wDay, 1);
  EXPECT_EQ(st.wHour, 10);
  EXPECT_EQ(st.wDayOfWeek, 1);  // a Monday
  EXPECT_EQ(GetTickCount(), 100000u);
  Sleep(1000);  // takes no real time
  EXPECT_EQ(GetTickCount(), 101000u);
  // Sleep already used 1000 ms, so the total is one day and 250 ms.
  tvx_clock_advance(86400000 - 1000 + 250);
  GetLocalTime(&st);
  EXPECT_EQ(st.wDay, 2);
  EXPECT_EQ(st.wMilliseconds, 250);
  EXPECT_EQ(GetTickCount64(), 100000u + 86400000u + 250u);
}

TEST(Clock, ListenersSeeEveryMove) {
  tvx_clock_reset();
  std::vector<DWORD> seen;
  int id = tvx_clock_add_listener([&](DWORD now) { seen.push_back(now); });
  // A listener that advances again (a timer that sleeps) sees its own move too.
  int nested = tvx_clock_add_listener([](DWORD now) {
    // The exact match stops the recursion: the inner move reports 100520, which does not advance
    // again.
    if (now == 100500) tvx_clock_advance(20);
  });
  Sleep(500);
  tvx_clock_remove_listener(nested);
  tvx_clock_advance(1);
  tvx_clock_remove_listener(id);
  tvx_clock_advance(1);
  EXPECT_EQ(seen, (std::vector<DWORD>{100500, 100520, 100521}));
}

TEST(Clock, SetAndRealStart) {
  // The third field is the day of the week, so the date is December 31.
  SYSTEMTIME local = {2024, 12, 0, 31, 23, 59, 59, 900};
  // The offset is 540 minutes: 23:59 local is 14:59 UTC.
  tvx_clock_set(local, 9 * 60, 5000);
  SYSTEMTIME utc, loc;
  GetSystemTime(&utc);
  EXPECT_EQ(utc.wHour, 14);
  // Adds the 100 ms missing to midnight, rolling over into 2025.
  Sleep(100);
  GetLocalTime(&loc);
  EXPECT_EQ(loc.wYear, 2025);
  EXPECT_EQ(loc.wMonth, 1);
  EXPECT_EQ(loc.wDay, 1);
  EXPECT_EQ(GetTickCount(), 5100u);
  FILETIME ft, lft;
  GetSystemTimeAsFileTime(&ft);
  FileTimeToLocalFileTime(&ft, &lft);
  SYSTEMTIME back;
  FileTimeToSystemTime(&lft, &back);
  EXPECT_EQ(back.wYear, 2025);
  tvx_clock_set_real_start();
  GetLocalTime(&loc);
  EXPECT_GE(loc.wYear, 2024);
  tvx_clock_reset();
}

}  // namespace
