/*
 * Reads typed values out of keyed extended data and does the conversions around it. The readers
 * share Tvx_GetXdataText, which fills a 256-character buffer that they turn into a string, an
 * integer or, through Tvx_HandleToId, an object id. The remaining functions write handles as text,
 * delete one application's data, split numbering texts and forward file checks to another module.
 */
#include "tvx_xdata.h"

#include <climits>
#include <cwchar>

#include "tvx_bind.h"
#include "tvx_numeric.h"

namespace {

typedef int (*PFN_dll_tvx_GetAcadFileVer)(const TCHAR* path);
typedef int (*PFN_dll_tvx_IsExecutableFile)(const TCHAR* path, int reportMode);

bool IsDigit(TCHAR c) {
  return c >= L'0' && c <= L'9';
}

// Copies [begin, end) of the text as a terminated string.
void CopyRange(const TCHAR* begin, const TCHAR* end, TCHAR* out) {
  // The out buffer needs room for the range and its terminator; an empty range gives an empty
  // string.
  size_t n = static_cast<size_t>(end - begin);
  wmemcpy(out, begin, n);
  out[n] = L'\0';
}

}  // namespace

CString Tvx_GetXdataString(const resbuf* xdata, const TCHAR* key, const TCHAR* def) {
  TCHAR value[256] = L"";
  if (Tvx_GetXdataText(xdata, key, value)) return CString(value);
  return CString(def ? def : L"");
}

int Tvx_GetXdataInt(const resbuf* xdata, const TCHAR* key, int def) {
  TCHAR value[256] = L"";
  if (!Tvx_GetXdataText(xdata, key, value)) return def;
  // Parsed in 64 bits and then clamped, so "3000000000" gives 2147483647 instead of a wrapped
  // value.
  long long n = wcstoll(value, nullptr, 10);
  if (n > INT_MAX) return INT_MAX;
  if (n < INT_MIN) return INT_MIN;
  return static_cast<int>(n);
}

AcDbObjectId Tvx_GetXdataHandleId(const resbuf* xdata, const TCHAR* key) {
  TCHAR value[256] = L"";
  AcDbObjectId id;
  if (!Tvx_GetXdataText(xdata, key, value)) return AcDbObjectId::kNull;
  if (!Tvx_HandleToId(value, id)) return AcDbObjectId::kNull;
  return id;
}

bool Tvx_XdataHandleIs(const resbuf* xdata, const TCHAR* key, AcDbObjectId expected, TCHAR* out) {
  TCHAR value[256] = L"";
  AcDbObjectId id;
  if (Tvx_GetXdataText(xdata, key, value)) {
    if (out) wcscpy(out, value);
    // The reset makes a handle that names nothing match only a null expected id.
    if (!Tvx_HandleToId(value, id)) id = AcDbObjectId::kNull;
  }
  return id == expected;
}

AcDbObjectId Tvx_GetXdataTextEntity(const resbuf* xdata, const TCHAR* key, CString& text) {
  text.Empty();
  AcDbObjectId id = Tvx_GetXdataHandleId(xdata, key);
  if (id.isNull()) return id;
  AcDbEntity* entity = nullptr;
  if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) == Acad::eOk) {
    // The cast gives null for an entity that is not text; the text then stays empty although the
    // id is still returned.
    if (const AcDbText* t = AcDbText::cast(entity)) text = t->textStringConst();
    entity->close();
  }
  return id;
}

CString Tvx_IdToHandleText(AcDbObjectId id) {
  if (id.isNull()) return CString(L"0");
  TCHAR buffer[256] = L"";
  id.handle().getIntoAsciiBuffer(buffer, 256);
  return CString(buffer);
}

void Tvx_RemoveXdata(AcDbObjectId id, const TCHAR* appName) {
  if (id.isNull() || !appName) return;
  AcApDocument* doc = acDocManagerPtr()->curDocument();
  Acad::ErrorStatus locked = acDocManagerPtr()->lockDocument(doc, AcAp::kWrite, nullptr, nullptr, true);
  AcDbObject* object = nullptr;
  if (acdbOpenObject(object, id, AcDb::kForWrite) == Acad::eOk) {
    // A list holding only the application's name deletes that application's data alone.
    if (resbuf* list = acutBuildList(1001, appName, RTNONE)) {
      object->setXData(list);
      acutRelRb(list);
    }
    object->close();
  }
  // Only a lock obtained above is released; a failed lock does not keep the object from being
  // tried.
  if (locked == Acad::eOk) acDocManagerPtr()->unlockDocument(doc);
}

void Tvx_SplitNumberText(const TCHAR* text, TCHAR* prefix, TCHAR* number, TCHAR* suffix) {
  prefix[0] = number[0] = suffix[0] = L'\0';
  if (!text || !*text) return;
  const TCHAR* end = text + wcslen(text);
  const TCHAR* percent = wcsrchr(text, L'%');
  // The last percent sign wins over digits elsewhere and is itself dropped: "5%X" gives prefix
  // "5", an empty number and suffix "X".
  if (percent) {
    CopyRange(text, percent, prefix);
    const TCHAR* run = percent + 1;
    const TCHAR* runEnd = run;
    while (runEnd < end && IsDigit(*runEnd)) ++runEnd;
    CopyRange(run, runEnd, number);
    CopyRange(runEnd, end, suffix);
    return;
  }
  // Both scans run backwards: in "A-12B" last stops behind the 2 and first in front of the 1.
  // Without a digit last reaches the start, so "ABC" becomes the suffix and the other two stay
  // empty.
  const TCHAR* last = end;  // one past the last digit
  while (last > text && !IsDigit(last[-1])) --last;
  CopyRange(last, end, suffix);
  const TCHAR* first = last;
  while (first > text && IsDigit(first[-1])) --first;
  CopyRange(first, last, number);
  CopyRange(text, first, prefix);
}

int thunk_tvx_GetAcadFileVer(const TCHAR* path) {
  auto fn = Tvx_Bind<PFN_dll_tvx_GetAcadFileVer>(TVX_MODULE_FILE, "dll_tvx_GetAcadFileVer", nullptr);
  return fn ? fn(path) : -1;
}

bool thunk_tvx_IsExecutableFile(const TCHAR* path, int reportMode) {
  auto fn = Tvx_Bind<PFN_dll_tvx_IsExecutableFile>(TVX_MODULE_FILE, "dll_tvx_IsExecutableFile", nullptr);
  return fn ? fn(path, reportMode) != 0 : false;
}

int Tvx_GetBackgroundEnv(TCHAR* out) {
  return acedGetEnv(L"Background", out, 4000);
}
