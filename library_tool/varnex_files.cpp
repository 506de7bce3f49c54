// The work database, the variables of a definition and the value table file (.PMN).
#include <algorithm>
#include <climits>
#include <cwchar>
#include <unordered_map>

#include "dao/dao.h"
#include "varnex.h"
#include "win/win.h"

namespace {

// Stands in a column's owner line of the .PMN file where a variable's column has its V number.
// WriteValueTable writes it and ReadValueTable compares it exactly, so changing the text would
// leave the comment column of existing files without an owner.
const wchar_t kComment[] = L"ｺﾒﾝﾄ";
const wchar_t kNoTable[] = L"テーブルはありません";

// Strips only the plain space character; tabs and full-width blanks stay. A string of nothing but
// spaces gives an empty one.
std::wstring Trim(const std::wstring& s) {
  size_t a = s.find_first_not_of(L' ');
  if (a == std::wstring::npos) return L"";
  size_t b = s.find_last_not_of(L' ');
  return s.substr(a, b - a + 1);
}

// A count, index, width or decimals line: a decimal number from 0 to `limit`, blanks around it.
bool ParseCount(const std::wstring& line, long long limit, int* out) {
  std::wstring t = Trim(line);
  // Twelve digits at most keep the sum below far inside a long long, so the limit check sees the
  // real value and not an overflowed one.
  if (t.empty() || t.size() > 12) return false;
  long long v = 0;
  for (wchar_t c : t) {
    if (c < L'0' || c > L'9') return false;
    v = v * 10 + (c - L'0');
  }
  // `out` is written only on success, so a caller's initial value survives a refused line.
  if (v > limit) return false;
  *out = static_cast<int>(v);
  return true;
}

// substr throws when the start lies past the end; this returns an empty string instead, which lets
// a line shorter than its columns read as blank fields.
std::wstring Mid(const std::wstring& s, size_t from, size_t count) {
  return from >= s.size() ? L"" : s.substr(from, count);
}

// Pads to four digits and never cuts: 7 becomes 0007, 12345 stays as it is.
std::wstring FourDigits(int n) {
  std::wstring d = std::to_wstring(n);
  return d.size() < 4 ? std::wstring(4 - d.size(), L'0') + d : d;
}

void ShowNoTable(vb::FlexGrid* grid) {
  grid->SetRows(1);
  grid->SetCols(1);
  grid->SetColWidth(0, 3600);
  grid->SetTextMatrix(0, 0, kNoTable);
}

}  // namespace

// Starts from an empty NowTable each time by deleting the database left from before. The && chain
// stops at the first step that fails; the user then gets the message and m_dbFailed stays set.
bool PmrVedt::CreateWorkDb() {
  std::wstring path = WorkDbPath();
  if (vb::FileExists(path)) vb::Kill(path);
  std::wstring error;
  auto db = dao::CreateDatabase(path, dao::dbLangJapanese, &error);
  bool ok = db && db->Execute(L"CREATE TABLE NowTable (ValNum integer, ValNo integer, "
                              L"ValName TEXT, ValDis integer,ValLen integer, ValSmall integer);") &&
            db->Close();
  if (!ok) {
    vb::MsgBox(L"NowDb Create Error", vb::vbOKOnly, L"PELMAR2");
    m_dbFailed = true;
  }
  return ok;
}

// Gives a snapshot of NowTable with both handles closed again. An empty result can also mean that
// the database or the table could not be opened.
std::vector<NowRecord> PmrVedt::NowRecords() const {
  std::vector<NowRecord> out;
  auto db = dao::OpenDatabase(WorkDbPath());
  if (!db) return out;
  auto rs = db->OpenRecordset(L"SELECT * FROM NowTable");
  if (!rs) return out;
  for (rs->MoveFirst(); !rs->IsEOF(); rs->MoveNext()) {
    NowRecord r;
    r.ValNum = static_cast<int>(rs->Field(L"ValNum").Int());
    r.ValNo = static_cast<int>(rs->Field(L"ValNo").Int());
    r.ValName = rs->Field(L"ValName").Text();
    r.ValDis = static_cast<int>(rs->Field(L"ValDis").Int());
    r.ValLen = static_cast<int>(rs->Field(L"ValLen").Int());
    r.ValSmall = static_cast<int>(rs->Field(L"ValSmall").Int());
    out.push_back(r);
  }
  rs->Close();
  db->Close();
  return out;
}

