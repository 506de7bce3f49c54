/*
 * Looks up keyed values in extended data, removes the parts records of an entity and narrows text
 * to half width; the three functions share no state.
 */
#include "tvx_partsxdata.h"

#include <cwchar>
#include <vector>

namespace {
// Group codes of extended entity data.
constexpr int kXdString = 1000, kXdAppName = 1001, kXdControl = 1002, kXdLayer = 1003, kXdHandle = 1005,
              kXdReal = 1040, kXdShort = 1070;
}  // namespace

int Tvx_GetXDataText(CString& out, const resbuf* xdata, const TCHAR* key, const TCHAR* def) {
  for (const resbuf* rb = xdata; rb; rb = rb->rbnext) {
    if (rb->restype != kXdString || !rb->resval.rstring || !key) continue;
    if (wcscmp(rb->resval.rstring, key) != 0) continue;
    const resbuf* value = rb->rbnext;
    // A key that ends the list has no value and counts as not found, so the default applies.
    if (!value) break;
    switch (value->restype) {
      case kXdShort:
        out.Format(L"%d", static_cast<int>(value->resval.rint));
        break;
      case kXdReal:
        out.Format(L"%.3f", value->resval.rreal);
        break;
      case kXdString:
      case kXdAppName:
      case kXdControl:
      case kXdLayer:
      case kXdHandle:
        out = value->resval.rstring ? value->resval.rstring : L"";
        break;
      default:
        out.Empty();
        break;
    }
    return 1;
  }
  out = def ? def : L"";
  return 0;
}

bool Tvx_StripPartsXData(AcDbObjectId id) {
  static const TCHAR* const kApps[] = {L"TVX_BALLOON", L"TVX_BALLOONARROWLIST", L"TVX_PARTSINFO",
                                       L"TVX_PARTSBALLOONLIST", L"TVX_BALLOONLEADER"};
  // Each round locks, opens and closes by itself, so a failure for one application does not keep
  // the others from being tried.
  for (const TCHAR* app : kApps) {
    AcApDocument* doc = acDocManager->curDocument();
    bool locked = doc && acDocManager->lockDocument(doc, AcAp::kWrite) == Acad::eOk;
    AcDbEntity* ent = nullptr;
    if (!id.isNull() && acdbOpenObject(ent, id, AcDb::kForWrite) == Acad::eOk) {
      // The bare application name removes that application's record.
      resbuf* rb = acutBuildList(kXdAppName, app, 0);
      ent->setXData(rb);
      acutRelRb(rb);
      ent->close();
    }
    // Released only when this round obtained the lock.
    if (locked) acDocManager->unlockDocument(doc);
  }
  return true;
}

CString Tvx_ToHalfWidth(const TCHAR* text) {
  if (!text || !*text) return CString();
  // The length is asked for first because the result can be longer than the input: a voiced
  // katakana becomes two half-width characters. The count includes the terminating zero.
  int n = LCMapString(LOCALE_SYSTEM_DEFAULT, LCMAP_HALFWIDTH, text, -1, nullptr, 0);
  if (n <= 0) return CString(text);
  std::vector<wchar_t> buf(static_cast<std::size_t>(n) + 1, L'\0');
  LCMapString(LOCALE_SYSTEM_DEFAULT, LCMAP_HALFWIDTH, text, -1, buf.data(), n);
  return CString(buf.data());
}
