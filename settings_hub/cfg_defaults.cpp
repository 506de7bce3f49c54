/*
 * Fills settings maps with default texts taken from the constant tables below.
 * Tvx_CfgSetDocDefaults seeds the map of one document, while Tvx_CfgReset rewrites whole groups
 * chosen by bits. Both work on maps in memory; the registry changes only when Tvx_CfgSave runs
 * later. Tvx_CfgLoad calls back into the reset for groups whose marker keys are missing, so
 * several literals here double as "already initialised" marks.
 */
#include "cfg_defaults.h"

#include <iterator>

#include "parts_info_def.h"
#include "tvx_cfg.h"
#include "win/wformat.h"

namespace {

struct KeyValue {
  const wchar_t* key;
  const wchar_t* value;
};

// The pattern must take exactly one int: "TvxLineType/Par%03d" with 7 gives "TvxLineType/Par007".
CString Fmt(const wchar_t* fmt, int n) {
  wchar_t buf[kTvxCfgBufLen];
  tvx_swprintf(buf, kTvxCfgBufLen, fmt, n);
  return CString(buf);
}

// Written to document maps only; no reset group contains these keys.
constexpr KeyValue kDocDefaultsHead[] = {
    {L"FreezeSnapLock", L"0"}, {L"FreezeOsmode", L"0"}, {L"FreezeHighlight", L"0"},
    {L"FreezeDragmode", L"0"}, {L"CheckRButton", L"0"}, {L"ResultButton", L"0"},
};

constexpr KeyValue kGeneralHead[] = {
    {L"SnapLockMode", L"0"},        {L"DynSelMode", L"1"},
    {L"TvxText/TvxTextNum", L"99"}, {L"TvxScSym", L"/"},
    {L"TvxPrevCL", L"1"},           {L"TvxCenterRatio", L"1.2"},
    {L"TvxUseDimStyle", L"1"},      {L"TvxCurDimStyle", L"TVXSTANDARD"},
    {L"TvxDIMTFACPLMI", L"0.7"},    {L"UseNotScaleDim", L"0"},
    {L"NotScaleDimColorT", L"-1"},  {L"GisyakuDimColorT", L"-1"},
    {L"TvxFrame/LayerLot", L"1"},
};

// Goes to the common map even when a document map is being reset, unlike kGeneralHead.
constexpr KeyValue kGeneralCommonDimtol[] = {
    {L"DimtolGisyakuOn", L"0"}, {L"DimtolMTextOn", L"0"}, {L"DimtolTextOn", L"0"}};

constexpr KeyValue kPartsTableLayout[] = {
    {L"PartsTable/RowHeight", L"6.0"},      {L"PartsTable/HorizontalMargin", L"1.0"},
    {L"PartsTable/VerticalMargin", L"0.8"}, {L"PartsTable/TextHeight", L"3.15"},
    {L"PartsTable/TextColorIndex", L"4"},   {L"PartsTable/TextStyle", L"Std"},
};

// Tvx_CfgLoad holds the same values in its own table and fills in types that are missing, empty or
// "*", so change both together.
constexpr KeyValue kArrowChange[] = {
    {L"DimChangeArrow/ChangeType", L"1"},       {L"DimChangeArrow/None_Type", L"_NONE"},
    {L"DimChangeArrow/Open_Type", L"_OPEN30"},  {L"DimChangeArrow/CloseType", L"_CLOSED"},
    {L"DimChangeArrow/SolidType", L"."},        {L"DimChangeArrow/Dot__Type", L"_DOT"},
    {L"DimChangeArrow/ObliqType", L"_OBLIQUE"},
};

// One line type; n is the number in its keys, not its position in the table, which is why the rows
// can jump from 9 to 100.
struct LineTypeRow {
  int n;
  const wchar_t* par;
  const wchar_t* lin;
  const wchar_t* col;
};

constexpr LineTypeRow kLineTypeRows[] = {
    {0, L"中心線", L"CENS", L"1"},           {1, L"下書線", L"DRAFT", L"134"},
    {2, L"ハッチング", L"CONTINUOUS", L"2"}, {3, L"分割線", L"HIDS", L"5"},
    {4, L"寸法線", L"DIMENSION", L"3"},      {5, L"溶接線", L"CONTINUOUS", L"3"},
    {6, L"異尺寸法線", L"DIMENSION", L"-2"}, {7, L"偽尺寸法線", L"DIMENSION", L"-2"},
    {8, L"部品表", L"CONTINUOUS", L"3"},     {9, L"部品情報図形", L"CONTINUOUS", L"4"},
    {100, L"実線1", L"CONTINUOUS", L"7"},    {101, L"実線2", L"CONTINUOUS", L"1"},
    {102, L"破線1", L"HIDS", L"5"},          {103, L"破線2", L"HIDL", L"5"},
    {104, L"1点鎖線1", L"CENS", L"1"},       {105, L"1点鎖線2", L"CENL", L"1"},
    {106, L"2点鎖線1", L"PHAS", L"5"},       {107, L"2点鎖線2", L"PHAL", L"5"},
};

// The position is the stored value and must match n in kLineTypeRows: L"Weld" is entry 5, so
// "TvxWeldIdx" becomes 5, the row of 溶接線. Reordering one list alone would point roles at other
// line types.
constexpr const wchar_t* kLineRoles[] = {L"Center", L"Draft",    L"Hatch",   L"Divide",     L"Dim",
                                         L"Weld",   L"NotScale", L"FakeDim", L"PartsTable", L"PartsInfo"};

// The position becomes the key number, so 3.15, the value also written to "TvxTextHeight/DEFAULT",
// is entry 01.
constexpr const wchar_t* kTextHeights[] = {L"2.24", L"3.15", L"4.5", L"6.3", L"9"};

// The dash of "リ－マ" is the full-width hyphen-minus (U+FF0D); "°" is U+00B0.
constexpr const wchar_t* kTextParams[] = {L"%%d",    L"株式会社", L"キリ",   L"タップ", L"ドリリング",
                                          L"リ－マ", L"打ヌキ",   L"イヌキ", L"断面図", L"詳細図",
                                          L"矢視図", L"拡大図",   L"組立図", L"°"};
constexpr const wchar_t* kTxtHParams[] = {L"%%c", L"%%p", L"φ", L"±", L"〒", L"□", L"☆"};
constexpr const wchar_t* kTxtRParams[] = {L"%%c",    L"%%p",    L"%%d",    L"断面図",  L"詳細図",
                                          L"矢視図", L"拡大図", L"組立図", L"株式会社"};

template <std::size_t N>
void WriteAll(CTvxCfg& map, const KeyValue (&rows)[N]) {
  for (const KeyValue& kv : rows) Tvx_CfgSet(map, kv.key, kv.value);
}

// Numbers the keys from 0: the 14 entries of kTextParams become Param00 to Param13. Higher numbers
// already in the map are left as they are. The entries do not pass through Fmt, so "%%d" keeps
// both percent signs.
template <std::size_t N>
void WriteList(CTvxCfg& map, const wchar_t* pattern, const wchar_t* const (&entries)[N]) {
  for (std::size_t i = 0; i < N; ++i) Tvx_CfgSet(map, Fmt(pattern, static_cast<int>(i)), entries[i]);
}

// Splits group 1 between two maps: tolerance switches, parts info and parts table go to `common`,
// the rest to `map`. Both references may name the same object, which then receives everything.
void ResetGeneral(CTvxCfg& map, CTvxCfg& common) {
  WriteAll(map, kGeneralHead);
  Tvx_CfgSet(map, Fmt(L"TvxFrame/LayerNo%02d", 0), L"1,TVXPAPERFRAME");
  Tvx_CfgSet(map, L"TvxFrame/BlockNameLot", L"0");
  Tvx_CfgSet(map, L"LTScaleRatio", L"1.0");
  WriteAll(common, kGeneralCommonDimtol);
  CPartsInfoDef def;
  def.SetDefaults(0);
  def.WriteToCfg(common);
  WriteAll(common, kPartsTableLayout);
  WriteAll(map, kArrowChange);
}

void ResetLineTypes(CTvxCfg& map) {
  for (const LineTypeRow& row : kLineTypeRows) {
    Tvx_CfgSet(map, Fmt(L"TvxLineType/Par%03d", row.n), row.par);
    Tvx_CfgSet(map, Fmt(L"TvxLineType/Lin%03d", row.n), row.lin);
    Tvx_CfgSet(map, Fmt(L"TvxLineType/Col%03d", row.n), row.col);
    // Keys without a default are deleted rather than skipped, so that a value set earlier does not
    // outlive the reset. For the common map, the next save then removes their registry values too.
    Tvx_CfgDel(map, Fmt(L"TvxLineType/Lay%03d", row.n));
    Tvx_CfgDel(map, Fmt(L"TvxLineType/Lln%03d", row.n));
    Tvx_CfgDel(map, Fmt(L"TvxLineType/Lcl%03d", row.n));
    Tvx_CfgDel(map, Fmt(L"TvxLineType/Lfn%03d", row.n));
    Tvx_CfgSet(map, Fmt(L"TvxLineType/Wat%03d", row.n), L"DEFAULT");
    Tvx_CfgDel(map, Fmt(L"TvxLineType/Lwt%03d", row.n));
    Tvx_CfgSet(map, Fmt(L"TvxLineType/Fnm%03d", row.n), L"TX");
  }
  for (int i = 0; i < static_cast<int>(std::size(kLineRoles)); ++i) {
    CString key;
    key.Format(L"Tvx%sIdx", kLineRoles[i]);
    Tvx_CfgSetInt(map, key, i);
  }
  // Marker for Tvx_CfgLoad, which resets this group when the value is missing or not above 0. It
  // must stay positive, or every load would overwrite the user's line types.
  Tvx_CfgSet(map, L"TvxLineType/Lot", L"8");
  Tvx_CfgSet(map, L"TvxLineType/Use", L"1");
  Tvx_CfgSet(map, L"TvxLineVer", L"3");
}

void ResetTextHeights(CTvxCfg& map) {
  for (int n = 0; n < static_cast<int>(std::size(kTextHeights)); ++n) {
    Tvx_CfgSet(map, Fmt(L"TvxTextHeight/Par%02d", n), kTextHeights[n]);
    Tvx_CfgSet(map, Fmt(L"TvxTextHeight/Col%02d", n), L"4");
    Tvx_CfgDel(map, Fmt(L"TvxTextHeight/Lay%02d", n));
    Tvx_CfgDel(map, Fmt(L"TvxTextHeight/Lcl%02d", n));
    Tvx_CfgSet(map, Fmt(L"TvxTextHeight/Wat%02d", n), L"DEFAULT");
  }
  // Also a marker: Tvx_CfgLoad resets the heights when it reads -1, its fallback for a missing
  // key. The number is a literal, not computed from kTextHeights.
  Tvx_CfgSet(map, L"TvxTextHeight/TvxTextHeightLot", L"5");
  Tvx_CfgSet(map, L"TvxTextHeight/DEFAULT", L"3.15");
  Tvx_CfgSet(map, L"TvxTextHeight/TvxTextLineSpc", L"6");
}

void ResetTextTemplates(CTvxCfg& map) {
  WriteList(map, L"TvxText/Param%02d", kTextParams);
  WriteList(map, L"TvxTxtH/Param%02d", kTxtHParams);
  WriteList(map, L"TvxTxtR/Param%02d", kTxtRParams);
  // Repeats the value from kGeneralHead, so a reset of group 8 alone sets it as well.
  Tvx_CfgSet(map, L"TvxText/TvxTextNum", L"99");
  // Without a positive value here, every load would write the templates again over the user's
  // texts.
  Tvx_CfgSet(map, L"TvxTextInitialized", L"1");
}

}  // namespace