// Fills two places in step: row v of m_now and the NowTable record with ValNum v describe the same
// variable. ValNum is its position among the prompted variables, ValNo the number after its V.
// ReadValueTable relies on both and on VarCount, so this has to run first.
void PmrVedt::ReadDefinitionVariables() {
  VarCount = 0;
  bool tableEdit = Varnex().PmrMode == 3;
  int file = vb::OpenFile(Varnex().CurPdfPath, vb::ForInput);
  CreateWorkDb();
  auto db = dao::OpenDatabase(WorkDbPath());
  auto rs = db ? db->OpenRecordset(L"SELECT * FROM NowTable") : nullptr;
  auto add = [&](int num, int no, const std::wstring& name, int len) {
    // Without a work database the records are dropped, but the grid is still filled from the
    // definition.
    if (!rs) return;
    rs->AddNew();
    rs->SetField(L"ValNum", num);
    rs->SetField(L"ValNo", no);
    rs->SetField(L"ValName", name);
    // 0 means that no table column belongs to the variable yet; table columns count from 1, so it
    // matches none.
    rs->SetField(L"ValDis", 0);
    rs->SetField(L"ValLen", len);
    rs->SetField(L"ValSmall", 0);
    rs->Update();
  };
  // Record 0 stands for the comment column. It is added before the variables, whose ValNum starts
  // at 1.
  add(0, 0, L"", 0);
  m_now->SetRows(1);
  std::wstring line;
  bool inVar = false;
  while (file && vb::LineInput(file, &line)) {
    if (line == L"$VAR") {
      inVar = true;
      break;
    }
  }
  while (inVar && vb::LineInput(file, &line)) {
    if (line == L"$GEO") break;
    if (line.empty() || line[0] != L'V') continue;
    size_t e = line.find(L'=');
    if (e == std::wstring::npos) continue;  // no assignment: not a variable line
    // The V is at position 0, so e is at least 1 and the length cannot wrap. A line such as V=...
    // gives an empty number, which ParseCount refuses.
    std::wstring numText = Trim(line.substr(1, e - 1));
    int n = 0;
    if (!ParseCount(numText, INT_MAX, &n)) continue;  // no variable number
    size_t p = line.find(L"PRO(", e);
    if (p == std::wstring::npos) continue;
    ++VarCount;
    m_now->SetRows(VarCount + 1);
    int v = VarCount;
    // For V12=PRO("A,B",100) this first finds the comma inside the quotes; the search after the
    // closing quote then moves c to the one before 100. The prompt becomes A,B and the default
    // 100.
    size_t c = line.find(L',', p);
    size_t q1 = line.find(L'"', p);
    std::wstring prompt;
    if (q1 != std::wstring::npos) {
      size_t q2 = line.find(L'"', q1 + 1);
      if (q2 != std::wstring::npos) {
        prompt = line.substr(q1 + 1, q2 - q1 - 1);
        c = line.find(L',', q2);
      } else {
        // The quote is never closed: the prompt runs up to the comma, or to the end of the line if
        // no comma follows the quote.
        prompt = c == std::wstring::npos || c < q1 + 1 ? Mid(line, q1 + 1, std::wstring::npos)
                                                       : line.substr(q1 + 1, c - q1 - 1);
      }
    }
    std::wstring def;
    if (c != std::wstring::npos) {
      // The default ends at the first closing parenthesis after the comma, or at the end of the
      // line if there is none.
      size_t r = line.find(L')', c + 1);
      def = r == std::wstring::npos ? line.substr(c + 1) : line.substr(c + 1, r - c - 1);
    }
    std::wstring number = std::to_wstring(n);
    // Table editing keeps number and prompt in separate cells, V12 and Width, because
    // ReadValueTable may replace the prompt with the column title. Otherwise the cells are
    // V12(Width) and the default value.
    if (tableEdit) {
      m_now->SetTextMatrix(v, 0, L"V" + number);
      m_now->SetTextMatrix(v, 1, prompt);
    } else {
      m_now->SetTextMatrix(v, 0, L"V" + number + L"(" + prompt + L")");
      m_now->SetTextMatrix(v, 1, def);
    }
    add(v, n, prompt, 10);
  }
  if (rs) rs->Close();
  if (db) db->Close();
  if (file) vb::CloseFile(file);
  if (VarCount == 0) {
    m_now->SetCols(1);
    m_now->SetRows(1);
    m_now->SetColWidth(0, 3600);
    m_now->SetTextMatrix(0, 0, L"変数がありません");
  }
}

