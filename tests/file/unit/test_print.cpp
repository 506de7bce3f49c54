// The file-list printing's parts: paper codes and the paper of a DEVMODE, the printer label, the
// extension list, the settings under File\PrtOut and the page geometry with fixed metrics.
#include <string>

#include "db/plotdevices.h"
#include "file_print.h"
#include "file_unit_fixture.h"
#include "tvx_layout.h"
#include "tvx_regkey.h"

namespace {

TEST(FilePrintPaper, CodesGiveTheirSizesAndGapsNone) {
  struct Case {
    int code;
    LONG w, h;
  } cases[] = {
      {9, 21000, 29700},  {8, 29700, 42000},  {12, 25000, 35400}, {77, 29700, 21000},
      {1, 21590, 27940},  // inches converted exactly, then truncated
      {19, 9842, 22542},  {71, 0, 0},         {24, 0, 0},         {48, 0, 0},
      {92, 0, 0},         {106, 0, 0},        {118, 45800, 32400}, {0, 0, 0},
      {119, 0, 0},        {-1, 0, 0},
  };
  for (const Case& c : cases) {
    SIZE s = Tvx_PaperSizeFromCode(c.code);
    EXPECT_EQ(s.cx, c.w) << c.code;
    EXPECT_EQ(s.cy, c.h) << c.code;
  }
}

TEST(FilePrintPaper, DevModeSourcesInOrderAndTheLabel) {
  struct Case {
    short code, orientation, width, length;  // width and length in 0.1 mm
    SIZE host;                               // mm
    LONG w, h;
  } cases[] = {
      {9, DMORIENT_LANDSCAPE, 0, 0, {0, 0}, 29700, 21000},
      {71, DMORIENT_PORTRAIT, 2400, 3320, {0, 0}, 24000, 33200},  // no entry: the DEVMODE's own size
      {0, DMORIENT_PORTRAIT, 1000, 1480, {420, 297}, 10000, 14800},
      {0, DMORIENT_LANDSCAPE, 0, 0, {420, 297}, 29700, 42000},  // the host's paper, turned
      {71, DMORIENT_PORTRAIT, 0, 0, {0, 0}, 0, 0},
  };
  for (const Case& c : cases) {
    DEVMODEW dm{};
    dm.dmPaperSize = c.code;
    dm.dmOrientation = c.orientation;
    dm.dmPaperWidth = c.width;
    dm.dmPaperLength = c.length;
    SIZE s = Tvx_PrintPaperSize(dm, c.host);
    EXPECT_EQ(s.cx, c.w) << c.code;
    EXPECT_EQ(s.cy, c.h) << c.code;
  }
  EXPECT_STREQ(Tvx_PrinterLabel(L"TVX Printer", SIZE{29700, 21000}), L"TVX Printer (297.00 x 210.00)");
  EXPECT_STREQ(Tvx_PrinterLabel(L"TVX Printer", SIZE{25000, 0}), L"TVX Printer (不明なｻｲｽﾞ)");
}

TEST(FilePrintFiles, ExtensionsFromTheBitsAndTheFurtherText) {
  struct Case {
    int bits;
    const wchar_t* other;
    std::vector<std::wstring> list;
  } cases[] = {
      {7, L"", {L".DWG", L".DWT", L".DXF"}},
      {2, L"bak", {L".DWT", L".BAK"}},
      {0, L"  ;;sv$;.Tmp  ", {L".SV$", L".TMP"}},
      {1, L"dwg ; dxf", {L".DWG", L".DWG ", L".DXF"}},  // the blank before ";" stays: that part matches nothing
      {0, L"a;", {L".A"}},
      {0, L" ; ", {}},
  };
  for (const Case& c : cases) {
    CStringArray out;
    Tvx_PrintExtensions(c.bits, c.other, out);
    std::vector<std::wstring> got;
    for (INT_PTR i = 0; i < out.GetSize(); ++i) got.push_back(static_cast<const wchar_t*>(out[i]));
    EXPECT_EQ(got, c.list) << c.other;
  }
}

class FilePrintSettings : public filetest::FileUnitTest {
 protected:
  FilePrintSettings() : FileUnitTest("print") {}
};

TEST_F(FilePrintSettings, DefaultsLongTextsCutAndTheRoundTrip) {
  TvxPrintSettings d;
  Tvx_LoadPrintSettings(d);
  EXPECT_EQ(d.autoMargin, 1);
  EXPECT_EQ(d.useExt1, 7);
  EXPECT_STREQ(d.widths[2], L"22");

  TvxPrintSettings s;
  s.autoMargin = 0;
  s.margins[0] = L"12";
  s.widths[4] = L"30";
  s.useExt1 = 5;
  s.useExt2 = CString(std::wstring(300, L'x').c_str());
  ASSERT_TRUE(Tvx_SavePrintSettings(s));
  TvxPrintSettings back;
  Tvx_LoadPrintSettings(back);
  EXPECT_EQ(back.autoMargin, 0);
  EXPECT_STREQ(back.margins[0], L"12");
  EXPECT_STREQ(back.widths[4], L"30");
  EXPECT_EQ(back.useExt1, 5);
  EXPECT_EQ(back.useExt2.GetLength(), 255);
}

TEST(FilePrintLayout, CellsColumnsAndRowsPerPage) {
  // A 13-pixel font: three full-width characters 39 wide, six half-width ones 42.
  TvxPrintUnits u = Tvx_PrintUnitsOf(SIZE{39, 13}, SIZE{42, 13});
  EXPECT_EQ(u.cell, 7);
  EXPECT_EQ(u.line, 13);
  u = Tvx_PrintUnitsOf(SIZE{60, 20}, SIZE{42, 14});
  EXPECT_EQ(u.cell, 10);
  EXPECT_EQ(u.line, 20);

  const RECT box{10, 0, 300, 500};
  struct Case {
    int widths[5];
    int left[5], right[5];
    bool drawn[5];
  } cases[] = {
      // name 14, size 9, then one empty cell before each later column
      {{14, 9, 22, 9, 4}, {10, 108, 178, 339, 409}, {108, 171, 300, 300, 300}, {true, true, true, false, false}},
      // a hidden size column: the date still starts one cell after the name
      {{10, 0, 5, 0, 3}, {10, 80, 87, 129, 136}, {80, 80, 122, 129, 157}, {true, false, true, false, true}},
      // the date is cut at the box; the remarks start beyond it and are dropped
      {{30, 0, 9, 0, 8}, {10, 220, 227, 297, 304}, {220, 220, 290, 297, 300}, {true, false, true, false, false}},
  };
  for (const Case& c : cases) {
    TvxPrintColumn cols[5];
    Tvx_PrintColumns(box, 7, c.widths, cols);
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(cols[i].left, c.left[i]) << c.widths[0] << " column " << i;
      EXPECT_EQ(cols[i].right, c.right[i]) << c.widths[0] << " column " << i;
      EXPECT_EQ(cols[i].drawn, c.drawn[i]) << c.widths[0] << " column " << i;
    }
  }

