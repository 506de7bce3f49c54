// The spreadsheet's stand-in automation server: an invisible application whose workbook
// collection opens workbook files and answers their worksheets' used ranges and cell values with
// the spreadsheet's value types (numbers as doubles, dates as dates, error cells as error values,
// one cell as a plain value and more as a two-dimensional array from 1). Nothing is ever written.
#include <memory>

#include "win/com.h"
#include "win/paths.h"
#include "workbook.h"

namespace tvxbook {
namespace {

// The spreadsheet's own automation failure.
constexpr HRESULT kFailed = static_cast<HRESULT>(0x800A03EC);

using Args = std::vector<VARIANT>;

// State shared by the objects made for one workbook. Once open is false the reader is gone and
// sheets is empty, so members that reach for either test open first.
struct Book {
  std::wstring fullName;
  std::unique_ptr<Reader> reader;
  std::vector<std::shared_ptr<Sheet>> sheets;  // read at first use
  bool saved = true;
  bool open = true;
};

// Held through a shared_ptr by the application, collection and workbook objects, so it outlives
// the application object while one of the others remains.
struct App {
  std::vector<std::shared_ptr<Book>> books;
  bool quit = false;
};

struct Area {
  std::uint32_t row1 = 1, column1 = 1, row2 = 1, column2 = 1;
};

struct Object final : TvxDispatchObject {};

// The fill callback adds members whose lambdas hold shared_ptr copies, which is what keeps the
// workbook or sheet behind an object alive.
IDispatch* Make(const std::function<void(TvxDispatchObject&)>& fill) {
  auto* o = new Object();
  fill(*o);
  return o;
}

// Stores the pointer without AddRef, so the caller's reference passes to the result.
HRESULT PutObject(VARIANT* r, IDispatch* object) {
  r->vt = VT_DISPATCH;
  r->pdispVal = object;
  return S_OK;
}
HRESULT PutLong(VARIANT* r, long n) {
  r->vt = VT_I4;
  r->lVal = n;
  return S_OK;
}
HRESULT PutString(VARIANT* r, const std::wstring& s) {
  r->vt = VT_BSTR;
  r->bstrVal = SysAllocStringLen(s.c_str(), static_cast<UINT>(s.size()));
  return S_OK;
}

// An argument given (a missing optional one is VT_ERROR DISP_E_PARAMNOTFOUND), converted.
bool Given(const Args& args, size_t i) {
  if (i >= args.size()) return false;
  const VARIANT* v = &args[i];
  if (v->vt == (VT_BYREF | VT_VARIANT) && v->pvarVal) v = v->pvarVal;
  return !(v->vt == VT_ERROR && v->scode == DISP_E_PARAMNOTFOUND) && v->vt != VT_EMPTY;
}
// On success out may own memory: ArgString has to clear the BSTR it gets, while the long and
// boolean conversions leave nothing to free.
bool Convert(const Args& args, size_t i, VARTYPE vt, VARIANT* out) {
  if (!Given(args, i)) return false;
  const VARIANT* v = &args[i];
  if (v->vt == (VT_BYREF | VT_VARIANT) && v->pvarVal) v = v->pvarVal;
  VariantInit(out);
  return SUCCEEDED(VariantChangeType(out, v, 0, vt));
}
bool ArgString(const Args& args, size_t i, std::wstring* out) {
  VARIANT v;
  if (!Convert(args, i, VT_BSTR, &v)) return false;
  out->assign(v.bstrVal ? v.bstrVal : L"", SysStringLen(v.bstrVal));
  VariantClear(&v);
  return true;
}
bool ArgLong(const Args& args, size_t i, long* out) {
  VARIANT v;
  if (!Convert(args, i, VT_I4, &v)) return false;
  *out = v.lVal;
  return true;
}
// Indexes args unchecked, so Given must have succeeded for i first. The mask drops the
// by-reference flag, so a by-reference string counts as text too.
bool IsText(const Args& args, size_t i) {
  const VARIANT* v = &args[i];
  if (v->vt == (VT_BYREF | VT_VARIANT) && v->pvarVal) v = v->pvarVal;
  return (v->vt & VT_TYPEMASK) == VT_BSTR;
}

std::wstring FileNamePart(const std::wstring& path) {
  const size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}
std::wstring Upper(std::wstring s) {
  for (wchar_t& c : s) c = static_cast<wchar_t>(std::towupper(c));
  return s;
}

// "B3", "$B$3" or "A1:C3" -> the area; false for anything else.
bool ParseArea(const std::wstring& text, Area* out) {
  // Letters are read as base 26 digits from A = 1, so AB is 1 * 26 + 2 = 28. The row and column
  // are written only when the whole text has matched.
  auto cell = [](const std::wstring& s, std::uint32_t* row, std::uint32_t* column) {
    std::uint64_t c = 0, r = 0;
    size_t i = 0;
    if (i < s.size() && s[i] == L'$') ++i;
    const size_t letters = i;
    for (; i < s.size() && std::iswalpha(s[i]); ++i) c = c * 26 + static_cast<std::uint64_t>(std::towupper(s[i]) - L'A' + 1);
    // Column XFD is 24 * 676 + 6 * 26 + 4 = 16384, the last one accepted; text without letters
    // fails here too.
    if (i == letters || c > 16384) return false;
    if (i < s.size() && s[i] == L'$') ++i;
    const size_t digits = i;
    for (; i < s.size() && std::iswdigit(s[i]); ++i) r = r * 10 + static_cast<std::uint64_t>(s[i] - L'0');
    if (i == digits || i != s.size() || r == 0 || r > 1048576) return false;
    *row = static_cast<std::uint32_t>(r);
    *column = static_cast<std::uint32_t>(c);
    return true;
  };
  // Without a colon, substr takes the whole text. Reversed corners are put in order at the end, so
  // C3:A1 becomes A1:C3.
  const size_t colon = text.find(L':');
  Area a;
  if (!cell(text.substr(0, colon), &a.row1, &a.column1)) return false;
  a.row2 = a.row1;
  a.column2 = a.column1;
  if (colon != std::wstring::npos && !cell(text.substr(colon + 1), &a.row2, &a.column2)) return false;
  *out = {std::min(a.row1, a.row2), std::min(a.column1, a.column2), std::max(a.row1, a.row2),
          std::max(a.column1, a.column2)};
  return true;
}

// A null cell, meaning one the sheet does not hold, gives VT_EMPTY like an empty one. For text, v
// then owns a new BSTR the receiver must free.
void PutCell(const Cell* cell, VARIANT* v) {
  VariantInit(v);
  if (!cell) return;
  switch (cell->kind) {
    case Cell::kEmpty:
      break;
    case Cell::kNumber:
      v->vt = VT_R8;
      v->dblVal = cell->number;
      break;
    case Cell::kDate:
      v->vt = VT_DATE;
      v->dblVal = cell->number;
      break;
    case Cell::kText:
      PutString(v, cell->text);
      break;
    case Cell::kBool:
      v->vt = VT_BOOL;
      v->boolVal = cell->number != 0 ? VARIANT_TRUE : VARIANT_FALSE;
      break;
    case Cell::kError:
      v->vt = VT_ERROR;
      // The error number fills the low bits: 2007 is 0x7D7 and gives 0x800A07D7.
      v->scode = static_cast<HRESULT>(0x800A0000u | static_cast<unsigned>(cell->error));
      break;
  }
}

IDispatch* NewRange(std::shared_ptr<Sheet> sheet, Area area, bool byRows);

HRESULT RangeValue(const Sheet& sheet, const Area& a, VARIANT* r) {
  auto at = [&sheet](std::uint32_t row, std::uint32_t column) -> const Cell* {
    auto found = sheet.cells.find({row, column});
    return found == sheet.cells.end() ? nullptr : &found->second;
  };
  if (a.row1 == a.row2 && a.column1 == a.column2) {
    PutCell(at(a.row1, a.column1), r);
    return S_OK;
  }
  // One factor is widened before multiplying, so the product cannot wrap in 32 bits. The limit is
  // 16777216 cells: 16 full columns of 1048576 rows just pass, 17 do not.
  const std::uint64_t cells = static_cast<std::uint64_t>(a.row2 - a.row1 + 1) * (a.column2 - a.column1 + 1);
  if (cells > (1u << 24)) return E_OUTOFMEMORY;
  SAFEARRAYBOUND bounds[2] = {{a.row2 - a.row1 + 1, 1}, {a.column2 - a.column1 + 1, 1}};
  SAFEARRAY* array = SafeArrayCreate(VT_VARIANT, 2, bounds);
  if (!array) return E_OUTOFMEMORY;
  for (std::uint32_t row = a.row1; row <= a.row2; ++row)
    for (std::uint32_t column = a.column1; column <= a.column2; ++column) {
      const Cell* cell = at(row, column);
      // Elements start out as VT_EMPTY, so a gap in the sheet needs no write.
      if (!cell) continue;
      VARIANT v;
      PutCell(cell, &v);
      // Indexes count from the area's own corner: for B3:C4, cell C4 lands at (2, 2).
      const LONG index[2] = {static_cast<LONG>(row - a.row1 + 1), static_cast<LONG>(column - a.column1 + 1)};
      SafeArrayPutElement(array, index, &v);
      // SafeArrayPutElement stores its own copy, so the local text would leak without this.
      VariantClear(&v);
    }
  r->vt = VT_ARRAY | VT_VARIANT;
  r->parray = array;
  return S_OK;
}

// byRows changes only Count: B2:D5 counts 12 cells, but 4 through Rows.
IDispatch* NewRange(std::shared_ptr<Sheet> sheet, Area area, bool byRows) {
  return Make([sheet, area, byRows](TvxDispatchObject& o) {
    o.AddMember(L"Row", [area](WORD, const Args&, VARIANT* r) { return PutLong(r, static_cast<long>(area.row1)); });
    o.AddMember(L"Column", [area](WORD, const Args&, VARIANT* r) { return PutLong(r, static_cast<long>(area.column1)); });
    o.AddMember(L"Rows", [sheet, area](WORD, const Args&, VARIANT* r) { return PutObject(r, NewRange(sheet, area, true)); });
    o.AddMember(L"Count", [area, byRows](WORD, const Args&, VARIANT* r) {
      const std::uint64_t rows = area.row2 - area.row1 + 1, columns = area.column2 - area.column1 + 1;
      return PutLong(r, static_cast<long>(byRows ? rows : rows * columns));
    });
    o.AddMember(L"Value", [sheet, area](WORD flags, const Args&, VARIANT* r) {
      if (flags & DISPATCH_PROPERTYPUT) return kFailed;  // the workbook is only read
      return RangeValue(*sheet, area, r);
    });
  });
}

Area UsedArea(const Sheet& sheet) {
  if (sheet.cells.empty()) return {};
  // The bounds start inverted so that the first cell sets all four; cells at B2 and D5 give B2:D5.
  // An empty sheet has already returned A1 above.
  Area a{UINT32_MAX, UINT32_MAX, 0, 0};
  for (const auto& [at, cell] : sheet.cells) {
    a.row1 = std::min(a.row1, at.first);
    a.row2 = std::max(a.row2, at.first);
    a.column1 = std::min(a.column1, at.second);
    a.column2 = std::max(a.column2, at.second);
  }
  return a;
}

// Captures the sheet and not the book, so a sheet object and its ranges go on answering from the
// loaded cells after the workbook is closed.
IDispatch* NewSheet(std::shared_ptr<Sheet> sheet) {
  return Make([sheet](TvxDispatchObject& o) {
    o.AddMember(L"Name", [sheet](WORD, const Args&, VARIANT* r) { return PutString(r, sheet->name); });
    o.AddMember(L"UsedRange", [sheet](WORD, const Args&, VARIANT* r) {
      return PutObject(r, NewRange(sheet, UsedArea(*sheet), false));
    });
    o.AddMember(L"Range", [sheet](WORD, const Args& args, VARIANT* r) {
      std::wstring first, second;
      Area a, b;
      if (!ArgString(args, 0, &first) || !ParseArea(first, &a)) return kFailed;
      if (Given(args, 1)) {
        if (!ArgString(args, 1, &second) || !ParseArea(second, &b)) return kFailed;
        // The result is the smallest rectangle round both arguments: B2:C3 with E1 gives B1:E3.
        a = {std::min(a.row1, b.row1), std::min(a.column1, b.column1), std::max(a.row2, b.row2),
             std::max(a.column2, b.column2)};
      }
      return PutObject(r, NewRange(sheet, a, false));
    });
  });
}

// The worksheet of a 0-based index, read at its first use.
HRESULT SheetOf(const std::shared_ptr<Book>& book, size_t index, std::shared_ptr<Sheet>* out) {
  // Must come before the reader is touched, since closing resets it.
  if (!book->open) return kFailed;
  if (index >= book->sheets.size()) return DISP_E_BADINDEX;
  if (!book->sheets[index]) {
    auto sheet = std::make_shared<Sheet>();
    if (!book->reader->ReadSheet(index, sheet.get(), nullptr)) return kFailed;
    // Stored only after a successful read, so a failed sheet is tried again at the next call
    // rather than remembered half filled.
    book->sheets[index] = sheet;
  }
  *out = book->sheets[index];
  return S_OK;
}

IDispatch* NewSheets(std::shared_ptr<Book> book) {
  return Make([book](TvxDispatchObject& o) {
    o.AddMember(L"Count", [book](WORD, const Args&, VARIANT* r) {
      return book->open ? PutLong(r, static_cast<long>(book->sheets.size())) : kFailed;
    });
    o.AddMember(L"Item", [book](WORD, const Args& args, VARIANT* r) {
      if (!book->open) return kFailed;
      // Starts one past the last sheet, so a name that matches nothing or a number below 1 ends as
      // DISP_E_BADINDEX in SheetOf.
      size_t index = book->sheets.size();
      std::wstring name;
      long n = 0;
      // A text argument is a name, compared without regard to case, and never a number: "2" looks
      // for a sheet called 2. Other types are converted to a 1-based position.
      if (Given(args, 0) && IsText(args, 0) && ArgString(args, 0, &name)) {
        const auto& names = book->reader->SheetNames();
        for (size_t i = 0; i < names.size(); ++i)
          if (Upper(names[i]) == Upper(name)) index = i;
      } else if (ArgLong(args, 0, &n) && n >= 1) {
        index = static_cast<size_t>(n - 1);
      }
      std::shared_ptr<Sheet> sheet;
      if (HRESULT hr = SheetOf(book, index, &sheet); FAILED(hr)) return hr;
      return PutObject(r, NewSheet(sheet));
    });
  });
}

IDispatch* NewBook(std::shared_ptr<App> app, std::shared_ptr<Book> book) {
  return Make([app, book](TvxDispatchObject& o) {
    o.AddMember(L"FullName", [book](WORD, const Args&, VARIANT* r) {
      return book->open ? PutString(r, book->fullName) : kFailed;
    });
    o.AddMember(L"Name", [book](WORD, const Args&, VARIANT* r) {
      return book->open ? PutString(r, FileNamePart(book->fullName)) : kFailed;
    });
    o.AddMember(L"Saved", [book](WORD flags, const Args& args, VARIANT* r) {
      if (!book->open) return kFailed;
      if (flags & DISPATCH_PROPERTYPUT) {
        VARIANT v;
        if (!Convert(args, 0, VT_BOOL, &v)) return static_cast<HRESULT>(DISP_E_TYPEMISMATCH);
        book->saved = v.boolVal != VARIANT_FALSE;
        return S_OK;
      }
      r->vt = VT_BOOL;
      r->boolVal = book->saved ? VARIANT_TRUE : VARIANT_FALSE;
      return S_OK;
    });
    o.AddMember(L"Worksheets", [book](WORD, const Args&, VARIANT* r) {
      return book->open ? PutObject(r, NewSheets(book)) : kFailed;
    });
    // Nothing is ever saved: SaveChanges and a file name change nothing here.
    o.AddMember(L"Close", [app, book](WORD, const Args&, VARIANT*) {
      if (!book->open) return kFailed;
      // Other objects may still hold this book, so it is marked closed and its reader and sheets
      // are released here instead of waiting for the last reference.
      book->open = false;
      book->sheets.clear();
      book->reader.reset();
      std::erase(app->books, book);
      return S_OK;
    });
  });
}

IDispatch* NewBooks(std::shared_ptr<App> app) {
  return Make([app](TvxDispatchObject& o) {
    o.AddMember(L"Count", [app](WORD, const Args&, VARIANT* r) { return PutLong(r, static_cast<long>(app->books.size())); });
    o.AddMember(L"Item", [app](WORD, const Args& args, VARIANT* r) {
      long n = 0;
      if (!ArgLong(args, 0, &n) || n < 1 || static_cast<size_t>(n) > app->books.size())
        return static_cast<HRESULT>(DISP_E_BADINDEX);
      return PutObject(r, NewBook(app, app->books[static_cast<size_t>(n - 1)]));
    });
    o.AddMember(L"Open", [app](WORD, const Args& args, VARIANT* r) {
      std::wstring path;
      // A collection obtained before Quit can still be called, so quit is tested here as well as
      // in Workbooks.
      if (app->quit || !ArgString(args, 0, &path) || path.empty()) return kFailed;
      auto book = std::make_shared<Book>();
      // The check below compares only the last path part, ignoring case: with C:\a\Data.xls open,
      // D:\b\DATA.XLS is refused.
      book->fullName = tvx_normalize_windows_path(path.c_str());
      // The spreadsheet holds one workbook of a name at a time.
      for (const auto& open : app->books)
        if (Upper(FileNamePart(open->fullName)) == Upper(FileNamePart(book->fullName))) return kFailed;
      book->reader = OpenWorkbook(tvx_to_posix(path), nullptr);
      if (!book->reader) return kFailed;
      // One null slot for each sheet name; SheetOf fills them on demand and takes their count as
      // the range of valid indexes.
      book->sheets.resize(book->reader->SheetNames().size());
      app->books.push_back(book);
      return PutObject(r, NewBook(app, book));
    });
  });
}

// The root of the object tree: Workbooks leads to a workbook, its Worksheets to a sheet and that
// to ranges, each step making a fresh object over shared state.
IDispatch* NewApplication() {
  auto app = std::make_shared<App>();
  return Make([app](TvxDispatchObject& o) {
    o.AddMember(L"Workbooks", [app](WORD, const Args&, VARIANT* r) {
      return app->quit ? kFailed : PutObject(r, NewBooks(app));
    });
    o.AddMember(L"Quit", [app](WORD, const Args&, VARIANT*) {
      // Workbook objects may outlive the list, so each book is marked closed before the list drops
      // it.
      for (const auto& book : app->books) {
        book->open = false;
        book->sheets.clear();
        book->reader.reset();
      }
      app->books.clear();
      app->quit = true;
      return S_OK;
    });
  });
}

}  // namespace
}  // namespace tvxbook

// A new invisible application for each creation.
TVX_EXPORT IDispatch* TvxCreateAutomationServer(const wchar_t*) {
  return tvxbook::NewApplication();
}
