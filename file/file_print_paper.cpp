// The file-list printing's helpers: paper codes and sizes, the printer label, the default printer
// and plot-device switches, the extension list, the settings under "File\PrtOut" and the page
// metrics that do not need a device.
#include <algorithm>
#include <cwctype>
#include <vector>

#include "db/plotvalidator.h"
#include "file_config.h"
#include "file_print.h"
#include "tvx_bind.h"
#include "tvx_regkey.h"

namespace {

// Paper sizes of the codes 1 to 118 in micrometres (width, height); 0 for a code without a size.
// Inch papers are converted exactly (25400 per inch) so that truncation to 1/100 mm is stable.
constexpr int kIn = 25400;
// Both members are micrometres, so a size divides by 10 to hundredths of a millimetre without a
// fraction for the millimetre papers.
struct PaperUm {
  int w, h;
};
// Adding 0.5 before the cast rounds to the nearest micrometre. A product that lands just under a
// whole number in floating point would otherwise lose one: 8.5 in becomes 215900 and 3.875 in
// becomes 98425.
constexpr PaperUm In(double w, double h) {
  return {static_cast<int>(w * kIn + 0.5), static_cast<int>(h * kIn + 0.5)};
}
constexpr PaperUm Mm(int w, int h) {
  return {w * 1000, h * 1000};
}
constexpr PaperUm kNone{0, 0};

// The paper code itself is the index, which is why entry 0 exists although it is no valid code. A
// new row must keep the positions in step with the code ranges noted at its right, or the later
// codes shift to a wrong paper.
const PaperUm kPapers[119] = {
    kNone,                                                                           // 0
    In(8.5, 11), In(8.5, 11), In(11, 17), In(17, 11), In(8.5, 14),                    // 1-5
    In(5.5, 8.5), In(7.25, 10.5), Mm(297, 420), Mm(210, 297), Mm(210, 297),           // 6-10
    Mm(148, 210), Mm(250, 354), Mm(182, 257), In(8.5, 13), Mm(215, 275),              // 11-15
    In(10, 14), In(11, 17), In(8.5, 11), In(3.875, 8.875), In(4.125, 9.5),            // 16-20
    In(4.5, 10.375), In(4.75, 11), In(5, 11.5), kNone, kNone,                         // 21-25
    kNone, Mm(110, 220), Mm(162, 229), Mm(324, 458), Mm(229, 324),                    // 26-30
    Mm(114, 162), Mm(114, 229), Mm(250, 353), Mm(176, 250), Mm(176, 125),             // 31-35
    Mm(110, 230), In(3.875, 7.5), In(3.625, 6.5), In(14.875, 11), In(8.5, 12),        // 36-40
    In(8.5, 13), Mm(250, 353), Mm(100, 148), In(9, 11), In(10, 11),                   // 41-45
    In(15, 11), Mm(220, 220), kNone, kNone, In(9.5, 12),                              // 46-50
    In(9.5, 15), In(11.69, 18), In(9.27, 12.69), In(8.5, 11), Mm(210, 297),           // 51-55
    In(9.5, 12), Mm(227, 356), Mm(305, 487), In(8.5, 12.69), Mm(210, 330),            // 56-60
    Mm(148, 210), Mm(182, 257), Mm(322, 445), Mm(174, 235), Mm(201, 276),             // 61-65
    Mm(420, 594), Mm(297, 420), Mm(322, 445), Mm(200, 148), Mm(105, 148),             // 66-70
    kNone, kNone, kNone, kNone, In(11, 8.5),                                          // 71-75
    Mm(420, 297), Mm(297, 210), Mm(210, 148), Mm(364, 257), Mm(257, 182),             // 76-80
    Mm(148, 100), Mm(148, 200), Mm(148, 105), kNone, kNone,                           // 81-85
    kNone, kNone, Mm(128, 182), Mm(182, 128), In(12, 11),                             // 86-90
    kNone, kNone, Mm(146, 215), Mm(97, 151), Mm(97, 151),                             // 91-95
    Mm(102, 165), Mm(102, 176), Mm(125, 176), Mm(110, 208), Mm(110, 220),             // 96-100
    Mm(120, 230), Mm(160, 230), Mm(120, 309), Mm(229, 324), Mm(324, 458),             // 101-105
    kNone, kNone, kNone, Mm(165, 102), Mm(176, 102),                                  // 106-110
    Mm(176, 125), Mm(208, 110), Mm(220, 110), Mm(230, 120), Mm(230, 160),             // 111-115
    Mm(309, 120), Mm(324, 229), Mm(458, 324),                                         // 116-118
};

// Builds the numbered value names shared by loading and saving, such as "Margin0" or "Disp4".
CString Indexed(const TCHAR* name, int i) {
  CString s;
  s.Format(L"%s%d", name, i);
  return s;
}

}  // namespace