  const int all[5] = {14, 9, 22, 9, 4}, nameOnly[5] = {14, 0, 0, 0, 0}, noName[5] = {0, 9, 0, 0, 0};
  EXPECT_TRUE(Tvx_PrintColumnsFit(62, all));  // 58 cells and 4 separators
  EXPECT_FALSE(Tvx_PrintColumnsFit(61, all));
  EXPECT_TRUE(Tvx_PrintColumnsFit(15, nameOnly));
  EXPECT_FALSE(Tvx_PrintColumnsFit(14, nameOnly));
  EXPECT_FALSE(Tvx_PrintColumnsFit(1000, noName));

  // An A4 page of the 600-dpi printer: 6816 dots, 8 mm of margins, 83-dot rows.
  const double y = 600 / 25.4;
  EXPECT_EQ(Tvx_RowsPerPageOf(6816, 8, y, 83, 0), 76);
  EXPECT_EQ(Tvx_RowsPerPageOf(6816, 8, y, 83, 60), 2);
  EXPECT_LE(Tvx_RowsPerPageOf(6816, 8, y, 83, 200), 0);
  EXPECT_EQ(Tvx_RowsPerPageOf(100, 0, y, 0, 0), 0);  // no pitch: no rows rather than a division by 0
}

}  // namespace

