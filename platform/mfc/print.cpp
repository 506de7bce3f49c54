/*
 * Implements Windows-style printing on top of cairo: a printer DC collects drawing operations page
 * by page, and a finished job becomes one PDF in the spool folder. The state of a printer DC sits
 * in a map keyed by its handle, and StartDocW, StartPage, EndPage and EndDoc move its job forward
 * in that order. The print and page-setup functions start from the caller's DEVMODE and DEVNAMES
 * blocks, apply a scripted answer and write new blocks back. The dialog classes wrap those
 * functions, while the job list, spool folder and last dialog error are process-wide globals.
 */
#include "mfc/print.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>

#include "mfc/gdiimpl.h"
#include "mfc/gui_libs.h"
#include "mfc/ui_events.h"
#include "win/codepage.h"
#include "win/paths.h"

namespace {

// Reset to 0 at the start of both dialog functions, so a plain cancel reads as 0 and only a real
// failure leaves a code.
DWORD g_lastError = 0;
// Empty means no folder was set, and tvx_print_spool_dir then derives one from the temp path.
std::string g_spool;
std::vector<TvxPrintJob> g_jobs;

// A job lives only in memory until EndDoc: each entry of pages is the list of operations drawn on
// one finished page. Assigning a fresh Job() is how the code returns a DC to the state where
// StartDocW is accepted again.
struct Job {
  bool open = false;
  bool pageOpen = false;
  std::wstring name;
  std::vector<std::vector<TvxGdiOp>> pages;
};

// What a printer DC prints on: the printer, its paper, orientation applied.
struct PrinterDcState {
  TvxPrinter printer;
  TvxPaper paper;
  short orientation = DMORIENT_PORTRAIT;
  int physW = 0, physH = 0;  // dots
  // Unprintable border in dots, from the paper's corner to the printable area; swapped together
  // with physW and physH for landscape.
  int offX = 0, offY = 0;
  Job job;
};

// The map is allocated once and never deleted, so lookups still work while other statics are being
// destroyed. std::map also keeps pointers to its entries valid when other DCs are added or
// removed, which StateOf relies on.
std::map<HDC, PrinterDcState>& Dcs() {
  static auto* m = new std::map<HDC, PrinterDcState>();
  return *m;
}
// Incremented before use, so the first id is 1 and cannot be mistaken for SP_ERROR. It is
// unrelated to the number in the spool file's name.
int g_jobId = 0;

// Case-insensitive comparison for driver, paper, orientation and printer names. The length check
// comes first because the loop indexes b with positions of a.
bool SameName(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::towupper(a[i]) != std::towupper(b[i])) return false;
  return true;
}

void Note(const std::wstring& line) {
  tvx_ui_note(line);
}

// An empty result means there is no default printer to report; callers pass it on to the printer
// lookup.
std::wstring DefaultPrinterName() {
  wchar_t buf[64];
  DWORD n = 64;
  return GetDefaultPrinterW(buf, &n) ? std::wstring(buf) : std::wstring();
}

// cap counts the terminator, so with CCHDEVICENAME (32) at most 31 characters are kept and the
// result is always terminated. cap must be at least 1.
void Copy(WCHAR* dst, size_t cap, const std::wstring& s) {
  size_t n = std::min(cap - 1, s.size());
  std::copy(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n), dst);
  dst[n] = 0;
}

// Builds the block that both dialogs return and that CreateDCW receives. Width and length are
// stored as the catalogue lists them, without swapping for landscape; a reader has to combine them
// with dmOrientation.
DEVMODEW MakeDevMode(const TvxPrinter& p, short paperCode, short orientation, short copies) {
  DEVMODEW dm{};
  Copy(dm.dmDeviceName, CCHDEVICENAME, p.name);
  dm.dmSpecVersion = DM_SPECVERSION;
  dm.dmSize = sizeof(DEVMODEW);
  // dmFields tells readers which members count: Selected and PrinterDc ignore paper and
  // orientation whose bit is missing here.
  dm.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_COPIES | DM_PRINTQUALITY |
                DM_YRESOLUTION | DM_FORMNAME | DM_COLOR | DM_SCALE;
  TvxPaper paper;
  // A code this printer does not offer falls back to the printer's default paper, and dmPaperSize
  // below then reports the paper really used.
  if (!tvx_printer_paper(p, paperCode, &paper)) tvx_printer_paper(p, p.paper, &paper);
  dm.dmOrientation = orientation;
  dm.dmPaperSize = paper.code;
  dm.dmPaperWidth = static_cast<short>(paper.width);
  dm.dmPaperLength = static_cast<short>(paper.length);
  dm.dmScale = 100;
  dm.dmCopies = copies;
  dm.dmPrintQuality = static_cast<short>(p.dpi);
  dm.dmYResolution = static_cast<short>(p.dpi);
  dm.dmColor = DMCOLOR_COLOR;
  Copy(dm.dmFormName, CCHFORMNAME, paper.name);
  return dm;
}

