// The scale bar's combo in the host: the LISP list functions, the list kept per document, InitTvx
// and ScSym rebuilding it, the floating frame answering the host's query.
#include <string>

#include "toolbar_fixture.h"

namespace {

// Drives combo 3203 of the scale bar through LISP, commands and window messages, then reads back
// what each left behind. Items() flattens the list and its selection into one string, so content,
// order and index are compared at once; CurSc() and Users1() read the stored scale, and Typed()
// counts commands in the transcript. The list and the transcript outlast a single Run, so a test
// clears them where its expected list or count has to start from nothing.
class ScaleComboTest : public ToolbarTest {
 protected:
  void SetUp() override {
    ToolbarTest::SetUp();
    m_combo = GetDlgItem(ControlOf(tvx_ui_find_window(L"尺度")), 3203);
    ASSERT_NE(m_combo, nullptr);
  }
  // The combo's items and, after a bar, the selected one.
  std::wstring Items() {
    std::wstring s;
    // A destroyed combo would answer 0 to both messages and look like an empty list with its first
    // entry selected; the marker keeps the two apart.
    if (!IsWindow(m_combo)) return L"<no combo>";
    int n = static_cast<int>(SendMessageW(m_combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
      wchar_t text[64] = L"";
      SendMessageW(m_combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
      s += std::wstring(text) + L" ";
    }
    // CB_GETCURSEL gives -1 when nothing is selected, so "| 0" means that the first entry really
    // is selected.
    return s + L"| " + std::to_wstring(SendMessageW(m_combo, CB_GETCURSEL, 0, 0));
  }
  static std::wstring CurSc() {
    TCHAR text[64] = L"";
    Tvx_GetCfgCurStr(L"TvxCurSc", text, L"<none>");
    return text;
  }
  static std::wstring Users1() {
    resbuf rb{};
    if (acedGetVar(L"USERS1", &rb) != RTNORM || rb.restype != RTSTR) return L"<none>";
    std::wstring s = rb.resval.rstring;
    // acedGetVar allocates the string and the caller frees it, which is possible here because s
    // already holds a copy.
    acutDelString(rb.resval.rstring);
    return s;
  }
  static size_t Typed() {
    std::wstring t = tvx_transcript();
    size_t n = 0;
    // Counts every match since the transcript was last cleared. The searched text is also the
    // start of 'Tvx_SetObjScVal, so that command would be counted too.
    for (size_t at = t.find(L"'Tvx_SetObjSc"); at != std::wstring::npos; at = t.find(L"'Tvx_SetObjSc", at + 1)) ++n;
    return n;
  }
  HWND m_combo = nullptr;
};

}  // namespace

TEST_F(ScaleComboTest, TheLispFunctionsFillAndClearTheList) {
  ASSERT_NO_FATAL_FAILURE(Run(L"(TvxScClrCmbList)\n"));
  EXPECT_EQ(Items(), L"DwgScale | 0");
  ASSERT_NO_FATAL_FAILURE(Run(L"(TvxScAddCmbList \"1/50\" 0)\n"));
  tvx_transcript_clear();
  // The zero scale 0/5 and the second 1/2 are dropped and DWGSCALE takes the list's spelling. What
  // remains goes ahead of the older 1/50, DwgScale included, which moves up with the new pieces.
  ASSERT_NO_FATAL_FAILURE(Run(L"(TvxScAddCmbList \"1/2 0/5 1/2 DWGSCALE\" 0)\n"));
  EXPECT_EQ(Items(), L"1/2 DwgScale 1/50 | 0");
  EXPECT_EQ(CurSc(), L"1/2");
  EXPECT_EQ(Users1(), L"1/2");
  EXPECT_EQ(Typed(), 0u);
  // With the flag the first entry is chosen: typed once, and not again while it stays applied.
  ASSERT_NO_FATAL_FAILURE(Run(L"(TvxScAddCmbList \"1:5\" 1)\n(TvxScAddCmbList \"1/5\" 1)\n"));
  // "1:5" is listed as 1/5, so the second call names the scale already applied and the count stays
  // at 1.
  EXPECT_EQ(Items(), L"1/5 1/2 DwgScale 1/50 | 0");
  EXPECT_EQ(Typed(), 1u) << tvx_to_utf8(tvx_transcript());
  // Cleared, the same scale is applied anew.
  ASSERT_NO_FATAL_FAILURE(Run(L"(TvxScClrCmbList)\n(TvxScAddCmbList \"1/5\" 1)\n"));
  EXPECT_EQ(Items(), L"1/5 DwgScale | 0");
  // The transcript was not cleared in between: one command from before the clearing plus one after
  // it.
  EXPECT_EQ(Typed(), 2u);
  // Without the flag, or with one that is no number, nothing is chosen.
  tvx_transcript_clear();
  ASSERT_NO_FATAL_FAILURE(Run(L"(TvxScAddCmbList \"1/3\")\n(TvxScAddCmbList \"1/4\" \"x\")\n"));
  EXPECT_EQ(tvx_transcript().find(L"TVXｴﾗｰ"), std::wstring::npos) << tvx_to_utf8(tvx_transcript());
  // Both calls still add their entry at the front, the later one first; only the choosing is left
  // out.
  EXPECT_EQ(Items(), L"1/4 1/3 1/5 DwgScale | 0");
  EXPECT_EQ(Typed(), 0u);
  // A number in place of the list text is reported as a wrong argument.
  ASSERT_NO_FATAL_FAILURE(Run(L"(TvxScAddCmbList 5 1)\n"));
  EXPECT_NE(tvx_transcript().find(L"TVXｴﾗｰ TvxScAddCmbList : 引き数が間違っています."), std::wstring::npos);
}

TEST_F(ScaleComboTest, EachDocumentKeepsItsOwnList) {
  AcApDocument* first = acDocManager->curDocument();
  ASSERT_NO_FATAL_FAILURE(Run(L"(TvxScClrCmbList)\n(TvxScAddCmbList \"1/5\" 0)\n"));
  EXPECT_EQ(Items(), L"1/5 DwgScale | 0");
  AcApDocument* second = tvx_doc_new();
  ASSERT_NE(second, nullptr);
  tvx_pump_messages();
  // A new document starts with DwgScale alone and takes nothing over from the first one's 1/5.
  EXPECT_EQ(Items(), L"DwgScale | 0");
  ASSERT_NO_FATAL_FAILURE(Run(L"(TvxScAddCmbList \"2/1\" 0)\n"));
  ASSERT_EQ(acDocManager->activateDocument(first), Acad::eOk);
  tvx_pump_messages();
  // The document's current scale is selected again.
  EXPECT_EQ(Items(), L"1/5 DwgScale | 0");
  ASSERT_EQ(acDocManager->activateDocument(second), Acad::eOk);
  tvx_pump_messages();
  EXPECT_EQ(Items(), L"2/1 DwgScale | 0");
}

TEST_F(ScaleComboTest, InitTvxKeepsTheCurrentScaleAndScSymTurnsTheList) {
  ASSERT_NO_FATAL_FAILURE(Run(L"(TvxScClrCmbList)\n(TvxScAddCmbList \"1/2 1/5\" 0)\n"));
  // Stores the second entry directly, past the combo. Index 1 after TvxInitTvx then shows that the
  // selection follows TvxCurSc; a plain reset would give 0.
  ASSERT_EQ(Tvx_SetCfgCurStr(L"TvxCurSc", L"1/5"), 1);
  ASSERT_NO_FATAL_FAILURE(Run(L"TvxInitTvx\n"));
  EXPECT_EQ(Items(), L"1/2 1/5 DwgScale | 1");
  EXPECT_EQ(CurSc(), L"1/5");
  ASSERT_NO_FATAL_FAILURE(Run(L"TvxScSym\n:\n"));
  // Changing the separator rewrites the entries and selects the first, so the current scale goes
  // from 1/5 to 1:2.
  EXPECT_EQ(Items(), L"1:2 1:5 DwgScale | 0");
  EXPECT_EQ(CurSc(), L"1:2");
  // Puts "/" back, the separator that the other expected lists are written with.
  ASSERT_NO_FATAL_FAILURE(Run(L"TvxScSym\n/\n"));
}

TEST_F(ScaleComboTest, TheFloatingFrameAnswersTheHostsQuery) {
  HWND edit = GetWindow(m_combo, GW_CHILD);
  ASSERT_NE(edit, nullptr);
  ASSERT_NO_FATAL_FAILURE(Run(L"-TOOLBAR\n尺度\nF\n100,100\n1\n"));
  HWND frame = GetAncestor(edit, GA_ROOT);
  // Floating gives the edit a root window other than the main one; docked, the messages below
  // would go to the main window.
  ASSERT_NE(frame, adsw_acadMainWnd());
  EXPECT_EQ(SendMessageW(frame, 28929, 0, 0), 0);
  // A mouse activation without a hit-test value does nothing; with one the frame is taken.
  SendMessageW(edit, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(frame), MAKELPARAM(0, WM_LBUTTONDOWN));
  EXPECT_EQ(SendMessageW(frame, 28929, 0, 0), 0);
  SendMessageW(edit, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(frame), MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
  EXPECT_EQ(SendMessageW(frame, 28929, 0, 0), 1);
  // The frame outlives the GUI module: unloaded, the module leaves the frame its own procedure.
  ASSERT_EQ(acedArxUnload(L"TvxGUI.arx"), RTNORM);
  ASSERT_TRUE(IsWindow(frame));
  // The answer falls back from 1 to 0. A procedure still pointing into the unloaded module would
  // be called by this very message.
  EXPECT_EQ(SendMessageW(frame, 28929, 0, 0), 0);
}

TEST_F(ScaleComboTest, TheEditTakesFortyCharactersAndPaintsItselfGreyWhileDisabled) {
  HWND edit = GetWindow(m_combo, GW_CHILD);
  ASSERT_NE(edit, nullptr);
  ASSERT_TRUE(tvx_ui_dispatch(L"target", {L"尺度"}));
  ASSERT_TRUE(tvx_ui_dispatch(L"set", {L"3203", std::wstring(45, L'1')}));
  // Of the 45 characters set, the first 40 stay.
  EXPECT_EQ(tvx_window_text(edit), std::wstring(40, L'1'));
  ASSERT_TRUE(tvx_ui_dispatch(L"set", {L"3203", L"1/3"}));
  ASSERT_NO_FATAL_FAILURE(Run(L"(TvxScCmbEnabled 0)\n"));
  EXPECT_FALSE(IsWindowEnabled(edit));
  InvalidateRect(edit, nullptr, TRUE);
  // Forces the paint now, so that the recorded operations belong to the disabled state.
  UpdateWindow(edit);
  bool grey = false, text = false;
  for (const TvxGdiOp& op : tvx_window_paint_ops(edit)) {
    grey = grey || (op.kind == "FillRect" && op.color == RGB(191, 191, 191));
    text = text || (op.kind == "DrawText" && op.text == L"1/3" && op.textColor == RGB(0, 0, 0) &&
                    std::wstring(op.font.lfFaceName) == L"ＭＳ ゴシック");
  }
  EXPECT_TRUE(grey);
  EXPECT_TRUE(text);
  ASSERT_NO_FATAL_FAILURE(Run(L"(TvxScCmbEnabled 1)\n"));
  EXPECT_TRUE(IsWindowEnabled(edit));
}

TEST_F(ScaleComboTest, TheFieldsShowThePaperAndTheRatioAndAnEmptyScaleShowsNothing) {
  HWND bar = ControlOf(tvx_ui_find_window(L"尺度"));
  auto texts = [&] {
    InvalidateRect(bar, nullptr, TRUE);
    UpdateWindow(bar);
    std::wstring s;
    // The edge count ends the string: "[A3][1/2]2" is two texts and two edges. An empty ratio is
    // still drawn and shows as "[]".
    int edges = 0;
    for (const TvxGdiOp& op : tvx_window_paint_ops(bar)) {
      if (op.kind == "DrawText") s += L"[" + op.text + L"]";
      if (op.kind == "DrawEdge") ++edges;
    }
    return s + std::to_wstring(edges);
  };
  const struct {
    const wchar_t* paper;
    const wchar_t* scale;
    const wchar_t* shown;
  } kCases[] = {
      {L"A3", L"1/2", L"[A3][1/2]2"},
      {L"A1ver", L"2:1", L"[A1ver][2/1]2"},  // the stored ":" read in the current separator
      {L"?", L"*", L"[?][]2"},
  };
  for (const auto& c : kCases) {
    ASSERT_EQ(Tvx_SetCfgCurStr(L"TvxPaperSize", c.paper), 1);
    ASSERT_EQ(Tvx_SetCfgCurStr(L"TvxDwgScaleStr", c.scale), 1);
    // Both settings have to be stored before this call, since the fields are compared with them
    // right after it.
    ASSERT_NO_FATAL_FAILURE(Run(L"(TvxResetPaper)\n"));
    EXPECT_EQ(texts(), c.shown) << c.scale;
  }
}

TEST_F(ScaleComboTest, LeavingTheEditMakesItsScaleCurrent) {
  HWND edit = GetWindow(m_combo, GW_CHILD);
  ASSERT_TRUE(tvx_ui_dispatch(L"target", {L"尺度"}));
  ASSERT_TRUE(tvx_ui_dispatch(L"set", {L"3203", L"1:8"}));
  // The edit must hold the focus first, or moving it to the main window would not count as leaving
  // the edit.
  SetFocus(edit);
  SetFocus(adsw_acadMainWnd());
  EXPECT_EQ(CurSc(), L"1/8");
  EXPECT_EQ(Users1(), L"1/8");
}
