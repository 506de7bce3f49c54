/*
 * Moves frame types, paper sizes and drawing scales between text files and memory. The readers
 * share one routine that hands over trimmed lines, and each applies its own test to them. Frame
 * types are the one format with state: a marker line announces a name, and the lines after it go
 * through CFrmDt::SetLine, which merges lines with the same key. Writing shortens template paths
 * to a relative form that Tvx_AbsoluteTemplatePath turns back.
 */
#include "frame_lists.h"

namespace {

constexpr int kLineChars = 255;  // 254 characters and the terminator

// The next line with trailing blanks, tabs and the line end removed; false at the end.
bool ReadLine(FILE* file, CString& line) {
  wchar_t buf[kLineChars];
  // A line longer than 254 characters arrives in pieces, the rest on the next call. A blank line
  // returns true with empty text.
  if (!fgetws(buf, kLineChars, file)) return false;
  line = buf;
  line.TrimRight(L" \t\r\n");
  return true;
}

CString KeyOf(const CString& line) {
  int quote = line.Find(L'"');
  return quote < 0 ? line : line.Left(quote);
}

}  // namespace

int CFrmDt::FindLine(const CString& line) const {
  CString key = KeyOf(line);
  for (int i = 0; i < m_lines.GetSize(); ++i)
    if (_wcsnicmp(m_lines[i], key, key.GetLength()) == 0 && m_lines[i].GetLength() >= key.GetLength()) return i;
  return -1;
}

int CFrmDt::SetLine(const CString& line, bool remove) {
  int at = FindLine(line);
  if (remove) {
    if (at < 0) return 0;
    m_lines.RemoveAt(at);
    return 1;
  }
  CString stored = line;
  // A line with a path has a key that ends in the blank before its quote. Without the same blank
  // here, a stored A3 420.0 297.0 would be one character shorter than that key, FindLine would
  // miss it and the path would be appended as a second line.
  if (stored.Find(L'"') < 0 && stored.Right(1) != L" ") stored += L" ";
  if (at >= 0) {
    m_lines[at] = stored;
    return 1;
  }
  if (m_lines.GetSize() < kMaxLines) m_lines.Add(stored);
  return 0;
}

void Tvx_ReadFrameTypes(const TCHAR* path, CArray<CFrmDt*>& types) {
  FILE* file = _wfopen(path, L"rt");
  if (!file) return;
  auto* current = new CFrmDt();
  bool nameExpected = false;
  CString line;
  while (ReadLine(file, line)) {
    if (line.IsEmpty()) continue;
    if (nameExpected) {
      if (!current->m_name.IsEmpty()) {
        types.Add(current);
        current = new CFrmDt();
      }
      current->m_name = line;
      // Drops lines read before the first marker; they were gathered in the still unnamed object
      // that now becomes the first type.
      current->m_lines.RemoveAll();
      nameExpected = false;
    } else if (line == L"####") {
      nameExpected = true;
    } else {
      current->SetLine(line, false);
    }
  }
  fclose(file);
  // No marker follows the last type, so it is handed over here; an object that never got a name is
  // freed.
  if (!current->m_name.IsEmpty())
    types.Add(current);
  else
    delete current;
}

void Tvx_FreeFrameTypes(CArray<CFrmDt*>& types) {
  for (int i = 0; i < types.GetSize(); ++i) delete types[i];
  types.RemoveAll();
}