// Copies the data into a new movable block that the caller owns; null when the allocation fails.
HGLOBAL GlobalOf(const void* data, size_t size) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
  if (!h) return nullptr;
  std::memcpy(GlobalLock(h), data, size);
  GlobalUnlock(h);
  return h;
}

// Lays out a DEVNAMES header followed by driver, device and port, each with its own terminator.
// Offsets count characters, not bytes: if wchar_t takes 4 bytes, the 8-byte header is 2
// characters, so an 8-letter driver name starts at 2 and the device at 2 + 9 = 11.
HGLOBAL DevNamesOf(const TvxPrinter& p, bool isDefault) {
  std::wstring strings;
  DEVNAMES dn{};
  const size_t head = sizeof(DEVNAMES) / sizeof(wchar_t);
  dn.wDriverOffset = static_cast<WORD>(head);
  // Adding L'\0' as a character makes the terminator part of the string's size, which the next
  // offset depends on.
  strings += p.driver + L'\0';
  dn.wDeviceOffset = static_cast<WORD>(head + strings.size());
  strings += p.name + L'\0';
  dn.wOutputOffset = static_cast<WORD>(head + strings.size());
  strings += p.port + L'\0';
  dn.wDefault = isDefault ? DN_DEFAULTPRN : 0;
  std::vector<BYTE> block(sizeof(DEVNAMES) + strings.size() * sizeof(wchar_t));
  std::memcpy(block.data(), &dn, sizeof dn);
  std::memcpy(block.data() + sizeof dn, strings.data(), strings.size() * sizeof(wchar_t));
  return GlobalOf(block.data(), block.size());
}

// The printer, paper and orientation a DEVMODE/DEVNAMES pair names (the default printer when none).
bool Selected(HGLOBAL devMode, HGLOBAL devNames, TvxPrinter* p, short* paper, short* orientation, short* copies) {
  // The name is looked for in DEVNAMES first, then in DEVMODE, then as the default printer.
  // DEVNAMES holds the full name, while dmDeviceName may have been cut to 31 characters.
  std::wstring name;
  if (devNames) {
    auto* dn = static_cast<const DEVNAMES*>(GlobalLock(devNames));
    if (dn) name = reinterpret_cast<const wchar_t*>(dn) + dn->wDeviceOffset;
    GlobalUnlock(devNames);
  }
  // This lock is held until the end of the function, since dm is read again after the printer has
  // been found.
  const DEVMODEW* dm = devMode ? static_cast<const DEVMODEW*>(GlobalLock(devMode)) : nullptr;
  if (name.empty() && dm) name = dm->dmDeviceName;
  if (name.empty()) name = DefaultPrinterName();
  // When the lookup fails, paper, orientation and copies are left unwritten, so callers must test
  // the result before using them.
  bool ok = tvx_printer_find(name, p);
  if (ok) {
    *paper = p->paper;
    *orientation = p->orientation;
    *copies = 1;
    if (dm) {
      // A paper code is taken only if this printer offers it; a block saved for another printer
      // otherwise keeps the default paper set above.
      if ((dm->dmFields & DM_PAPERSIZE) && tvx_printer_paper(*p, dm->dmPaperSize, nullptr)) *paper = dm->dmPaperSize;
      if ((dm->dmFields & DM_ORIENTATION) &&
          (dm->dmOrientation == DMORIENT_PORTRAIT || dm->dmOrientation == DMORIENT_LANDSCAPE))
        *orientation = dm->dmOrientation;
      if ((dm->dmFields & DM_COPIES) && dm->dmCopies > 0) *copies = dm->dmCopies;
    }
  }
  if (devMode) GlobalUnlock(devMode);
  return ok;
}

// The caller's block keeps its handle when it can (it is resized and overwritten), as the
// system's dialogs do: a copy of the handle held elsewhere stays valid.
void Replace(HGLOBAL* slot, HGLOBAL value) {
  if (*slot && value) {
    SIZE_T size = GlobalSize(value);
    if (GlobalReAlloc(*slot, size, GMEM_MOVEABLE) == *slot) {
      void* dst = GlobalLock(*slot);
      void* src = GlobalLock(value);
      if (dst && src) std::memcpy(dst, src, size);
      GlobalUnlock(value);
      GlobalUnlock(*slot);
      GlobalFree(value);
      return;
    }
  }
  if (*slot) GlobalFree(*slot);
  *slot = value;
}

// The three shorts start uninitialised; Selected fills them whenever it returns true.
HDC DcFor(HGLOBAL devMode, HGLOBAL devNames) {
  TvxPrinter p;
  short paper, orientation, copies;
  if (!Selected(devMode, devNames, &p, &paper, &orientation, &copies)) return nullptr;
  DEVMODEW dm = MakeDevMode(p, paper, orientation, copies);
  return CreateDCW(L"WINSPOOL", p.name.c_str(), nullptr, &dm);
}