// The result is in hundredths of a millimetre: code 1 gives 215900 / 10 = 21590 by 27940, code 9
// gives 21000 by 29700. A code outside the table and a code without a size both give 0 by 0, which
// callers have to take as "unknown".
SIZE Tvx_PaperSizeFromCode(int code) {
  if (code < 1 || code > 118) return SIZE{0, 0};
  return SIZE{kPapers[code].w / 10, kPapers[code].h / 10};
}

// Tries three sources in turn, the code table, the DEVMODE's own size and the host's size, and
// returns hundredths of a millimetre whichever one answers.
SIZE Tvx_PrintPaperSize(const DEVMODEW& dm, SIZE hostMm) {
  SIZE s{0, 0};
  // A code of 0 goes straight to the DEVMODE's own size: the size held from an earlier printer is
  // in millimetres and would be read as hundredths.
  if (dm.dmPaperSize != 0) s = Tvx_PaperSizeFromCode(dm.dmPaperSize);
  // One missing side discards both, so width and height come from the same source. DEVMODE counts
  // tenths of a millimetre, hence the factor 10: 2100 becomes 21000.
  if (s.cx <= 0 || s.cy <= 0)
    s = SIZE{static_cast<LONG>(dm.dmPaperWidth * 10), static_cast<LONG>(dm.dmPaperLength * 10)};
  // Last resort: hostMm is in whole millimetres, so 210 becomes 21000.
  if (s.cx <= 0 || s.cy <= 0) s = SIZE{hostMm.cx * 100, hostMm.cy * 100};
  // The swap comes last so that it applies to the size from whichever source won; the sizes up to
  // here are taken as upright.
  if (dm.dmOrientation == DMORIENT_LANDSCAPE) std::swap(s.cx, s.cy);
  return s;
}

// Takes the paper in hundredths of a millimetre and shows millimetres: 21000 by 29700 reads
// "(210.00 x 297.00)". If either side is 0 the label says that the size is unknown.
CString Tvx_PrinterLabel(const CString& device, SIZE paper) {
  CString s;
  if (paper.cx != 0 && paper.cy != 0)
    s.Format(L"%s (%.2f x %.2f)", static_cast<const TCHAR*>(device), paper.cx / 100.0, paper.cy / 100.0);
  else
    s.Format(L"%s (不明なｻｲｽﾞ)", static_cast<const TCHAR*>(device));
  return s;
}

// Systems above major version 4 have a call for this. Older ones keep the default printer in
// win.ini as "device,winspool,port", and running programs learn of the change from the broadcast.
// Nothing is reported back to the caller.
void Tvx_SetDefaultPrinter(DWORD osMajor, const TCHAR* device, const TCHAR* port) {
  if (!device) return;
  if (osMajor > 4) {
    SetDefaultPrinterW(device);
    return;
  }
  CString entry;
  entry.Format(L"%s,winspool,%s", device, port ? port : L"");
  WritePrivateProfileStringW(L"Windows", L"Device", entry, L"win.ini");
  const UINT wininichange = 0x001A;
  SendMessageTimeoutW(HWND_BROADCAST, wininichange, 0, 0, 0, 0, nullptr);
}

