#include "win/printers.h"

#include <algorithm>
#include <mutex>

#include "win/crt.h"
#include "win/win_internal.h"

namespace {

std::mutex g_mutex;

TvxPrinter Shipped() {
  TvxPrinter p;
  p.name = L"TVX Printer";
  p.papers = {{DMPAPER_A4, L"A4", 2100, 2970}, {DMPAPER_A3, L"A3", 2970, 4200}};
  return p;
}

struct Catalogue {
  std::vector<TvxPrinter> printers{Shipped()};
  std::wstring defaultName = L"TVX Printer";
};

Catalogue& C() {
  static auto* c = new Catalogue();
  return *c;
}

bool SameName(const std::wstring& a, const std::wstring& b) {
  return tvxwin::FoldUpper(a) == tvxwin::FoldUpper(b);
}

}  // namespace

std::vector<TvxPrinter> tvx_printers() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return C().printers;
}

bool tvx_printer_find(const std::wstring& name, TvxPrinter* out) {
  std::lock_guard<std::mutex> lock(g_mutex);
  for (const TvxPrinter& p : C().printers)
    if (SameName(p.name, name)) {
      if (out) *out = p;
      return true;
    }
  return false;
}

bool tvx_printer_paper(const TvxPrinter& printer, short code, TvxPaper* out) {
  for (const TvxPaper& paper : printer.papers)
    if (paper.code == code) {
      if (out) *out = paper;
      return true;
    }
  return false;
}

int tvx_printer_dots(const TvxPrinter& printer, int tenthsMm) {
  return static_cast<int>((static_cast<long long>(tenthsMm) * printer.dpi + 127) / 254);
}

bool tvx_printer_add(const TvxPrinter& printer) {
  if (printer.name.empty() || printer.name.size() > 31 || printer.papers.empty() || printer.dpi < 72 ||
      !tvx_printer_paper(printer, printer.paper, nullptr) || printer.offsetX < 0 || printer.offsetY < 0)
    return false;
  for (const TvxPaper& paper : printer.papers)
    if (tvx_printer_dots(printer, std::min(paper.width, paper.length)) <= 2 * std::max(printer.offsetX, printer.offsetY))
      return false;
  std::lock_guard<std::mutex> lock(g_mutex);
  auto& list = C().printers;
  auto it = std::find_if(list.begin(), list.end(), [&](const TvxPrinter& p) { return SameName(p.name, printer.name); });
  if (it != list.end()) {
    *it = printer;
  } else {
    list.push_back(printer);
  }
  return true;
}

bool tvx_printer_remove(const std::wstring& name) {
  std::lock_guard<std::mutex> lock(g_mutex);
  auto& list = C().printers;
  auto it = std::find_if(list.begin(), list.end(), [&](const TvxPrinter& p) { return SameName(p.name, name); });
  if (it == list.end()) return false;
  list.erase(it);
  if (SameName(C().defaultName, name)) C().defaultName = list.empty() ? L"" : list.front().name;
  return true;
}

void tvx_printers_reset() {
  std::lock_guard<std::mutex> lock(g_mutex);
  C() = Catalogue();
}

BOOL GetDefaultPrinterW(LPWSTR buffer, LPDWORD size) {
  if (!size) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::wstring name;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    name = C().defaultName;
  }
  if (name.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  DWORD need = static_cast<DWORD>(name.size() + 1);
  if (!buffer || *size < need) {
    *size = need;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  std::copy(name.begin(), name.end(), buffer);
  buffer[name.size()] = 0;
  *size = need;
  return TRUE;
}

BOOL SetDefaultPrinterW(LPCWSTR name) {
  TvxPrinter p;
  if (!name || !tvx_printer_find(name, &p)) {
    SetLastError(ERROR_INVALID_PRINTER_NAME);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(g_mutex);
  C().defaultName = p.name;
  return TRUE;
}