// A dialog answer's options: "paper=A3", "orientation=landscape", "copies=2", "pages=2-3",
// "margins=L,T,R,B"; the first other argument names the printer.
struct Answer {
  // Empty strings, 0 and false mean the option was not given, and callers then keep their current
  // value. why is meaningful only when bad is set.
  std::wstring printer;
  std::wstring paper, orientation;
  int copies = 0, from = 0, to = 0;
  bool margins = false;
  RECT margin{};
  bool bad = false;
  std::wstring why;
};

// Parsing continues after an error, so with several bad arguments the last one supplies the
// reason. Nothing is checked against the printer here; Apply does that.
Answer ParseAnswer(const std::vector<std::wstring>& args) {
  Answer a;
  for (const std::wstring& arg : args) {
    auto value = [&](const wchar_t* key) -> const wchar_t* {
      size_t n = wcslen(key);
      // The argument must be longer than the key, so "paper=" with nothing behind it does not
      // match as an option and goes on to the branches at the end.
      return arg.size() > n && arg.compare(0, n, key) == 0 ? arg.c_str() + n : nullptr;
    };
    if (const wchar_t* v = value(L"paper=")) {
      a.paper = v;
    } else if (const wchar_t* v = value(L"orientation=")) {
      a.orientation = v;
    } else if (const wchar_t* v = value(L"copies=")) {
      a.copies = static_cast<int>(std::wcstol(v, nullptr, 10));
      if (a.copies < 1 || a.copies > 9999) a.bad = true, a.why = L"bad copies " + arg;
    } else if (const wchar_t* v = value(L"pages=")) {
      // Both numbers are required and must ascend: "2-3" gives from 2 and to 3, while "3-2" or "2"
      // is refused. As from is at least 1, a zero later means no range was given.
      if (swscanf(v, L"%d-%d", &a.from, &a.to) != 2 || a.from < 1 || a.to < a.from)
        a.bad = true, a.why = L"bad pages " + arg;
    } else if (const wchar_t* v = value(L"margins=")) {
      long l, t, r, b;
      if (swscanf(v, L"%ld,%ld,%ld,%ld", &l, &t, &r, &b) != 4 || l < 0 || t < 0 || r < 0 || b < 0) {
        a.bad = true, a.why = L"bad margins " + arg;
      } else {
        a.margins = true;
        a.margin = RECT{static_cast<LONG>(l), static_cast<LONG>(t), static_cast<LONG>(r), static_cast<LONG>(b)};
      }
    } else if (a.printer.empty()) {
      a.printer = arg;
    } else {
      a.bad = true, a.why = L"unknown option " + arg;
    }
  }
  return a;
}

// Applies the answer's printer, paper and orientation; false (with the reason) when they do not fit.
bool Apply(const Answer& a, TvxPrinter* p, short* paper, short* orientation, std::wstring* why) {
  // Arguments may already be changed when this returns false, for instance the printer when the
  // paper is unknown; both callers give up at that point and write nothing back.
  if (a.bad) {
    *why = a.why;
    return false;
  }
  // Naming a printer resets paper and orientation to that printer's defaults, so this has to run
  // before the explicit paper and orientation options are applied.
  if (!a.printer.empty()) {
    if (!tvx_printer_find(a.printer, p)) {
      *why = L"no printer \"" + a.printer + L"\"";
      return false;
    }
    *paper = p->paper;
    *orientation = p->orientation;
  }
  if (!a.paper.empty()) {
    // 0 serves as "not found". Papers match by name in any case or by their decimal code.
    short code = 0;
    for (const TvxPaper& pp : p->papers)
      if (SameName(pp.name, a.paper) || std::to_wstring(pp.code) == a.paper) code = pp.code;
    if (!code) {
      *why = L"no paper " + a.paper + L" on \"" + p->name + L"\"";
      return false;
    }
    *paper = code;
  }
  if (!a.orientation.empty()) {
    if (SameName(a.orientation, L"portrait")) {
      *orientation = DMORIENT_PORTRAIT;
    } else if (SameName(a.orientation, L"landscape")) {
      *orientation = DMORIENT_LANDSCAPE;
    } else {
      *why = L"bad orientation " + a.orientation;
      return false;
    }
  }
  return true;
}

// Turns a job name into a file name: "a/b:c" becomes "a_b_c". The replacement works on UTF-8
// bytes; the cast to unsigned char keeps bytes of 0x80 and above from comparing as control
// characters, so Japanese names pass through intact.
std::string SafeName(const std::wstring& name) {
  std::string s = tvx_wide_to_utf8(name);
  for (char& c : s)
    if (c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' || c == '|' ||
        static_cast<unsigned char>(c) < 0x20)
      c = '_';
  // A job without a document name gets a usable file name this way.
  if (s.empty()) s = "job";
  return s;
}

// The next free "NNNN-<job>.pdf" of the spool folder: earlier jobs, of this run or another, stay.
std::string SpoolFile(const std::wstring& job) {
  std::string dir = tvx_print_spool_dir();
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // One more than the highest number found, not the first gap: with 0001- and 0007- present the
  // result is 0008-. An empty folder gives 0001-.
  int next = 1;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
    std::string n = e.path().filename().string();
    // The size test guards the index and the four-character range that follow it.
    if (n.size() > 5 && n[4] == '-' && std::all_of(n.begin(), n.begin() + 4, ::isdigit))
      next = std::max(next, std::atoi(n.substr(0, 4).c_str()) + 1);
  }
  char num[16];
  std::snprintf(num, sizeof num, "%04d-", next);
  return dir + "/" + num + SafeName(job) + ".pdf";
}

