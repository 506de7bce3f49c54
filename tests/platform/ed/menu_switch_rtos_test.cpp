// Screen and tablet menus switched by name, and the editor's real-to-text conversion.
#include <gtest/gtest.h>

#include "ed/ed.h"
#include "ed/menucmd.h"
#include "ed/rtos.h"
#include "test_support.h"

TEST(MenuSwitch, ScreenAndTabletMenusSwitchByNameAndAreTraced) {
  tvx_menu_switches_clear();
  EXPECT_EQ(acedMenuCmd(L"S=PELMAR_SELECT"), RTNORM);
  EXPECT_EQ(acedMenuCmd(L"s=snapf"), RTNORM);
  EXPECT_EQ(acedMenuCmd(L"T2=PELMAR_TAB"), RTNORM);
  EXPECT_EQ(acedMenuCmd(L"S="), RTERROR);
  EXPECT_EQ(acedMenuCmd(L"P1=POP"), RTERROR);
  EXPECT_EQ(acedMenuCmd(L"T1=X"), RTERROR);
  // The trace holds accepted switches only, in call order, with the menu letter in upper case and
  // the name as typed: s=snapf becomes S=snapf.
  EXPECT_EQ(tvx_menu_switches(), (std::vector<std::wstring>{L"S=PELMAR_SELECT", L"S=snapf", L"T2=PELMAR_TAB"}));
  // The DIESEL form is unchanged.
  EXPECT_EQ(acedMenuCmd(L"M=$(if,1,yes,no)"), RTKWORD);
  EXPECT_EQ(tvx_menu_switches().size(), 3u);
  tvx_menu_switches_clear();
  EXPECT_TRUE(tvx_menu_switches().empty());
}

TEST(RealToText, CurrentUnitsAndPrecisionUnderDimzin) {
  ASSERT_NE(tvx_doc_new(), nullptr);
  auto set = [](const wchar_t* name, int v) {
    resbuf rb;
    rb.restype = RTSHORT;
    rb.resval.rint = static_cast<short>(v);
    ASSERT_EQ(acedSetVar(name, &rb), RTNORM);
  };
  struct Case {
    int dimzin;
    double value;
    const wchar_t* text;
  };
  set(L"LUNITS", 2);
  set(L"LUPREC", 4);
  // DIMZIN 8 drops trailing zeros and a bare decimal point, so 40.0000 becomes 40; the leading
  // zero of -0.25 stays.
  for (const Case& c : {Case{0, 40, L"40.0000"}, Case{8, 40, L"40"}, Case{8, 12.5, L"12.5"}, Case{8, -0.25, L"-0.25"},
                        Case{8, 0, L"0"}}) {
    set(L"DIMZIN", c.dimzin);
    wchar_t text[32] = L"";
    // -1 for units and for precision selects the current LUNITS and LUPREC set above.
    ASSERT_EQ(acedRToS(c.value, -1, -1, text), RTNORM);
    EXPECT_STREQ(text, c.text) << c.value;
  }
  // Even without trailing zeros, 12345.5 needs seven characters and a terminator, so the call must
  // fail instead of writing past three.
  wchar_t small[3];
  EXPECT_EQ(acedRToS(12345.5, 2, 2, small), RTERROR);
}
