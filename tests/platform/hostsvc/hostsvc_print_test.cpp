// Printers: the catalogue, DEVMODE/DEVNAMES, the print and page-setup dialogs, and printer DCs
// whose jobs become one PDF each in the spool folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "ed/ed.h"
#include "hostsvc_fixture.h"
#include "mfc/mfc.h"
#include "mfc/print.h"
#include "test_support.h"

namespace {

// Fixture that puts the shared printing state back to a known start: the printer catalogue, the
// job list, the queued dialog answers and the transcript. Tests queue an answer or make print
// calls, then read the outcome from the dialog object, the transcript, the job list and the PDFs
// in the spool folder. Each test gets a folder named after itself, so job numbers and file counts
// don't mix between tests.
class Printing : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_printers_reset();
    tvx_print_clear_jobs();
    tvx_ui_clear_events();
    tvx_transcript_clear();
    spool_ = tvxtest::SandboxDir() + "/spool-" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Files left by an earlier run would upset the count of PDFs, so the folder goes before the
    // spooler is pointed at it.
    std::filesystem::remove_all(spool_);
    tvx_print_set_spool_dir(spool_);
  }
  void TearDown() override {
    tvx_printers_reset();
    tvx_ui_clear_events();
  }
  // Plain substring search over the whole transcript; callers end the text with a newline to pin
  // the end of the line too.
  static bool Shows(const std::wstring& line) { return tvx_transcript().find(line) != std::wstring::npos; }
  std::string spool_;
};

// Pages of a PDF as a Debian PDF reader counts them; -1 when it cannot read the file.
int PdfPages(const std::string& file) {
  std::string cmd = "pdfinfo '" + file + "' 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return -1;
  char line[512];
  // Stays -1 when no "Pages:" line turns up, which also covers a pdfinfo that is absent or rejects
  // the file, since its error text is discarded.
  int pages = -1;
  while (fgets(line, sizeof line, p))
    if (std::sscanf(line, "Pages: %d", &pages) == 1) break;
  pclose(p);
  return pages;
}

TEST_F(Printing, TheCatalogueShipsOneDefaultPrinterAndRefusesBadEntries) {
  auto all = tvx_printers();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].name, L"TVX Printer");
  EXPECT_EQ(all[0].dpi, 600);
  ASSERT_EQ(all[0].papers.size(), 2u);
  EXPECT_EQ(all[0].papers[0].name, L"A4");
  EXPECT_EQ(all[0].papers[1].name, L"A3");
  wchar_t name[64];
  DWORD size = 64;
  ASSERT_TRUE(GetDefaultPrinterW(name, &size));
  EXPECT_STREQ(name, L"TVX Printer");
  // Too small on purpose: the call fails and puts the needed length in size, 11 characters of "TVX
  // Printer" plus the terminator, so 12.
  size = 3;
  EXPECT_FALSE(GetDefaultPrinterW(name, &size));
  EXPECT_EQ(size, 12u);
  TvxPrinter p = all[0];
  p.name = std::wstring(32, L'P');  // one character too many for a device name
  EXPECT_FALSE(tvx_printer_add(p));
  p.name = L"Plotter";
  p.paper = DMPAPER_B5;  // a default paper it lacks
  EXPECT_FALSE(tvx_printer_add(p));
  p.paper = DMPAPER_A3;
  EXPECT_TRUE(tvx_printer_add(p));
  // Names match regardless of case, and the catalogue's own spelling, "Plotter", is what comes
  // back below.
  EXPECT_TRUE(SetDefaultPrinterW(L"plotter"));
  EXPECT_FALSE(SetDefaultPrinterW(L"NoSuch"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PRINTER_NAME));
  // size is both input and output and was overwritten by the failed call, so it must state the
  // buffer's capacity again.
  size = 64;
  ASSERT_TRUE(GetDefaultPrinterW(name, &size));
  EXPECT_STREQ(name, L"Plotter");
}

