// The library databases and the build of the system library from the symbol list.
#include "varnex_library.h"

#include "mfc/forms.h"
#include "varnex.h"

namespace {

// Creates the two library files and fills them: both get their tables from the same SQL statements
// and are then opened again for their rows. The system library's rows come from a text list read
// line by line, with the nesting depth and the number of the last folder kept between lines; the
// user library gets a single root row. That folder number also serves as the folder's ID, so the
// rows must go into new, empty tables.
const wchar_t kSystemRoot[] = L"パラメトリックシンボル";
const wchar_t kUserRoot[] = L"PELMARデータ";

// The list's positions count from 1 and 0 is "not found", as its grammar is written.
size_t InStr(size_t start, const std::wstring& s, wchar_t c) {
  // Start 0 counts as 1 and a start past the end finds nothing, so a caller may pass "last hit +
  // 1" without a check.
  if (start < 1) start = 1;
  if (start > s.size()) return 0;
  size_t at = s.find(c, start - 1);
  return at == std::wstring::npos ? 0 : at + 1;
}

std::wstring Mid(const std::wstring& s, size_t start, long long length) {
  // A length of zero or less gives an empty text, which lets ParseListLine subtract positions
  // without testing their order first.
  if (start < 1 || start > s.size() || length <= 0) return L"";
  return s.substr(start - 1, static_cast<size_t>(length));
}

}  // namespace

const std::wstring& LibraryDbInUse() {
  VarnexState& s = Varnex();
  // The result refers to the shared state's own string; a caller that must remember the path
  // beyond a change of it has to copy it.
  return s.UseSecondDb ? s.DbPathSecond : s.DbPathMain;
}

std::wstring SqlLiteralText(const std::wstring& s) {
  std::wstring out;
  for (wchar_t c : s) {
    out += c;
    if (c == L'\'') out += c;
  }
  return out;
}

bool ReadableLibrary(const std::wstring& path) {
  auto db = dao::OpenDatabase(path);
  if (!db) return false;
  // Naming the columns makes a table that lacks one fail here. Both record sets are temporaries
  // and are gone before the database closes.
  const bool ok = db->OpenRecordset(L"SELECT ID, ParentID, FolderName, SLDFileName FROM FolderTable") &&
                  db->OpenRecordset(L"SELECT ID, FolderID, PDFName, PDFFileName, SLDFileName FROM PDFFileTable");
  db->Close();
  return ok;
}

bool CreateLibraryDb(const std::wstring& path) {
  // The order matters: a table must exist before its columns are added, so the loop below stops at
  // the first statement that fails.
  static const wchar_t* const kSchema[] = {
      L"CREATE TABLE FolderTable (ID COUNTER);",
      L"ALTER TABLE FolderTable ADD COLUMN ParentID LONG;",
      L"ALTER TABLE FolderTable ADD COLUMN FolderName TEXT;",
      L"ALTER TABLE FolderTable ADD COLUMN SLDFileName TEXT;",
      L"CREATE TABLE PDFFileTable (ID COUNTER);",
      L"ALTER TABLE PDFFileTable ADD COLUMN FolderID LONG;",
      L"ALTER TABLE PDFFileTable ADD COLUMN PDFName TEXT;",
      L"ALTER TABLE PDFFileTable ADD COLUMN PDFFileName TEXT;",
      L"ALTER TABLE PDFFileTable ADD COLUMN SLDFileName TEXT;",
  };
  auto db = dao::CreateDatabase(path, dao::dbLangJapanese);
  if (!db) return false;
  bool ok = true;
  for (const wchar_t* statement : kSchema) {
    if (!db->Execute(statement)) {
      ok = false;
      break;
    }
  }
  // What was made stays, as the engine keeps each statement it ran.
  return db->Close() && ok;
}

void SymbolListBuild::AddListRecord(const std::wstring& name, const std::wstring& slide,
                                    const std::wstring& definition) {
  if (!definition.empty()) {
    // A symbol goes under the folder added last, whatever the current depth, so the list has to
    // name a folder before its symbols.
    m_symbols->AddNew();
    m_symbols->SetField(L"FolderID", m_lastFolder);
    m_symbols->SetField(L"PDFName", name);
    m_symbols->SetField(L"PDFFileName", L"SMB" + definition);
    m_symbols->SetField(L"SLDFileName", L"SMB" + slide);
    m_symbols->Update();
    return;
  }
  // This count stands in for the ID that the counter column gives the new row. The two agree as
  // long as the table started empty and this build alone adds folders.
  ++m_lastFolder;
  m_folders->AddNew();
  if (m_lastFolder == 1) {
    m_folders->SetField(L"ParentID", 0);
  } else {
    m_folders->SetField(L"ParentID", m_levelParent[m_depth]);
    m_folders->SetField(L"SLDFileName", L"SMB" + slide);
  }
  m_folders->SetField(L"FolderName", name);
  m_folders->Update();
}

