// The input watch: ResultButton recording by the CheckRButton bits, the SHORTCUTMENU rules, the
// cancel of the pending input, the left-click take-over and the snap lock.
#include <cmath>

#include "ed/commands.h"
#include "ed/coords.h"
#include "ed/input.h"
#include "ed/msgbox.h"
#include "ed/sysvars.h"
#include "hubsel_fixture.h"
#include "mfc/host_windows.h"

namespace {

using GetCfgLoc = int (*)(AcApDocument*, const wchar_t*, wchar_t*, const wchar_t*);
using SetCfgLoc = int (*)(AcApDocument*, const wchar_t*, const wchar_t*);
using SetCfgCmn = int (*)(const wchar_t*, const wchar_t*);
using HookPoint = int (*)(AcApDocument*, double*);

// What the watched command saw.
int g_check = 0;
int g_rc = 0;
std::wstring g_resultButton;
double g_point[3];

HMODULE Hub() {
  return GetModuleHandleW(L"TvxDll.arx");
}
template <class F>
F Fn(const char* name) {
  return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(Hub(), name)));
}

std::wstring Loc(const wchar_t* key) {
  wchar_t out[256] = L"";
  Fn<GetCfgLoc>("dll_tvx_getcfgLoc")(nullptr, key, out, L"");
  return out;
}

// A command that asks for a point with the watch bits set, as the system's commands do.
void WatchedCommand() {
  auto set = Fn<SetCfgLoc>("dll_tvx_setcfgLoc");
  set(nullptr, L"CheckRButton", std::to_wstring(g_check).c_str());
  set(nullptr, L"ResultButton", L"0");
  g_rc = acedGetPoint(nullptr, L"\n点: ", g_point);
  g_resultButton = Loc(L"ResultButton");
  set(nullptr, L"CheckRButton", L"0");
}

void SetShort(const wchar_t* name, int value) {
  resbuf rb{};
  rb.restype = RTSHORT;
  rb.resval.rint = static_cast<short>(value);
  ASSERT_EQ(acedSetVar(name, &rb), RTNORM) << name;
}

class InputWatch : public HubSelFixture {
 protected:
  void SetUp() override {
    HubSelFixture::SetUp();
    // The UI layer's drawing window, which the watch requires of the current document.
    doc_->hwnd_ = tvx_create_document_window(doc_->docTitle());
    tvx_activate_document_window(doc_->hwnd_);
    for (const wchar_t* name : {L"HUBWATCH", L"HUBDIMWATCH", L"HUBZOOMWATCH"})
      acedRegCmds->addCommand(L"HUBSEL_TEST", name, name, ACRX_CMD_MODAL, WatchedCommand);
    g_rc = 0;
    g_resultButton.clear();
  }
  void TearDown() override {
    acedRegCmds->removeGroup(L"HUBSEL_TEST");
    HubSelFixture::TearDown();
  }
  // Runs the command with the bits and the events; the command's input result.
  int Run(int check, const std::wstring& events, const wchar_t* command = L"HUBWATCH") {
    g_check = check;
    g_rc = 0;
    RunScript(std::wstring(command) + L"\n" + events);
    return g_rc;
  }
};

TEST_F(InputWatch, RightButtonByBitsAndShortcutMenu) {
  struct Case {
    int check;
    int shortcutMenu;
    const wchar_t* command;
    int rc;
    const wchar_t* button;
  } cases[] = {
      {0x1, 0, L"HUBWATCH", RTCAN, L"2"},       // the press cancels
      {0x1, 11, L"HUBWATCH", RTCAN, L"2"},      // the release cancels
      {0x1, 11, L"HUBDIMWATCH", RTNONE, L"2"},  // under a DIM command the release is AutoCAD's
      {0x2, 0, L"HUBWATCH", RTNONE, L"2"},      // recorded only: the right button is Enter
      {0x4, 11, L"HUBWATCH", RTNONE, L"2"},    {0x0, 0, L"HUBWATCH", RTNONE, L"0"},  // no watch
      {0x8, 0, L"HUBWATCH", RTNONE, L"0"},      // take-over of left clicks does not record
      {0x1, 0, L"HUBZOOMWATCH", RTNONE, L"0"},  // ZOOM or PAN running: untouched
  };
  for (const Case& c : cases) {
    SetShort(L"SHORTCUTMENU", c.shortcutMenu);
    EXPECT_EQ(Run(c.check, L">> click right\n", c.command), c.rc)
        << c.check << " " << c.shortcutMenu << " " << c.command;
    EXPECT_EQ(g_resultButton, c.button) << c.check << " " << c.shortcutMenu << " " << c.command;
  }
}