TEST_F(Printing, DefaultsWithoutUiGiveDevModeDevNamesAndAPrinterDc) {
  CPrintDialog pd(FALSE);
  ASSERT_TRUE(pd.GetDefaults());
  EXPECT_EQ(pd.GetDeviceName(), CString(L"TVX Printer"));
  EXPECT_EQ(pd.GetPortName(), CString(L"FILE:"));
  const DEVMODEW* dm = pd.GetDevMode();
  ASSERT_NE(dm, nullptr);
  EXPECT_EQ(dm->dmPaperSize, DMPAPER_A4);
  // DEVMODE counts paper in tenths of a millimetre: 2100 is 210 mm.
  EXPECT_EQ(dm->dmPaperWidth, 2100);
  EXPECT_EQ(dm->dmPaperLength, 2970);
  EXPECT_EQ(dm->dmOrientation, DMORIENT_PORTRAIT);
  HDC dc = pd.GetPrinterDC();
  ASSERT_NE(dc, nullptr);
  // Worked from A4 at 600 dpi: 210 mm / 25.4 * 600 = 4960.6, so 4961 dots across, and 297 mm gives
  // 7016. An offset of 100 dots on each side leaves 4961 - 200 = 4761 and 7016 - 200 = 6816
  // printable dots, which are 201.6 and 288.5 mm, rounded to 202 and 289.
  struct Cap {
    int index, value;
  } caps[] = {{LOGPIXELSX, 600}, {LOGPIXELSY, 600},      {PHYSICALWIDTH, 4961}, {PHYSICALHEIGHT, 7016},
              {PHYSICALOFFSETX, 100}, {PHYSICALOFFSETY, 100}, {HORZRES, 4761},  {VERTRES, 6816},
              {HORZSIZE, 202},    {VERTSIZE, 289},        {TECHNOLOGY, DT_RASPRINTER}};
  for (const Cap& c : caps) EXPECT_EQ(GetDeviceCaps(dc, c.index), c.value) << c.index;
  EXPECT_TRUE(tvx_transcript().empty());  // no UI was shown
  DeleteDC(dc);
}

TEST_F(Printing, ThePrintDialogIsAnsweredFromTheStream) {
  // The answer has to be queued before DoModal, which takes it instead of waiting for a user. The
  // printer name is quoted because it contains a space.
  tvx_ui_queue_event(L"print \"tvx printer\" paper=A3 orientation=landscape copies=2 pages=2-3");
  CPrintDialog pd(FALSE, PD_ALLPAGES);
  ASSERT_EQ(pd.DoModal(), IDOK);
  EXPECT_TRUE(Shows(L"[UI] 印刷: TVX Printer\n"));
  EXPECT_EQ(pd.GetCopies(), 2);
  // The page range in the answer overrides the PD_ALLPAGES the dialog was built with.
  EXPECT_TRUE(pd.PrintRange());
  EXPECT_EQ(pd.GetFromPage(), 2);
  EXPECT_EQ(pd.GetToPage(), 3);
  EXPECT_EQ(pd.GetDevMode()->dmPaperSize, DMPAPER_A3);
  HDC dc = pd.GetPrinterDC();
  // Landscape swaps the sides: 420 mm is now the width, 420 / 25.4 * 600 = 9921, and 297 mm the
  // height, 7016.
  EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), 9921);  // A3 across
  EXPECT_EQ(GetDeviceCaps(dc, PHYSICALHEIGHT), 7016);
  DeleteDC(dc);
  // Cancelled, unanswered, or naming a printer the catalogue lacks: no choice.
  for (const wchar_t* answer : {L"cancel", L"", L"print NoSuch", L"print paper=B5", L"print orientation=up"}) {
    // Clearing both each turn ensures that the Cancel line found belongs to this answer and that
    // no unused answer reaches the next dialog.
    tvx_transcript_clear();
    tvx_ui_clear_events();
    if (*answer) tvx_ui_queue_event(answer);
    CPrintDialog again(FALSE);
    EXPECT_EQ(again.DoModal(), IDCANCEL) << answer;
    EXPECT_NE(tvx_transcript().find(L": Cancel\n"), std::wstring::npos) << tvx_transcript();
  }
}

// Records what the dialog hands to its page-paint hook so the test can check it; the nonzero
// return reports the call as handled.
class PaintedSetup : public CPageSetupDialog {
 public:
  using CPageSetupDialog::CPageSetupDialog;
  UINT PreDrawPage(WORD paper, WORD flags, LPPAGESETUPDLGW) override {
    drawnPaper = paper;
    drawnFlags = flags;
    return 1;
  }
  WORD drawnPaper = 0, drawnFlags = 0;
};

