// TvxGSel in a session: the palette of each drawing, the three symbols it publishes and what its
// buttons type into the prompt that is waiting.
#include <gtest/gtest.h>

#include <string>

#include "host.h"
#include "module_session.h"
#include "test_support.h"

namespace {

// The line runs from x = 0 to 10, so the tests pick it at 5,y. Both the line and the model space
// are closed before returning, because an object left open for write would block the commands that
// follow.
AcDbObjectId AddLine(double y) {
  AcDbBlockTableRecord* ms = nullptr;
  EXPECT_EQ(acdbOpenObject(ms, acdbCurDwg()->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  auto* line = new AcDbLine(AcGePoint3d(0, y, 0), AcGePoint3d(10, y, 0));
  line->setDatabaseDefaults(acdbCurDwg());
  AcDbObjectId id;
  EXPECT_EQ(ms->appendAcDbEntity(id, line), Acad::eOk);
  line->close();
  ms->close();
  return id;
}

// The last argument of acdbOpenObject lets erased objects open. Without it an erased line would
// fail to open and be reported as not erased.
bool Erased(AcDbObjectId id) {
  AcDbObject* o = nullptr;
  if (acdbOpenObject(o, id, AcDb::kForRead, true) != Acad::eOk) return false;
  bool erased = o->isErased();
  o->close();
  return erased;
}

// A symbol's value as LISP prints it.
std::string Symbol(const wchar_t* name) {
  // Starts as null because the return code is not looked at: a symbol that yields nothing then
  // reads as "nil", like one set to nil.
  resbuf* value = nullptr;
  acedGetSym(name, &value);
  std::string out;
  if (!value || value->restype == RTNIL) {
    out = "nil";
  } else if (value->restype == RTSHORT) {
    out = "short " + std::to_string(value->resval.rint);
  } else if (value->restype == RTPOINT || value->restype == RT3DPOINT) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "point %g %g %g", value->resval.rpoint[0], value->resval.rpoint[1],
                  value->resval.rpoint[2]);
    out = buf;
  } else if (value->restype == RTPICKS) {
    // If the length cannot be read, the text becomes "set -1", which matches no expectation.
    Adesk::Int32 n = -1;
    acedSSLength(value->resval.rlname, &n);
    out = "set " + std::to_string(n);
  } else {
    out = "type " + std::to_string(value->restype);
  }
  // Released only after the text is built, since the branches above read from the buffer.
  acutRelRb(value);
  return out;
}

// Finds the palette by title, so it is ambiguous once two drawings have one. The test with two
// drawings walks the windows itself.
HWND Palette() {
  return FindWindowW(nullptr, L"TvxGSel");
}

// Each test gets a new drawing with the three modules loaded and an empty transcript. Scripts go
// through Run, and the palette, its ticks and the chosen target carry over from one Run to the
// next within a test.
class GSelSession : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_events_push(L"");
    ASSERT_NE(tvx_doc_new(), nullptr);
    // A fatal failure inside LoadModules returns only from that function, so the wrapper is needed
    // to stop SetUp as well.
    ASSERT_NO_FATAL_FAILURE(tvxtest::LoadModules({L"TvxDll.arx", L"TvxGUI.arx", L"TvxGSel.arx"}));
    tvx_transcript_clear();
  }
  void TearDown() override {
    tvx_app_quit();
    tvxtest::FreeLeftModules();
  }
  static void Run(const std::wstring& script) {
    tvx_events_push(script);
    EXPECT_EQ(tvx_command_loop(true), RTNORM) << tvx_to_utf8(tvx_command_loop_error()) << Transcript();
  }
  static std::string Transcript() { return tvx_to_utf8(tvx_transcript()); }
  // Text typed into the point box and handed over by leaving it.
  static std::wstring PointText(const std::wstring& text) {
    // The box publishes when it loses the focus, hence the move to 5001. The quotes let an empty
    // or blank text through.
    return L">> focus 5041\n>> set 5041 \"" + text + L"\"\n>> focus 5001\n";
  }
};

