/*
 * Keeps an object's own scale in extended data and turns scale texts into factors. ReadScaleText
 * and RewriteRecord do the reading and the replacing for most of the public functions, while the
 * factor functions work on plain text and DIMSCALE. A list that xData returns belongs to the
 * caller, so a text inside it has to be copied out before the list is released.
 */
#include "tvx_objscale.h"

#include <cmath>
#include <cwchar>
#include <string>

#include "db/dbtrans.h"
#include "tvx_scale.h"
#include "tvx_settings.h"

namespace {

// Extended-data group codes.
constexpr int kXdApp = 1001;
constexpr int kXdString = 1000;
constexpr int kXdReal = 1040;

// The 1000 string in second place of a record, or null (the records are read by position).
const TCHAR* SecondString(const resbuf* xdata) {
  if (!xdata || !xdata->rbnext || xdata->rbnext->restype != kXdString) return nullptr;
  return xdata->rbnext->resval.rstring;
}

// Numerator and denominator around the separator at `at`.
void SplitAt(const std::wstring& text, size_t at, double* numerator, double* denominator) {
  *numerator = std::wcstod(text.substr(0, at).c_str(), nullptr);
  *denominator = std::wcstod(text.substr(at + 1).c_str(), nullptr);
}

// The later of ":" and "/", or npos.
size_t LaterSeparator(const std::wstring& text) {
  size_t colon = text.rfind(L':');
  size_t slash = text.rfind(L'/');
  if (colon == std::wstring::npos) return slash;
  if (slash == std::wstring::npos) return colon;
  return colon > slash ? colon : slash;
}

// Replaces everything after the record's head by `value` (null: the bare head, which removes it).
void RewriteRecord(AcDbObject* object, const TCHAR* app, resbuf* value, bool createWhenMissing) {
  resbuf* head = object->xData(app);
  if (!head) {
    // A removal passes false, so an object without the record neither gains one nor gets the
    // application registered.
    if (!createWhenMissing) {
      if (value) acutRelRb(value);
      return;
    }
    acdbRegApp(app);
    head = acutBuildList(kXdApp, app, RTNONE);
    if (!head) {
      if (value) acutRelRb(value);
      return;
    }
  } else if (head->rbnext) {
    // Only the old values are freed; the head with the application name stays and carries the new
    // value.
    acutRelRb(head->rbnext);
    head->rbnext = nullptr;
  }
  head->rbnext = value;
  object->setXData(head);
  acutRelRb(head);
}

bool IsDwgScale(const TCHAR* text) {
  return text && CString(text).CompareNoCase(TVX_DWGSCALE_TEXT) == 0;
}

// The TVXOBJSC text of the object (of the entity when entityOnly) into out (cut to `size`),
// "DwgScale" when it has none; false after "\nacdbOpenEntity failed" when it does not open.
bool ReadScaleText(AcDbObjectId id, bool entityOnly, TCHAR* out, size_t size) {
  AcDbObject* object = nullptr;
  Acad::ErrorStatus es;
  if (entityOnly) {
    AcDbEntity* entity = nullptr;
    es = acdbOpenObject(entity, id, AcDb::kForRead);
    object = entity;
  } else {
    es = acdbOpenObject(object, id, AcDb::kForRead);
  }
  if (es != Acad::eOk) {
    acutPrintf(L"\nacdbOpenEntity failed");
    return false;
  }
  resbuf* xdata = object->xData(TVX_XDATA_OBJSCALE);
  const TCHAR* scale = SecondString(xdata);
  // The copy must come before acutRelRb, since `scale` still points into the list.
  if (out && size) tvx_swprintf(out, size, L"%s", scale ? scale : TVX_DWGSCALE_TEXT);
  if (xdata) acutRelRb(xdata);
  object->close();
  return true;
}

}  // namespace

int TvxScAddCmbList(const TCHAR* scaleText, int flag) {
  resbuf* args =
      acutBuildList(RTSTR, L"TvxScAddCmbList", RTSTR, scaleText ? scaleText : L"", RTSHORT, flag, RTNONE);
  resbuf* result = nullptr;
  int status = args ? acedInvoke(args, &result) : RTERROR;
  if (args) acutRelRb(args);
  if (status != RTNORM) {
    acutPrintf(L"\nError:TvxScAddCmbList()");
    return 0;
  }
  if (result) acutRelRb(result);
  return 1;
}

// The text goes through a local buffer because `out` may be null while the scale list still needs
// it. A failure to add it to the list does not change the result.
int Tvx_GetObjectScale(AcDbObjectId id, TCHAR* out, size_t size) {
  TCHAR scale[256] = L"";
  if (!ReadScaleText(id, false, scale, 256)) return 0;
  TvxScAddCmbList(scale, 0);
  if (out && size) tvx_swprintf(out, size, L"%s", scale);
  return 1;
}

