#include "arrows.h"

#include <cwchar>

#include "tvx_cfg.h"
#include "tvxdll_exports.h"
#include "win/wformat.h"

namespace {

struct ArrowName {
  const wchar_t* japanese;
  const wchar_t* block;
};

// "." is the host's name of the closed filled arrow.
constexpr ArrowName kArrowNames[] = {
    {L"塗り潰し矢印", L"."},
    {L"空矢印", L"_CLOSEDBLANK"},
    {L"閉矢印", L"_CLOSED"},
    {L"黒丸", L"_DOT"},
    {L"ティック(太)", L"_ARCHTICK"},
    {L"ティック", L"_OBLIQUE"},
    {L"開矢印", L"_OPEN"},
    {L"白丸 1", L"_ORIGIN"},
    {L"白丸 2", L"_ORIGIN2"},
    {L"直角矢印", L"_OPEN90"},
    {L"30度開矢印", L"_OPEN30"},
    {L"小黒丸", L"_DOTSMALL"},
    {L"空白丸", L"_DOTBLANK"},
    {L"小空白丸", L"_SMALL"},
    {L"四角", L"_BOXBLANK"},
    {L"塗り潰し四角", L"_BOXFILLED"},
    {L"空白データム", L"_DATUMBLANK"},
    {L"塗り潰しデータム", L"_DATUMFILLED"},
    {L"波形", L"_INTEGRAL"},
    {L"なし", L"_NONE"},
};

CString g_draftLineType;
int g_draftColor = -1;

// The settings are read through the module's own exports, as every other module reads them: a
// missing store yields the defaults.
int ReadArrowKind(const wchar_t* key, const wchar_t* def, wchar_t* dst, int dstSize) {
  wchar_t value[kTvxCfgBufLen] = L"";
  int stored = dll_tvx_getcfgCmn(key, value, L"*");
  if (stored && value[0] && std::wcscmp(value, L"*") != 0) {
    Tvx_CopyText(dst, dstSize, value);
    return 1;
  }
  Tvx_CopyText(dst, dstSize, def);
  return 0;
}

int ReadInt(const wchar_t* key, int def) {
  wchar_t defText[32], value[kTvxCfgBufLen] = L"";
  tvx_swprintf(defText, 32, L"%d", def);
  dll_tvx_getcfgCmn(key, value, defText);
  return Tvx_CfgToInt(value);
}

}  // namespace

const CString& Tvx_GetDraftLineType() {
  return g_draftLineType;
}
int Tvx_GetDraftColor() {
  return g_draftColor;
}
void Tvx_ForgetDraft() {
  g_draftLineType.Empty();
  g_draftColor = -1;
}

TVX_EXPORT void dll_ConvertArrowBlockNameFromJP(const wchar_t* src, wchar_t* dst, int dstSize) {
  const wchar_t* result = src ? src : L"";
  for (const ArrowName& row : kArrowNames) {
    if (tvx_compare_no_case(row.japanese, result) == 0) {
      result = row.block;
      break;
    }
  }
  Tvx_CopyText(dst, dstSize, result);
}

TVX_EXPORT void dll_ConvertConvertArrowBlockNameFromEN(const wchar_t* src, wchar_t* dst, int dstSize) {
  const wchar_t* result = src ? src : L"";
  for (const ArrowName& row : kArrowNames) {
    if (tvx_compare_no_case(row.block, result) == 0) {
      result = row.japanese;
      break;
    }
  }
  Tvx_CopyText(dst, dstSize, result);
}

TVX_EXPORT int dll_get_ArrowChgCloseType(wchar_t* dst, int size) {
  return ReadArrowKind(L"DimChangeArrow/CloseType", L"_CLOSED", dst, size);
}
TVX_EXPORT int dll_get_ArrowChgDotType(wchar_t* dst, int size) {
  return ReadArrowKind(L"DimChangeArrow/Dot__Type", L"_DOT", dst, size);
}
TVX_EXPORT int dll_get_ArrowChgNoneType(wchar_t* dst, int size) {
  return ReadArrowKind(L"DimChangeArrow/None_Type", L"_NONE", dst, size);
}
TVX_EXPORT int dll_get_ArrowChgObliqType(wchar_t* dst, int size) {
  return ReadArrowKind(L"DimChangeArrow/ObliqType", L"_OBLIQUE", dst, size);
}
TVX_EXPORT int dll_get_ArrowChgOpenType(wchar_t* dst, int size) {
  return ReadArrowKind(L"DimChangeArrow/Open_Type", L"_OPEN30", dst, size);
}
TVX_EXPORT int dll_get_ArrowChgSolidType(wchar_t* dst, int size) {
  return ReadArrowKind(L"DimChangeArrow/SolidType", L".", dst, size);
}

TVX_EXPORT int dll_set_ArrowChgCloseType(const wchar_t* name) {
  return dll_tvx_setcfgCmn(L"DimChangeArrow/CloseType", name);
}
TVX_EXPORT int dll_set_ArrowChgDotType(const wchar_t* name) {
  return dll_tvx_setcfgCmn(L"DimChangeArrow/Dot__Type", name);
}
TVX_EXPORT int dll_set_ArrowChgNoneType(const wchar_t* name) {
  return dll_tvx_setcfgCmn(L"DimChangeArrow/None_Type", name);
}
TVX_EXPORT int dll_set_ArrowChgObliqType(const wchar_t* name) {
  return dll_tvx_setcfgCmn(L"DimChangeArrow/ObliqType", name);
}
TVX_EXPORT int dll_set_ArrowChgOpenType(const wchar_t* name) {
  return dll_tvx_setcfgCmn(L"DimChangeArrow/Open_Type", name);
}
TVX_EXPORT int dll_set_ArrowChgSolidType(const wchar_t* name) {
  return dll_tvx_setcfgCmn(L"DimChangeArrow/SolidType", name);
}

TVX_EXPORT int dll_get_DimChgArrowType() {
  return ReadInt(L"DimChangeArrow/ChangeType", 1);
}

TVX_EXPORT int dll_set_DimChgArrowType(int type) {
  wchar_t text[32];
  tvx_swprintf(text, 32, L"%d", type);
  return dll_tvx_setcfgCmn(L"DimChangeArrow/ChangeType", text);
}

TVX_EXPORT void dll_tvx_InitDraft() {
  wchar_t key[64], value[kTvxCfgBufLen] = L"";
  tvx_swprintf(key, 64, L"TvxLineType/Lin%03d", 1);
  dll_tvx_getcfgCmn(key, value, L"*");
  if (std::wcscmp(value, L"*") == 0 || tvx_compare_no_case(value, L"BYLAYER") == 0) {
    tvx_swprintf(key, 64, L"TvxLineType/Lln%03d", 1);
    dll_tvx_getcfgCmn(key, value, L"DRAFT");
  }
  g_draftLineType = value;
  tvx_swprintf(key, 64, L"TvxLineType/Col%03d", 1);
  int color = ReadInt(key, 134);
  if (color == 256) {
    tvx_swprintf(key, 64, L"TvxLineType/Lcl%03d", 1);
    color = ReadInt(key, 134);
  }
  g_draftColor = color;
}