void Tvx_CfgSetDocDefaults(CTvxCfg& docMap, CTvxCfg* common) {
  WriteAll(docMap, kDocDefaultsHead);
  // The 1 stands when there is no common map, and is also the fallback when that map lacks the
  // key. The value is copied once, so a later change in the common map does not reach this
  // document from here.
  int hojoMode = 1;
  if (common) Tvx_CfgGetInt(*common, L"TvxHojoMode", &hojoMode, 1);
  Tvx_CfgSetInt(docMap, L"TvxHojoMode", hojoMode);
  Tvx_CfgSet(docMap, L"TvxDwgScaleStr", L"1/1");
  Tvx_CfgSet(docMap, L"TvxCurSc", L"DwgScale");
}

// Each bit is tested on its own: 5 resets the general group and the text heights, 0 writes
// nothing. Only the general group uses `common`.
void Tvx_CfgReset(CTvxCfg& map, int bits, CTvxCfg* common) {
  CTvxCfg& cmn = common ? *common : map;
  if (bits & kTvxResetGeneral) ResetGeneral(map, cmn);
  if (bits & kTvxResetLineType) ResetLineTypes(map);
  if (bits & kTvxResetTextHeight) ResetTextHeights(map);
  if (bits & kTvxResetTextTemplate) ResetTextTemplates(map);
}