bool WritePdf(const PrinterDcState& s, const std::string& file) {
  // PDF sizes are in points, 72 to the inch: 4960 dots at 600 dpi give 595.2 points. Every page of
  // a job shares this size, as the paper is fixed when the DC is created.
  double w = s.physW * 72.0 / s.printer.dpi, h = s.physH * 72.0 / s.printer.dpi;
  // The PDF is built under a temporary name and renamed when complete, so a half-written document
  // does not appear under the final one.
  std::string tmp = file + ".part";
  cairo_surface_t* surface = cairo_pdf_surface_create(tmp.c_str(), w, h);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return false;
  }
  cairo_t* cr = cairo_create(surface);
  for (const auto& page : s.job.pages) {
    // Save and restore bracket each page, otherwise the scale and offset would pile up from page
    // to page.
    cairo_save(cr);
    // After scaling, one unit is one printer dot, so the translation below and the recorded
    // operations both work in dots.
    cairo_scale(cr, 72.0 / s.printer.dpi, 72.0 / s.printer.dpi);
    // Device coordinates start at the printable area's corner.
    cairo_translate(cr, s.offX, s.offY);
    for (const TvxGdiOp& op : page) tvx::gdi::RenderOp(cr, op);
    cairo_restore(cr);
    cairo_show_page(cr);
  }
  cairo_destroy(cr);
  // Finishing writes out the remaining data; the status is read after it, and before the surface
  // is destroyed, so that late write errors are seen.
  cairo_surface_finish(surface);
  bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  std::error_code ec;
  if (ok) std::filesystem::rename(tmp, file, ec);
  if (!ok || ec) std::filesystem::remove(tmp, ec);
  return ok && !ec;
}

// Records the job with its count of completed pages and an empty file, then frees the DC for
// another job. Also used by EndDoc when the PDF cannot be written, so such a job is listed as
// aborted.
void Aborted(PrinterDcState& s) {
  g_jobs.push_back(TvxPrintJob{s.job.name, s.printer.name, static_cast<int>(s.job.pages.size()), true, ""});
  Note(L"[UI] print \"" + s.job.name + L"\" aborted");
  s.job = Job();
}

// Null means the handle is not a printer DC; the printing calls use this as their first check.
PrinterDcState* StateOf(HDC hdc) {
  auto it = Dcs().find(hdc);
  return it == Dcs().end() ? nullptr : &it->second;
}

}  // namespace

namespace tvx::gdi {

// The return value says whether the request was meant for a printer, not whether it worked. False
// leaves *out untouched; true with a null *out means the spooler was asked for a printer that does
// not exist.
bool PrinterDc(LPCWSTR driver, LPCWSTR device, const void* init, HDC* out) {
  TvxPrinter p;
  bool known = device && *device && tvx_printer_find(device, &p);
  // The spooler, or the driver a printer's DEVNAMES block names, as the system accepts either.
  bool spooler = driver && (SameName(driver, L"WINSPOOL") || (known && SameName(driver, p.driver)));
  // A null driver is accepted only together with a known printer name.
  if (!spooler && !(known && !driver)) return false;
  *out = nullptr;
  if (!known) {
    SetLastError(ERROR_INVALID_PRINTER_NAME);
    return true;
  }
  PrinterDcState s;
  s.printer = p;
  short paper = p.paper;
  s.orientation = p.orientation;
  // Paper and orientation are read from the DEVMODE under the same conditions as in Selected; the
  // remaining members, such as copies, have no effect on the DC.
  if (const auto* dm = static_cast<const DEVMODEW*>(init)) {
    if ((dm->dmFields & DM_PAPERSIZE) && tvx_printer_paper(p, dm->dmPaperSize, nullptr)) paper = dm->dmPaperSize;
    if ((dm->dmFields & DM_ORIENTATION) &&
        (dm->dmOrientation == DMORIENT_PORTRAIT || dm->dmOrientation == DMORIENT_LANDSCAPE))
      s.orientation = dm->dmOrientation;
  }
  tvx_printer_paper(p, paper, &s.paper);
  s.physW = tvx_printer_dots(p, s.paper.width);
  s.physH = tvx_printer_dots(p, s.paper.length);
  s.offX = p.offsetX;
  s.offY = p.offsetY;
  // Turning the paper exchanges both axes, so the border must turn with the size: 4960 x 7016 dots
  // becomes 7016 x 4960.
  if (s.orientation == DMORIENT_LANDSCAPE) {
    std::swap(s.physW, s.physH);
    std::swap(s.offX, s.offY);
  }
  HDC h = NewPlainDc();
  Dcs()[h] = s;
  *out = h;
  return true;
}

// False means hdc is not a printer DC and *value was not written. For a printer DC each index gets
// an answer, with 0 for those not listed.
bool PrinterDeviceCaps(HDC hdc, int index, int* value) {
  const PrinterDcState* s = StateOf(hdc);
  if (!s) return false;
  int dpi = s->printer.dpi;
  // The border is taken off on both sides: 4960 dots wide with an offset of 100 leaves 4760
  // printable.
  int horzRes = s->physW - 2 * s->offX, vertRes = s->physH - 2 * s->offY;
  switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY:
      *value = dpi;
      break;
    case HORZRES:
      *value = horzRes;
      break;
    case VERTRES:
      *value = vertRes;
      break;
    // Dots to whole millimetres, rounded to nearest by adding half the divisor: 4760 dots at 600
    // dpi give (4760 * 254 + 3000) / 6000 = 202. The LL suffix keeps the product from overflowing
    // int.
    case HORZSIZE:  // mm
      *value = static_cast<int>((horzRes * 254LL + dpi * 5) / (dpi * 10));
      break;
    case VERTSIZE:
      *value = static_cast<int>((vertRes * 254LL + dpi * 5) / (dpi * 10));
      break;
    case PHYSICALWIDTH:
      *value = s->physW;
      break;
    case PHYSICALHEIGHT:
      *value = s->physH;
      break;
    case PHYSICALOFFSETX:
      *value = s->offX;
      break;
    case PHYSICALOFFSETY:
      *value = s->offY;
      break;
    case SCALINGFACTORX:
    case SCALINGFACTORY:
      *value = 0;
      break;
    case TECHNOLOGY:
      *value = DT_RASPRINTER;
      break;
    case BITSPIXEL:
      *value = 24;
      break;
    case PLANES:
      *value = 1;
      break;
    // GDI reports -1 for devices with more than 8 bits per pixel.
    case NUMCOLORS:
      *value = -1;
      break;
    case SIZEPALETTE:
      *value = 0;
      break;
    case RASTERCAPS:
      *value = 0x7E99;
      break;
    default:
      *value = 0;
  }
  return true;
}

