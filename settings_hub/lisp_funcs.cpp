#include "lisp_funcs.h"

#include <cwchar>

#include "db/dbads.h"
#include "db/units.h"
#include "doc_reactor.h"
#include "ed/lisp.h"
#include "ed/transcript.h"
#include "tvx_bind.h"

namespace {

constexpr int kSelObject = 0x1;
constexpr int kSelPoint = 0x2;
constexpr int kSelKeyword = 0x8;
constexpr int kSelCancel = 0x100;
constexpr int kSelError = 0x200;

const wchar_t* kTooFew = L"TVXｴﾗｰ %s : 引き数が足りません.";
const wchar_t* kWrongArg = L"TVXｴﾗｰ %s : 引き数が間違っています.";
const wchar_t* kBadArg1 = L"TVXｴﾗｰ %s : 引き数１が不正です.";
const wchar_t* kBadArg2 = L"TVXｴﾗｰ %s : 引き数２が不正です.";

int Fail(const wchar_t* fmt, const wchar_t* name) {
  acutPrintf(fmt, name);
  return RSERR;
}

int CountArgs(const resbuf* rb) {
  int n = 0;
  for (; rb; rb = rb->rbnext) ++n;
  return n;
}
const resbuf* Arg(const resbuf* rb, int index) {
  for (int i = 0; rb && i < index; ++i) rb = rb->rbnext;
  return rb;
}

bool IsPointOrNil(const resbuf* rb) {
  return rb->restype == RTPOINT || rb->restype == RT3DPOINT || rb->restype == RTNIL;
}
bool IsStringOrNil(const resbuf* rb) {
  return rb->restype == RTSTR || rb->restype == RTNIL;
}
bool IsMaskOrNil(const resbuf* rb) {
  return rb->restype == RTSHORT || rb->restype == RTNIL;
}

// The base point (z = 0 for a 2D point); false for nil.
bool BasePoint(const resbuf* rb, double out[3]) {
  if (rb->restype != RTPOINT && rb->restype != RT3DPOINT) return false;
  out[0] = rb->resval.rpoint[0];
  out[1] = rb->resval.rpoint[1];
  out[2] = rb->restype == RT3DPOINT ? rb->resval.rpoint[2] : 0.0;
  return true;
}
const wchar_t* Prompt(const resbuf* rb) {
  return rb->restype == RTSTR && rb->resval.rstring ? rb->resval.rstring : L"";
}
int Mask(const resbuf* rb) {
  return rb->restype == RTSHORT ? rb->resval.rint : 0;
}

void RetPointList(const double point[3], const ads_name* name) {
  resbuf* list =
      name ? acutBuildList(RTENAME, *name, RT3DPOINT, point, 0) : acutBuildList(RT3DPOINT, point, 0);
  if (list) {
    acedRetList(list);
    acutRelRb(list);
  } else {
    acedRetNil();
  }
}

// TVX_ENTSEL and TVX_ENTSELP: the answer of the selection export as a LISP value.
void RetEntselResult(int bits, const AcDbObjectId& id, const double point[3], const wchar_t* keyword) {
  ads_name name = {0, 0};
  if (bits == 0 || (bits & kSelError) || (bits & kSelCancel)) {
    acedRetNil();
    return;
  }
  if ((bits & kSelObject) && acdbGetAdsName(name, id) != Acad::eOk) {
    acedRetNil();
    return;
  }
  if (bits & kSelKeyword) {
    acedRetStr(keyword);
  } else if (bits == (kSelObject | kSelPoint)) {
    RetPointList(point, &name);
  } else if (bits == kSelPoint) {
    RetPointList(point, nullptr);
  } else {
    acedRetNil();
  }
}

int TvxGetPoint() {
  const wchar_t* name = L"(tvx_getpoint)";
  const resbuf* args = acedGetArgs();
  if (CountArgs(args) < 2) return Fail(kTooFew, name);
  if (!IsPointOrNil(Arg(args, 0)) || !IsStringOrNil(Arg(args, 1))) return Fail(kWrongArg, name);
  double base[3];
  bool hasBase = BasePoint(Arg(args, 0), base);
  double point[3] = {0, 0, 0};
  wchar_t keyword[256] = L"***";
  int bits = thunk_tvx_getpoint(hasBase ? base : nullptr, Prompt(Arg(args, 1)), point);
  acutPrintf(L"\n[tvx_getpoint] --- ");
  if (Tvx_PrintSelectionFailure(bits)) {
    acedRetNil();
  } else if (bits & kSelKeyword) {
    if (bits & kSelPoint) acutPrintf(L"pos=(%f, %f, %f), ", point[0], point[1], point[2]);
    acedRetStr(keyword);
  } else if (bits & kSelPoint) {
    acutPrintf(L"pos=(%f, %f, %f), ", point[0], point[1], point[2]);
    acedRetPoint(point);
  } else {
    acedRetNil();
  }
  return RSRSLT;
}

int TvxEntsel() {
  const wchar_t* name = L"(tvx_entsel)";
  const resbuf* args = acedGetArgs();
  if (CountArgs(args) < 2) return Fail(kTooFew, name);
  if (!IsStringOrNil(Arg(args, 0)) || Arg(args, 1)->restype != RTSHORT) return Fail(kWrongArg, name);
  AcDbObjectId id;
  double point[3] = {0, 0, 0};
  wchar_t keyword[256] = L"***";
  int bits = thunk_tvx_entsel(Prompt(Arg(args, 0)), Mask(Arg(args, 1)), &id, point);
  RetEntselResult(bits, id, point, keyword);
  return RSRSLT;
}

int TvxNeaOneSel() {
  const wchar_t* name = L"(tvx_nea1sel)";
  const resbuf* args = acedGetArgs();
  if (CountArgs(args) < 2) return Fail(kTooFew, name);
  if (!IsStringOrNil(Arg(args, 0)) || !IsMaskOrNil(Arg(args, 1))) return Fail(kWrongArg, name);
  AcDbObjectId id;
  double point[3] = {0, 0, 0};
  wchar_t keyword[256] = L"***";
  int mask = Mask(Arg(args, 1));
  int bits = thunk_tvx_nea1sel(const_cast<wchar_t*>(Prompt(Arg(args, 0))),
                               reinterpret_cast<void*>(static_cast<intptr_t>(mask)), &id, point, keyword);
  acutPrintf(L"\n[tvx_nea1sel] --- ");
  if (!Tvx_PrintSelectionFailure(bits)) {
    ads_name ename = {0, 0};
    bool hasName = (bits & kSelObject) && acdbGetAdsName(ename, id) == Acad::eOk;
    Tvx_PrintSelectionResult(bits, ename, hasName, point);
  }
  acedRetNil();
  return RSRSLT;
}

int TvxEntselP() {
  const wchar_t* name = L"(tvx_entselp)";
  const resbuf* args = acedGetArgs();
  if (CountArgs(args) < 4) return Fail(kTooFew, name);
  if (!IsPointOrNil(Arg(args, 0)) || !IsStringOrNil(Arg(args, 1)) || !IsStringOrNil(Arg(args, 2)) ||
      !IsMaskOrNil(Arg(args, 3)))
    return Fail(kWrongArg, name);
  double base[3];
  bool hasBase = BasePoint(Arg(args, 0), base);
  AcDbObjectId id;
  double point[3] = {0, 0, 0};
  wchar_t keyword[256] = L"***";
  int bits = thunk_tvx_entselp(hasBase ? base : nullptr, Prompt(Arg(args, 1)), Prompt(Arg(args, 2)),
                               Mask(Arg(args, 3)), &id, point, keyword);
  RetEntselResult(bits, id, point, keyword);
  return RSRSLT;
}

// The value argument of the settings functions as text; false for a type that is not allowed.
bool ValueText(const resbuf* rb, CString* out) {
  wchar_t buf[81] = L"";
  switch (rb->restype) {
    case RTREAL:
      if (acdbRToS(rb->resval.rreal, -1, -1, buf) != RTNORM) buf[0] = 0;
      *out = buf;
      return true;
    case RTSHORT:
      out->Format(L"%d", static_cast<int>(rb->resval.rint));
      return true;
    case RTSTR:
      *out = rb->resval.rstring ? rb->resval.rstring : L"";
      return true;
    default:
      return false;
  }
}

bool KeyArg(const resbuf* args) {
  return args && args->restype == RTSTR && args->resval.rstring && args->resval.rstring[0];
}

CTvxCfg* Map(bool common) {
  if (!g_pTvxDocReactor) return nullptr;
  return common ? g_pTvxDocReactor->CommonCfg() : g_pTvxDocReactor->DocCfg(nullptr);
}

int GetCfg(bool common) {
  const wchar_t* name = common ? L"(tvx_getcfgCmn)" : L"(tvx_getcfgLoc)";
  const resbuf* args = acedGetArgs();
  if (!KeyArg(args)) return Fail(kBadArg1, name);
  CString def;
  bool hasDef = args->rbnext != nullptr;
  if (hasDef && !ValueText(args->rbnext, &def)) return Fail(kBadArg2, name);
  if (CTvxCfg* map = Map(common)) {
    // The store's own buffer size: a value is never cut below what the exports give.
    wchar_t out[kTvxCfgBufLen] = L"";
    if (Tvx_CfgGet(*map, args->resval.rstring, out, hasDef ? def.GetString() : nullptr) == 1 && out[0]) {
      acedRetStr(out);
      return RSRSLT;
    }
  }
  acedRetStr(hasDef ? def.GetString() : L"");
  return RSRSLT;
}

int SetCfg(bool common) {
  const wchar_t* name = common ? L"(tvx_setcfgCmn)" : L"(tvx_setcfgLoc)";
  const resbuf* args = acedGetArgs();
  if (!KeyArg(args)) return Fail(kBadArg1, name);
  CString value;
  if (args->rbnext && !ValueText(args->rbnext, &value)) return Fail(kBadArg2, name);
  CTvxCfg* map = Map(common);
  if (!map) return RSERR;
  Tvx_CfgSet(*map, args->resval.rstring, value.GetString());
  acedRetNil();
  return RSRSLT;
}

void ListMap(const CTvxCfg& map, bool onlyFlat) {
  map.ForEach([&](const CString& key, const CString& value) {
    CString expanded = Tvx_CfgNormalizeKey(map, key.GetString(), kTvxCfgExpand);
    if (onlyFlat && expanded.Find(L'/') >= 0) return;
    acutPrintf(L"\n%s\t%s", expanded.GetString(), value.GetString());
  });
}

int ListCfg(bool onlyFlat) {
  if (g_pTvxDocReactor) {
    if (const CTvxCfg* common = g_pTvxDocReactor->CommonCfg()) {
      acutPrintf(L"\n--- 共通CFG ---");
      ListMap(*common, onlyFlat);
    }
    for (const auto& map : g_pTvxDocReactor->Maps()) {
      if (map->IsCommon()) continue;
      acutPrintf(L"\n--- 個別CFG(%s) ---", map->Document() ? map->Document()->fileName() : L"");
      ListMap(*map, onlyFlat);
    }
  }
  acedRetNil();
  return RSRSLT;
}

int TvxGetCfgLoc() {
  return GetCfg(false);
}
int TvxSetCfgLoc() {
  return SetCfg(false);
}
int TvxGetCfgCmn() {
  return GetCfg(true);
}
int TvxSetCfgCmn() {
  return SetCfg(true);
}
int TvxListCfg() {
  return ListCfg(false);
}
int TvxListCfg2() {
  return ListCfg(true);
}

struct LispFunction {
  const wchar_t* name;
  int (*handler)();
};
// Index = function code.
const LispFunction kFunctions[] = {
    {L"TVX_GETPOINT", TvxGetPoint},   {L"TVX_ENTSEL", TvxEntsel},       {L"TVX_NEAONESEL", TvxNeaOneSel},
    {L"TVX_ENTSELP", TvxEntselP},     {L"TVX_GETCFGLOC", TvxGetCfgLoc}, {L"TVX_SETCFGLOC", TvxSetCfgLoc},
    {L"TVX_GETCFGCMN", TvxGetCfgCmn}, {L"TVX_SETCFGCMN", TvxSetCfgCmn}, {L"TVX_LISTCFG", TvxListCfg},
    {L"TVX_LISTCFG2", TvxListCfg2},
};

}  // namespace

