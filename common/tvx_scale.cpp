#include "tvx_scale.h"

#include <cmath>
#include <cwchar>
#include <cwctype>
#include <string>

#include "tvx_bind.h"
#include "tvx_objscale.h"
#include "tvx_settings.h"

namespace {

// Trailing zeros after a decimal point go, then a trailing point.
void TrimNumber(std::wstring& s) {
  if (s.find(L'.') != std::wstring::npos) {
    while (!s.empty() && s.back() == L'0') s.pop_back();
  }
  while (!s.empty() && s.back() == L'.') s.pop_back();
}

bool SetStringVar(const TCHAR* name, const TCHAR* value) {
  resbuf rb{};
  rb.restype = RTSTR;
  rb.resval.rstring = const_cast<TCHAR*>(value);
  return acedSetVar(name, &rb) == RTNORM;
}

bool ReadVar(const TCHAR* name, resbuf* rb) {
  return acedGetVar(name, rb) == RTNORM;
}

void FreeVar(resbuf& rb) {
  if (rb.restype == RTSTR && rb.resval.rstring) {
    acutDelString(rb.resval.rstring);
  }
}

// "TvxScSym" as written; an empty or missing setting is "/".
std::wstring Separator() {
  TCHAR sep[256] = L"";
  Tvx_GetCfgCmnStr(L"TvxScSym", sep, L"/");
  return sep[0] ? std::wstring(sep) : std::wstring(L"/");
}

std::wstring Trimmed(const std::wstring& s) {
  size_t first = 0, last = s.size();
  while (first < last && std::iswspace(s[first])) ++first;
  while (last > first && std::iswspace(s[last - 1])) --last;
  return s.substr(first, last - first);
}

double ReadNumber(const std::wstring& s) { return std::wcstod(s.c_str(), nullptr); }

// The user's separator, else ":", else "/": where it is and how long it is.
bool FindSeparator(const std::wstring& text, const std::wstring& sep, size_t* at, size_t* len) {
  for (const std::wstring& candidate : {sep, std::wstring(L":"), std::wstring(L"/")}) {
    size_t found = text.find(candidate);
    if (found != std::wstring::npos) {
      *at = found;
      *len = candidate.size();
      return true;
    }
  }
  return false;
}

std::wstring Upper(const TCHAR* s) {
  std::wstring u = s ? s : L"";
  for (wchar_t& c : u) c = static_cast<wchar_t>(towupper(c));
  return u;
}

// Phase 1: DIMSCALE from the saved file or the title block, CANNOSCALE after it.
void SyncDimScale(AcApDocument* doc) {
  doc->pushDbmod();
  AcDbDatabase* db = doc->database();
  resbuf titled{};
  if (ReadVar(L"DWGTITLED", &titled) && titled.restype == RTSHORT && titled.resval.rint == 1) {
    AcDbDatabase* saved = new AcDbDatabase(false, true);
    if (saved->readDwgFile(doc->fileName(), AcDbDatabase::kForReadAndAllShare) == Acad::eOk && db)
      db->setDimscale(saved->dimscale());
    delete saved;
  }
  double scale = Tvx_GetDimScale();
  AcDbBlockTable* table = nullptr;
  if (!db || db->getBlockTable(table, AcDb::kForRead) != Acad::eOk || !table) {
    acutPrintf(L"\nブロックテーブルの取得に失敗しました。");
    doc->popDbmod();
    return;
  }
  AcDbBlockTableIterator* it = nullptr;
  if (table->newIterator(it) != Acad::eOk || !it) {
    table->close();
    acutPrintf(L"\nブロックテーブルイテレータの取得に失敗しました。");
    doc->popDbmod();
    return;
  }
  for (it->start(); !it->done(); it->step()) {
    AcDbBlockTableRecord* block = nullptr;
    if (it->getRecord(block, AcDb::kForRead) != Acad::eOk || !block) continue;
    double found = 0;
    bool isTitle = Tvx_GetTitleBlockScale(block, &found);
    block->close();
    if (isTitle) {
      db->setDimscale(found);
      scale = found;
      break;
    }
  }
  delete it;
  table->close();
  TCHAR name[80] = L"";
  Tvx_FormatAnnoScaleName(name, scale != 0 ? 1.0 / scale : 1.0);
  SetStringVar(L"CANNOSCALE", name);
  thunk_tvx_setcfgLoc(doc, L"SetScale", L"1");
  doc->popDbmod();
}

// Phase 2: CANNOSCALE back to 1:1 once per document.
void ResetAnnoScale(AcApDocument* doc) {
  TCHAR done[256] = L"";
  if (thunk_tvx_getcfgLoc(doc, L"ResetSetScale", done, L"0") && _wtoi(done) != 0) return;
  resbuf value{};
  bool oneToOne = false;
  if (ReadVar(L"CANNOSCALEVALUE", &value)) {
    if (value.restype == RTREAL) oneToOne = std::fabs(value.resval.rreal - 1.0) < 1e-6;
    if (value.restype == RTSHORT) oneToOne = std::fabs(value.resval.rint - 1.0) < 1e-6;
    FreeVar(value);
  }
  int noted = 1;
  if (!oneToOne) {
    SetStringVar(L"CANNOSCALE", L"1:1");
    noted = 2;
  }
  doc->pushDbmod();
  Tvx_SetCfgDocInt(doc, L"ResetSetScale", noted);
  doc->popDbmod();
}

}  // namespace

