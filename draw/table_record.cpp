// The table record on drawn tables and the table CSV files.
#include <algorithm>
#include <clocale>
#include <cstdio>

#include "draw_helpers.h"
#include "table_celldata.h"
#include "table_types.h"
#include "tvx_textcheck.h"

namespace {

const TCHAR kApp[] = L"TVX_TABLE_APP";
const TCHAR kVersion[] = L"1.0.0";
// Extended data codes: 1001 names the application, 1000 is a string and 1002 a brace around a
// list. The numbers of the record are kept as 1000 strings too.
constexpr short kApplication = 1001, kString = 1000, kControl = 1002;

// Appends items to a chain kept by its last link.
class ChainBuilder {
 public:
  // Frees a chain that was not handed over, so BuildRecord may return half-way through.
  ~ChainBuilder() { acutRelRb(m_head); }
  void Add(short code, const TCHAR* text) {
    resbuf* rb = acutNewRb(code);
    rb->resval.rstring = acutNewString(text ? text : L"");
    if (m_last)
      m_last->rbnext = rb;
    else
      m_head = rb;
    m_last = rb;
  }
  // Ownership goes to the caller; the links are cleared so that the destructor no longer holds the
  // chain.
  resbuf* Release() {
    resbuf* head = m_head;
    m_head = m_last = nullptr;
    return head;
  }

 private:
  resbuf* m_head = nullptr;
  resbuf* m_last = nullptr;
};

// Walks the chain; every take checks the group code.
class ChainReader {
 public:
  explicit ChainReader(const resbuf* rb) : m_rb(rb) {}
  bool Take(short code, CString& out) {
    // On a mismatch neither the position nor `out` changes.
    if (!m_rb || m_rb->restype != code) return false;
    out = m_rb->resval.rstring ? m_rb->resval.rstring : L"";
    m_rb = m_rb->rbnext;
    return true;
  }
  bool Peek(short code) const { return m_rb && m_rb->restype == code; }

 private:
  const resbuf* m_rb;
};

bool ZeroOrPositiveInt(const CString& text) {
  return text == L"0" || Tvx_IsPositiveIntText(text);
}

}  // namespace

// The order of the Add calls is the record's format: ParseRecord takes the items in the same order
// and with the same codes, so the two have to change together. The result is null without options,
// list or columns, and otherwise belongs to the caller.
resbuf* CTableDisplayType::BuildRecord(const CTablePlaceOptions* options) const {
  if (!options || !m_hasList || m_columns.empty()) return nullptr;
  ChainBuilder chain;
  chain.Add(kApplication, kApp);
  chain.Add(kString, kVersion);
  chain.Add(kString, m_name);
  chain.Add(kString, m_comment);
  chain.Add(kControl, L"{");
  chain.Add(kString, Tvx_FormatInt(GetColumnCount()));
  for (const CTableColumnSetting* c : m_columns) {
    if (!c) return nullptr;
    CString base;
    chain.Add(kControl, L"{");
    chain.Add(kString, c->Prompt);
    chain.Add(kString, c->ColWidth);
    chain.Add(kString, Tvx_BasePointName(base, c->PrompTxtBase));
    chain.Add(kString, Tvx_YesNoText(c->PrompFitType));
    chain.Add(kString, Tvx_BasePointName(base, c->DataTxtBase));
    chain.Add(kString, Tvx_YesNoText(c->DataFitType));
    chain.Add(kString, c->ColTxtStyle);
    chain.Add(kString, Tvx_FormatInt(c->CSVImportColNo));
    chain.Add(kString, Tvx_FormatInt(c->LineImportColNo));
    chain.Add(kControl, L"}");
  }
  chain.Add(kControl, L"}");
  for (const CString* v : {&m_rowHeight, &m_horzMargin, &m_vertMargin, &m_startRows, &m_lineTypeName, &m_textHeight,
                           &m_textColor})
    chain.Add(kString, *v);
  chain.Add(kString, Tvx_FormatInt(options->baseCorner));
  chain.Add(kString, Tvx_FormatInt(options->direction));
  chain.Add(kString, options->headerOn ? L"1" : L"0");
  return chain.Release();
}

