// Colour texts, item-text fields, wildcards, filter items, names, numbers and folders of the
// property conversion.
#include "cnv_helpers.h"

#include "tvx_bind.h"
#include "tvx_dlgdriver.h"
#include "tvx_settings.h"

#include <cmath>
#include <cwchar>

#include "mfc/shellfolder.h"
#include "tvx_pick.h"

namespace {

const double kTwoPi = 6.283185307179586;

int LeadingInt(const CString& text) { return static_cast<int>(std::wcstol(text, nullptr, 10)); }

// Adds the comma-separated parts of a group: each part before a comma right-trimmed, the text
// after it left-trimmed, the last part as it stands.
void AddGroupFields(CString group, CStringArray& fields) {
  group.Trim();
  for (;;) {
    int comma = group.Find(L',');
    if (comma < 0) break;
    CString part = group.Left(comma);
    part.TrimRight();
    fields.Add(part);
    group = group.Mid(comma + 1);
    group.TrimLeft();
  }
  fields.Add(group);
}

}  // namespace

CString ColorDisplayText(int color) {
  static const TCHAR* const kNames[] = {L"0:BYBLOCK", L"1:赤", L"2:黄", L"3:緑",
                                        L"4:水色",    L"5:青", L"6:紫", L"7:白"};
  if (color >= 0 && color <= 7) return kNames[color];
  if (color == 256) return L"256:BYLAYER";
  CString text;
  text.Format(L"%d", color);
  return text;
}

void ConvertColorText(CString& text, int mode) {
  if (mode == 1) {
    const int n = LeadingInt(text);
    if (n == 256)
      text = L"BYLAYER";
    else if (n == 0)
      text = L"BYBLOCK";
    else
      text.Format(L"%d", n);
    return;
  }
  CString upper = text;
  upper.MakeUpper();
  int n;
  if (upper.Find(L"BYLAYER") >= 0)
    n = 256;
  else if (upper.Find(L"BYBLOCK") >= 0)
    n = 0;
  else
    n = LeadingInt(upper);
  text = ColorDisplayText(n);
}

void NormalizeColorText(CString& text) {
  CString t = text;
  t.Trim();
  // The file form's names carry no number; read as 0 they would turn BYLAYER into BYBLOCK.
  if (t.FindOneOf(L"0123456789") < 0) {
    ConvertColorText(t, 0);
    text = t;
    return;
  }
  const int colon = t.Find(L':');
  const int blank = t.Find(L' ');
  int sep = -1;
  if (colon >= 0 && (blank < 0 || colon > blank))
    sep = colon;
  else if (blank >= 0)
    sep = blank;
  int n;
  if (sep >= 0) {
    const int before = LeadingInt(t.Left(sep));
    const int after = LeadingInt(t.Mid(sep + 1));
    n = before > after ? before : after;
  } else {
    n = LeadingInt(t);
  }
  text = ColorDisplayText(n);
}

int SplitItemText(const CString& text, CStringArray& fields) {
  fields.RemoveAll();
  if (text.Left(1) != L"<") {
    CString rest = text;
    while (!rest.IsEmpty()) {
      int open = rest.Find(L'<');
      int close = open >= 0 ? rest.Find(L'>', open + 1) : -1;
      CString group;
      if (open >= 0 && close >= 0) {
        group = rest.Mid(open + 1, close - open - 1);
        rest = rest.Mid(close + 1);
      } else {
        open = rest.Find(L'（');
        close = open >= 0 ? rest.Find(L'）', open + 1) : -1;
        if (open < 0 || close < 0) break;
        group = rest.Mid(open + 1, close - open - 1);
        rest = rest.Mid(close + 1);
      }
      AddGroupFields(group, fields);
    }
    return static_cast<int>(fields.GetSize());
  }
  const int close = text.Find(L'>', 1);
  if (close < 0) return 0;
  CString first = text.Mid(1, close - 1);
  first.Trim();
  fields.Add(first);
  const CString rest = text.Mid(close + 1);
  if (rest.IsEmpty()) return static_cast<int>(fields.GetSize());
  const int lt = rest.Find(L'<');
  const int paren = rest.Find(L'（');
  if (lt >= 0 && (paren < 0 || paren > lt)) {
    const int last = rest.ReverseFind(L'>');
    if (last > lt) AddGroupFields(rest.Mid(lt + 1, last - lt - 1), fields);
  } else if (paren >= 0) {
    const int last = rest.ReverseFind(L'）');
    if (last > paren) AddGroupFields(rest.Mid(paren + 1, last - paren - 1), fields);
  }
  return static_cast<int>(fields.GetSize());
}