Acad::ErrorStatus Tvx_SwitchPlotDevice(AcDbPlotSettings* settings, const TCHAR* device, bool quiet) {
  // Starting from an error lets a null settings object or device fall through to the same message
  // and return as a failed switch.
  Acad::ErrorStatus es = Acad::eInvalidInput;
  if (settings && device) {
    const ACHAR* current = nullptr;
    es = settings->getPlotCfgName(current);
    if (es == Acad::eOk) {
      // The device names are compared without regard to case. A match returns before the settings
      // are touched, so asking for the current device changes nothing and shows nothing.
      if (current && _wcsicmp(current, device) == 0) return Acad::eOk;
      settings->setPlotSettingsName(device);
      es = tvx_plot_settings_validator()->setPlotCfgName(settings, device, nullptr);
      if (es == Acad::eOk) return es;
    }
  }
  // Reached on failure alone, since both successes have returned above. quiet suppresses the
  // message box but not the returned status.
  if (!quiet) {
    CString text;
    text.Format(L"ﾌﾟﾛｯﾀﾄﾞﾗｲﾊﾞの切り替えに失敗しました.\n[ %s ]", device ? device : L"");
    MessageBoxW(adsw_acadMainWnd(), text, thunk_getTvxProductName() + L"2019", MB_OK);
  }
  return es;
}

// False means either that the device is not in the validator's list or that the list could not be
// had; the two cases look the same to the caller. The comparison follows the runtime's current
// locale.
bool Tvx_IsListedPlotDevice(const TCHAR* device) {
  if (!device) return false;
  AcArray<const ACHAR*> names;
  if (tvx_plot_settings_validator()->plotDeviceList(names) != Acad::eOk) return false;
  for (int i = 0; i < names.length(); ++i)
    if (names[i] && wcscoll(names[i], device) == 0) return true;
  return false;
}

// Fills out with upper-case extensions that start with a dot, first those chosen by bits, then
// those typed in other. With bits 5 and other "bak; sv$" the result is .DWG, .DXF, .BAK, .SV$.
// Repeats are not filtered: bit 4 together with "dxf" gives .DXF twice.
void Tvx_PrintExtensions(int bits, const CString& other, CStringArray& out) {
  out.RemoveAll();
  if (bits & 1) out.Add(L".DWG");
  if (bits & 2) out.Add(L".DWT");
  if (bits & 4) out.Add(L".DXF");
  CString text = other;
  text.MakeUpper();
  auto add = [&](CString part) {
    if (part.IsEmpty()) return;  // a ";" at the very end leaves nothing to add
    if (part[0] != L'.') part = L"." + part;
    out.Add(part);
  };
  while (!text.IsEmpty()) {
    text.Trim();
    // Drops one leading separator per pass. A further one is then found at position 0 and yields
    // an empty part, which add skips, so ";;BAK" still gives just .BAK.
    if (!text.IsEmpty() && text[0] == L';') text = text.Mid(1);
    int semi = text.Find(L';');
    if (semi < 0) {
      add(text);
      break;
    }
    add(text.Left(semi));
    text = text.Mid(semi + 1);
  }
}

// The length is counted in characters, not pixels, and the buffer limits it to 255. A list without
// a window gives -1, an empty list 0.
int Tvx_MaxColumnTextLength(CListCtrl* list, int column) {
  if (!list || !list->GetSafeHwnd()) return -1;
  int longest = 0;
  TCHAR buffer[256];
  for (int i = 0, n = list->GetItemCount(); i < n; ++i) {
    // Cleared for each row so that a read which stores nothing counts as empty instead of
    // repeating the row before.
    buffer[0] = 0;
    list->GetItemText(i, column, buffer, 256);
    longest = std::max(longest, static_cast<int>(wcslen(buffer)));
  }
  return longest;
}

// Loading and saving both take the key from here, so they cannot drift apart.
CString Tvx_PrintSettingsKey() {
  CString key;
  key.Format(L"%s\\File\\PrtOut", static_cast<const TCHAR*>(Tvx_GetProfileRegKey()));
  return key;
}

// The caller fills s with its defaults first: the numbers are passed in as the fallback for a
// missing value, and a key that does not open leaves the whole structure as it was.
void Tvx_LoadPrintSettings(TvxPrintSettings& s) {
  CTvxRegKey key;
  if (!key.Open(Tvx_PrintSettingsKey(), 0)) return;
  s.autoMargin = static_cast<int>(key.GetDword(L"AutoMargin", static_cast<DWORD>(s.autoMargin)));
  s.noLogo = static_cast<int>(key.GetDword(L"NoLogo", static_cast<DWORD>(s.noLogo)));
  for (int i = 0; i < 5; ++i) {
    File_ReadRegText(key, Indexed(L"Margin", i), s.margins[i], 255);
    File_ReadRegText(key, Indexed(L"Disp", i), s.widths[i], 255);
  }
  s.useExt1 = static_cast<int>(key.GetDword(L"UseExt1", static_cast<DWORD>(s.useExt1)));
  File_ReadRegText(key, L"UseExt2", s.useExt2, 255);
  // The printer and port names are read here, but Tvx_SavePrintSettings does not write them.
  File_ReadRegText(key, L"PrinterName", s.printerName, 255);
  File_ReadRegText(key, L"PortName", s.portName, 255);
}