bool Tvx_DefineLispFunctions() {
  for (int code = 0; code < static_cast<int>(std::size(kFunctions)); ++code) {
    if (acedDefun(kFunctions[code].name, code) != RTNORM) return false;
    if (acedRegFunc(kFunctions[code].handler, code) != RTNORM) return false;
  }
  return true;
}

void Tvx_UndefineLispFunctions() {
  for (int code = 0; code < static_cast<int>(std::size(kFunctions)); ++code)
    acedUndef(kFunctions[code].name, code);
}

bool Tvx_PrintSelectionFailure(int bits) {
  if (bits & kSelError) {
    acutPrintf(L"Dll Error!");
  } else if (bits == 0) {
    acutPrintf(L"Error");
  } else if (bits & kSelCancel) {
    acutPrintf(L"Cancel");
  } else {
    return false;
  }
  return true;
}

void Tvx_PrintSelectionResult(int bits, const ads_name name, bool hasName, const double point[3]) {
  if (bits & kSelObject) {
    if (hasName)
      acutPrintf(L"ID=%lx, %lx, ", static_cast<unsigned long>(name[0]), static_cast<unsigned long>(name[1]));
    else
      acutPrintf(L"ID=????, ");
  }
  if (bits & kSelPoint) acutPrintf(L"pos=(%f, %f, %f), ", point[0], point[1], point[2]);
}
