// The tab-bar GUI as a user meets it in tvxcad: the first start, a second start with the same
// registry, and a palette button pressed with the mouse, the drawing read back by ezdxf.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "host.h"
#include "test_support.h"
#include "tvx_regkey.h"

namespace {

struct ScriptRun {
  int status = -1;
  std::string out;
  std::string dxf;
};

// One tvxcad run; the registry is kept between the runs of one test.
ScriptRun Tvxcad(const std::string& name, const std::string& script) {
  std::string dir = tvxtest::SandboxDir();
  ScriptRun run;
  std::string scr = tvxtest::WriteFile(dir + "/" + name + ".scr", script);
  run.dxf = dir + "/" + name + ".dxf";
  std::string out = dir + "/" + name + ".out";
  std::string cmd = "'" + tvxtest::BinDir() + "/tvxcad' --registry '" + dir + "/registry.db' --script '" + scr +
                    "' --save '" + run.dxf + "' > '" + out + "' 2>&1 < /dev/null";
  run.status = std::system(cmd.c_str());
  run.out = tvxtest::ReadFile(out);
  return run;
}

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

}  // namespace

TEST(TabBarConsole, TheFirstStartDocksTheToolbarsAndTheSecondOnlyAttaches) {
  // The toolbar manager's prompt appears once per toolbar it makes or docks.
  const std::string prompt = "ツールバー名を入力";
  // The first set-up of the user set has the customisation module write the eight default tabs,
  // and marks the set done, so that later starts do not write them again.
  ScriptRun first = Tvxcad("first", "TVX_StartTb\n");
  ASSERT_EQ(first.status, 0) << first.out;
  EXPECT_GE(Count(first.out, prompt), 7) << first.out;
  const std::string db = tvxtest::SandboxDir() + "/registry.db";
  const CString lastTab = Tvx_GetProfileRegKey() + L"\\Settings\\User00\\Tab07";
  ASSERT_EQ(tvx_registry_open(db.c_str()), ERROR_SUCCESS);
  {
    CTvxRegKey key;
    ASSERT_TRUE(key.Open(lastTab, 1));
    TCHAR caption[256] = L"";
    EXPECT_TRUE(key.GetString(L"TabText", caption));
    EXPECT_EQ(std::wstring(caption), L"設定");
    EXPECT_EQ(key.GetDword(L"BtnLot", 0), 9u);
    key.SetString(L"TabText", L"mine");
  }
  tvx_registry_close();
  ScriptRun second = Tvxcad("second", "TVX_StartTb\nTVX_StartTb\n");
  ASSERT_EQ(second.status, 0) << second.out;
  EXPECT_EQ(Count(second.out, prompt), 0) << second.out;
  ASSERT_EQ(tvx_registry_open(db.c_str()), ERROR_SUCCESS);
  {
    CTvxRegKey key;
    ASSERT_TRUE(key.Open(lastTab, 0));
    TCHAR caption[256] = L"";
    EXPECT_TRUE(key.GetString(L"TabText", caption));
    EXPECT_EQ(std::wstring(caption), L"mine");
  }
  tvx_registry_close();
}

TEST(TabBarConsole, APaletteItemPressedWithTheMouseRunsItsMacro) {
  ScriptRun first = Tvxcad("first", "TVX_StartTb\n");
  ASSERT_EQ(first.status, 0) << first.out;
  // The user set the second run finds: tab 2 "作成" with a button that sets USERI1.
  CString user = Tvx_GetProfileRegKey() + L"\\Settings\\User00";
  {
    CTvxRegKey key;
    ASSERT_TRUE(key.Open(Tvx_GetProfileRegKey() + L"\\Settings", 1));
    key.SetDword(L"Current", 0);
    key.Close();
    ASSERT_TRUE(key.Open(user, 1));
    key.SetDword(L"TabLot", 8);
    key.SetDword(L"InitAllTab", 1);
    key.Close();
    ASSERT_TRUE(key.Open(user + L"\\Tab01", 1));
    key.SetDword(L"Enabled", 1);
    key.SetString(L"TabText", L"作成");
    key.SetDword(L"BtnLot", 2);
    key.SetString(L"Btn00", L"3\nTB_101.BMP\n線分\n線分を描きます\n^C^CSETVAR USERI1 42");
    key.SetString(L"Btn01", L"3\nTB_102.BMP\n円\n円を描きます\n^C^CSETVAR USERI2 7");
  }
  // The profile put "Tvx2002_0" back at the top, the tab bar in it at (6,145)-(406,171): the
  // second tab starts 86 pixels in; its list palette opens at (50,164), the first item's name
  // 28 pixels right of the palette's left edge, 16 below its top.
  ScriptRun second = Tvxcad("second", ">> move screen 106,160\n>> click left screen 78,180\n");
  ASSERT_EQ(second.status, 0) << second.out;
  const char* script = R"(import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
print("errors", len(doc.audit().errors))
print("USERI1", doc.header.get("$USERI1", 0), "USERI2", doc.header.get("$USERI2", 0))
)";
  std::string out;
  ASSERT_EQ(tvxtest::RunEzdxf("useri", script, second.dxf, out), 0) << out;
  EXPECT_NE(out.find("errors 0\n"), std::string::npos) << out;
  EXPECT_NE(out.find("USERI1 42 USERI2 0"), std::string::npos) << out << second.out;
}