void PrinterDcDeleted(HDC hdc) {
  PrinterDcState* s = StateOf(hdc);
  if (!s) return;
  // A job still open is recorded as aborted first, because Aborted reads the entry that the next
  // line erases.
  if (s->job.open) Aborted(*s);
  Dcs().erase(hdc);
}

}  // namespace tvx::gdi

// Of info only the document name is read, and a null info or name gives an empty one. The error
// code tells the two refusals apart: a handle that is no printer DC, or a job already open on it.
int StartDocW(HDC hdc, const DOCINFOW* info) {
  PrinterDcState* s = StateOf(hdc);
  if (!s || s->job.open) {
    SetLastError(s ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return SP_ERROR;
  }
  s->job = Job();
  s->job.open = true;
  s->job.name = info && info->lpszDocName ? info->lpszDocName : L"";
  return ++g_jobId;
}

int StartPage(HDC hdc) {
  PrinterDcState* s = StateOf(hdc);
  if (!s || !s->job.open || s->job.pageOpen) return SP_ERROR;
  s->job.pageOpen = true;
  tvx::gdi::TakeDcOps(hdc);  // what was drawn outside a page is on no page
  return 1;
}

// Moves what was drawn since StartPage into the job as a new page. A page with no drawing still
// counts and prints blank.
int EndPage(HDC hdc) {
  PrinterDcState* s = StateOf(hdc);
  if (!s || !s->job.open || !s->job.pageOpen) return SP_ERROR;
  s->job.pages.push_back(tvx::gdi::TakeDcOps(hdc));
  s->job.pageOpen = false;
  return 1;
}

int EndDoc(HDC hdc) {
  PrinterDcState* s = StateOf(hdc);
  if (!s || !s->job.open) return SP_ERROR;
  // A page left open is completed rather than lost; this must precede WritePdf, which only sees
  // finished pages.
  if (s->job.pageOpen) EndPage(hdc);
  std::string file = SpoolFile(s->job.name);
  if (!WritePdf(*s, file)) {
    Aborted(*s);
    return SP_ERROR;
  }
  // Count and name are used before the job is reset below, which clears both.
  int pages = static_cast<int>(s->job.pages.size());
  g_jobs.push_back(TvxPrintJob{s->job.name, s->printer.name, pages, false, file});
  Note(L"[UI] print \"" + s->job.name + L"\" on \"" + s->printer.name + L"\": " + std::to_wstring(pages) +
       L" pages -> " + tvx_utf8_to_wide(file));
  s->job = Job();
  return 1;
}

int AbortDoc(HDC hdc) {
  PrinterDcState* s = StateOf(hdc);
  if (!s || !s->job.open) return SP_ERROR;
  // The result is dropped on purpose: drawing of the unfinished page goes no further.
  tvx::gdi::TakeDcOps(hdc);
  Aborted(*s);
  return 1;
}

int SetAbortProc(HDC hdc, ABORTPROC) {
  return StateOf(hdc) ? 1 : SP_ERROR;
}

// Trailing slashes are removed because SpoolFile adds its own, but a lone "/" is kept. Passing an
// empty string brings back the default folder.
void tvx_print_set_spool_dir(const std::string& dir) {
  g_spool = dir;
  while (g_spool.size() > 1 && g_spool.back() == '/') g_spool.pop_back();
}

std::string tvx_print_spool_dir() {
  if (!g_spool.empty()) return g_spool;
  wchar_t buf[MAX_PATH];
  DWORD n = GetTempPathW(MAX_PATH, buf);
  std::string t = n ? tvx_to_posix(buf) : "/tmp";
  while (t.size() > 1 && t.back() == '/') t.pop_back();
  return t + "/spool";
}

std::vector<TvxPrintJob> tvx_print_jobs() {
  return g_jobs;
}
void tvx_print_clear_jobs() {
  g_jobs.clear();
}

// The caller owns the returned block, which asks for one copy.
HGLOBAL tvx_printer_devmode(const std::wstring& printer) {
  TvxPrinter p;
  if (!tvx_printer_find(printer, &p)) return nullptr;
  DEVMODEW dm = MakeDevMode(p, p.paper, p.orientation, 1);
  return GlobalOf(&dm, sizeof dm);
}

HGLOBAL tvx_printer_devnames(const std::wstring& printer) {
  TvxPrinter p;
  if (!tvx_printer_find(printer, &p)) return nullptr;
  return DevNamesOf(p, SameName(p.name, DefaultPrinterName()));
}

DWORD CommDlgExtendedError() {
  return g_lastError;
}

// Runs in three stages: settle on a printer and its settings, either from defaults or from the
// caller's blocks plus an answer; write them back through nCopies and the two blocks; create a DC
// if asked. Each early return comes before the caller's blocks are touched.
BOOL PrintDlgW(PRINTDLGW* pd) {
  g_lastError = 0;
  // The size test tolerates a structure without its last two handles.
  if (!pd || pd->lStructSize < sizeof(PRINTDLGW) - sizeof(HGLOBAL) * 2) {
    g_lastError = CDERR_INITIALIZATION;
    return FALSE;
  }
  std::wstring title = (pd->Flags & PD_PRINTSETUP) ? L"プリンタの設定" : L"印刷";
  TvxPrinter p;
  short paper = 0, orientation = 0, copies = 1;
  if (pd->Flags & PD_RETURNDEFAULT) {
    // Without UI: the default printer; the caller's blocks must be empty, as the OS asks.
    if (pd->hDevMode || pd->hDevNames) {
      g_lastError = PDERR_RETDEFFAILURE;
      return FALSE;
    }
    if (!tvx_printer_find(DefaultPrinterName(), &p)) {
      g_lastError = PDERR_NODEFAULTPRN;
      return FALSE;
    }
    paper = p.paper;
    orientation = p.orientation;
  } else {
    if (!Selected(pd->hDevMode, pd->hDevNames, &p, &paper, &orientation, &copies)) {
      g_lastError = PDERR_PRINTERNOTFOUND;
      tvx_ui_note(L"[UI] " + title + L": Cancel");
      return FALSE;
    }
    std::vector<std::wstring> args;
    if (!tvx_ui_take_answer(L"print", args)) {
      tvx_ui_note(L"[UI] " + title + L": Cancel");
      return FALSE;
    }
    Answer a = ParseAnswer(args);
    std::wstring why;
    // An answer that does not fit counts as a cancel: the reason goes into the note, while the
    // error code stays 0.
    if (!Apply(a, &p, &paper, &orientation, &why)) {
      tvx_ui_note(L"[UI] " + title + L": " + why + L": Cancel");
      return FALSE;
    }
    if (a.copies) copies = static_cast<short>(a.copies);
    // Clears the choice left from an earlier run. PD_ALLPAGES is 0, so having neither flag set
    // means all pages.
    pd->Flags &= ~static_cast<DWORD>(PD_PAGENUMS | PD_SELECTION);
    if (a.from) {
      pd->Flags |= PD_PAGENUMS;
      pd->nFromPage = static_cast<WORD>(a.from);
      pd->nToPage = static_cast<WORD>(a.to);
    }
    tvx_ui_note(L"[UI] " + title + L": " + p.name);
  }
  pd->nCopies = static_cast<WORD>(copies);
  DEVMODEW dm = MakeDevMode(p, paper, orientation, copies);
  // GlobalOf makes a temporary block and Replace takes ownership of it, so nothing has to be freed
  // here.
  Replace(&pd->hDevMode, GlobalOf(&dm, sizeof dm));
  Replace(&pd->hDevNames, DevNamesOf(p, SameName(p.name, DefaultPrinterName())));
  pd->hDC = nullptr;
  // The DC is created from the local dm, so it has the same paper and orientation as the block
  // just returned.
  if (pd->Flags & (PD_RETURNDC | PD_RETURNIC)) pd->hDC = CreateDCW(L"WINSPOOL", p.name.c_str(), nullptr, &dm);
  return TRUE;
}

BOOL PageSetupDlgW(PAGESETUPDLGW* psd) {
  g_lastError = 0;
  if (!psd) {
    g_lastError = CDERR_INITIALIZATION;
    return FALSE;
  }
  const std::wstring title = L"ページ設定";
  TvxPrinter p;
  short paper = 0, orientation = 0, copies = 1;
  if (!Selected(psd->hDevMode, psd->hDevNames, &p, &paper, &orientation, &copies)) {
    g_lastError = PDERR_NODEFAULTPRN;
    return FALSE;
  }
  // Units: thousandths of inches when asked, else hundredths of millimetres.
  bool inches = (psd->Flags & PSD_INTHOUSANDTHSOFINCHES) != 0;
  // Converts tenths of a millimetre to the caller's unit. 254 tenths are one inch and 127 is half
  // of that for rounding: a width of 2100 becomes 8268 thousandths of an inch, or 21000 hundredths
  // of a millimetre.
  auto unit = [&](long tenthMm) { return static_cast<LONG>(inches ? (tenthMm * 1000 + 127) / 254 : tenthMm * 10); };
  RECT margin = psd->rtMargin;
  // Without PSD_MARGINS the margins start at 10 mm on each side: 1000 in metric units, 394 in
  // thousandths of an inch.
  if (!(psd->Flags & PSD_MARGINS)) margin = RECT{unit(100), unit(100), unit(100), unit(100)};
  if (!(psd->Flags & PSD_RETURNDEFAULT)) {
    std::vector<std::wstring> args;
    if (!tvx_ui_take_answer(L"pagesetup", args)) {
      tvx_ui_note(L"[UI] " + title + L": Cancel");
      return FALSE;
    }
    Answer a = ParseAnswer(args);
    std::wstring why;
    // Copies and page ranges parse correctly but belong to the print dialog, so they cancel here.
    // why is then still empty, which selects the fixed text below.
    if (!Apply(a, &p, &paper, &orientation, &why) || (a.copies || a.from)) {
      tvx_ui_note(L"[UI] " + title + L": " + (why.empty() ? L"no copies or pages here" : why) + L": Cancel");
      return FALSE;
    }
    // Answer margins are always hundredths of a millimetre, so metric callers get them unchanged.
    // For inches 2540 of them make 1000: a margin of 2000 becomes (2000000 + 1270) / 2540 = 787.
    if (a.margins) margin = inches ? RECT{(a.margin.left * 1000 + 1270) / 2540, (a.margin.top * 1000 + 1270) / 2540,
                                          (a.margin.right * 1000 + 1270) / 2540,
                                          (a.margin.bottom * 1000 + 1270) / 2540}
                                   : a.margin;
    tvx_ui_note(L"[UI] " + title + L": " + p.name);
  }
  TvxPaper pp;
  tvx_printer_paper(p, paper, &pp);
  long w = unit(pp.width), h = unit(pp.length);
  // The border goes from dots to tenths of a millimetre first, cutting off the fraction: 100 dots
  // at 600 dpi give 42, then 420 in metric units.
  long minX = unit(p.offsetX * 254L / p.dpi), minY = unit(p.offsetY * 254L / p.dpi);
  if (orientation == DMORIENT_LANDSCAPE) {
    std::swap(w, h);
    std::swap(minX, minY);
  }
  psd->ptPaperSize = POINT{static_cast<LONG>(w), static_cast<LONG>(h)};
  const LONG mx = static_cast<LONG>(minX), my = static_cast<LONG>(minY);
  // Opposite sides share one minimum, matching PrinterDeviceCaps, which subtracts the same offset
  // twice.
  psd->rtMinMargin = RECT{mx, my, mx, my};
  psd->rtMargin = margin;
  DEVMODEW dm = MakeDevMode(p, paper, orientation, copies);
  Replace(&psd->hDevMode, GlobalOf(&dm, sizeof dm));
  Replace(&psd->hDevNames, DevNamesOf(p, SameName(p.name, DefaultPrinterName())));
  return TRUE;
}

// --- The framework's classes -----------------------------------------------------------------------

namespace {
// which selects the string: 0 driver, 1 device, any other value the port. The text is copied while
// the block is locked; a null handle gives an empty string.
std::wstring DevNamesString(HGLOBAL devNames, int which) {
  if (!devNames) return L"";
  auto* dn = static_cast<const DEVNAMES*>(GlobalLock(devNames));
  std::wstring s;
  if (dn) {
    WORD off = which == 0 ? dn->wDriverOffset : which == 1 ? dn->wDeviceOffset : dn->wOutputOffset;
    s = reinterpret_cast<const wchar_t*>(dn) + off;
  }
  GlobalUnlock(devNames);
  return s;
}
}  // namespace

CPrintDialog::CPrintDialog(BOOL printSetupOnly, DWORD flags, CWnd* parent) {
  m_pParentWnd = parent;
  m_pd.lStructSize = sizeof(PRINTDLGW);
  // Print setup only chooses a printer, so a DC is requested just for the real print dialog.
  m_pd.Flags = flags | (printSetupOnly ? PD_PRINTSETUP : PD_RETURNDC);
  m_pd.nFromPage = m_pd.nToPage = 1;
  m_pd.nMinPage = 1;
  m_pd.nMaxPage = 0xFFFF;
  m_pd.nCopies = 1;
}

// m_pd keeps its blocks after a run, so showing the same dialog again starts from the printer and
// settings chosen before.
INT_PTR CPrintDialog::DoModal() {
  m_pd.hwndOwner = m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : nullptr;
  return PrintDlgW(&m_pd) ? IDOK : IDCANCEL;
}

BOOL CPrintDialog::GetDefaults() {
  m_pd.Flags |= PD_RETURNDEFAULT;
  // PrintDlgW refuses PD_RETURNDEFAULT while either block is present, so both are freed and nulled
  // first. Any pointer obtained from GetDevMode is invalid after this.
  if (m_pd.hDevMode) GlobalFree(m_pd.hDevMode);
  if (m_pd.hDevNames) GlobalFree(m_pd.hDevNames);
  m_pd.hDevMode = m_pd.hDevNames = nullptr;
  BOOL ok = PrintDlgW(&m_pd);
  // The flag is removed again, otherwise a later DoModal would return defaults without asking.
  m_pd.Flags &= ~static_cast<DWORD>(PD_RETURNDEFAULT);
  return ok;
}

// The block stays locked on return, so the caller has to GlobalUnlock m_pd.hDevMode when done with
// the pointer.
LPDEVMODEW CPrintDialog::GetDevMode() const {
  return m_pd.hDevMode ? static_cast<LPDEVMODEW>(GlobalLock(m_pd.hDevMode)) : nullptr;
}
CString CPrintDialog::GetDriverName() const {
  return CString(DevNamesString(m_pd.hDevNames, 0));
}
CString CPrintDialog::GetDeviceName() const {
  return CString(DevNamesString(m_pd.hDevNames, 1));
}
CString CPrintDialog::GetPortName() const {
  return CString(DevNamesString(m_pd.hDevNames, 2));
}
// The new DC is also stored in m_pd.hDC, so GetPrinterDC returns it from now on; null when the
// printer cannot be found.
HDC CPrintDialog::CreatePrinterDC() {
  m_pd.hDC = DcFor(m_pd.hDevMode, m_pd.hDevNames);
  return m_pd.hDC;
}

CPageSetupDialog::CPageSetupDialog(DWORD flags, CWnd* parent) {
  m_pParentWnd = parent;
  m_psd.lStructSize = sizeof(PAGESETUPDLGW);
  m_psd.Flags = flags;
}

INT_PTR CPageSetupDialog::DoModal() {
  m_psd.hwndOwner = m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : nullptr;
  if (!PageSetupDlgW(&m_psd)) return IDCANCEL;
  // The hook runs only after an accepted dialog, when m_psd already holds the new paper and
  // margins.
  if ((m_psd.Flags & PSD_ENABLEPAGEPAINTHOOK) && !(m_psd.Flags & PSD_DISABLEPAGEPAINTING)) {
    const DEVMODEW* dm = GetDevMode();
    WORD paper = dm ? static_cast<WORD>(dm->dmPaperSize) : 0;
    WORD orient = dm && dm->dmOrientation == DMORIENT_LANDSCAPE ? 0x0003 : 0x0007;
    // Balances the lock taken by GetDevMode; paper and orient were copied out before it.
    if (m_psd.hDevMode) GlobalUnlock(m_psd.hDevMode);
    PreDrawPage(paper, orient, &m_psd);
  }
  return IDOK;
}

// Either pointer may be null to skip that rectangle. Values are in the unit the dialog was run
// with.
void CPageSetupDialog::GetMargins(LPRECT margins, LPRECT minMargins) const {
  if (margins) *margins = m_psd.rtMargin;
  if (minMargins) *minMargins = m_psd.rtMinMargin;
}
// As in CPrintDialog, the lock is left to the caller to release.
LPDEVMODEW CPageSetupDialog::GetDevMode() const {
  return m_psd.hDevMode ? static_cast<LPDEVMODEW>(GlobalLock(m_psd.hDevMode)) : nullptr;
}
CString CPageSetupDialog::GetDriverName() const {
  return CString(DevNamesString(m_psd.hDevNames, 0));
}
CString CPageSetupDialog::GetDeviceName() const {
  return CString(DevNamesString(m_psd.hDevNames, 1));
}
CString CPageSetupDialog::GetPortName() const {
  return CString(DevNamesString(m_psd.hDevNames, 2));
}
// Unlike CPrintDialog, the dialog keeps no copy of this handle, so the caller holds the only one.
HDC CPageSetupDialog::CreatePrinterDC() {
  return DcFor(m_psd.hDevMode, m_psd.hDevNames);
}
UINT CPageSetupDialog::PreDrawPage(WORD, WORD, LPPAGESETUPDLGW) {
  return 0;
}
UINT CPageSetupDialog::OnDrawPage(CDC*, UINT, LPRECT) {
  return 0;
}