namespace {

// A file list of its own for the print dialog: the open dialog's columns, a folder, two drawings and
// a text file.
class ListSource : public CPrtSource {
 public:
  CListCtrl list;
  bool sizeShown = true;
  CListCtrl* GetListWindow() override { return &list; }
  CString GetItemFileName(int index) const override { return list.GetItemText(index, 0); }
  CString GetCurrentFolder() const override { return L"C:\\図面"; }
  bool IsShown(int which) const override { return which != 0 || sizeShown; }
};

class FilePrintPage : public filetest::FileUnitTest {
 protected:
  FilePrintPage() : FileUnitTest("printpage") {}
  void SetUp() override {
    FileUnitTest::SetUp();
    ASSERT_TRUE(host_.CreateEx(0, L"AfxWnd140u", L"host", WS_POPUP, CRect(0, 0, 600, 400), nullptr, 0));
    ASSERT_TRUE(src_.list.Create(WS_CHILD | LVS_REPORT, CRect(0, 0, 500, 300), &host_, 10));
    const wchar_t* heads[6] = {L"名前", L"サイズ", L"種類", L"更新日時", L"用紙サイズ", L"備考"};
    for (int c = 0; c < 6; ++c) src_.list.InsertColumn(c, heads[c], LVCFMT_LEFT, 50);
    const wchar_t* rows[4][6] = {{L"old", L"", L"", L"", L"", L""},
                                 {L"a.dwg", L"12 KB", L"", L"2026/12/01", L"A3横 1/2", L"見積"},
                                 {L"b.txt", L"1 KB", L"", L"", L"", L""},
                                 {L"c.DXF", L"1,024 KB", L"", L"2026/12/02", L"", L""}};
    for (int r = 0; r < 4; ++r) {
      src_.list.InsertItem(r, rows[r][0]);
      for (int c = 1; c < 6; ++c) src_.list.SetItemText(r, c, rows[r][c]);
    }
  }
  void TearDown() override {
    host_.DestroyWindow();
    FileUnitTest::TearDown();
  }
  // A dialog with an A4 preview at 96 dpi and a 13-pixel font: cells of 7, lines of 13.
  void Prepare(CPrtDlg& dlg) {
    dlg.m_nPaperW = 210;
    dlg.m_nPaperH = 297;
    CDC screen;
    screen.CreateCompatibleDC(nullptr);
    dlg.MakePreviewBitmap(&screen);
    screen.DeleteDC();
    ASSERT_NE(dlg.m_pMemDC, nullptr);
    font_.CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"ＭＳ ゴシック");
    dlg.m_pMemDC->SelectObject(&font_);
    dlg.MapColumns();
  }
  std::vector<TvxGdiOp> Texts(CPrtDlg& dlg) {
    std::vector<TvxGdiOp> out;
    for (const TvxGdiOp& op : tvx_dc_ops(dlg.m_pMemDC->GetSafeHdc()))
      if (op.kind == "DrawText") out.push_back(op);
    return out;
  }
  static const TvxGdiOp* Find(const std::vector<TvxGdiOp>& ops, const std::wstring& text) {
    for (const TvxGdiOp& op : ops)
      if (op.text == text) return &op;
    return nullptr;
  }
  CWnd host_;
  ListSource src_;
  CFont font_;
};

TEST_F(FilePrintPage, APageShowsHeaderHeadsAndOneRowPerDrawing) {
  CPrtDlg dlg(&src_, nullptr);
  Prepare(dlg);
  ASSERT_EQ(dlg.CollectFiles(), 1);
  EXPECT_EQ(dlg.m_nMatching, 2);  // the folder and the text file take no row
  ASSERT_EQ(dlg.m_nPageCount, 1);
  ASSERT_EQ(dlg.DrawPage(TRUE, dlg.m_pMemDC, 0), 1);
  auto ops = Texts(dlg);
  const TvxGdiOp* page = Find(ops, L"Page:0001");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->rc.left, 0);
  const TvxGdiOp* folder = Find(ops, L"C:\\図面");
  ASSERT_NE(folder, nullptr);
  EXPECT_EQ(folder->rc.left, page->rc.right + 4 * 7);
  struct Head {
    const wchar_t* text;
    int left;
  } heads[] = {{L"名前", 0}, {L"サイズ", 14 * 7}, {L"更新日時", 24 * 7}, {L"図面サイズ", 47 * 7}, {L"備考", 57 * 7}};
  for (const Head& h : heads) {
    const TvxGdiOp* op = Find(ops, h.text);
    ASSERT_NE(op, nullptr) << h.text;
    EXPECT_EQ(op->rc.left, h.left);
  }
  const TvxGdiOp* a = Find(ops, L"a.dwg");
  const TvxGdiOp* c = Find(ops, L"c.DXF");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(c, nullptr);
  EXPECT_LT(a->rc.top, c->rc.top);
  EXPECT_EQ(a->rc.bottom - a->rc.top, 13);
  EXPECT_NE(Find(ops, L"   12 KB"), nullptr);  // sizes padded to the longest, "1,024 KB"
  EXPECT_NE(Find(ops, L"見積"), nullptr);
  EXPECT_EQ(Find(ops, L"b.txt"), nullptr);
  EXPECT_EQ(Find(ops, L"old"), nullptr);
}