TEST_F(GSelSession, TheCommandOpensAndClosesTheDrawingsPaletteAndClosingClearsTheSymbols) {
  AcDbObjectId line = AddLine(0);
  (void)line;
  Run(L"TVX_GSEL\n");
  HWND palette = Palette();
  ASSERT_NE(palette, nullptr);
  EXPECT_TRUE(IsWindowVisible(palette));
  // The OK button is out of sight; every spot of the window drags it; the host's focus question.
  RECT ok;
  // The button's place is measured from the client corner, so the check holds wherever the palette
  // opens.
  GetWindowRect(GetDlgItem(palette, IDOK), &ok);
  POINT corner = {0, 0};
  ClientToScreen(palette, &corner);
  EXPECT_EQ(ok.left - corner.x, -100);
  EXPECT_EQ(ok.top - corner.y, -100);
  EXPECT_EQ(SendMessageW(palette, WM_NCHITTEST, 0, MAKELPARAM(5, 5)), HTCAPTION);
  EXPECT_EQ(SendMessageW(palette, WM_ACAD_KEEPFOCUS, 0, 0), TRUE);
  // Only the objects' box 5001 is ticked, so the switch is 2 even though a point is present; the
  // point's bit 1 needs 5002.
  Run(L">> target TvxGSel\n>> check 5001 1\n" + PointText(L"1,2") + L">> press 5022\n5,0\n\n");
  EXPECT_EQ(Symbol(L"TvxGlobalSs2002"), "set 1");
  EXPECT_EQ(Symbol(L"TvxGlobalSw2002"), "short 2");
  EXPECT_EQ(Symbol(L"TvxGlobalPt2002"), "point 1 2 0");
  Run(L"TVX_GSEL\n");
  EXPECT_EQ(Palette(), nullptr);
  // The window must be destroyed, not merely hidden.
  EXPECT_FALSE(IsWindow(palette));
  for (const wchar_t* s : {L"TvxGlobalSs2002", L"TvxGlobalPt2002", L"TvxGlobalSw2002"})
    EXPECT_EQ(Symbol(s), "nil") << tvx_to_utf8(s);
  // A new palette starts with unticked boxes and an empty count.
  Run(L"TVX_GSEL\n");
  ASSERT_NE(Palette(), nullptr);
  EXPECT_EQ(IsDlgButtonChecked(Palette(), 5001), BST_UNCHECKED);
  wchar_t count[64] = L"";
  GetDlgItemTextW(Palette(), 5031, count, 64);
  EXPECT_STREQ(count, L" 選択数 : 0");
}

TEST_F(GSelSession, PointTextsPublishTheSwitchFirstThenThePoint) {
  Run(L"TVX_GSEL\n>> target TvxGSel\n>> check 5002 1\n");
  struct Case {
    const wchar_t* text;
    const char* point;
    const char* sw;
  } cases[] = {
      {L"10,20", "point 10 20 0", "short 1"},
      {L"1,2,3,4", "point 1 2 3", "short 1"},
      {L"", "point 0 0 0", "short 0"},
      {L"  ", "point 0 0 0", "short 0"},
  };
  // The blank texts come after real points, so they also show that old values are overwritten: the
  // point returns to 0,0,0 and the switch loses its bit 1.
  for (const Case& c : cases) {
    SCOPED_TRACE(tvx_to_utf8(c.text));
    Run(PointText(c.text));
    EXPECT_EQ(Symbol(L"TvxGlobalPt2002"), c.point);
    EXPECT_EQ(Symbol(L"TvxGlobalSw2002"), c.sw);
  }
  // Objects' auto-execute with the point's unticked: 2 whatever the set holds.
  Run(PointText(L"5,5") + L">> check 5002 0\n>> check 5001 1\n");
  EXPECT_EQ(Symbol(L"TvxGlobalSw2002"), "short 2");
  // The point's clear empties the box and publishes.
  Run(L">> check 5002 1\n>> press 5027\n");
  EXPECT_EQ(Symbol(L"TvxGlobalPt2002"), "point 0 0 0");
  // Both boxes are ticked now, yet the value is 2 and not 3, because an empty point text
  // contributes no bit.
  EXPECT_EQ(Symbol(L"TvxGlobalSw2002"), "short 2");
}