void SymbolListBuild::ParseListLine(const std::wstring& line) {
  // Example: ("Ab,12x.s,34y.d") has its quotes at 2 and 17 and its commas at 5 and 11. The name is
  // Ab, the slide x.s and the definition y.d, as the two characters behind each comma are skipped.
  size_t p = InStr(1, line, L'(');
  size_t q1 = InStr(p + 1, line, L'"');
  size_t q2 = q1 ? InStr(q1 + 1, line, L'"') : 0;
  size_t e = q1 ? q2 : p;
  size_t c = InStr(e + 1, line, L')');
  // A level beyond the eleven parents is not opened: what follows stays under the last one.
  auto open = [&](bool folder) {
    if (m_depth >= kMaxDepth) return;
    ++m_depth;
    if (folder) m_levelParent[m_depth] = m_lastFolder;
  };
  auto close = [&] {
    if (m_depth > 0) --m_depth;
  };
  if (!q1) {
    // Without a quoted text the line just moves the level: an unclosed "(" goes one deeper, a line
    // without "(" goes one back, even an empty one, and "(" with ")" changes nothing.
    if (p && !c) open(false);
    else if (!p) close();
    return;
  }
  if (!q2) return;
  // The first quoted line becomes the root under the fixed name; its own text is not used.
  if (m_lastFolder == 0) {
    AddListRecord(kSystemRoot, L"", L"");
    m_levelParent[0] = m_lastFolder;
    return;
  }
  size_t k1 = InStr(q1 + 1, line, L',');
  size_t k2 = k1 ? InStr(k1 + q1 + 2, line, L',') : 0;
  // Without both commas the fields have no positions: no row and no level change.
  if (!k1 || !k2) return;
  std::wstring name = Mid(line, q1 + 1, static_cast<long long>(k1) - q1 - 1);
  std::wstring slide = Mid(line, k1 + 3, static_cast<long long>(k2) - k1 - 3);
  std::wstring definition;
  // A second comma right before the closing quote means no definition, hence a folder. Otherwise
  // the definition ends two characters before the line's end, so the line must end in the quote
  // and ")" with nothing behind them.
  if (k2 != q2 - 1) definition = Mid(line, k2 + 3, static_cast<long long>(line.size()) - 2 - (k2 + 3) + 1);
  AddListRecord(name, slide, definition);
  if (!definition.empty()) return;
  if (!p) close();
  else if (!c) open(true);
}

void BuildSystemDb() {
  std::wstring path = Varnex().PmrHome + L"pelmar2.mdb";
  CreateLibraryDb(path);
  VarnexSaveSetting(L"PelmarDB", path);
  auto db = dao::OpenDatabase(path);
  if (!db) return;
  auto folders = db->OpenRecordset(L"FolderTable");
  auto symbols = folders ? db->OpenRecordset(L"PDFFileTable") : nullptr;
  if (!symbols) return;
  SymbolListBuild build(folders.get(), symbols.get());
  std::wstring list = Varnex().PmrHome + L"syst\\pmsymlib.lst";
  int file = vb::FileExists(list) ? vb::OpenFile(list, vb::ForInput) : 0;
  if (!file) {
    // The root is added even without a list, because the tree is built from the row whose ParentID
    // is 0.
    vb::MsgBox(list + L"が見つかりません", vb::vbOKOnly, L"PELMAR2");
    build.AddListRecord(kSystemRoot, L"", L"");
  } else {
    std::wstring line;
    while (vb::LineInput(file, &line)) build.ParseListLine(line);
    vb::CloseFile(file);
  }
  symbols->Close();
  folders->Close();
  db->Close();
}

void BuildUserDb() {
  std::wstring path = Varnex().PmrHome + L"PelmarUsr.mdb";
  CreateLibraryDb(path);
  VarnexSaveSetting(L"UsrDB", path);
  auto db = dao::OpenDatabase(path);
  if (!db) return;
  auto folders = db->OpenRecordset(L"FolderTable");
  if (!folders) {
    db->Close();
    return;
  }
  // In the new table this row gets ID 1, the folder number that PmrMain falls back to.
  folders->AddNew();
  folders->SetField(L"ParentID", 0);
  folders->SetField(L"SLDFileName", L"");
  folders->SetField(L"FolderName", kUserRoot);
  folders->Update();
  folders->Close();
  db->Close();
}