TEST_F(FilePrintPage, HiddenColumnsNoRoomAndNoRowsPerPage) {
  CPrtDlg dlg(&src_, nullptr);
  Prepare(dlg);
  src_.sizeShown = false;
  dlg.CollectFiles();
  ASSERT_EQ(dlg.DrawPage(TRUE, dlg.m_pMemDC, 0), 1);
  auto ops = Texts(dlg);
  EXPECT_EQ(Find(ops, L"サイズ"), nullptr);
  ASSERT_NE(Find(ops, L"更新日時"), nullptr);
  EXPECT_EQ(Find(ops, L"更新日時")->rc.left, 15 * 7);  // positions do not close up

  // Widths needing more cells than the paper has between the margins: nothing but the paper.
  dlg.m_nWidth[4] = 200;
  size_t before = tvx_dc_ops(dlg.m_pMemDC->GetSafeHdc()).size();
  EXPECT_EQ(dlg.DrawPage(TRUE, dlg.m_pMemDC, 0), 0);
  auto after = tvx_dc_ops(dlg.m_pMemDC->GetSafeHdc());
  for (size_t i = before; i < after.size(); ++i) EXPECT_NE(after[i].kind, "DrawText");

  // A line spacing that leaves no row: every drawing on a page of its own.
  dlg.m_nWidth[4] = 4;
  dlg.m_nLineSpace = 400;
  dlg.CollectFiles();
  EXPECT_LE(dlg.m_nRowsPerPage, 0);
  EXPECT_EQ(dlg.m_nPageCount, 2);
}

}  // namespace

namespace {

class FilePrintPrinter : public filetest::FileUnitTest {
 protected:
  FilePrintPrinter() : FileUnitTest("printer") {}
  void SetUp() override {
    FileUnitTest::SetUp();
    tvx_printers_reset();
    // A second printer, which the host lists as a plot device, and a third it does not list.
    std::string catalogue = dir_ + "/plotdevices.txt";
    tvxtest::WriteFile(catalogue,
                       "device\tなし\tnone\ndevice\tTVX Printer\tprinter\n"
                       "media\tA4_297x210\tA4 (297.00 x 210.00 mm)\t297\t210\t4\t4\t4\t4\n"
                       "device\tOffice\tprinter\n"
                       "media\tA3_420x297\tA3 (420.00 x 297.00 mm)\t420\t297\t4\t4\t4\t4\n");
    tvx_plot_set_catalogue_file(catalogue);
    for (const wchar_t* name : {L"Office", L"Unlisted"}) {
      TvxPrinter p;
      p.name = name;
      p.papers = {{DMPAPER_A3, L"A3", 2970, 4200}};
      p.paper = DMPAPER_A3;
      p.orientation = DMORIENT_LANDSCAPE;
      ASSERT_TRUE(tvx_printer_add(p));
    }
  }
  void TearDown() override {
    tvx_plot_set_catalogue_file("");
    tvx_printers_reset();
    FileUnitTest::TearDown();
  }
  static std::wstring DefaultPrinter() {
    wchar_t buf[64];
    DWORD n = 64;
    return GetDefaultPrinterW(buf, &n) ? buf : L"";
  }
  static void SavePrinter(const wchar_t* name) {
    CTvxRegKey key;
    ASSERT_TRUE(key.Open(Tvx_PrintSettingsKey(), 1));
    key.SetString(L"PrinterName", name);
    key.SetString(L"PortName", L"FILE:");
  }
};

TEST_F(FilePrintPrinter, TheSavedPrinterIsTheDefaultOnlyWhileTheDialogOpens) {
  struct Case {
    const wchar_t* saved;
    const wchar_t* taken;
    int paperW, paperH;
  } cases[] = {
      {L"Office", L"Office", 420, 297},               // A3 landscape
      {L"Unlisted", L"TVX Printer", 210, 297},         // not a plot device: the default printer
      {L"NoSuchPrinter", L"TVX Printer", 210, 297},
  };
  for (const Case& c : cases) {
    SavePrinter(c.saved);
    CPrtDlg dlg(static_cast<CPrtSource*>(nullptr), nullptr);
    EXPECT_EQ(dlg.InitPrinter(), 1) << c.saved;
    EXPECT_STREQ(dlg.m_strPrinter, c.taken);
    EXPECT_EQ(dlg.m_nPaperW, c.paperW) << c.saved;
    EXPECT_EQ(dlg.m_nPaperH, c.paperH) << c.saved;
    EXPECT_EQ(DefaultPrinter(), L"TVX Printer") << c.saved;
    // The printer taken is the one saved for the next opening.
    TvxPrintSettings s;
    Tvx_LoadPrintSettings(s);
    EXPECT_STREQ(s.printerName, c.taken);
  }
}

TEST_F(FilePrintPrinter, SwitchingTheLayoutsPlotDevice) {
  AcDbLayout* layout = nullptr;
  ASSERT_EQ(Tvx_OpenCurrentLayout(layout, AcDb::kForWrite), 0);
  ASSERT_EQ(Tvx_SwitchPlotDevice(layout, L"Office", false), Acad::eOk);
  const ACHAR* name = nullptr;
  layout->getPlotCfgName(name);
  EXPECT_STREQ(name, L"Office");
  // The device already set, in other case: nothing changes, the settings keep their name.
  layout->setPlotSettingsName(L"kept");
  EXPECT_EQ(Tvx_SwitchPlotDevice(layout, L"OFFICE", false), Acad::eOk);
  layout->getPlotSettingsName(name);
  EXPECT_STREQ(name, L"kept");

  tvx_transcript_clear();
  EXPECT_NE(Tvx_SwitchPlotDevice(layout, L"NoSuch", true), Acad::eOk);
  EXPECT_EQ(tvx_transcript().find(L"ﾌﾟﾛｯﾀﾄﾞﾗｲﾊﾞ"), std::wstring::npos);
  layout->getPlotSettingsName(name);
  EXPECT_STREQ(name, L"NoSuch");
  EXPECT_NE(Tvx_SwitchPlotDevice(layout, L"NoSuch", false), Acad::eOk);
  EXPECT_NE(tvx_transcript().find(L"ﾌﾟﾛｯﾀﾄﾞﾗｲﾊﾞの切り替えに失敗しました."), std::wstring::npos) << tvx_transcript();
  EXPECT_NE(tvx_transcript().find(L"[ NoSuch ]"), std::wstring::npos);
  layout->close();
}

}  // namespace