TEST_F(Printing, PageSetupIsAnsweredFromTheStream) {
  tvx_ui_queue_event(L"pagesetup paper=A3 orientation=landscape margins=1500,1000,1500,1000");
  // The paint-hook flag is what gets PreDrawPage called, and the unit flag makes sizes and margins
  // hundredths of a millimetre, so a margin of 1500 is 15 mm.
  PaintedSetup setup(PSD_MARGINS | PSD_INHUNDREDTHSOFMILLIMETERS | PSD_ENABLEPAGEPAINTHOOK);
  ASSERT_EQ(setup.DoModal(), IDOK);
  EXPECT_TRUE(Shows(L"[UI] ページ設定: TVX Printer\n"));
  EXPECT_EQ(setup.GetPaperSize(), CSize(42000, 29700));
  RECT margins, minimum;
  setup.GetMargins(&margins, &minimum);
  EXPECT_EQ(margins.left, 1500);
  EXPECT_EQ(margins.top, 1000);
  // The exact figure is 423.3 hundredths of a millimetre; the dialog reports 420.
  EXPECT_EQ(minimum.left, 420);  // 100 dots at 600 dpi
  EXPECT_EQ(setup.drawnPaper, DMPAPER_A3);
  EXPECT_EQ(setup.drawnFlags, 0x0003);
  EXPECT_EQ(setup.GetDevMode()->dmOrientation, DMORIENT_LANDSCAPE);
  // The single queued answer was used up by the first dialog, so this one ends as cancelled.
  PaintedSetup cancelled;
  EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
  EXPECT_TRUE(Shows(L"[UI] ページ設定: Cancel\n"));
}

TEST_F(Printing, AJobBecomesOnePdfWithItsPagesAndAnAbortedJobNone) {
  HDC dc = CreateDCW(L"WINSPOOL", L"TVX Printer", nullptr, nullptr);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(EndPage(dc), SP_ERROR);  // no job
  // A negative height asks for the character height without internal leading, in dots: 10 points *
  // 600 / 72 = 83.
  HFONT font = CreateFontW(-MulDiv(10, 600, 72), 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, L"ＭＳ 明朝");
  SelectObject(dc, font);
  // Rows per page follow the platform's text metrics.
  TEXTMETRICW tm{};
  ASSERT_TRUE(GetTextMetricsW(dc, &tm));
  EXPECT_EQ(tm.tmHeight, 83);
  SIZE ext{};
  ASSERT_TRUE(GetTextExtentPoint32W(dc, L"P-01部品", 6, &ext));
  // The four ASCII characters are half width, 42 dots each, and the two kanji full width, 83 each:
  // 168 + 166 = 334.
  EXPECT_EQ(ext.cx, 4 * 42 + 2 * 83);
  // The slash cannot stand in a file name, so the PDF's name has an underscore there, while the
  // transcript keeps the title as given.
  DOCINFOW di{sizeof(DOCINFOW), L"標準管理/一覧", nullptr, nullptr, 0};
  ASSERT_GT(StartDocW(dc, &di), 0);
  EXPECT_EQ(StartDocW(dc, &di), SP_ERROR);  // one job at a time
  for (int page = 0; page < 2; ++page) {
    ASSERT_GT(StartPage(dc), 0);
    TextOutW(dc, 0, 0, L"部品表", 3);
    MoveToEx(dc, 0, 100, nullptr);
    LineTo(dc, 4000, 100);
    ASSERT_GT(EndPage(dc), 0);
  }
  ASSERT_GT(EndDoc(dc), 0);
  auto jobs = tvx_print_jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].pages, 2);
  EXPECT_EQ(jobs[0].file, spool_ + "/0001-標準管理_一覧.pdf");
  EXPECT_EQ(PdfPages(jobs[0].file), 2);
  EXPECT_TRUE(Shows(L"[UI] print \"標準管理/一覧\" on \"TVX Printer\": 2 pages -> " + tvx_utf8_to_wide(jobs[0].file) +
                    L"\n"));
  // The next job takes the next number; an aborted one writes nothing.
  ASSERT_GT(StartDocW(dc, &di), 0);
  StartPage(dc);
  EXPECT_GT(AbortDoc(dc), 0);
  EXPECT_TRUE(Shows(L"[UI] print \"標準管理/一覧\" aborted\n"));
  ASSERT_GT(StartDocW(dc, &di), 0);
  StartPage(dc);
  EndPage(dc);
  ASSERT_GT(EndDoc(dc), 0);
  // The aborted job used up no number, so this finished job is 0002 and not 0003.
  EXPECT_EQ(tvx_print_jobs().back().file, spool_ + "/0002-標準管理_一覧.pdf");
  // A job left open when the DC goes is aborted.
  ASSERT_GT(StartDocW(dc, &di), 0);
  DeleteDC(dc);
  // Aborted jobs are still listed, marked by this flag, although they leave no file.
  EXPECT_TRUE(tvx_print_jobs().back().aborted);
  // The font was still selected into the DC until DeleteDC, and GDI objects should not be deleted
  // while selected.
  DeleteObject(font);
  int files = 0;
  // Adds one for each PDF: four jobs were started, two finished and two aborted.
  for (const auto& e : std::filesystem::directory_iterator(spool_)) files += e.path().extension() == ".pdf";
  EXPECT_EQ(files, 2);
}

