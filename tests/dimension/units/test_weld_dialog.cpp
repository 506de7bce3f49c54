// The welding dialog, its layout objects per edition and the symbol palette, driven through their
// controls: enabled palette buttons and keys, the palette's choices on both sides, the editions'
// mapping of symbols, contours and finishes, the fields shown per symbol, the note and tail rules,
// swap, clear, recall and the record read back on OK.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "weld_data.h"
#include "weld_dialog.h"
#include "weld_fixture.h"
#include "weld_palette.h"

namespace {

const WeldSymbolEntry& Entry(int edition, int number) {
  const WeldEditionTable* table = Weld_EditionTable(edition);
  for (int i = 0; i < table->count; ++i)
    if (table->rows[i].number == number) return table->rows[i];
  return table->rows[0];
}

MSG Key(HWND hwnd, WPARAM key) {
  MSG msg = {};
  msg.hwnd = hwnd;
  msg.message = WM_KEYDOWN;
  msg.wParam = key;
  return msg;
}

class WeldDialog : public WeldDrawingTest {
 protected:
  void TearDown() override {
    if (dialog_ && dialog_->m_hWnd) dialog_->DestroyWindow();
    dialog_.reset();
    delete Weld_SymInfo();
    Weld_SymInfo() = nullptr;
    WeldDrawingTest::TearDown();
  }
  CWeldSymDialog& Open(const TCHAR* edition, bool modify = false) {
    info_.m_standard = edition;
    dialog_ = std::make_unique<CWeldSymDialog>(&info_, modify, false);
    EXPECT_TRUE(dialog_->Create(CWeldSymDialog::IDD));
    dialog_->ShowWindow(SW_SHOW);
    return *dialog_;
  }
  bool Visible(int id) {
    CWnd* w = dialog_->GetDlgItem(id);
    return w && w->IsWindowVisible();
  }
  std::string Text(int id) {
    CString text;
    dialog_->GetDlgItemText(id, text);
    return tvx_to_utf8(text.GetString());
  }
  void Command(int id, int code) {
    CWnd* w = dialog_->GetDlgItem(id);
    dialog_->SendMessage(WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(w ? w->m_hWnd : nullptr));
  }
  void SetEdit(int id, const TCHAR* text) {
    dialog_->SetDlgItemText(id, text);
    Command(id, EN_CHANGE);
  }
  void Choose(int edition) {
    dialog_->m_edition.SetCurSel(edition);
    Command(20161, CBN_SELCHANGE);
  }
  int Upper() { return dialog_->m_symUpper.GetSymbol(); }
  int Lower() { return dialog_->m_symLower.GetSymbol(); }
  void Both(int upper, int lower) {
    dialog_->CurrentLayout()->LayoutSide(upper, 1);
    dialog_->CurrentLayout()->LayoutSide(lower, 0);
  }