// True means that the key was opened; the results of the single writes are not looked at.
bool Tvx_SavePrintSettings(const TvxPrintSettings& s) {
  CTvxRegKey key;
  if (!key.Open(Tvx_PrintSettingsKey(), 1)) return false;
  key.SetDword(L"AutoMargin", static_cast<DWORD>(s.autoMargin));
  key.SetDword(L"NoLogo", static_cast<DWORD>(s.noLogo));
  for (int i = 0; i < 5; ++i) {
    key.SetString(Indexed(L"Margin", i), s.margins[i]);
    key.SetString(Indexed(L"Disp", i), s.widths[i]);
  }
  key.SetDword(L"UseExt1", static_cast<DWORD>(s.useExt1));
  key.SetString(L"UseExt2", s.useExt2);
  return true;
}

// Three full-width and six Latin characters both span six cells, so the wider text divided by 6 is
// the cell width: 72 and 66 units give 12. The line height is the taller of the two.
TvxPrintUnits Tvx_PrintUnitsOf(SIZE kanji, SIZE latin) {
  return TvxPrintUnits{static_cast<int>(std::max(kanji.cx, latin.cx) / 6),
                       static_cast<int>(std::max(kanji.cy, latin.cy))};
}

// The samples must stay three full-width and six half-width characters long, because
// Tvx_PrintUnitsOf divides by 6.
TvxPrintUnits Tvx_PrintUnits(CDC* dc) {
  return Tvx_PrintUnitsOf(dc->GetTextExtent(L"鷹業務", 3), dc->GetTextExtent(L"ABCXYZ", 6));
}

void Tvx_PrintColumns(const RECT& box, int cell, const int w[5], TvxPrintColumn out[5]) {
  // Positions count in cells. The second column starts where the first ends, and each later one
  // adds a cell of gap. Widths 20, 8, 10, 6, 5 give 0, 20, 29, 40, 47. A column of width 0 still
  // takes its gap.
  const int positions[5] = {0, w[0], w[0] + w[1] + 1, w[0] + w[1] + w[2] + 2, w[0] + w[1] + w[2] + w[3] + 3};
  for (int c = 0; c < 5; ++c) {
    out[c].left = box.left + positions[c] * cell;
    // The right edge is cut at the box. With cell 10 and box.left 100 the third column above runs
    // from 390 to 490, or less in a narrower box.
    out[c].right = std::min(static_cast<int>(box.right), out[c].left + w[c] * cell);
    // A column is drawn when at least one whole cell of it is left. One that starts beyond the box
    // gets a right edge below its left and fails this test.
    out[c].drawn = w[c] > 0 && cell > 0 && out[c].right - out[c].left >= cell;
  }
}

bool Tvx_PrintColumnsFit(int availableCells, const int w[5]) {
  // The first column is required; without it no layout fits, however much room there is.
  if (w[0] <= 0) return false;
  int sum = 0, count = 0;
  for (int c = 0; c < 5; ++c)
    if (w[c] != 0) sum += w[c], ++count;
  // Several columns need their widths plus one cell between neighbours: 20, 8, 0, 0, 5 need 33 + 2
  // = 35. A lone first column needs its width plus one.
  int needed = count == 1 ? w[0] + 1 : sum + count - 1;
  return availableCells >= needed;
}

int Tvx_RowsPerPageOf(int extent, int marginsMm, double y, int line, int spacingMm) {
  // The step from row to row in device units: the gap, converted by y units per millimetre, plus
  // the text height. The check below keeps the division defined.
  double pitch = spacingMm * y + line;
  if (pitch <= 0) return 0;
  return static_cast<int>((extent - static_cast<int>(marginsMm * y) - line) / pitch) - 2;
}