TEST_F(Printing, TheDriverOfADevNamesBlockMakesADcAndTheDialogsKeepTheCallersBlocks) {
  HGLOBAL names = tvx_printer_devnames(L"TVX Printer");
  ASSERT_NE(names, nullptr);
  auto* dn = static_cast<const DEVNAMES*>(GlobalLock(names));
  // DEVNAMES offsets count characters from the start of the block, not bytes, hence the cast
  // before adding. The string is copied out because the pointer is only good while the block is
  // locked.
  std::wstring driver = reinterpret_cast<const wchar_t*>(dn) + dn->wDriverOffset;
  GlobalUnlock(names);
  HDC dc = CreateDCW(driver.c_str(), L"TVX Printer", nullptr, nullptr);
  ASSERT_NE(dc, nullptr) << driver;
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 600);
  DeleteDC(dc);

  // A copy of the handles held elsewhere stays valid and sees the answer.
  CPageSetupDialog setup(PSD_MARGINS | PSD_INHUNDREDTHSOFMILLIMETERS);
  setup.m_psd.hDevMode = tvx_printer_devmode(L"TVX Printer");
  setup.m_psd.hDevNames = names;
  // Kept so the check after DoModal can tell a block updated in place from one swapped for a new
  // handle.
  const HGLOBAL mode = setup.m_psd.hDevMode;
  tvx_ui_queue_event(L"pagesetup paper=A3");
  ASSERT_EQ(setup.DoModal(), IDOK);
  EXPECT_EQ(setup.m_psd.hDevMode, mode);
  EXPECT_EQ(setup.m_psd.hDevNames, names);
  auto* dm = static_cast<const DEVMODEW*>(GlobalLock(mode));
  ASSERT_NE(dm, nullptr);
  EXPECT_EQ(dm->dmPaperSize, DMPAPER_A3);
  GlobalUnlock(mode);
  // The blocks still belong to the test after the dialog has used them, so it frees both.
  GlobalFree(mode);
  GlobalFree(names);
}

TEST_F(Printing, APrinterNotInTheCatalogueGivesNoDc) {
  EXPECT_EQ(CreateDCW(L"WINSPOOL", L"NoSuch", nullptr, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PRINTER_NAME));
  HDC display = CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr);
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(GetDeviceCaps(display, TECHNOLOGY), DT_RASDISPLAY);
  DOCINFOW di{sizeof(DOCINFOW), L"x", nullptr, nullptr, 0};
  // A screen DC is valid for drawing but cannot start a print job.
  EXPECT_EQ(StartDocW(display, &di), SP_ERROR);
  DeleteDC(display);
  // A driver that is neither the spooler, a printer's nor the screen's makes no DC at all.
  for (const wchar_t* driver : {L"NOSUCHDRV", L"", static_cast<const wchar_t*>(nullptr)})
    EXPECT_EQ(CreateDCW(driver, L"NoSuch", nullptr, nullptr), nullptr) << (driver ? driver : L"(null)");
  // Driver names, like printer names, are matched regardless of case.
  HDC lower = CreateDCW(L"display", nullptr, nullptr, nullptr);
  EXPECT_NE(lower, nullptr);
  DeleteDC(lower);
}

}  // namespace

// Runs the same printing path through a script in a separate run, outside the fixture, so it picks
// and empties its own spool folder. The second command names a printer that does not exist: that
// is reported in the output, and the run still ends with status 0.
TEST(PrintingConsole, ATwoPageJobThroughTvxcad) {
  std::string spool = tvxtest::SandboxDir() + "/console-spool";
  std::filesystem::remove_all(spool);
  hostsvc::Result r = hostsvc::RunScript("TVXHS_PRINT\nTVXHS_PRINTTO NoSuch\n", {"--spool", spool});
  ASSERT_EQ(r.status, 0) << r.err << r.out;
  std::string file = spool + "/0001-部品表.pdf";
  EXPECT_NE(r.out.find("[UI] print \"部品表\" on \"TVX Printer\": 2 pages -> " + file + "\n"), std::string::npos)
      << r.out;
  EXPECT_EQ(PdfPages(file), 2);
  EXPECT_NE(r.out.find("printer not found: NoSuch"), std::string::npos) << r.out;
  // Here the spool path is the PDF just written, a file rather than a folder, so the run must fail
  // and name the option at fault.
  hostsvc::Result bad = hostsvc::RunScript("TVXHS_PRINT\n", {"--spool", file});
  EXPECT_NE(bad.status, 0);
  EXPECT_NE(bad.err.find("--spool"), std::string::npos) << bad.err;
}