  CWeldSymInfo info_;
  std::unique_ptr<CWeldSymDialog> dialog_;
};

TEST_F(WeldDialog, PaletteButtonsKeysAndEnter) {
  const WeldEditionTable* jis1987 = Weld_EditionTable(kWeldZ1987);
  CWeldSelectDialog palette;
  palette.SetTable(jis1987->rows, jis1987->count, 520);
  ASSERT_TRUE(palette.Create(CWeldSelectDialog::IDD));
  // 27 of 41 buttons offer a symbol; the others stay disabled and empty.
  ASSERT_EQ(palette.ActiveButtons().size(), 27u);
  for (int id = 20179; id <= 20219; ++id) {
    bool active = (id <= 20193) || (id >= 20204 && id <= 20215);
    EXPECT_EQ(palette.Button(id)->IsWindowEnabled() != FALSE, active) << id;
  }
  // The current symbol is drawn flat with the highlight and holds the focus.
  EXPECT_TRUE(palette.Button(20183)->GetFlat());
  EXPECT_EQ(palette.FocusIndex(), 4);
  EXPECT_EQ(palette.Button(20183)->BackColor(), kWeldFocusBlue);
  EXPECT_EQ(palette.Button(20183)->IconId(), 520);
  HWND cancel = palette.GetDlgItem(IDCANCEL)->m_hWnd;
  // Left and Up walk back to the first button, then to Cancel; from Cancel Left goes to the last.
  for (int i = 0; i < 4; ++i) {
    MSG up = Key(palette.m_hWnd, VK_UP);
    EXPECT_TRUE(palette.PreTranslateMessage(&up));
  }
  EXPECT_EQ(palette.FocusIndex(), 0);
  MSG left = Key(palette.m_hWnd, VK_LEFT);
  palette.PreTranslateMessage(&left);
  EXPECT_EQ(::GetFocus(), cancel);
  palette.PreTranslateMessage(&left);
  EXPECT_EQ(palette.FocusIndex(), 26);
  // Tab from the last button goes to Cancel, the next Tab to the first symbol.
  MSG tab = Key(palette.m_hWnd, VK_TAB);
  palette.PreTranslateMessage(&tab);
  EXPECT_EQ(::GetFocus(), cancel);
  EXPECT_EQ(palette.FocusIndex(), 26);
  palette.PreTranslateMessage(&tab);
  EXPECT_EQ(palette.FocusIndex(), 0);
  EXPECT_EQ(::GetFocus(), palette.Button(20179)->m_hWnd);
  palette.DestroyWindow();

  // Enter on the current symbol closes with OK and the unchanged entry.
  CWeldSelectDialog modal;
  modal.SetTable(jis1987->rows, jis1987->count, 520);
  tvx_ui_clear_events();
  tvx_ui_queue_event(L"key enter");
  EXPECT_EQ(modal.DoModal(), IDOK);
  EXPECT_EQ(modal.GetSelection().number, 520);
  EXPECT_EQ(modal.GetSelection().buttonId, 20183);
}

TEST_F(WeldDialog, PicturesOfTheSymbolButtons) {
  // A V shows its upper picture above the line and its lower one below; ISO's staggered fillet
  // shows its own palette picture but the plain fillet's on the symbol buttons.
  CWeldSymDialog& d = Open(L"ISO  2553:1992");
  Both(520, 520);
  EXPECT_EQ(d.m_symUpper.IconId(), 520);
  EXPECT_EQ(d.m_symLower.IconId(), 524);
  Both(510, 510);
  EXPECT_EQ(d.m_symUpper.IconId(), 502);
  EXPECT_EQ(d.m_symLower.IconId(), 503);
  const WeldEditionTable* iso = Weld_EditionTable(kWeldISO2553);
  CWeldSelectDialog palette;
  palette.SetTable(iso->rows, iso->count, 510);
  ASSERT_TRUE(palette.Create(CWeldSelectDialog::IDD));
  EXPECT_EQ(palette.Button(20212)->IconId(), 458);
  EXPECT_EQ(palette.ActiveButtons().size(), 35u);
  // A number outside the table keeps the previous picture.
  d.m_symUpper.SelectSymbol(444);
  EXPECT_EQ(d.m_symUpper.GetSymbol(), 510);
  palette.DestroyWindow();
}

TEST_F(WeldDialog, EveryShownIconHasAPictureOfItsOwn) {
  // Each picture a palette, a symbol button or a switch shows is its own file, not the generic
  // symbol picture that stands in for the unused numbers.
  Weld_RegisterResources();
  HINSTANCE inst = GetModuleHandleW(L"TvxFunc5.arx");
  std::vector<int> ids = {450, 451, 452, 453, 454, 455, 526, 527, 528, 529,
                          530, 531, 532, 534, 535, 536, 554, 555, 556};
  for (int e = 0; e < kWeldEditionCount; ++e) {
    const WeldEditionTable* table = Weld_EditionTable(e);
    for (int i = 0; i < table->count; ++i)
      for (int id : {table->rows[i].paletteIcon, table->rows[i].upperIcon, table->rows[i].lowerIcon}) ids.push_back(id);
  }
  for (int id : ids) {
    const std::string file = tvx_find_icon_file(inst, static_cast<UINT>(id));
    EXPECT_NE(file.find("/W" + std::to_string(id) + ".BMP"), std::string::npos) << id << ": " << file;
  }
  EXPECT_NE(tvx_find_icon_file(inst, 540).find("WELDSYM.BMP"), std::string::npos);
}

TEST_F(WeldDialog, PaletteChoicesOnBothSides) {
  struct Case {
    const char* what;
    int edition, upper, lower, side, chosen, wantUpper, wantLower;
  } cases[] = {
      {"V over a staggered fillet: the other side a plain fillet", kWeldZ1987, 510, 510, 1, 520, 520, 502},
      {"X over two Vs changes nothing", kWeldZ1987, 520, 520, 1, 525, 520, 520},
      {"a single symbol over a spot clears the other side", kWeldZ1987, 490, 490, 1, 502, 502, 467},
      {"ISO: no symbol over a spot keeps the other side", kWeldISO2553, 490, 490, 1, 467, 467, 490},
      {"JIS 1981: a symbol beside an arc spot clears it", kWeldZ1981, 467, 431, 1, 520, 520, 467},
      {"a combination sets both sides", kWeldZ2010, 467, 467, 0, 504, 502, 502},
  };
  for (const Case& c : cases) {
    Open(Weld_EditionText(c.edition));
    Both(c.upper, c.lower);
    int f = c.side ? Upper() : Lower(), g = c.side ? Lower() : Upper();
    dialog_->CurrentLayout()->ApplySelection(Entry(c.edition, c.chosen), c.side, f, g);
    EXPECT_EQ(Upper(), c.wantUpper) << c.what;
    EXPECT_EQ(Lower(), c.wantLower) << c.what;
    dialog_->DestroyWindow();
  }
}

TEST_F(WeldDialog, EditionChangeMapsSymbolsContoursAndFinishes) {
  Open(L"ISO  2553:1992");
  Both(490, 481);
  Choose(kWeldZ2000);
  EXPECT_EQ(Upper(), 491);
  EXPECT_EQ(Lower(), 482);
  Choose(kWeldISO2553);
  EXPECT_EQ(Upper(), 490);
  EXPECT_EQ(Lower(), 481);

  Choose(kWeldZ2010);
  Both(491, 501);
  Choose(kWeldZ1981);
  EXPECT_EQ(Upper(), 490);
  EXPECT_EQ(Lower(), 467);

  // "止端" survives 2010 to ISO but not to 1987; finish "P" of 2010 is the empty item in ISO.
  Choose(kWeldZ2010);
  Both(502, 467);
  dialog_->CurrentLayout()->SelectContour(&dialog_->m_contourUpper, L"止端");
  dialog_->CurrentLayout()->SelectFinish(&dialog_->m_finishUpper, L"P");
  Choose(kWeldISO2553);
  EXPECT_EQ(dialog_->m_contourUpper.GetCurSel(), 4);
  EXPECT_EQ(dialog_->m_finishUpper.GetCurSel(), 0);
  Choose(kWeldZ1987);
  EXPECT_EQ(dialog_->m_contourUpper.GetCurSel(), 0);
}

TEST_F(WeldDialog, FieldsAndLabelsPerSymbolAndEdition) {
  // No symbol in JIS: only the symbol button, moved against the line; in ISO the toggle stays.
  CWeldSymDialog& d = Open(L"JIS Z3021:1987");
  Both(467, 467);
  EXPECT_FALSE(Visible(20120));
  for (int id = 20121; id <= 20157; ++id) EXPECT_FALSE(Visible(id)) << id;
  CRect shifted, home;
  d.m_symUpper.GetWindowRect(&shifted);
  d.ScreenToClient(&shifted);
  EXPECT_EQ(shifted, d.GetSideControls(1).ShiftedRect);
  Choose(kWeldISO2553);
  EXPECT_TRUE(Visible(20120));
  d.m_symUpper.GetWindowRect(&home);
  d.ScreenToClient(&home);
  EXPECT_EQ(home, d.GetSideControls(1).HomeRect);
  // ISO: the staggered fillet shows its mark; another symbol hides it again.
  Both(510, 510);
  EXPECT_TRUE(Visible(kWeldStaggerMarkId));
  EXPECT_EQ(Text(20124), "サイズ");
  EXPECT_EQ(Text(20122), "　深さ");
  EXPECT_EQ(Text(20131), "　数");
  EXPECT_EQ(Text(20134), "長さ");
  d.CurrentLayout()->LayoutSide(520, 1);
  d.CurrentLayout()->LayoutSide(520, 0);
  EXPECT_FALSE(Visible(kWeldStaggerMarkId));
  // ISO hides the finish for a V even with a contour; a fillet shows it.
  d.m_contourUpper.SetCurSel(1);
  d.CurrentLayout()->LayoutSide(520, 1);
  EXPECT_FALSE(Visible(20143));
  d.CurrentLayout()->LayoutSide(502, 1);
  EXPECT_TRUE(Visible(20143));
  // The fillet's bracket only with a small leg length; its text per edition.
  Choose(kWeldZ2000);
  d.m_contourUpper.SetCurSel(0);
  d.CurrentLayout()->LayoutSide(502, 1);
  EXPECT_FALSE(Visible(20121));
  SetEdit(20123, L"4");
  EXPECT_TRUE(Visible(20121));
  EXPECT_EQ(Text(20121), "(              x              )");
  Choose(kWeldZ2010);
  d.CurrentLayout()->LayoutSide(502, 1);
  EXPECT_EQ(Text(20121), "                x");
  // 2010 edge weld: the finish without the contour.
  d.CurrentLayout()->LayoutSide(436, 1);
  EXPECT_TRUE(Visible(20143));
  EXPECT_FALSE(Visible(20141));
  EXPECT_EQ(Text(20124), "溶着量");
  // JIS V groove: size, partial penetration, gap, angle with its degree mark, length, count, pitch.
  Choose(kWeldZ1987);
  d.CurrentLayout()->LayoutSide(520, 0);
  for (int id : {20086, 20100, 20088, 20091, 20090, 20093, 20096, 20099, 20102}) EXPECT_TRUE(Visible(id)) << id;
  EXPECT_EQ(Text(20085), "深さ");
  EXPECT_EQ(Text(20089), "開先角度");
  // The finish follows the contour chosen.
  d.m_contourLower.SetCurSel(2);
  Command(20102, CBN_SELCHANGE);
  EXPECT_TRUE(Visible(20104));
  d.m_contourLower.SetCurSel(0);
  Command(20102, CBN_SELCHANGE);
  EXPECT_FALSE(Visible(20104));
  // The added fillet's fields while its switch is on: the size bracket with a depth outside ISO,
  // the closing bracket only in ISO.
  d.CurrentLayout()->LayoutSide(472, 0);
  SetEdit(20108, L"3");
  d.m_addLower.Click();
  for (int id : {20108, 20110, 20112, 20115, 20118, 20113, 20116, 20106}) EXPECT_TRUE(Visible(id)) << id;
  EXPECT_FALSE(Visible(20169));
  d.m_addLower.Click();
  EXPECT_FALSE(Visible(20110));
  Choose(kWeldISO2553);
  d.CurrentLayout()->LayoutSide(472, 0);
  d.m_addLower.Click();
  EXPECT_TRUE(Visible(20169));
  EXPECT_FALSE(Visible(20106));
}

TEST_F(WeldDialog, NoteTailSwapClearRecallAndOK) {
  CWeldSymDialog& d = Open(L"JIS Z3021:2010");
  // The tail follows the note; it cannot be switched off while the note holds text.
  SetEdit(20159, L" \r\n　");
  EXPECT_EQ(d.m_tail.GetState(), 0);
  SetEdit(20159, L"A");
  EXPECT_EQ(d.m_tail.GetState(), 1);
  d.m_tail.Click();
  EXPECT_EQ(d.m_tail.GetState(), 1);
  // Enter outside the note and Escape are swallowed.
  MSG enter = Key(d.m_hWnd, VK_RETURN), esc = Key(d.m_hWnd, VK_ESCAPE);
  EXPECT_TRUE(d.PreTranslateMessage(&enter));
  EXPECT_TRUE(d.PreTranslateMessage(&esc));
  EXPECT_TRUE(d.IsWindowVisible());

  // Swapping twice restores every field; the identification-line marks stay on their sides.
  Both(520, 502);
  SetEdit(20125, L"6");
  SetEdit(20084, L"3");
  SetEdit(20086, L"5");
  d.m_idUpper.SetCheck(1, TRUE);
  d.m_swap.Click();
  EXPECT_EQ(Upper(), 502);
  EXPECT_EQ(Lower(), 520);
  EXPECT_EQ(Text(20086), "6");
  EXPECT_EQ(Text(20123), "3");
  d.m_swap.Click();
  EXPECT_EQ(Upper(), 520);
  EXPECT_EQ(Lower(), 502);
  EXPECT_EQ(Text(20125), "6");
  EXPECT_EQ(Text(20084), "3");
  EXPECT_EQ(d.m_idUpper.GetCheck(), 1);
  // Checking the lower identification line clears the upper one.
  d.m_idLower.Click();
  EXPECT_EQ(d.m_idUpper.GetCheck(), 0);
  EXPECT_EQ(d.m_idLower.GetCheck(), 1);

  // Clear: both sides show their symbol buttons only; the edition stays.
  d.m_clear.Click();
  EXPECT_EQ(Upper(), 467);
  EXPECT_EQ(Lower(), 467);
  EXPECT_FALSE(Visible(20125));
  EXPECT_EQ(d.m_edition.GetCurSel(), kWeldZ2010);

  // Recall the last values, with their edition.
  auto* last = new CWeldSymInfo();
  last->m_standard = L"JIS Z3021:1987";
  last->m_upper.symbol = 472;
  last->m_upper.SIZE = L"9";
  Weld_SymInfo() = last;
  d.m_recall.EnableWindow(TRUE);
  d.m_recall.Click();
  EXPECT_EQ(d.m_edition.GetCurSel(), kWeldZ1987);
  EXPECT_EQ(Upper(), 472);
  EXPECT_EQ(Text(20125), "9");

  // OK: a three-line note keeps LINEFEED 2 with its blank last line stored empty; a side laid out
  // for no symbol stores nothing.
  dialog_->SetDlgItemText(20159, L"a\r\nb\r\n ");
  d.CurrentLayout()->LayoutSide(467, 0);
  d.OnOK();
  EXPECT_EQ(info_.m_standard, CString(L"JIS Z3021:1987"));
  EXPECT_EQ(info_.LINEFEED, 2);
  EXPECT_EQ(info_.INSTRUCT3, CString());
  EXPECT_EQ(info_.m_upper.symbol, 472);
  EXPECT_EQ(info_.m_upper.SIZE, CString(L"9"));
  EXPECT_EQ(info_.m_lower.symbol, 467);
  EXPECT_TRUE(info_.m_lower.SIZE.IsEmpty() && info_.m_lower.PORTION == 0 && info_.m_lower.SUMINIKUADD == 0 &&
              info_.m_lower.ISOSUBLINE == 0);
}

TEST_F(WeldDialog, UnknownEditionOpensOnTheFirstAndPlacementHidesModification) {
  CWeldSymDialog& d = Open(L"ISO 2553:1992");
  EXPECT_EQ(d.m_edition.GetCurSel(), 0);
  EXPECT_FALSE(Visible(20175));
  EXPECT_FALSE(Visible(20176));
  d.OnOK();
  EXPECT_EQ(info_.m_standard, CString(L"JIS Z3021:1981"));
  d.DestroyWindow();
  Open(L"JIS Z3021:2010", true);
  EXPECT_TRUE(Visible(20175));
  EXPECT_TRUE(Visible(20176));
}

}  // namespace