namespace {

TEST_F(FilePrintPrinter, APageSetupChoiceTheHostDoesNotListKeepsThePreviousPrinter) {
  SavePrinter(L"Office");
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, L"AfxWnd140u", L"host", WS_POPUP, CRect(0, 0, 600, 400), nullptr, 0));
  ListSource src;
  ASSERT_TRUE(src.list.Create(WS_CHILD | LVS_REPORT, CRect(0, 0, 500, 300), &host, 10));
  src.list.InsertColumn(0, L"名前", LVCFMT_LEFT, 50);
  src.list.InsertColumn(1, L"サイズ", LVCFMT_LEFT, 50);
  src.list.InsertItem(0, L"a.dwg");
  src.list.SetItemText(0, 1, L"1 KB");
  for (const wchar_t* e : {L"press 181", L"pagesetup Unlisted", L"msgbox ok", L"cancel"}) tvx_ui_queue_event(e);
  CPrtDlg dlg(&src, &host);
  dlg.DoModal();
  const std::wstring t = tvx_transcript();
  EXPECT_NE(t.find(L"無効なﾌﾟﾘﾝﾀｰを選択しました."), std::wstring::npos) << t;
  EXPECT_NE(t.find(L"[ Unlisted ]"), std::wstring::npos) << t;
  EXPECT_TRUE(dlg.IsPrinterReady());
  EXPECT_STREQ(dlg.m_strPrinter, L"Office");
  EXPECT_EQ(dlg.m_nPaperW, 420);
  EXPECT_EQ(dlg.m_nPaperH, 297);
  EXPECT_EQ(DefaultPrinter(), L"TVX Printer");
  host.DestroyWindow();
}

}  // namespace

namespace {

TEST_F(FilePrintPrinter, APrinterChangeWithoutADcIsReported) {
  CPrtDlg dlg(static_cast<CPrtSource*>(nullptr), nullptr);
  CPrintDialog empty(FALSE);
  EXPECT_EQ(dlg.ApplyPrinter(&empty), 0);  // no printer carried: nothing changes
  EXPECT_STREQ(dlg.m_strPrinter, L"");

  // A printer that has gone since its blocks were made: no DC.
  CPrintDialog pd(FALSE);
  pd.m_pd.hDevMode = tvx_printer_devmode(L"Unlisted");
  pd.m_pd.hDevNames = tvx_printer_devnames(L"Unlisted");
  ASSERT_TRUE(tvx_printer_remove(L"Unlisted"));
  tvx_transcript_clear();
  EXPECT_EQ(dlg.ApplyPrinter(&pd), 0);
  EXPECT_NE(tvx_transcript().find(L"プリンタのＤＣエラー！！"), std::wstring::npos) << tvx_transcript();
  EXPECT_EQ(dlg.m_nPaperW, 420);  // the paper still comes from the DEVMODE
  EXPECT_EQ(dlg.m_hDevMode, pd.m_pd.hDevMode);  // the dialog owns the blocks now
}

}  // namespace