bool CTableDisplayType::ReadRecord(const AcDbEntity* entity, CTablePlaceOptions& options) {
  if (!entity) return false;
  resbuf* xdata = entity->xData(kApp);
  if (!xdata) return false;
  bool ok = xdata->restype == kApplication && xdata->resval.rstring &&
            CString(xdata->resval.rstring).CompareNoCase(kApp) == 0 && xdata->rbnext &&
            xdata->rbnext->restype == kString;
  // The version is compared first, so a record of another version is not parsed and leaves the
  // type's fields as they were.
  if (ok) ok = CString(xdata->rbnext->resval.rstring).CompareNoCase(kVersion) == 0 && ParseRecord(xdata, options);
  acutRelRb(xdata);
  CString message;
  // Runs whether or not the record was accepted, and both results must be true; the message stays
  // here.
  bool styles = CheckTextStyles(message);
  return ok && styles;
}

// Fields are stored as they are read, so after a false result the name, the comment and the
// options may already have changed. Once the column list has begun, a failure also drops the
// columns.
bool CTableDisplayType::ParseRecord(const resbuf* chain, CTablePlaceOptions& options) {
  ChainReader r(chain);
  CString t;
  if (!r.Take(kApplication, t) || !r.Take(kString, t)) return false;
  if (!r.Take(kString, m_name) || !r.Take(kString, m_comment)) return false;
  if (!r.Take(kControl, t) || t != L"{") return false;
  // The count is checked for its form; it is the closing brace that ends the loop below.
  if (!r.Take(kString, t) || !Tvx_IsPositiveIntText(t)) return false;
  auto fail = [this]() {
    FreeColumns();
    return false;
  };
  for (;;) {
    // A "}" here ends the column list, and another control item opens a column of nine strings.
    if (!r.Take(kControl, t)) return fail();
    if (t == L"}") break;
    CString f[9];
    for (CString& v : f)
      if (!r.Take(kString, v)) return fail();
    // These positions follow BuildRecord: 1 is the column width, 7 and 8 are the import column
    // numbers, for which 0 is allowed.
    if (f[1] != L"0" && !Tvx_IsRealText(f[1])) return fail();
    if (!ZeroOrPositiveInt(f[7]) || !ZeroOrPositiveInt(f[8])) return fail();
    if (!r.Take(kControl, t) || t != L"}") return fail();
    // Created once the nine strings and the closing brace have passed, so a failing column leaves
    // no object outside the list.
    auto* c = new CTableColumnSetting;
    c->Prompt = f[0];
    c->ColWidth = f[1];
    c->PrompTxtBase = TableFrame_AlignmentIndex(f[2]);
    c->PrompFitType = Tvx_IsYesText(f[3]);
    c->DataTxtBase = TableFrame_AlignmentIndex(f[4]);
    c->DataFitType = Tvx_IsYesText(f[5]);
    c->ColTxtStyle = f[6];
    c->CSVImportColNo = _wtoi(f[7]);
    c->LineImportColNo = _wtoi(f[8]);
    AddColumn(c);
  }
  for (CString* v : {&m_rowHeight, &m_horzMargin, &m_vertMargin, &m_startRows, &m_lineTypeName, &m_textHeight,
                     &m_textColor})
    if (!r.Take(kString, *v)) return fail();
  if (!r.Take(kString, t) || t.IsEmpty()) return fail();
  options.baseCorner = _wtoi(t);
  if (options.baseCorner < 0 || options.baseCorner > 3) return fail();
  if (!r.Take(kString, t) || (t != L"0" && t != L"1")) return fail();
  options.direction = _wtoi(t);
  if (!r.Take(kString, t) || (t != L"0" && t != L"1")) return fail();
  options.headerOn = t == L"1";
  return true;
}

// ---- CSV ----

CString TableCsv_NormalizeField(const CString& text) {
  // Rewrites the line ends inside a field as CR LF. A piece before a line feed is trimmed on both
  // sides, while the last piece loses no more than one trailing CR: " a \n b " becomes "a\r\n b ".
  CString out;
  int start = 0;
  for (;;) {
    int lf = text.Find(L'\n', start);
    CString piece = lf < 0 ? text.Mid(start) : text.Mid(start, lf - start);
    if (lf >= 0) piece.Trim();
    if (!piece.IsEmpty() && piece[piece.GetLength() - 1] == L'\r') piece.Truncate(piece.GetLength() - 1);
    // `start` is 0 for the first piece alone, so empty pieces still get their line end.
    if (start > 0) out += L"\r\n";
    out += piece;
    if (lf < 0) break;
    start = lf + 1;
  }
  return out;
}