double Tvx_GetDimScale() {
  resbuf rb{};
  if (acedGetVar(L"DIMSCALE", &rb) != RTNORM || rb.restype != RTREAL || !(rb.resval.rreal > 1e-8)) return 1.0;
  return rb.resval.rreal;
}

int Tvx_ParseScale(const TCHAR* text, double* numerator, double* denominator) {
  std::wstring sep = Separator();
  std::wstring scale = text ? text : L"";
  if (scale.empty()) {
    TCHAR current[256] = L"";
    Tvx_GetCurScaleText(current);
    scale = current[0] ? std::wstring(current) : L"1" + sep + L"1";
  }
  scale = Trimmed(scale);
  if (_wcsicmp(scale.c_str(), TVX_DWGSCALE_TEXT) == 0) {
    if (numerator) *numerator = 1.0;
    if (denominator) *denominator = Tvx_GetDimScale();
    return 2;
  }
  if (scale.size() < 3) return 0;
  size_t at = 0, len = 0;
  if (!FindSeparator(scale, sep, &at, &len)) return 0;
  double n = ReadNumber(scale.substr(0, at));
  double d = ReadNumber(scale.substr(at + len));
  if (numerator) *numerator = n;
  if (denominator) *denominator = d;
  return n > 0 && d > 0 ? 1 : 0;
}

double Tvx_GetScaleFactor(const TCHAR* text) {
  std::wstring scale = text ? text : L"";
  if (scale == L"DwgScale" || scale == L"DWGSCALE") return 1.0 / Tvx_GetDimScale();
  size_t at = 0, len = 0;
  if (!FindSeparator(scale, Separator(), &at, &len)) return 1.0;
  double d = ReadNumber(scale.substr(at + len));
  if (d == 0) return 1.0;
  return ReadNumber(scale.substr(0, at)) / d;
}

double Tvx_GetCurScaleFactor() {
  double n = 1, d = 1;
  if (Tvx_ParseScale(nullptr, &n, &d) == 0 || !(n > 0) || !(d > 0)) n = d = 1;
  return n / d * Tvx_GetDimScale();
}

double Tvx_GetCurScale() {
  return Tvx_GetCurScaleFactor();
}

bool Tvx_FormatScale(TCHAR* out, double factor) {
  if (!out) return false;
  out[0] = L'\0';
  if (!std::isfinite(factor) || !(factor > 0)) return false;
  bool below = factor < 1.0;
  TCHAR num[64] = L"";
  if (acdbRToS(below ? 1.0 / factor : factor, 2, 12, num) != RTNORM) return false;
  std::wstring s = num;
  TrimNumber(s);
  std::wstring sep = Separator();
  std::wstring text = below ? L"1" + sep + s : s + sep + L"1";
  if (text.size() >= static_cast<size_t>(kTvxScaleTextLen)) return false;
  wcscpy(out, text.c_str());
  return true;
}

void Tvx_FormatAnnoScaleName(TCHAR* out, double factor) {
  if (!out) return;
  bool below = factor < 1.0;
  double n = below ? 1.0 / factor : factor;
  TCHAR num[64] = L"";
  if (acdbRToS(n, -1, -1, num) != RTNORM) num[0] = L'\0';
  std::wstring s = num;
  TrimNumber(s);
  std::wstring text = below ? L"1:" + s : s + L":1";
  wcsncpy(out, text.c_str(), 79);
  out[79] = L'\0';
}

bool Tvx_GetTitleBlockScale(AcDbBlockTableRecord* block, double* scale) {
  if (!block) return false;
  const ACHAR* name = nullptr;
  if (block->getName(name) != Acad::eOk || Upper(name).find(L"TITLE") == std::wstring::npos) return false;
  AcDbBlockTableRecordIterator* it = nullptr;
  if (block->newIterator(it) != Acad::eOk || !it) return false;
  bool hasTag = false;
  for (it->start(); !it->done() && !hasTag; it->step()) {
    AcDbEntity* ent = nullptr;
    if (it->getEntity(ent, AcDb::kForRead) != Acad::eOk || !ent) continue;
    if (AcDbAttributeDefinition* def = AcDbAttributeDefinition::cast(ent))
      hasTag = Upper(def->tagConst()).rfind(L"GEN-TITLE-SCA", 0) == 0;
    ent->close();
  }
  delete it;
  if (!hasTag) return false;
  AcDbObjectIdArray refs;
  if (block->getBlockReferenceIds(refs, true) != Acad::eOk || refs.length() == 0) return false;
  AcDbEntity* ent = nullptr;
  if (acdbOpenObject(ent, refs[0], AcDb::kForRead) != Acad::eOk || !ent) return false;
  bool ok = false;
  if (AcDbBlockReference* ref = AcDbBlockReference::cast(ent)) {
    if (scale) *scale = ref->scaleFactors().sx;
    ok = true;
  }
  ent->close();
  return ok;
}

void Tvx_SyncScaleOnLoad() {
  AcApDocument* doc = Tvx_CurDocument();
  if (!doc) return;
  if (Tvx_GetCfgCmnInt(L"CannoScaleSync", 0) == 1 && Tvx_GetCfgDocInt(doc, L"SetScale", 0) == 0)
    SyncDimScale(doc);
  if (Tvx_GetCfgCmnInt(L"ResetCannoSclae", 0) == 1) ResetAnnoScale(doc);
}
