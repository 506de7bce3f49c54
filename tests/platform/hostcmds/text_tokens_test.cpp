// The host behaviour the text commands rely on, in the exact forms they use: the boundary and the
// in-place copy they run, the window selection, the undo group, text typed to the main window while
// an input waits, the transparent style dialog, the style-change notice and the status bar.
#include "hostcmds_fixture.h"

namespace hctest {
namespace {

// Typed input the way the modules send it: WM_COPYDATA to the host's main window.
void TypeToMainWindow(const wchar_t* text) {
  std::wstring copy = text;
  COPYDATASTRUCT data;
  data.dwData = 1;
  data.cbData = static_cast<DWORD>((copy.size() + 1) * sizeof(wchar_t));
  data.lpData = copy.data();
  HWND main = adsw_acadMainWnd();
  SendMessageW(main, WM_COPYDATA, reinterpret_cast<WPARAM>(main), reinterpret_cast<LPARAM>(&data));
}

AcDbObjectId LastId() {
  ads_name last;
  AcDbObjectId id;
  if (acdbEntLast(last) == RTNORM) acdbGetObjectId(id, last);
  return id;
}

class TextTokens : public HostCmdTest {};

TEST_F(TextTokens, BoundaryOfTheAreaAroundAPointIsTheNewLastPolyline) {
  Run(L"PLINE 0,0 100,0 100,40 0,40 C\n");
  AcDbObjectId before = LastId();
  ads_point pick = {50, 20, 0};
  ASSERT_EQ(acedCommandS(RTSTR, L"-BOUNDARY", RTSTR, L"A", RTSTR, L"I", RTSTR, L"N", RTSTR, L"", RTSTR, L"", RTSTR,
                         L"NON", RT3DPOINT, pick, RTSTR, L"", RTNONE),
            RTNORM);
  AcDbObjectId boundary = LastId();
  ASSERT_NE(boundary, before);
  AcDbPolyline* pl = nullptr;
  ASSERT_EQ(acdbOpenObject(pl, boundary, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(pl->numVerts(), 4u);
  EXPECT_TRUE(pl->isClosed());
  pl->close();

  // Outside every closed area nothing is made.
  ads_point outside = {500, 500, 0};
  acedCommandS(RTSTR, L"-BOUNDARY", RTSTR, L"A", RTSTR, L"I", RTSTR, L"N", RTSTR, L"", RTSTR, L"", RTSTR, L"NON",
               RT3DPOINT, outside, RTSTR, L"", RTNONE);
  EXPECT_EQ(LastId(), boundary);
}

TEST_F(TextTokens, CopyInPlaceWindowSelectionAndOneUndoGroup) {
  Run(L"TEXT 10,10 5 0 AB\n");
  ads_name text;
  ASSERT_EQ(acdbEntLast(text), RTNORM);
  ASSERT_EQ(acedCommandS(RTSTR, L"UNDO", RTSTR, L"BE", RTNONE), RTNORM);
  // COPY asks for further points (its multiple mode): the empty answer after the second "@" ends it.
  resbuf* tokens =
      acutBuildList(RTSTR, L"_.COPY", RTENAME, text, RTSTR, L"", RTSTR, L"@", RTSTR, L"@", RTSTR, L"", RTNONE);
  ASSERT_EQ(acedCmdS(tokens), RTNORM);
  acutRelRb(tokens);
  resbuf active{};
  ASSERT_EQ(acedGetVar(L"CMDACTIVE", &active), RTNORM);
  EXPECT_EQ(active.resval.rint, 0);
  EXPECT_EQ(Drawing(), (std::vector<std::string>(2, Drawing().front())));

  // The window from the upper-left to the lower-right corner takes what lies wholly inside.
  resbuf* filter = acutBuildList(RTDXF0, L"TEXT,DIMENSION,MTEXT", RTNONE);
  ads_point a = {0, 40, 0}, b = {100, 0, 0};
  ads_name ss;
  ASSERT_EQ(acedSSGet(L"W", a, b, filter, ss), RTNORM);
  Adesk::Int32 n = 0;
  acedSSLength(ss, &n);
  EXPECT_EQ(n, 2);
  acedSSFree(ss);
  ads_point c = {0, 40, 0}, d = {12, 0, 0};
  EXPECT_NE(acedSSGet(L"W", c, d, filter, ss), RTNORM);
  acutRelRb(filter);

  ASSERT_EQ(acedCommandS(RTSTR, L"UNDO", RTSTR, L"E", RTNONE), RTNORM);
  Run(L"U\n");
  EXPECT_EQ(Drawing().size(), 1u);
}

TEST_F(TextTokens, TypedTextEndsTheWaitingInput) {
  const struct {
    const wchar_t* typed;
    int status;
  } cases[] = {{L"\n", RTNONE}, {L"\x03", RTCAN}};
  for (const auto& c : cases) {
    tvx_events_clear();
    TypeToMainWindow(c.typed);
    ads_point p;
    EXPECT_EQ(acedGetPoint(nullptr, L"p", p), c.status);
  }
  // A graphics read wakes on a typed line feed as key code 10.
  tvx_events_clear();
  TypeToMainWindow(L"\n");
  int type = 0;
  resbuf rb{};
  ASSERT_EQ(acedGrRead(15, &type, &rb), RTNORM);
  EXPECT_EQ(type, 2);
  EXPECT_EQ(rb.resval.rint, 10);
}

struct StyleWatch : AcEditorReactor {
  std::vector<std::wstring> names;
  void sysVarChanged(const ACHAR* name, Adesk::Boolean) override { names.push_back(name); }
};

TEST_F(TextTokens, TransparentStyleDialogChangesNothingAndTextStyleIsAnnounced) {
  StyleWatch watch;
  acedEditor->addReactor(&watch);
  tvx_events_clear();
  TypeToMainWindow(L"'DDSTYLE\n");
  TypeToMainWindow(L"\n");
  ads_point p;
  EXPECT_EQ(acedGetPoint(nullptr, L"p", p), RTNONE);
  resbuf style{};
  ASSERT_EQ(acedGetVar(L"TEXTSTYLE", &style), RTNORM);
  EXPECT_STREQ(style.resval.rstring, L"Standard");
  acutDelString(style.resval.rstring);
  EXPECT_TRUE(watch.names.empty());

  resbuf set{};
  set.restype = RTSTR;
  set.resval.rstring = const_cast<ACHAR*>(L"Standard");
  ASSERT_EQ(acedSetVar(L"TEXTSTYLE", &set), RTNORM);
  EXPECT_NE(std::find(watch.names.begin(), watch.names.end(), L"TEXTSTYLE"), watch.names.end());
  acedEditor->removeReactor(&watch);

  resbuf drag{};
  drag.restype = RTSHORT;
  drag.resval.rint = 0;
  ASSERT_EQ(acedSetVar(L"DRAGMODE", &drag), RTNORM);
  ASSERT_EQ(acedGetVar(L"DRAGMODE", &drag), RTNORM);
  EXPECT_EQ(drag.resval.rint, 0);
}

TEST_F(TextTokens, StatusBarTextIsWrittenAndRestored) {
  acedGetAcadFrame()->SetMessageText(L"境界がありません.");
  acedRestoreStatusBar();
  std::string t = Transcript();
  EXPECT_NE(t.find("[UI] status: 境界がありません."), std::string::npos) << t;
}

}  // namespace
}  // namespace hctest