void TableCsv_FreeRows(TableCsvRows& rows) {
  for (TableCsvRow* r : rows) delete r;
  rows.clear();
}

namespace {

// The closing quote of a quoted field from `from` (the character after the opening quote or any
// point inside the field), pairs of quotes skipped; -1 when there is none.
int ClosingQuote(const CString& t, int from) {
  // In a""b" searched from 0, the quote at 1 is followed by another, so the search goes on from 3
  // and returns 4. A quote at the very end of the text counts as closing.
  for (int at = from;;) {
    at = t.Find(L'"', at);
    if (at < 0 || at + 1 >= t.GetLength() || t[at + 1] != L'"') return at;
    at += 2;
  }
}

// One field from `at`, which moves past it: false when a quoted field has no closing quote.
// Positions move forward only, so that a long text is split in one pass.
bool TakeField(const CString& t, int& at, TCHAR separator, CString& value) {
  const int n = t.GetLength();
  // A quote opens a quoted field as its first character alone; further in, it is ordinary text.
  // From "a""b",c the value is a"b and `at` stops on the comma.
  if (at < n && t[at] == L'"') {
    int close = ClosingQuote(t, at + 1);
    // `at` has not moved, so the caller can still find the opening quote there.
    if (close < 0) return false;
    value = t.Mid(at + 1, close - at - 1);
    value.Replace(L"\"\"", L"\"");
    at = close + 1;
    return true;
  }
  int end = at;
  while (end < n && t[end] != separator && t[end] != L'\n') ++end;
  // A CR just before the line feed is kept out of the value, while `at` goes to the line feed for
  // SkipEnd to take. Testing end > at keeps the look back inside this field.
  int cut = end < n && t[end] == L'\n' && end > at && t[end - 1] == L'\r' ? end - 1 : end;
  value = t.Mid(at, cut - at);
  at = end;
  return true;
}

// Skips what ends a field; true when that was a line end.
bool SkipEnd(const CString& t, int& at, TCHAR separator) {
  const int n = t.GetLength();
  // The pair is met after a quoted field, where `at` stands right behind the closing quote; an
  // unquoted field has already passed its CR.
  if (at + 1 < n && t[at] == L'\r' && t[at + 1] == L'\n') {
    at += 2;
    return true;
  }
  if (at < n && t[at] == L'\n') {
    ++at;
    return true;
  }
  if (at < n && t[at] == separator) ++at;
  return false;
}

}  // namespace

// Adds the fields to `row`, made here when null, and returns an empty text when all were taken. At
// a quoted field that is not closed it returns the text from the opening quote on, with the
// earlier fields already in the row: a,"b adds a and returns "b.
CString TableCsv_SplitRecord(const CString& text, TCHAR separator, TableCsvRow*& row) {
  if (!row) row = new TableCsvRow;
  int at = 0;
  while (at < text.GetLength()) {
    CString value;
    if (!TakeField(text, at, separator, value)) return text.Mid(at);
    row->Add(TableCsv_NormalizeField(value));
    SkipEnd(text, at, separator);
  }
  return CString();
}

bool TableCsv_SplitText(const CString& text, TCHAR separator, TableCsvRows& rows) {
  TableCsv_FreeRows(rows);
  auto* row = new TableCsvRow;
  // An empty text gives one row with one empty field, not zero rows.
  if (text.IsEmpty()) row->Add(L"");
  int at = 0;
  while (at < text.GetLength()) {
    CString value;
    if (!TakeField(text, at, separator, value)) {
      // The unfinished row is not yet in `rows`, so it is deleted on its own; a failure leaves
      // `rows` empty.
      delete row;
      TableCsv_FreeRows(rows);
      return false;
    }
    row->Add(TableCsv_NormalizeField(value));
    if (SkipEnd(text, at, separator)) {
      rows.push_back(row);
      row = new TableCsvRow;
    }
  }
  // A text that ends with a line end leaves a fresh row without fields, which is dropped: "a\n"
  // gives one row.
  if (row->GetSize() > 0)
    rows.push_back(row);
  else
    delete row;
  return true;
}