// Takes the first 1000 string anywhere in the record, where SecondString accepts it only in second
// place. `out` is used without a null test, so it must be a real buffer.
int Tvx_ReadObjScText(AcDbObjectId id, TCHAR* out, size_t size) {
  AcDbEntity* entity = nullptr;
  if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk) {
    acutPrintf(L"\nacdbOpenEntity failed");
    return 0;
  }
  resbuf* xdata = entity->xData(TVX_XDATA_OBJSCALE);
  entity->close();
  bool found = false;
  for (resbuf* rb = xdata; rb; rb = rb->rbnext) {
    if (rb->restype != kXdString || !rb->resval.rstring) continue;
    tvx_swprintf(out, size, L"%s", rb->resval.rstring);
    acutPrintf(L"1000 : %s\n", out);
    found = true;
    break;
  }
  acutRelRb(xdata);
  if (!found) tvx_swprintf(out, size, L"%s", TVX_DWGSCALE_TEXT);
  return 1;
}

// The object must already be open for write and scaleText must not be null: IsDwgScale answers
// false for null, which would lead into the writing branch.
void Tvx_WriteObjectScaleRecords(AcDbObject* object, const TCHAR* scaleText, double drawingScale) {
  if (!IsDwgScale(scaleText)) {
    RewriteRecord(object, TVX_XDATA_OBJSCALE, acutBuildList(kXdString, scaleText, RTNONE), true);
    RewriteRecord(object, TVX_XDATA_DWGSCALE, acutBuildList(kXdReal, drawingScale, RTNONE), true);
  } else {
    RewriteRecord(object, TVX_XDATA_OBJSCALE, nullptr, false);
    RewriteRecord(object, TVX_XDATA_DWGSCALE, nullptr, false);
  }
}

void Tvx_SetObjectScale(AcDbObjectId id, const TCHAR* scaleText, double drawingScale) {
  AcDbTransactionManager* manager = actrTransactionManager;
  if (!manager || !scaleText) return;
  manager->startTransaction();
  AcDbObject* object = nullptr;
  if (manager->getObject(object, id, AcDb::kForWrite) != Acad::eOk || !object) {
    manager->endTransaction();
    return;
  }
  Tvx_WriteObjectScaleRecords(object, scaleText, drawingScale);
  // Ending the transaction also closes the object, so there is no close() here.
  manager->endTransaction();
}

// With "1/2" and DIMSCALE 10 the factor is 1 * 10 / 2 = 5, so a drawn length of 50 gives 10.
double Tvx_UnscaleByObjectScale(const AcDbEntity* entity, double length) {
  if (!entity || std::fabs(length) < 1e-8) return length;
  resbuf* xdata = entity->xData(TVX_XDATA_OBJSCALE);
  const TCHAR* scale = SecondString(xdata);
  std::wstring text = scale ? scale : L"";
  if (xdata) acutRelRb(xdata);
  size_t at = LaterSeparator(text);
  // The list is already released; `scale` is only tested for null here and must not be read.
  if (!scale || at == std::wstring::npos) return length;
  double e = 0, f = 0;
  SplitAt(text, at, &e, &f);
  // Written as negated comparisons so that NaN is turned away together with zero and negative
  // values.
  if (!(e > 0) || !(f > 0)) return length;
  double factor = e * Tvx_GetDimScale() / f;
  if (!(std::fabs(factor) >= 1e-8)) return length;
  return length / factor;
}

// "1:2" gives 0.5. The denominator is not checked, so "1/0" gives infinity; callers have to test
// the result as Tvx_GetInvCurScale does.
double Tvx_ScaleTextToFactor(const TCHAR* scaleText) {
  std::wstring text = scaleText ? scaleText : L"";
  size_t at = LaterSeparator(text);
  if (at == std::wstring::npos) return -1.0;
  double numerator = 0, denominator = 0;
  SplitAt(text, at, &numerator, &denominator);
  return numerator / denominator;
}

// Without a "/" the whole text is the numerator over 1: "2" gives 2, but "1:2" gives 1, because
// the number ends at the colon.
double Tvx_SlashScaleToFactor(const TCHAR* scaleText) {
  std::wstring text = scaleText ? scaleText : L"";
  size_t at = text.find(L'/');
  double numerator = std::wcstod(text.substr(0, at).c_str(), nullptr);
  double denominator = at == std::wstring::npos ? 1.0 : std::wcstod(text.substr(at + 1).c_str(), nullptr);
  return numerator / denominator;
}

// For "1/2" and DIMSCALE 10 the result is 1 / 0.5 / 10 = 0.2.
double Tvx_GetInvCurScale() {
  TCHAR current[256] = L"";
  Tvx_GetCurScaleText(current);
  if (!*current || IsDwgScale(current)) return 1.0;
  // A scale written with ":" has no "/": it is read at its own separator.
  double factor =
      std::wcschr(current, L'/') ? Tvx_SlashScaleToFactor(current) : Tvx_ScaleTextToFactor(current);
  if (!std::isfinite(factor) || !(factor > 0)) return 1.0;
  return 1.0 / factor / Tvx_GetDimScale();
}

int Tvx_GetObjScText(AcDbObjectId id, TCHAR* out, size_t size) {
  return ReadScaleText(id, true, out, size);
}
