// The engine's reader of rule files: each section is read in its own pass over the file, so the
// order of the sections in the file does not matter.
#include "cnv_rulefile.h"

#include <cmath>
#include <cwchar>

#include "cnv_helpers.h"

namespace {

bool IsRuleSection(int section) { return section <= 4 || section == 6; }

// One content line of a list section, normalised to its fields joined by ",".
CString ListEntry(int section, const CString& line) {
  CString f1, f2, f3, entry;
  SplitRuleFields(line, f1, f2, f3);
  switch (section) {
    case 5:
    case 8:
      entry.Format(L"%s,%s", (LPCTSTR)f1, (LPCTSTR)f2);
      break;
    case 7:
      NormalizeColorText(f2);
      entry.Format(L"%s,%s,%s", (LPCTSTR)f1, (LPCTSTR)f2, (LPCTSTR)f3);
      break;
    case 9:
      if (f3.Find(L"----") >= 0)
        entry.Format(L"%s,%s", (LPCTSTR)f1, (LPCTSTR)f2);
      else
        entry.Format(L"%s,%s,%s", (LPCTSTR)f1, (LPCTSTR)f2, (LPCTSTR)f3);
      break;
    default:
      entry = f1;
      break;
  }
  return entry;
}

// Far above any size or angle drawn, far below what overflows when multiplied by another.
constexpr double kLargestValue = 1e10;

// A value text that reads as a number (a trailing "x" is a factor) must be one a drawing holds;
// names and other texts pass.
bool UsableNumber(const CString& text, bool positive) {
  CString t = text;
  t.Trim();
  if (!t.IsEmpty() && (t[t.GetLength() - 1] == L'x' || t[t.GetLength() - 1] == L'X')) t.Truncate(t.GetLength() - 1);
  if (t.IsEmpty()) return true;
  wchar_t* end = nullptr;
  const double v = std::wcstod(t, &end);
  if (end == t.GetString()) return true;
  if (!(std::fabs(v) <= kLargestValue)) return false;
  return !positive || v > 0;
}

}  // namespace

bool CConvRuleData::ValuesUsable() const {
  for (int s = 1; s <= kCnvSectionCount; ++s) {
    if (!IsRuleSection(s)) continue;
    // Results are every second entry: "key=value,key=value".
    for (int i = 1; i < m_aSections[s].GetSize(); i += 2) {
      CString rest = m_aSections[s][i] + L",";
      for (int comma = rest.Find(L','); comma >= 0; rest = rest.Mid(comma + 1), comma = rest.Find(L',')) {
        const CString term = rest.Left(comma);
        const int eq = term.Find(L'=');
        if (eq < 0) continue;
        const CString key = term.Left(eq);
        const bool positive = key == L"文字高さ" || key == L"文字幅高比";
        const bool numeric = positive || key == L"文字角度" || key.Left(3) == L"DIM";
        if (numeric && !UsableNumber(term.Mid(eq + 1), positive)) return false;
      }
    }
  }
  for (int i = 0; i < m_aSections[5].GetSize(); ++i) {
    const CString& entry = m_aSections[5][i];
    const int comma = entry.Find(L',');
    if (comma >= 0 && !UsableNumber(entry.Mid(comma + 1), false)) return false;
  }
  return true;
}

bool IsNegatedRuleLine(const CString& line) {
  const int ne = line.Find(L"!=");
  const int lg = line.Find(L"<>");
  return ne > 0 || lg > 0;
}

void SplitRuleFields(const CString& line, CString& f1, CString& f2, CString& f3) {
  CString rest = line + L",";
  CString* fields[3] = {&f1, &f2, &f3};
  for (CString* field : fields) {
    field->Empty();
    const int comma = rest.Find(L',');
    if (comma < 0) continue;
    *field = rest.Left(comma);
    field->Trim();
    rest = rest.Mid(comma + 1);
  }
}

void ParseRuleKeyLine(const CString& line, CString& key, CString& value) {
  key.Empty();
  value.Empty();
  const int close = line.Find(L']');
  if (close < 0) return;
  CString rest = line.Mid(close + 1);
  rest.Trim();
  const int eq = rest.Find(L'=');
  const int ne = rest.Find(L"<>");
  if (eq < 0 && ne < 0) return;
  key = line.Left(close);
  key.TrimLeft();
  if (key.Left(1) == L"[") key = key.Mid(1);
  key.Trim();
  if (eq >= 0 && (ne < 0 || eq < ne))
    value = rest.Mid(eq + 1);
  else
    value = rest.Mid(ne + 2);
  value.Trim();
}

bool CConvRuleData::Read(const TCHAR* path) {
  m_strRemarks.Empty();
  bool any = false;
  for (int s = 1; s <= kCnvSectionCount; ++s) {
    CStringArray& list = m_aSections[s];
    list.RemoveAll();
    CString header;
    header.Format(L"[%s]", CnvSectionName(s));
    header.MakeUpper();
    FILE* file = _wfopen(path, L"rt");
    if (!file) continue;
    bool inSection = false, inResults = false;
    CString conditions, results;
    TCHAR buffer[256];
    while (fgetws(buffer, 256, file)) {
      CString raw = buffer;
      raw.Trim();
      CString line = raw;
      line.MakeUpper();
      if (line == L"[EOF]") break;
      if (s == 1 && m_strRemarks.IsEmpty() && line == L"[備考]") {
        if (fgetws(buffer, 256, file)) {
          m_strRemarks = buffer;
          m_strRemarks.Trim();
        }
        continue;
      }
      if (!inSection) {
        inSection = line == header;
        continue;
      }
      if (line == L"---END---") break;
      any = true;
      if (!IsRuleSection(s)) {
        if (line.IsEmpty()) break;
        list.Add(ListEntry(s, line));
        continue;
      }
      if (line.IsEmpty()) continue;
      if (line == L"{") {
        inResults = true;
        continue;
      }
      if (line == L"}") {
        if (!conditions.IsEmpty() || !results.IsEmpty()) {
          list.Add(conditions.Mid(1));
          list.Add(results.Mid(1));
        }
        conditions.Empty();
        results.Empty();
        inResults = false;
        continue;
      }
      CString key, value, term;
      ParseRuleKeyLine(line, key, value);
      if (key == L"色") ConvertColorText(value, 0);
      if (inResults) {
        term.Format(L",%s=%s", (LPCTSTR)key, (LPCTSTR)value);
        results += term;
      } else if (line == L"[***]") {
        conditions += L",***";
      } else {
        term.Format(IsNegatedRuleLine(line) ? L",%s<>%s" : L",%s=%s", (LPCTSTR)key, (LPCTSTR)value);
        conditions += term;
      }
    }
    std::fclose(file);
  }
  return any;
}