TEST_F(GSelSession, AddedObjectsAnswerTheHostsSelectionThroughTheExecuteButton) {
  AcDbObjectId a = AddLine(0), b = AddLine(20), c = AddLine(40);
  Run(L"TVX_GSEL\n>> target TvxGSel\n>> press 5023\n>> press 5021\n");
  // Remove and execute with nothing collected.
  EXPECT_EQ(Transcript().find("除外する図形を指示"), std::string::npos) << Transcript();
  EXPECT_NE(Transcript().find("\n選択図形群がありません.\n"), std::string::npos) << Transcript();
  // Cleared so that the searches below cannot match messages from the empty-set presses.
  tvx_transcript_clear();
  Run(L">> press 5022\n5,0\n5,20\n\n");
  EXPECT_NE(Transcript().find("\n追加する図形を指示:"), std::string::npos) << Transcript();
  EXPECT_NE(Transcript().find("\n2個の図形が追加されました.\n"), std::string::npos) << Transcript();
  wchar_t count[64] = L"";
  GetDlgItemTextW(Palette(), 5031, count, 64);
  EXPECT_STREQ(count, L" 選択数 : 2");
  // ERASE is waiting for objects when 5021 is pressed, and the empty line ends its selection.
  Run(L"ERASE\n>> press 5021\n\n");
  EXPECT_TRUE(Erased(a));
  EXPECT_TRUE(Erased(b));
  EXPECT_FALSE(Erased(c));
  // Remove takes members out; a cancelled selection reports 0.
  tvx_transcript_clear();
  // OOPS brings the two erased lines back. The set still holds both, so removing the one at 5,0
  // leaves 1, and the cancelled second removal must leave it at 1.
  Run(L"OOPS\n>> press 5023\n5,0\n\n>> press 5023\n>> esc\n");
  EXPECT_NE(Transcript().find("\n1個の図形が除外されました.\n"), std::string::npos) << Transcript();
  EXPECT_NE(Transcript().find("\n0個の図形が除外されました.\n"), std::string::npos) << Transcript();
  EXPECT_EQ(Symbol(L"TvxGlobalSs2002"), "set 1");
  // Clear frees the set; the next Add starts a new one.
  Run(L">> press 5024\n");
  EXPECT_NE(Transcript().find("\n選択図形群をｸﾘｱしました.\n"), std::string::npos) << Transcript();
  EXPECT_EQ(Symbol(L"TvxGlobalSs2002"), "nil");
  Run(L">> press 5022\n5,40\n\n");
  // One member, not two: the line left in the set before the clear is gone.
  EXPECT_EQ(Symbol(L"TvxGlobalSs2002"), "set 1");
}