// Reads the .PMN file beside the definition into three places: the column data of NowTable, a new
// PmnTable with every line read, and the m_table grid. A bad line sets `stopped`, which skips the
// later reading steps while the grid is still built from what was taken so far.
void PmrVedt::ReadValueTable() {
  bool tableEdit = Varnex().PmrMode == 3;
  auto db = dao::OpenDatabase(WorkDbPath());
  auto now = db ? db->OpenRecordset(L"SELECT * FROM NowTable") : nullptr;
  std::wstring pmn = BesideDefinition(Varnex().CurPdfPath, L".PMN");
  int file = vb::OpenFile(pmn, vb::ForInput);
  if (!file) {
    if (tableEdit && VarCount > 0) {
      // A new one-row table: the comment first, then a column for every variable.
      TblRowCount = 1;
      m_table->SetRows(2);
      // Column 0 holds the row number and column 1 the comment, so variable j stands in column j +
      // 1. Three variables make five grid columns, the last variable in column 4.
      m_table->SetCols(VarCount + 2);
      for (int j = 0; j <= VarCount; ++j) {
        if (!now || !now->FindFirst(L"ValNum = " + std::to_wstring(j)) || now->NoMatch()) continue;
        if (j == 0) {
          now->Edit();
          now->SetField(L"ValName", L"呼び");
          m_table->SetTextMatrix(0, 1, L"呼び");
        } else {
          m_table->SetTextMatrix(0, j + 1, now->Field(L"ValName").Text());
          now->Edit();
        }
        now->SetField(L"ValDis", j + 1);
        now->SetField(L"ValLen", 10);
        now->SetField(L"ValSmall", 0);
        now->Update();
      }
      m_table->SetTextMatrix(1, 0, L"1");
      m_table->SetRow(1);
      m_table->SetCol(1);
      EditOnActivate = true;
    } else {
      TblRowCount = 0;
      ShowNoTable(m_table);
      EditOnActivate = false;
    }
    if (now) now->Close();
    if (db) db->Close();
    return;
  }

  // What a malformed or short file held up to the fault is shown; nothing is written back.
  std::wstring line;
  bool stopped = false;
  int declared = 0;
  // The first line of the file is read and ignored; WriteValueTable leaves it empty. The second is
  // the column count, refused above 501.
  if (!vb::LineInput(file, &line) || !vb::LineInput(file, &line) || !ParseCount(line, 501, &declared)) {
    stopped = true;
    declared = 0;
  }
  int cols = 0;  // the grid's data columns
  std::vector<int> width;
  std::vector<std::wstring> titles;
  for (int c = 1; c <= declared && !stopped; ++c) {
    int index = 0;
    if (!vb::LineInput(file, &line) || !ParseCount(line, INT_MAX, &index)) {
      stopped = true;
      break;
    }
    if (index != c) {
      // The rest of the columns get no title and width 0; the next line is the count.
      cols = declared;
      break;
    }
    std::wstring owner, w, d, title;
    int wv = 0, dv = 0;
    if (!vb::LineInput(file, &owner) || !vb::LineInput(file, &w) || !ParseCount(w, SHRT_MAX, &wv) ||
        !vb::LineInput(file, &d) || !ParseCount(d, SHRT_MAX, &dv) || !vb::LineInput(file, &title)) {
      stopped = true;
      break;
    }
    // Counted only after all five lines of the column are read, so a file that breaks off inside a
    // column keeps just the complete ones before it.
    cols = c;
    width.push_back(wv);
    titles.push_back(title);
    m_table->SetCols(c + 1);
    m_table->SetTextMatrix(0, c, title);
    bool found = false;
    if (now) {
      if (owner == kComment) {
        found = now->FindFirst(L"ValNum = 0") && !now->NoMatch();
      } else if (owner.size() > 1 && owner[0] == L'V') {
        // V0012 is read digit by digit up to the first other character, giving 12, so the leading
        // zeros do not matter.
        int no = 0;
        size_t digits = 1;
        while (digits < owner.size() && owner[digits] >= L'0' && owner[digits] <= L'9') ++digits;
        // Only a prompted variable owns a column by number (the comment's record has number 0).
        if (digits > 1 && ParseCount(owner.substr(1, digits - 1), INT_MAX, &no))
          found = now->FindFirst(L"ValNo = " + std::to_wstring(no) + L" AND ValNum >= 1") && !now->NoMatch();
      }
    }
    if (found) {
      now->Edit();
      now->SetField(L"ValName", title);
      now->SetField(L"ValDis", c);
      now->SetField(L"ValLen", wv);
      now->SetField(L"ValSmall", dv);
      int valNum = static_cast<int>(now->Field(L"ValNum").Int());
      now->Update();
      // ValNum is also the row in m_now. Row 0 is the heading, so the comment's record is kept
      // out.
      if (tableEdit && valNum >= 1) m_now->SetTextMatrix(valNum, 1, title);
    }
  }
  // Columns without a description get width 0: they take no characters from a line and stay empty,
  // yet still count as columns.
  width.resize(static_cast<size_t>(cols), 0);
  if (now) now->Close();

  // Two columns give ValID COUNTER, Val1 TEXT, Val2 TEXT. The names must agree with those built
  // for SetField further down.
  std::wstring list = L"ValID COUNTER";
  for (int c = 1; c <= cols; ++c) list += L", Val" + std::to_wstring(c) + L" TEXT";
  bool tableMade = db && db->Execute(L"CREATE TABLE PmnTable (" + list + L");");
  auto pmnRs = tableMade ? db->OpenRecordset(L"SELECT * FROM PmnTable") : nullptr;

  int declaredRows = 0;
  if (!stopped && (!vb::LineInput(file, &line) || !ParseCount(line, INT_MAX, &declaredRows))) stopped = true;
  if (!pmnRs) stopped = true;  // no table to hold the lines
  TblRowCount = stopped ? 0 : declaredRows;

  // Rows with equal keys: in table-edit mode they stand together under the first of their key,
  // in input mode only the first is shown (the others stay in PmnTable).
  std::vector<std::vector<std::vector<std::wstring>>> groups;
  // Maps the first field of a line to its place in `groups`, which keeps the order of the file.
  // Keys A, B, A show as A, A, B in table editing and as A, B in input.
  std::unordered_map<std::wstring, size_t> groupOf;
  int linesRead = 0;
  std::vector<std::wstring> fields(static_cast<size_t>(cols));
  std::vector<std::wstring> names;
  for (int c = 1; c <= cols; ++c) names.push_back(L"Val" + std::to_wstring(c));
  for (int i = 0; i < declaredRows && !stopped; ++i) {
    if (!vb::LineInput(file, &line)) {
      // Cut short: what was read is the table.
      TblRowCount = linesRead;
      break;
    }
    ++linesRead;
    size_t p = 0;
    pmnRs->AddNew();
    for (int c = 0; c < cols; ++c) {
      // Fields are cut by position, not by a separator. With widths 4 and 6, characters 0 to 3 are
      // the first field and 4 to 9 the second; the blanks that pad them are trimmed.
      fields[static_cast<size_t>(c)] = Trim(Mid(line, p, static_cast<size_t>(width[static_cast<size_t>(c)])));
      p += static_cast<size_t>(width[static_cast<size_t>(c)]);
      pmnRs->SetField(names[static_cast<size_t>(c)], fields[static_cast<size_t>(c)]);
    }
    pmnRs->Update();
    // The key is the trimmed text of the first column. Without columns, all lines share the empty
    // key.
    std::wstring key = cols > 0 ? fields[0] : L"";
    auto it = groupOf.find(key);
    if (it == groupOf.end()) {
      groupOf.emplace(key, groups.size());
      groups.push_back({fields});
    } else if (tableEdit) {
      groups[it->second].push_back(fields);
    }
  }
  vb::CloseFile(file);
  if (pmnRs) pmnRs->Close();

  int shown = 0;
  // Counts grid rows, which in input mode can be fewer than the lines counted in TblRowCount,
  // since repeated keys are left out.
  for (const auto& g : groups) shown += static_cast<int>(g.size());
  m_table->SetCols(cols + 1);
  m_table->SetRows(shown + 1);
  int r = 0;
  for (const auto& g : groups) {
    for (const auto& row : g) {
      ++r;
      m_table->SetTextMatrix(r, 0, std::to_wstring(r));
      for (int c = 0; c < cols; ++c) m_table->SetTextMatrix(r, c + 1, row[static_cast<size_t>(c)]);
    }
  }
  if (shown == 0) {
    // A resumed input (mode 4) is a variable input too: an empty row there would blank the
    // variables it is picked for.
    if (!tableEdit) {
      ShowNoTable(m_table);
    } else {
      m_table->SetRows(2);
      m_table->SetTextMatrix(1, 0, L"1");
      TblRowCount = 1;
    }
  }
  if (db) db->Close();
}