void GetWildcardSkeleton(const CString& pattern, TvxWildcardSkeleton& skeleton) {
  skeleton.chars.Empty();
  skeleton.count = 0;
  int from = 0;
  while (skeleton.count < 30) {
    const int star = pattern.Find(L'*', from);
    const int query = pattern.Find(L'?', from);
    int at;
    if (star < 0 && query < 0) break;
    if (star < 0)
      at = query;
    else if (query < 0)
      at = star;
    else
      at = star < query ? star : query;
    skeleton.chars += pattern[at];
    skeleton.positions[skeleton.count++] = at;
    from = at + 1;
  }
}

int SubstituteWildcards(const CString& current, const CString& condition, const CString& result, CString& out) {
  out.Empty();
  if (condition != L"*" && acutWcMatch(current, condition) != RTNORM) return 0;
  TvxWildcardSkeleton c, r;
  GetWildcardSkeleton(condition, c);
  GetWildcardSkeleton(result, r);
  if (r.count == 0) {
    out = result;
    return 1;
  }
  if (c.count != r.count || c.chars != r.chars) return 0;
  CString text = result.Left(r.positions[0]);
  int p = c.positions[0];
  const int length = current.GetLength();
  for (int k = 1; k < c.count; ++k) {
    const CString literal = condition.Mid(c.positions[k - 1] + 1, c.positions[k] - c.positions[k - 1] - 1);
    if (!literal.IsEmpty()) {
      int q = current.Find(literal, p);
      if (q < 0) q = length;  // acutWcMatch matched, so this is only reached by a "?" misalignment
      text += current.Mid(p, q - p);
      p = q + literal.GetLength();
      text += result.Mid(r.positions[k - 1] + 1, r.positions[k] - r.positions[k - 1] - 1);
    } else if (p < length) {
      text += current[p];
      ++p;
    }
  }
  const CString tail = condition.Mid(c.positions[c.count - 1] + 1);
  if (p > length) p = length;
  if (!tail.IsEmpty()) {
    int q = current.Find(tail, p);
    if (q < 0) q = length;
    text += current.Mid(p, q - p);
  } else {
    text += current.Mid(p);
  }
  text += result.Mid(r.positions[r.count - 1] + 1);
  out = text;
  return 1;
}

resbuf* BuildIntFilterItem(int code, int value, bool negate) {
  if (negate) return acutBuildList(-4, L"<NOT", code, value, -4, L"NOT>", RTNONE);
  return acutBuildList(code, value, RTNONE);
}

resbuf* BuildTextFilterItem(int code, const TCHAR* value, bool negate) {
  if (negate) return acutBuildList(-4, L"<NOT", code, value, -4, L"NOT>", RTNONE);
  return acutBuildList(code, value, RTNONE);
}

TCHAR* Tvx_GetEntityLayerName(const AcDbEntity* entity) {
  if (!entity) return nullptr;
  ACHAR* name = entity->layer();
  if (!name) return nullptr;
  TCHAR* copy = acutNewString(name);
  acutDelString(name);
  return copy;
}

TCHAR* Tvx_GetEntityLinetypeName(const AcDbEntity* entity) {
  if (!entity) return nullptr;
  ACHAR* name = entity->linetype();
  if (!name) return nullptr;
  TCHAR* copy = acutNewString(name);
  acutDelString(name);
  return copy;
}