bool TableCsv_ReadFile(const TCHAR* path, const TCHAR* mode, TableCsvRows& rows) {
  TableCsv_FreeRows(rows);
  // Wide stream calls convert by the C locale when the mode names no encoding, so it is set before
  // reading starts.
  tvx_setlocale(LC_ALL, "ja");
  FILE* file = nullptr;
  if (_wfopen_s(&file, path, mode) != 0 || !file) return false;
  // Joins pieces of up to 1023 characters until a line feed comes, and removes it. A last line
  // without one still counts; false means that nothing was left to read.
  auto readLine = [&](CString& line) {
    line.Empty();
    wchar_t buf[1024];
    bool any = false;
    while (fgetws(buf, 1024, file)) {
      any = true;
      line += buf;
      if (!line.IsEmpty() && line[line.GetLength() - 1] == L'\n') {
        line.Truncate(line.GetLength() - 1);
        return true;
      }
    }
    return any;
  };
  CString line;
  while (readLine(line)) {
    TableCsvRow* row = nullptr;
    // The line end that readLine removed is put back as CR LF, so it becomes part of a quoted
    // field that runs on. An empty line gives a row with one empty field.
    CString rest = TableCsv_SplitRecord(line + L"\r\n", L',', row);
    // An open quoted field takes the next lines; the record is split again only once its closing
    // quote has come, so that a quote left open costs one pass over the rest of the file.
    int scanned = rest.GetLength();
    while (!rest.IsEmpty()) {
      if (!readLine(line)) {
        // The file ended inside a quoted field: the CR LF added last is taken off and the
        // remainder, with its opening quote, is kept as one field.
        if (!rest.IsEmpty() && rest[rest.GetLength() - 1] == L'\n') rest.Truncate(rest.GetLength() - 1);
        if (!rest.IsEmpty() && rest[rest.GetLength() - 1] == L'\r') rest.Truncate(rest.GetLength() - 1);
        if (!rest.IsEmpty()) row->Add(rest);
        break;
      }
      rest += line + L"\r\n";
      if (ClosingQuote(rest, scanned) < 0) {
        scanned = rest.GetLength();
        continue;
      }
      // `rest` begins at the opening quote, so the split takes up that field and adds to the same
      // row. It can come back filled again when a later field opens another quote.
      rest = TableCsv_SplitRecord(rest, L',', row);
      scanned = rest.GetLength();
    }
    if (row && row->GetSize() > 0)
      rows.push_back(row);
    else
      delete row;
  }
  fclose(file);
  return true;
}

CString TableCsv_CellText(const CString& t) {
  // Leaves early because the tests below read the first and last characters.
  if (t.IsEmpty()) return CString();
  int n = t.GetLength();
  int firstIdeo = t.Find(L'\x3000');
  // Decided on the text as given, before the quotes are doubled and the width code is taken off.
  bool quote = t.Find(L',') >= 0 || t.Find(L'\t') >= 0 || t.Find(L"\r\n") >= 0 || t.Find(L'"') >= 0 ||
               t[0] == L' ' || t[0] == L'\x3000' || t[n - 1] == L' ' || (firstIdeo >= 0 && firstIdeo == n - 1);
  CString w = t;
  // Doubled before the outer pair is added, or that pair would be doubled too: 5" becomes "5""",
  // which TakeField turns back into 5".
  w.Replace(L"\"", L"\"\"");
  w = TableCell_StripWidthCode(w);
  if (quote) w = L"\"" + w + L"\"";
  return w;
}

bool TableCsv_WriteFile(const TCHAR* path, bool utf8, const std::vector<CStringArray*>& lines) {
  // Shift-JIS has no form for some characters: the file is refused rather than written with
  // replacements.
  if (!utf8)
    for (const CStringArray* line : lines)
      for (int i = 0; i < line->GetSize(); ++i)
        if (Tvx_MbcsLength(line->GetAt(i)) < 0) return false;
  tvx_setlocale(LC_ALL, "ja");
  FILE* file = nullptr;
  // Opening for writing empties an existing file, so the character check stands before it and a
  // refused table leaves the old file as it was.
  if (_wfopen_s(&file, path, utf8 ? L"wt,ccs=UTF-8" : L"wt") != 0 || !file) return false;
  bool ok = true;
  for (const CStringArray* line : lines) {
    CString text;
    for (int i = 0; i < line->GetSize(); ++i) text += (i ? L"," : L"") + TableCsv_CellText(line->GetAt(i));
    text += L"\n";
    // The write comes before `ok` in the condition, so the later lines are still written after a
    // failure, and the failure is remembered.
    ok = fputws(text, file) >= 0 && ok;
  }
  // Closing flushes what is still buffered, so its result counts as well; it is called first to
  // close the file even after a failed write.
  ok = fclose(file) == 0 && ok;
  return ok;
}
