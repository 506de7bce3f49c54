// The file-name field's names and name patterns, and the initial type and version of a save
// format: the parts of the open and save dialog that take typed text.
#include "file_names.h"

namespace {

// Indexed by the type index of Tvx_MakeNamePattern; entry 3 also serves an index outside 0..3.
const TCHAR* const kTypePatternExt[4] = {L"dwg", L"dxf", L"dwt", L"*"};

bool HasAny(const CString& text, const TCHAR* set) {
  return wcspbrk(text, set) != nullptr;
}

}  // namespace

void Tvx_ParseFileNames(const CString& field, CStringArray& names) {
  names.RemoveAll();
  CString text = field;
  text.Trim(L' ');
  // The text "a.dwg" "b.dwg", typed with its quotes, gives two names. A quote that is never closed
  // ends the loop, and the rest becomes one name with its quote kept.
  while (!text.IsEmpty() && text[0] == L'"') {
    int close = text.Find(L'"', 1);
    if (close < 0) break;
    CString name = text.Mid(1, close - 1);
    name.Trim(L' ');
    if (!name.IsEmpty()) names.Add(name);
    text = text.Mid(close + 1);
    text.Trim(L' ');
  }
  if (!text.IsEmpty()) names.Add(text);
}

CString Tvx_MakeNamePattern(const CString& name, int type) {
  // A name without a wildcard, or with a character no file name may hold, yields the empty string.
  // With type 1, ab* and ab*. both become ab*.dxf, while ab*.d?g stays as typed.
  if (HasAny(name, L"\\|/:\"<>") || !HasAny(name, L"*?")) return CString();
  if (type < 0 || type > 3) type = 3;
  int dot = name.Find(L'.');
  if (dot < 0) return name + L"." + kTypePatternExt[type];
  if (dot == name.GetLength() - 1) return name + kTypePatternExt[type];
  return name;
}

void Tvx_InitialTypeVersion(int code, int& type, int& version) {
  struct Row {
    int code, type, version;
  } static const rows[] = {{1, 1, 7},  {8, 0, 6},  {12, 0, 5}, {13, 1, 5}, {14, 2, 1}, {26, 2, 1}, {38, 2, 1},
                           {50, 2, 1}, {62, 2, 1}, {24, 0, 4}, {25, 1, 4}, {36, 0, 3}, {37, 1, 3}, {48, 0, 2},
                           {49, 1, 2}, {60, 0, 1}, {61, 1, 1}, {65, 1, 0}, {66, 2, 0}};
  type = 0;
  version = 0;
  // A code that is not listed leaves both results at 0.
  for (const Row& r : rows)
    if (r.code == code) {
      type = r.type;
      version = r.version;
    }
}

