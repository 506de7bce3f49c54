// The dimension-tolerance switches and the welding-symbol settings record.
#include <gtest/gtest.h>

#include "cfg_fixture.h"
#include "dimtol_cfg.h"
#include "weld_settings.h"

namespace cfgtest {
namespace {

class DimtolSwitches : public CfgHubTest {};

TEST_F(DimtolSwitches, AnyNonZeroValueIsOn) {
  const struct {
    const wchar_t* key;
    int (*read)();
    void (*write)(int);
  } switches[] = {{L"DimtolGisyakuOn", &Tvx_IsDimtolGisyakuOn, &Tvx_SetDimtolGisyakuOn},
                  {L"DimtolMTextOn", &Tvx_IsDimtolMTextOn, &Tvx_SetDimtolMTextOn},
                  {L"DimtolTextOn", &Tvx_IsDimtolTextOn, &Tvx_SetDimtolTextOn}};
  for (const auto& s : switches) {
    SCOPED_TRACE(tvx_to_utf8(s.key));
    // Read before any key is set, so the state the fixture starts from has to count as off.
    EXPECT_EQ(s.read(), 0);
    const struct {
      const wchar_t* stored;
      int on;
    } values[] = {{L"2", 1}, {L"-1", 1}, {L"0", 0}, {L"x", 0}};
    for (const auto& v : values) {
      Set(s.key, v.stored);
      EXPECT_EQ(s.read(), v.on) << tvx_to_utf8(v.stored);
    }
    // The writers store plain 1 or 0, so a value such as 2 does not survive being written again.
    s.write(1);
    EXPECT_EQ(U(Get(s.key)), "1");
    s.write(0);
    EXPECT_EQ(U(Get(s.key)), "0");
  }
}

TEST(DimtolSwitchesWithoutHub, ReadAsOff) {
  // Cleared first, so the message found below can only come from these three reads. The test uses
  // no fixture, because the reads have to run without the hub.
  tvx_transcript_clear();
  EXPECT_EQ(Tvx_IsDimtolGisyakuOn(), 0);
  EXPECT_EQ(Tvx_IsDimtolMTextOn(), 0);
  EXPECT_EQ(Tvx_IsDimtolTextOn(), 0);
  EXPECT_NE(tvx_transcript().find(L"cannot found TvxDll.arx."), std::wstring::npos);
}

class DimtolDialog : public CfgHubTest {
 protected:
  // Runs the dialog on a script of events. Leftover events are dropped first, and the script must
  // be queued before the call. The result is TRUE for ok and FALSE for cancel.
  static BOOL Run(const wchar_t* events) {
    tvx_events_clear();
    tvx_events_push(events);
    return Tvx_RunDimTolConfig(nullptr);
  }
  // The digits stand in the order of boxes 432, 433 and 434, so checking 432 and 434 gives 101.
  static std::string Switches() {
    return U(Get(L"DimtolGisyakuOn")) + U(Get(L"DimtolMTextOn")) + U(Get(L"DimtolTextOn"));
  }
};

TEST_F(DimtolDialog, OkStoresTheThreeBoxesCancelStoresNothing) {
  EXPECT_EQ(Run(L">> check 432 1\n>> check 434 1\n>> ok\n"), TRUE);
  EXPECT_EQ(Switches(), "101");
  // The boxes start from the stored values; cancelled changes stay out of the store.
  EXPECT_EQ(Run(L">> check 432 0\n>> check 433 1\n>> cancel\n"), FALSE);
  EXPECT_EQ(Switches(), "101");
  // The script touches box 433 alone. The result is 111 because the other two opened checked from
  // the stored 101.
  EXPECT_EQ(Run(L">> check 433 1\n>> ok\n"), TRUE);
  EXPECT_EQ(Switches(), "111");
}

TEST_F(DimtolDialog, OnlyExactlyOneChecksABox) {
  // The readers take 2 as on, the dialog shows it unchecked and OK stores what it shows.
  Set(L"DimtolTextOn", L"2");
  EXPECT_EQ(Tvx_IsDimtolTextOn(), 1);
  EXPECT_EQ(Run(L">> ok\n"), TRUE);
  EXPECT_EQ(Switches(), "000");
}

class WeldRecord : public CfgHubTest {};

TEST_F(WeldRecord, LoadTakesDefaultsForMissingKeysAndStoreWritesEveryKey) {
  Set(L"TvxWeld/ArrowSize", L"5");
  Set(L"TvxWeld/WeldSymLineWeight", L"35");
  CCfgWeldSettings weld;
  // Until Load runs, the weight is -1 and the texts are empty; the defaults come from Load.
  EXPECT_EQ(weld.m_nLineWeight, -1);
  EXPECT_EQ(U(weld.Text(0)), "");
  weld.Load();
  EXPECT_EQ(U(weld.Text(0)), "溶接線");
  EXPECT_EQ(U(weld.Text(2)), "5");
  EXPECT_EQ(U(weld.Text(7)), "JIS Z3021:2010");
  EXPECT_EQ(weld.m_nLineWeight, 35);
  weld.Text(18) = L"4.5";
  weld.Store();
  // Keys that were missing before must exist now, since Store also writes the defaults that Load
  // filled in.
  for (int i = 0; i < CCfgWeldSettings::kMemberCount; ++i)
    EXPECT_NE(U(Get(CCfgWeldSettings::KeyOf(i))), "<none>") << i;
  EXPECT_EQ(U(Get(L"TvxWeld/WeldAllAroundDia")), "4.5");
  EXPECT_EQ(U(Get(L"TvxWeld/WeldSymLineWeight")), "35");
  EXPECT_EQ(U(Get(L"TvxWeld/ArrowName")), "ARRI");
}

TEST_F(WeldRecord, ResetAndCopy) {
  CCfgWeldSettings a;
  a.Load();
  a.Text(1) = L"DOT";
  a.m_nLineWeight = 50;
  CCfgWeldSettings b;
  b.Copy(&a);
  EXPECT_EQ(U(b.Text(1)), "DOT");
  EXPECT_EQ(b.m_nLineWeight, 50);
  // A null source and the record itself are both accepted and leave the contents as they were.
  b.Copy(nullptr);
  b.Copy(&b);
  EXPECT_EQ(U(b.Text(1)), "DOT");
  Set(L"TvxWeld/ArrowName", L"kept");
  // Reset takes the built-in defaults and not the stored values, which is why the key is set to
  // another text just before.
  b.Reset();
  EXPECT_EQ(U(b.Text(1)), "ARRI");
  EXPECT_EQ(b.m_nLineWeight, CCfgWeldSettings::kDefaultLineWeight);
  EXPECT_EQ(U(b.Text(15)), "6");
  EXPECT_EQ(U(Get(L"TvxWeld/ArrowName")), "kept");  // the store is not touched
}

}  // namespace
}  // namespace cfgtest
