// Libraries brought from an installation on Windows: Jet files read through mdb-export, or the two
// tables as CSV files in its layout, made into a library of this tool with every row's own ID.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "ed/transcript.h"
#include "mfc/forms.h"
#include "mfc/ui_events.h"
#include "varnex.h"
#include "varnex_library.h"
#include "win/win.h"

namespace {

struct TableLayout {
  const wchar_t* table;
  std::vector<std::wstring> columns;  // the first is the ID, the second the owner's ID
};

const TableLayout kTables[] = {
    {L"FolderTable", {L"ID", L"ParentID", L"FolderName", L"SLDFileName"}},
    {L"PDFFileTable", {L"ID", L"FolderID", L"PDFName", L"PDFFileName", L"SLDFileName"}},
};

bool SameName(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (towlower(a[i]) != towlower(b[i])) return false;
  return true;
}

// A field: its text, and whether it was quoted (an unquoted empty field is null).
struct CsvField {
  std::wstring text;
  bool quoted = false;
};

// The records of a CSV file as mdb-export writes them: fields split at commas, double quotes around
// texts with doubled quotes inside, line ends inside quotes kept. False at a quote out of place, with
// the line the record began on.
bool ReadCsv(const std::string& bytes, std::vector<std::vector<CsvField>>* records, std::vector<int>* lines,
             int* badLine) {
  std::wstring text = tvx_from_utf8(bytes);
  std::vector<CsvField> record(1);
  int line = 1, start = 1;
  bool inQuotes = false, afterQuote = false, any = false;
  auto endRecord = [&] {
    if (any || record.size() > 1 || !record[0].text.empty() || record[0].quoted) {
      records->push_back(record);
      lines->push_back(start);
    }
    record.assign(1, CsvField());
    any = false;
    afterQuote = false;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    wchar_t c = text[i];
    if (inQuotes) {
      if (c == L'"') {
        if (i + 1 < text.size() && text[i + 1] == L'"') {
          record.back().text += L'"';
          ++i;
        } else {
          inQuotes = false;
          afterQuote = true;
        }
      } else {
        if (c == L'\n') ++line;
        record.back().text += c;
      }
      continue;
    }
    if (c == L',') {
      record.emplace_back();
      afterQuote = false;
      any = true;
    } else if (c == L'\n' || c == L'\r') {
      if (c == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') ++i;
      endRecord();
      start = ++line;
    } else if (c == L'"' && record.back().text.empty() && !record.back().quoted) {
      inQuotes = true;
      record.back().quoted = true;
    } else if (afterQuote || c == L'"') {
      *badLine = start;
      return false;
    } else {
      record.back().text += c;
    }
  }
  if (inQuotes) {
    *badLine = start;
    return false;
  }
  endRecord();
  return true;
}

bool ParseId(const CsvField& f, long long* out) {
  if (f.quoted || f.text.empty() || f.text.size() > 10) return false;
  long long v = 0;
  for (wchar_t c : f.text) {
    if (c < L'0' || c > L'9') return false;
    v = v * 10 + (c - L'0');
  }
  *out = v;
  return true;
}

void Refuse(const std::wstring& file, int line) {
  vb::MsgBox(file + L" の " + std::to_wstring(line) + L" 行目が取り込めません", vb::vbOKOnly, L"PELMAR2");
}

// One table's CSV into its record set; false after the message naming the file and line.
bool ImportTable(const TableLayout& layout, const std::wstring& file, const std::string& bytes, dao::Database* db) {
  std::vector<std::vector<CsvField>> records;
  std::vector<int> lines;
  int bad = 0;
  if (!ReadCsv(bytes, &records, &lines, &bad)) {
    Refuse(file, bad);
    return false;
  }
  if (records.empty()) {
    Refuse(file, 1);
    return false;
  }
  // The header names the columns in any order and case; every column of the table must be there.
  std::vector<int> at;
  for (const std::wstring& column : layout.columns) {
    int found = -1;
    for (size_t i = 0; i < records[0].size(); ++i)
      if (SameName(records[0][i].text, column)) found = static_cast<int>(i);
    if (found < 0) {
      Refuse(file, 1);
      return false;
    }
    at.push_back(found);
  }
  auto rs = db->OpenRecordset(layout.table);
  if (!rs) return false;
  for (size_t r = 1; r < records.size(); ++r) {
    const std::vector<CsvField>& fields = records[r];
    long long id = 0, owner = 0;
    bool ok = fields.size() == records[0].size() && ParseId(fields[at[0]], &id) && ParseId(fields[at[1]], &owner);
    if (ok) {
      rs->AddNew();
      rs->SetField(L"ID", id);
      rs->SetField(layout.columns[1], owner);
      for (size_t c = 2; c < layout.columns.size(); ++c) {
        const CsvField& f = fields[at[c]];
        if (f.quoted || !f.text.empty()) rs->SetField(layout.columns[c], f.text);
      }
      ok = rs->Update();  // a repeated ID is refused here
    }
    if (!ok) {
      Refuse(file, lines[r]);
      return false;
    }
  }
  rs->Close();
  return true;
}

std::string ReadBytes(const std::string& posix, bool* ok) {
  std::ifstream in(posix, std::ios::binary);
  *ok = static_cast<bool>(in);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

bool IsJetFile(const std::wstring& path) {
  bool ok = false;
  std::string head = ReadBytes(tvx_to_posix(path), &ok).substr(0, 19);
  return ok && head.size() >= 19 && (head.compare(4, 15, "Standard Jet DB") == 0 || head.compare(4, 15, "Standard ACE DB") == 0);
}

bool ImportLibraryCsv(const std::wstring& folderCsv, const std::wstring& pdfCsv, const std::wstring& target) {
  std::string texts[2];
  const std::wstring files[2] = {folderCsv, pdfCsv};
  for (int t = 0; t < 2; ++t) {
    bool ok = false;
    texts[t] = ReadBytes(tvx_to_posix(files[t]), &ok);
    if (!ok) {
      vb::MsgBox(files[t] + L"が見つかりません", vb::vbOKOnly, L"PELMAR2");
      return false;
    }
  }
  // Made beside the target and renamed over it once every row is in: nothing half-imported.
  std::wstring work = target + L".import";
  if (vb::FileExists(work)) vb::Kill(work);
  if (!CreateLibraryDb(work)) {
    vb::MsgBox(target + L"が作成できません", vb::vbOKOnly, L"PELMAR2");
    return false;
  }
  auto db = dao::OpenDatabase(work);
  bool ok = db && ImportTable(kTables[0], files[0], texts[0], db.get()) &&
            ImportTable(kTables[1], files[1], texts[1], db.get()) && db->Close();
  db.reset();
  if (!ok) {
    vb::Kill(work);
    return false;
  }
  if (vb::FileExists(target)) vb::Kill(target);
  return vb::Name(work, target);
}

namespace {

// mdb-export: the program the map names, else the one on PATH (mapped for the rest of the run).
bool FindExporter() {
  static const wchar_t kName[] = L"mdb-export";
  const char* path = getenv("PATH");
  std::string dirs = path ? path : "";
  for (size_t at = 0; at <= dirs.size();) {
    size_t end = dirs.find(':', at);
    if (end == std::string::npos) end = dirs.size();
    std::string candidate = dirs.substr(at, end - at) + "/mdb-export";
    if (end > at && access(candidate.c_str(), X_OK) == 0) {
      tvx_set_program_map(kName, candidate);
      return true;
    }
    at = end + 1;
  }
  return false;
}

// One table of a Jet file into a CSV file through mdb-export; 0 when it ran and ended well, else
// the reason: 1 no program, 2 it failed.
int ExportTable(const std::wstring& jet, const wchar_t* table, const std::wstring& csv) {
  HANDLE out = CreateFileW(csv.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (out == INVALID_HANDLE_VALUE) return 2;
  STARTUPINFOW si = {};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdOutput = out;
  PROCESS_INFORMATION pi = {};
  // The child is a program of this system: it gets the file's POSIX path.
  std::wstring cmd = L"mdb-export \"" + tvx_utf8_to_wide(tvx_to_posix(jet)) + L"\" " + table;
  BOOL started = CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr, &si, &pi);
  if (!started && GetLastError() == ERROR_FILE_NOT_FOUND && FindExporter())
    started = CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr, &si, &pi);
  CloseHandle(out);
  if (!started) return 1;
  WaitForSingleObject(pi.hProcess, INFINITE);
  DWORD code = 1;
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hProcess);
  CloseHandle(pi.hThread);
  return code == 0 ? 0 : 2;
}

bool ImportJet(const std::wstring& source, const std::wstring& target) {
  const std::wstring csv[2] = {target + L".FolderTable.csv", target + L".PDFFileTable.csv"};
  auto cleanUp = [&] {
    for (const std::wstring& f : csv)
      if (vb::FileExists(f)) vb::Kill(f);
  };
  const wchar_t* tables[2] = {L"FolderTable", L"PDFFileTable"};
  for (int t = 0; t < 2; ++t) {
    int rc = ExportTable(source, tables[t], csv[t]);
    if (rc != 0) {
      cleanUp();
      vb::MsgBox(rc == 1 ? std::wstring(L"mdb-export が見つかりません") : source + L"は取り込めません", vb::vbOKOnly,
                 L"PELMAR2");
      return false;
    }
  }
  // In place, the new library takes the file's name and the original stays beside it.
  bool inPlace = SameName(source, target);
  std::wstring made = inPlace ? target + L".new" : target;
  bool ok = ImportLibraryCsv(csv[0], csv[1], made);
  cleanUp();
  if (!ok) return false;
  if (inPlace) {
    std::wstring kept = source + L".jet";
    if (vb::FileExists(kept)) vb::Kill(kept);
    if (!vb::Name(source, kept) || !vb::Name(made, target)) {
      vb::MsgBox(target + L"が作成できません", vb::vbOKOnly, L"PELMAR2");
      return false;
    }
  }
  return true;
}

}  // namespace

bool ImportLibrary(const std::wstring& source, const std::wstring& target) {
  DWORD attributes = GetFileAttributesW(source.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    vb::MsgBox(source + L"が見つかりません", vb::vbOKOnly, L"PELMAR2");
    return false;
  }
  bool ok = false;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
    std::wstring folder = source.back() == L'\\' ? source : source + L'\\';
    ok = ImportLibraryCsv(folder + L"FolderTable.csv", folder + L"PDFFileTable.csv", target);
  } else if (IsJetFile(source)) {
    ok = ImportJet(source, target);
  } else {
    vb::MsgBox(source + L"は取り込めません", vb::vbOKOnly, L"PELMAR2");
  }
  if (ok) tvx_ui_note(L"[UI] library imported: " + source + L" -> " + target);
  return ok;
}

bool OpenableLibrary(const std::wstring& path) {
  return !IsJetFile(path) || ImportLibrary(path, path);
}