// Takes the cells from the grid and the column data from NowTable, and writes a .TMP file that
// replaces the .PMN only when complete. The order of lines and the widths must match what
// ReadValueTable expects.
void PmrVedt::WriteValueTable() {
  std::vector<NowRecord> records = NowRecords();
  std::wstring pmn = BesideDefinition(Varnex().CurPdfPath, L".PMN");
  std::wstring tmp = BesideDefinition(Varnex().CurPdfPath, L".TMP");
  int old = vb::OpenFile(pmn, vb::ForInput);
  int out = vb::OpenFile(tmp, vb::ForOutput);
  if (!out) {
    if (old) vb::CloseFile(old);
    vb::MsgBox(L"作業ファイルが作成できません", vb::vbOKOnly, L"PELMAR2");
    return;
  }
  if (old) vb::CloseFile(old);

  int cols = m_table->Cols() - 1;
  int rows = m_table->Rows() - 1;
  int nextNo = 0;
  // Starts from the highest variable number in use. If that is 12, columns without a variable
  // become V0013, V0014 and so on, which match no record of the present definition when read back.
  for (const NowRecord& r : records) nextNo = std::max(nextNo, r.ValNo);
  struct Desc {
    std::wstring owner, title;
    int width = 0, decimals = 0;
  };
  std::vector<Desc> desc(static_cast<size_t>(std::max(cols, 0)));
  for (int c = 1; c <= cols; ++c) {
    Desc& d = desc[static_cast<size_t>(c - 1)];
    size_t longest = 0;
    for (int r = 1; r <= rows; ++r) longest = std::max(longest, m_table->TextMatrix(r, c).size());
    const NowRecord* rec = nullptr;
    // ValDis links a record to its grid column. Variables still at 0 are not found here and so get
    // no column in the file.
    for (const NowRecord& r : records)
      if (r.ValDis == c) {
        rec = &r;
        break;
      }
    if (rec) {
      d.owner = rec->ValNum == 0 ? std::wstring(kComment) : L"V" + FourDigits(rec->ValNo);
      d.width = rec->ValLen;
      d.decimals = rec->ValSmall;
      d.title = rec->ValName;
    } else {
      // A column no variable owns keeps its place under a number no variable has.
      d.owner = L"V" + FourDigits(++nextNo);
      d.width = 10;
      d.decimals = 0;
      d.title = m_table->TextMatrix(0, c);
    }
    // A cell longer than its column would shift every later field when read back.
    d.width = std::max(d.width, static_cast<int>(longest));
  }
  bool ok = vb::PrintLine(out, L"") && vb::PrintLine(out, std::to_wstring(cols));
  for (int c = 1; c <= cols && ok; ++c) {
    const Desc& d = desc[static_cast<size_t>(c - 1)];
    // Five lines for each column: index, owner, width, decimals, title. The reader stops
    // describing columns when the index is not the one it expects.
    ok = vb::PrintLine(out, std::to_wstring(c)) && vb::PrintLine(out, d.owner) &&
         vb::PrintLine(out, std::to_wstring(d.width)) && vb::PrintLine(out, std::to_wstring(d.decimals)) &&
         vb::PrintLine(out, d.title);
  }
  ok = ok && vb::PrintLine(out, std::to_wstring(rows));
  for (int r = 1; r <= rows && ok; ++r) {
    std::wstring text;
    for (int c = 1; c <= cols; ++c) {
      std::wstring cell = m_table->TextMatrix(r, c);
      int w = desc[static_cast<size_t>(c - 1)].width;
      // Cells are padded on the left, so 2.5 in a column of width 6 gets three blanks before it.
      // Since no cell is wider than its column, each field starts at the sum of the widths before
      // it.
      if (static_cast<int>(cell.size()) < w) text.append(static_cast<size_t>(w) - cell.size(), L' ');
      text += cell;
    }
    ok = vb::PrintLine(out, text);
  }
  // Closed before the file is deleted or moved, so that no open handle stands in the way and
  // everything written is in it.
  vb::CloseFile(out);
  if (!ok) {
    // The table file stays as it was.
    vb::Kill(tmp);
    vb::MsgBox(L"作業ファイルが作成できません", vb::vbOKOnly, L"PELMAR2");
    return;
  }
  // Replaces the old table in one call, without deleting it first. If the move fails, the
  // temporary file is removed and the user is told.
  if (!MoveFileExW(tmp.c_str(), pmn.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    vb::Kill(tmp);
    vb::MsgBox(L"作業ファイルが作成できません", vb::vbOKOnly, L"PELMAR2");
  }
}