namespace {

// The screen rectangle of the first `>> inspect` line of a window of that class and title, after
// the marker; false when there is none.
bool InspectedRect(const std::string& out, const std::string& after, const std::string& head, RECT* r) {
  size_t at = out.find(after);
  at = at == std::string::npos ? at : out.find("[UI] inspect: " + head, at);
  if (at == std::string::npos) return false;
  size_t visible = out.find(" visible ", at);
  int l = 0, t = 0, rt = 0, b = 0;
  if (visible == std::string::npos ||
      std::sscanf(out.c_str() + visible + 9, "%d,%d,%d,%d", &l, &t, &rt, &b) != 4)
    return false;
  *r = RECT{l, t, rt, b};
  return true;
}

}  // namespace

// The LISP functions of the tab-bar GUI in a plain run: the flash answers T once, an unloaded
// command dialog leaves its corner inside the drawing area where the next one opens, the hand-over
// to the command line reports no error, and the drawing saved reads back clean.
TEST(TabBarConsole, TheDialogFunctionsInAPlainRun) {
  // A stored corner far outside the drawing area: the first dialog is pulled in.
  ScriptRun run = Tvxcad("dialogs",
                         "(Tvxads_FlashTb)\n(Tvxads_FlashTb)\nTVX_StartTb\n>> inspect MDIClient\n"
                         "(TVX_SETCFGCMN \"DlgPosX\" \"100000\")\n(TVX_SETCFGCMN \"DlgPosY\" \"100000\")\n"
                         "(Tvxads_LoadDlg \"CMDCHAMFER\")\n(Tvxads_UnloadDlg)\n"
                         "(TVX_GETCFGCMN \"DlgPosX\")\n(TVX_GETCFGCMN \"DlgPosY\")\n"
                         "(Tvxads_LoadDlg \"CMDCHAMFER\")\n>> inspect Tolvexｺﾏﾝﾄﾞ\n"
                         "(Tvxads_TakeOver 4101)\n(Tvxads_UnloadDlg)\nLINE\n0,0\n10,0\n\n");
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("(Tvxads_FlashTb)\nT\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("(Tvxads_FlashTb)\nnil\n"), std::string::npos) << run.out;
  size_t takeOver = run.out.find("(Tvxads_TakeOver 4101)");
  ASSERT_NE(takeOver, std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("ｴﾗｰ", takeOver), std::string::npos) << run.out;
  RECT mdi{}, dlg{};
  ASSERT_TRUE(InspectedRect(run.out, "TVX_StartTb", "MDIClient", &mdi)) << run.out;
  ASSERT_TRUE(InspectedRect(run.out, "(TVX_GETCFGCMN", "#32770 \"Tolvexｺﾏﾝﾄﾞ\" id 5300", &dlg)) << run.out;
  // The stored corner lies inside the drawing area, and the next dialog opened there.
  long x = -1, y = -1;
  size_t at = run.out.find("(TVX_GETCFGCMN \"DlgPosX\")\n\"");
  ASSERT_NE(at, std::string::npos) << run.out;
  x = std::atol(run.out.c_str() + run.out.find('"', run.out.find('\n', at)) + 1);
  at = run.out.find("(TVX_GETCFGCMN \"DlgPosY\")\n\"");
  ASSERT_NE(at, std::string::npos) << run.out;
  y = std::atol(run.out.c_str() + run.out.find('"', run.out.find('\n', at)) + 1);
  EXPECT_GE(x, mdi.left);
  EXPECT_LT(x, mdi.right);
  EXPECT_GE(y, mdi.top);
  EXPECT_LT(y, mdi.bottom);
  EXPECT_EQ(dlg.left, x);
  EXPECT_EQ(dlg.top, y);
  EXPECT_LE(dlg.right, mdi.right);
  EXPECT_LE(dlg.bottom, mdi.bottom);
  const char* script = R"(import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
print("errors", len(doc.audit().errors), "lines", len(doc.modelspace().query("LINE")))
)";
  std::string out;
  ASSERT_EQ(tvxtest::RunEzdxf("dialogs", script, run.dxf, out), 0) << out;
  EXPECT_NE(out.find("errors 0 lines 1"), std::string::npos) << out;
}

// The tab bar's windows have names a script targets: with TvxGUIMode never set (the tab bar is the
// default GUI), a right click on "TvxTabBar" opens its menu, and "タブの編集" (32781) edits a tab.
TEST(TabBarConsole, ATabIsEditedThroughTheTabBarsContextMenu) {
  tvx_registry_close();  // a fresh registry of this test's own, which no earlier test holds open
  ScriptRun run = Tvxcad("tabedit",
                         "TVX_StartTb\n>> mouse right TvxTabBar 10,10\n>> menu 32781\n>> select 5010 0\n"
                         ">> set 5032 mine\n>> press 5020\n>> ok\n");
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.out.find("ｶｽﾀﾑ ﾀﾌﾞのｶｽﾀﾏｲｽﾞ\" not answered"), std::string::npos) << run.out;
  ASSERT_EQ(tvx_registry_open((tvxtest::SandboxDir() + "/registry.db").c_str()), ERROR_SUCCESS);
  {
    CTvxRegKey key;
    TCHAR mode[16] = L"";
    EXPECT_FALSE(key.Open(Tvx_GetProfileCfgRegKey(), 0) && key.GetString(L"TvxGUIMode", mode));
    key.Close();
    ASSERT_TRUE(key.Open(Tvx_GetProfileRegKey() + L"\\Settings\\User00\\Tab00", 0));
    TCHAR caption[256] = L"";
    EXPECT_TRUE(key.GetString(L"TabText", caption));
    EXPECT_EQ(std::wstring(caption), L"mine");
  }
  tvx_registry_close();
}