int GetBlockNameById(AcDbObjectId id, CString& name) {
  name.Empty();
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbBlockTable* table = nullptr;
  if (!db || db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return 0;
  AcDbBlockTableIterator* it = nullptr;
  if (table->newIterator(it) == Acad::eOk) {
    for (; !it->done(); it->step()) {
      AcDbBlockTableRecord* record = nullptr;
      if (it->getRecord(record, AcDb::kForRead) != Acad::eOk) continue;
      const bool found = record->objectId() == id;
      if (found) {
        const ACHAR* n = nullptr;
        if (record->getName(n) == Acad::eOk && n && *n) name = n;
      }
      record->close();
      if (found) break;
    }
    delete it;
  }
  table->close();
  return name.GetLength();
}

int GetTextStyleFiles(AcDbObjectId id, CString& name, CString& font, CString& bigFont) {
  name.Empty();
  font.Empty();
  bigFont.Empty();
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbTextStyleTable* table = nullptr;
  if (!db || db->getTextStyleTable(table, AcDb::kForRead) != Acad::eOk) return 0;
  AcDbTextStyleTableIterator* it = nullptr;
  if (table->newIterator(it) == Acad::eOk) {
    for (; !it->done(); it->step()) {
      AcDbTextStyleTableRecord* record = nullptr;
      if (it->getRecord(record, AcDb::kForRead) != Acad::eOk) continue;
      const bool found = record->objectId() == id;
      if (found) {
        const ACHAR* text = nullptr;
        if (record->getName(text) == Acad::eOk && text && *text) name = text;
        if (record->fileName(text) == Acad::eOk && text && *text) font = text;
        if (record->bigFontFileName(text) == Acad::eOk && text && *text) bigFont = text;
      }
      record->close();
      if (found) break;
    }
    delete it;
  }
  table->close();
  return name.GetLength();
}

AcDbTransactionManager* GetCurTransactionManager() {
  if (!acDocManager || !acDocManager->curDocument()) return nullptr;
  return acdbTransactionManager;
}

CString RealToText(double value) {
  TCHAR buffer[64] = L"";
  acdbRToS(value, -1, -1, buffer, 64);
  return buffer;
}

bool MatchNumberText(const TCHAR* text, double value) {
  if (!text) return false;
  const CString t = text;
  const int dot = t.Find(L'.');
  int precision = dot >= 0 ? t.GetLength() - dot - 1 : t.GetLength();
  if (precision > 8) precision = 8;  // acdbRToS shows at most eight decimals
  const double diff = std::fabs(std::wcstod(t, nullptr) - value);
  TCHAR buffer[400] = L"";
  acdbRToS(diff, 2, precision, buffer, 400);
  return std::wcstod(buffer, nullptr) == 0.0;
}

double NormalizeAngle(double radians) {
  double x = std::fmod(radians, kTwoPi);
  if (std::fabs(x) < 1e-8 || std::fabs(kTwoPi - x) < 1e-8) return 0.0;
  if (x < 0) x += kTwoPi;
  return x;
}

TCHAR* SaveCurrentDirectory(TCHAR* buffer, const TCHAR* folder) {
  buffer[0] = 0;
  GetCurrentDirectory(256, buffer);
  if (folder) SetCurrentDirectory(folder);
  return buffer;
}

void RestoreCurrentDirectory(const TCHAR* folder) {
  if (folder) SetCurrentDirectory(folder);
}

int AppendBackslash(CString& path) {
  if (path.GetLength() > 262) return 0;  // the stored form works in a 264-character buffer
  if (path.Right(1) == L"\\" || path.Right(1) == L"/") return 0;  // the platform's paths may be posix
  path += L"\\";
  return 1;
}

int BrowseFolderCallback(HWND window, UINT message, LPARAM lParam, LPARAM data) {
  if (message == BFFM_INITIALIZED && data) SendMessage(window, BFFM_SETSELECTIONW, TRUE, data);
  return 0;
}

CString ChooseOutputFolder(HWND owner, const TCHAR* preselect) {
  TCHAR display[MAX_PATH] = L"";
  BROWSEINFOW info = {};
  info.hwndOwner = owner;
  info.pidlRoot = nullptr;
  info.pszDisplayName = display;
  info.lpszTitle = L"変換後のﾌｧｲﾙを保存するﾌｫﾙﾀﾞを選択";
  info.ulFlags = 0;
  info.lpfn = &BrowseFolderCallback;
  info.lParam = reinterpret_cast<LPARAM>(preselect);
  PIDLIST_ABSOLUTE pidl = SHBrowseForFolderW(&info);
  if (!pidl) return CString();
  TCHAR path[MAX_PATH] = L"";
  CString folder;
  if (SHGetPathFromIDListW(pidl, path)) folder = path;
  CoTaskMemFree(pidl);
  return folder;
}

LRESULT SendTextToAcad(const TCHAR* text) { return Tvx_SendCommandString(text); }

bool PickEntityForProperty(const TCHAR* prompt, int mask, AcDbObjectId& id) {
  acutPrintf(L"\n%s", prompt ? prompt : L"");
  int result = 0x200;
  BOOL loadedHere = FALSE;
  HMODULE hub = Tvx_GetModule(L"TvxDll.arx", &loadedHere);
  if (!hub) {
    acutPrintf(L"\n cannot found %s.", L"TvxDll.arx");
  } else {
    using Entsel = int (*)(const TCHAR*, int, AcDbObjectId*, double*);
    auto entsel = reinterpret_cast<Entsel>(reinterpret_cast<void*>(GetProcAddress(hub, "dll_tvx_entsel")));
    if (entsel) {
      double point[3] = {0, 0, 0};
      result = entsel(prompt, mask, &id, point);
    } else {
      acutPrintf(L"\n cannot found dll_tvx_entsel() in %s.", L"TvxDll.arx");
    }
    Tvx_FreeModule(hub, loadedHere);
  }
  TvxDlgResetOsmode();
  Tvx_SetFreezeOsMode(0);
  return result != 0 && result != 0x100 && result != 0x200;
}