bool Tvx_WriteFrameTypes(const TCHAR* path, const CArray<CFrmDt*>& types, const CString& guiFolder) {
  // Paths inside the install folder travel with it: "..\" stands for that folder itself.
  for (int i = 0; i < types.GetSize(); ++i) {
    // These are the caller's objects, not copies: the paths stay relative in memory after the
    // call, even when the file then fails to open.
    CStringArray& lines = types[i]->m_lines;
    for (int j = 0; j < lines.GetSize(); ++j) {
      int quote = lines[j].Find(L'"');
      if (quote < 1 || guiFolder.IsEmpty()) continue;
      CString target = lines[j].Mid(quote + 1);
      if (_wcsnicmp(target, guiFolder, guiFolder.GetLength()) != 0) continue;
      CString rest = target.Mid(guiFolder.GetLength());
      CString rewritten;
      rewritten.Format(L"%s \"..\\%s", static_cast<const TCHAR*>(lines[j].Left(quote - 1)),
                       static_cast<const TCHAR*>(rest));
      lines[j] = rewritten;
    }
  }
  FILE* file = _wfopen(path, L"wt");
  if (!file) return false;
  for (int i = 0; i < types.GetSize(); ++i) {
    fwprintf(file, L"####\n%s\n", static_cast<const TCHAR*>(types[i]->m_name));
    for (int j = 0; j < types[i]->m_lines.GetSize(); ++j)
      fwprintf(file, L"%s\n", static_cast<const TCHAR*>(types[i]->m_lines[j]));
  }
  fclose(file);
  return true;
}

bool Tvx_PaperSide(double v) {
  constexpr double kLongestSide = 100000.0;
  return v > 0 && v <= kLongestSide;
}

bool Tvx_PaperSides(const CString& text, double* w, double* h) {
  CString t = text;
  t.Trim();
  int blank = t.Find(L' ');
  if (blank < 0) return false;
  *w = _wtof(t.Left(blank));
  *h = _wtof(t.Mid(blank + 1));
  return Tvx_PaperSide(*w) && Tvx_PaperSide(*h);
}

void Tvx_ReadUserPapers(const TCHAR* path, CStringArray& papers) {
  FILE* file = _wfopen(path, L"rt");
  if (!file) return;
  CString line;
  double w = 0, h = 0;
  while (ReadLine(file, line))
    if (!line.IsEmpty() && line.Find(L' ') > 0 && Tvx_PaperSides(line, &w, &h)) papers.Add(line);
  fclose(file);
}

bool Tvx_WriteUserPapers(const TCHAR* path, const CStringArray& papers) {
  FILE* file = _wfopen(path, L"wt");
  if (!file) return false;
  for (int i = 0; i < papers.GetSize(); ++i) fwprintf(file, L"%s\n", static_cast<const TCHAR*>(papers[i]));
  fclose(file);
  return true;
}

void Tvx_ReadScaleList(const TCHAR* path, const CString& separator, CStringArray& scales) {
  FILE* file = _wfopen(path, L"rt");
  if (!file) return;
  CString line;
  while (ReadLine(file, line)) {
    int blank = line.Find(L' ');
    if (line.GetLength() <= 2 || blank <= 0) continue;
    scales.Add(line.Left(blank) + separator + line.Mid(blank + 1));
  }
  fclose(file);
}

bool Tvx_WriteScaleList(const TCHAR* path, const CStringArray& scales, const CString& separator) {
  // Returning before the open keeps an existing file as it was, since opening it with wt empties
  // it.
  if (scales.GetSize() == 0) return true;
  FILE* file = _wfopen(path, L"wt");
  if (!file) return false;
  for (int i = 0; i < scales.GetSize(); ++i) {
    const CString& entry = scales[i];
    int at = separator.IsEmpty() ? -1 : entry.Find(separator);
    if (entry.GetLength() <= 2 || at <= 0) continue;
    fwprintf(file, L"%s %s\n", static_cast<const TCHAR*>(entry.Left(at)),
             static_cast<const TCHAR*>(entry.Mid(at + separator.GetLength())));
  }
  fclose(file);
  return true;
}

CString Tvx_AbsoluteTemplatePath(const CString& text, const CString& guiFolder) {
  CString path = text;
  path.Trim();
  if (path.GetLength() >= 3 && path[0] == L'"') path = path.Mid(1, path.GetLength() - 2);
  if (path.Left(3) == L"..\\") path = guiFolder + path.Mid(3);
  return path;
}