// The palette is opened and closed within each pass, because TVX_GSEL toggles it. Snap mode 0 and
// a mode with snaps on must both be the same after the point is typed as before.
TEST_F(GSelSession, ThePointExecuteTypesThePointWithSnapsOffForIt) {
  for (int osmode : {0, 35}) {
    SCOPED_TRACE(osmode);
    Run(L"OSMODE " + std::to_wstring(osmode) + L"\nTVX_GSEL\n>> target TvxGSel\n" + PointText(L"10,20") +
        L"LINE 0,0\n>> press 5025\n\nTVX_GSEL\n");
    AcDbLine* line = nullptr;
    ads_name last;
    ASSERT_EQ(acdbEntLast(last), RTNORM);
    AcDbObjectId id;
    acdbGetObjectId(id, last);
    ASSERT_EQ(acdbOpenObject(line, id, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(line->endPoint(), AcGePoint3d(10, 20, 0));
    line->close();
    resbuf v;
    ASSERT_EQ(acedGetVar(L"OSMODE", &v), RTNORM);
    EXPECT_EQ(v.resval.rint, osmode);
  }
  // The transcript covers both passes, so this shows only that the snap variable was typed at
  // least once.
  EXPECT_NE(Transcript().find("'osmode"), std::string::npos) << Transcript();
}

TEST_F(GSelSession, ThePickFillsThePointBoxAndACancelKeepsIt) {
  Run(L"TVX_GSEL\n>> target TvxGSel\n>> press 5026\n12.5,7\n");
  wchar_t text[64] = L"";
  GetDlgItemTextW(Palette(), 5041, text, 64);
  EXPECT_STREQ(text, L"12.5,7,0");
  // A pick publishes at once, without the focus having to leave the box.
  EXPECT_EQ(Symbol(L"TvxGlobalPt2002"), "point 12.5 7 0");
  EXPECT_NE(Transcript().find("\n座標を指示:"), std::string::npos) << Transcript();
  EXPECT_NE(Transcript().find("\n座標を取得しました.\n"), std::string::npos) << Transcript();
  Run(L">> press 5026\n>> esc\n");
  GetDlgItemTextW(Palette(), 5041, text, 64);
  EXPECT_STREQ(text, L"12.5,7,0");
  EXPECT_NE(Transcript().find("\n座標の取得を中止しました.\n"), std::string::npos) << Transcript();
}

// Changing drawings hides the old drawing's palette without destroying it, and the symbols belong
// to the drawing, so each must show its own point when it is current.
TEST_F(GSelSession, EachDrawingHasItsOwnPaletteAndSymbols) {
  AcApDocument* first = acDocManager->curDocument();
  Run(L"TVX_GSEL\n>> target TvxGSel\n" + PointText(L"1,1"));
  HWND one = Palette();
  ASSERT_NE(one, nullptr);
  AcApDocument* second = tvx_doc_new();
  ASSERT_NE(second, nullptr);
  ASSERT_EQ(acDocManager->curDocument(), second);
  EXPECT_FALSE(IsWindowVisible(one));
  EXPECT_EQ(Symbol(L"TvxGlobalPt2002"), "nil");
  Run(L"TVX_GSEL\n");
  HWND two = nullptr;
  // Both palettes carry the same title, so the search goes through all windows of that name and
  // keeps the one that is not the first drawing's.
  for (HWND h = FindWindowW(nullptr, L"TvxGSel"); h; h = FindWindowExW(nullptr, h, nullptr, L"TvxGSel"))
    if (h != one) two = h;
  ASSERT_NE(two, nullptr);
  EXPECT_TRUE(IsWindowVisible(two));
  // The target is given by window handle, since the title would fit both palettes.
  Run(L">> target " + std::to_wstring(reinterpret_cast<uintptr_t>(two)) + L"\n" + PointText(L"2,2"));
  EXPECT_EQ(Symbol(L"TvxGlobalPt2002"), "point 2 2 0");
  ASSERT_EQ(acDocManager->activateDocument(first), Acad::eOk);
  EXPECT_TRUE(IsWindowVisible(one));
  EXPECT_FALSE(IsWindowVisible(two));
  EXPECT_EQ(Symbol(L"TvxGlobalPt2002"), "point 1 1 0");
  // Closing a drawing ends its palette.
  tvx_doc_close(second);
  EXPECT_FALSE(IsWindow(two));
  EXPECT_TRUE(IsWindow(one));
}

TEST_F(GSelSession, TheCloseButtonRecordsThePlaceTheNextPaletteOpensAt) {
  Run(L"TVX_GSEL\n");
  HWND palette = Palette();
  ASSERT_NE(palette, nullptr);
  // The zero width and height are ignored because of SWP_NOSIZE; only the position changes.
  SetWindowPos(palette, nullptr, 300, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  Run(L">> target TvxGSel\n>> press 2\nTVX_GSEL\n");
  RECT r;
  ASSERT_TRUE(GetWindowRect(Palette(), &r));
  EXPECT_EQ(r.left, 300);
  EXPECT_EQ(r.top, 200);
  // Closing by the command does not record the place.
  SetWindowPos(Palette(), nullptr, 50, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  // The first command closes the palette at 50,60 and the second opens a new one, which must still
  // appear at the 300,200 recorded by the close button.
  Run(L"TVX_GSEL\nTVX_GSEL\n");
  ASSERT_TRUE(GetWindowRect(Palette(), &r));
  EXPECT_EQ(r.left, 300);
  EXPECT_EQ(r.top, 200);
}

TEST_F(GSelSession, RegistersItsCommandAndRemovesItAtUnload) {
  AcEdCommand* c = acedRegCmds->lookupGlobalCmd(L"TVX_GSEL");
  ASSERT_NE(c, nullptr);
  EXPECT_STREQ(c->localName(), L"TVX_GS");
  EXPECT_STREQ(c->groupName(), L"TVX_GSEL");
  EXPECT_EQ(c->commandFlags(), 0);
  // A palette is left open on purpose, so that the unload has a live window to take down along
  // with the command.
  Run(L"TVX_GSEL\n");
  ASSERT_NE(Palette(), nullptr);
  ASSERT_EQ(acedArxUnload(L"TvxGSel.arx"), RTNORM);
  EXPECT_EQ(acedRegCmds->lookupGlobalCmd(L"TVX_GSEL"), nullptr);
  EXPECT_EQ(Palette(), nullptr);
}

}  // namespace