TEST_F(InputWatch, EnterEscapeAndLeftClickByBits) {
  struct Case {
    int check;
    const wchar_t* events;
    int rc;
    const wchar_t* button;
  } cases[] = {
      {0x10, L">> key press enter\n", RTCAN, L"4"},     // Enter cancels
      {0x20, L">> key press enter\n\n", RTNONE, L"4"},  // recorded and passed on
      {0x1, L">> key press enter\n\n", RTNONE, L"0"},  {0x4, L">> key press esc\n", RTCAN, L"3"},
      {0x0, L">> key press esc\n", RTCAN, L"0"},       {0x2, L">> click left 3,4\n", RTNORM, L"1"},
      {0x0, L">> click left 3,4\n", RTNORM, L"0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.check, c.events), c.rc) << c.check << " " << c.events;
    EXPECT_EQ(g_resultButton, c.button) << c.check << " " << c.events;
  }
}

TEST_F(InputWatch, MiddleButtonSwallowsLeftClickAndEnter) {
  EXPECT_EQ(Run(0x10 | 0x1, L">> down middle\n>> click left 3,4\n>> key press enter\n>> up middle\n\n"),
            RTNONE);
  EXPECT_EQ(g_resultButton, L"0");
}

TEST_F(InputWatch, LeftClickTakeOverKeepsThePoint) {
  EXPECT_EQ(Run(0x8, L">> click left 30,40\n"), RTCAN);
  EXPECT_EQ(g_resultButton, L"1");
  EXPECT_EQ(Loc(L"ResultTmp"), L"1");
  double p[3] = {0, 0, 0};
  ASSERT_EQ(Fn<HookPoint>("dll_tvx_getHookLClickPoint")(nullptr, p), 1);
  // The click went through the pixel grid: within one pixel of the world point.
  double pixel = tvx_sysvar_real(L"VIEWSIZE", 1.0) / 700.0 * 2;
  EXPECT_NEAR(p[0], 30.0, pixel);
  EXPECT_NEAR(p[1], 40.0, pixel);
  EXPECT_EQ(p[2], 0.0);
  resbuf last{};
  ASSERT_EQ(acedGetVar(L"LASTPOINT", &last), RTNORM);
  EXPECT_NEAR(last.resval.rpoint[0], p[0], 1e-9);
  EXPECT_NEAR(last.resval.rpoint[1], p[1], 1e-9);
  // A document without record in the hub.
  EXPECT_EQ(Fn<HookPoint>("dll_tvx_getHookLClickPoint")(reinterpret_cast<AcApDocument*>(0x10), p), 0);
}

TEST_F(InputWatch, SnapLockRefusesClicksWithoutSnapPoint) {
  Fn<SetCfgCmn>("dll_tvx_setcfgCmn")(L"SnapLockMode", L"1");
  SetShort(L"OSMODE", 1);
  tvx_msgbox_clear_log();
  // Refused: the box, the click swallowed; Enter then ends the input.
  EXPECT_EQ(Run(0x2, L">> click left 3,4\n\n"), RTNONE);
  ASSERT_EQ(tvx_msgbox_log().size(), 1u);
  EXPECT_EQ(tvx_msgbox_log()[0].text, L"キャッチ点が見つかりません.");
  EXPECT_EQ(tvx_msgbox_log()[0].caption, L"VELMOR - OSNAP LOCK -");
  EXPECT_EQ(tvx_msgbox_log()[0].type & MB_ICONMASK, MB_ICONWARNING);
  EXPECT_EQ(g_resultButton, L"0");
  EXPECT_EQ(Loc(L"SNAPLOCKCHK"), L"0");

  // FreezeSnapLock: passes at once, unchecked and not recorded.
  tvx_msgbox_clear_log();
  Fn<SetCfgLoc>("dll_tvx_setcfgLoc")(nullptr, L"FreezeSnapLock", L"1");
  EXPECT_EQ(Run(0x2, L">> click left 3,4\n"), RTNORM);
  EXPECT_TRUE(tvx_msgbox_log().empty());
  EXPECT_EQ(Loc(L"SNAPLOCKCHK"), L"0");
  EXPECT_EQ(g_resultButton, L"0");
  Fn<SetCfgLoc>("dll_tvx_setcfgLoc")(nullptr, L"FreezeSnapLock", L"0");

  // No running object snap: checked and passed.
  SetShort(L"OSMODE", 0);
  EXPECT_EQ(Run(0x2, L">> click left 3,4\n"), RTNORM);
  EXPECT_TRUE(tvx_msgbox_log().empty());
  EXPECT_EQ(Loc(L"SNAPLOCKCHK"), L"1");
  EXPECT_EQ(g_resultButton, L"1");

  // No command running: never refused.
  SetShort(L"OSMODE", 1);
  RunScript(L">> click left 3,4\n");
  EXPECT_TRUE(tvx_msgbox_log().empty());
}

}  // namespace
