// The one-time update of the stored line-type settings to the three-digit layout with ten built-in
// entries, the snapping of the standard text height and the reset of the text candidate lists.
#include <cmath>
#include <cwchar>

#include "cfg_module.h"
#include "cfg_util.h"
#include "tvx_bind.h"
#include "tvx_regkey.h"
#include "tvx_settings.h"

namespace {

struct BuiltInLine {
  const TCHAR* name;
  const TCHAR* lineType;
  int colour;
};

const BuiltInLine kBuiltIns[10] = {
    {L"中心線", L"CENS", 1},          {L"下書線", L"DRAFT", 134},        {L"ハッチング", L"CONTINUOUS", 2},
    {L"分割線", L"HIDS", 5},          {L"寸法線", L"DIMENSION", 3},      {L"溶接線", L"CONTINUOUS", 3},
    {L"異尺寸法線", L"DIMENSION", -2}, {L"偽尺寸法線", L"DIMENSION", -2}, {L"部品表", L"CONTINUOUS", 3},
    {L"部品情報図形", L"CONTINUOUS", 4},
};

constexpr int kCurrentLineVersion = 4;

void WriteBuiltIn(int i) {
  Tvx_SetCfgFmtText(L"TvxLineType/Par%03d", i, kBuiltIns[i].name);
  Tvx_SetCfgFmtText(L"TvxLineType/Lin%03d", i, kBuiltIns[i].lineType);
  Tvx_SetCfgFmtInt(L"TvxLineType/Col%03d", i, kBuiltIns[i].colour);
  Tvx_SetCfgFmtText(L"TvxLineType/Fnm%03d", i, L"TX");
  Tvx_SetCfgFmtText(L"TvxLineType/Wat%03d", i, L"DEFAULT");
}

// Field formats of the two-digit and the three-digit layout.
struct FieldMove {
  const TCHAR* from;
  const TCHAR* to;
};
const FieldMove kPar = {L"TvxLineType/Par%02d", L"TvxLineType/Par%03d"};
const FieldMove kLin = {L"TvxLineType/Lin%02d", L"TvxLineType/Lin%03d"};
const FieldMove kCol = {L"TvxLineType/Col%02d", L"TvxLineType/Col%03d"};
const FieldMove kFnm = {L"TvxLineType/Fnm%02d", L"TvxLineType/Fnm%03d"};
const FieldMove kWat = {L"TvxLineType/Wat%02d", L"TvxLineType/Wat%03d"};
const FieldMove kLay = {L"TvxLineType/Lay%02d", L"TvxLineType/Lay%03d"};
const FieldMove kLln = {L"TvxLineType/Lln%02d", L"TvxLineType/Lln%03d"};
const FieldMove kLcl = {L"TvxLineType/Lcl%02d", L"TvxLineType/Lcl%03d"};
const FieldMove kLfn = {L"TvxLineType/Lfn%02d", L"TvxLineType/Lfn%03d"};
const FieldMove kLwt = {L"TvxLineType/Lwt%02d", L"TvxLineType/Lwt%03d"};

int MoveText(const FieldMove& f, int from, int to, const TCHAR* def) {
  return Tvx_MoveCfgText(f.from, f.to, from, to, def);
}
void MoveInt(const FieldMove& f, int from, int to, int def) {
  Tvx_MoveCfgInt(f.from, f.to, from, to, def);
}

// One entry from two-digit index `from` to three-digit index `to`; `builtIn` null moves without
// defaults (a missing field stays missing).
void MoveEntry(int from, int to, const BuiltInLine* builtIn) {
  MoveText(kPar, from, to, builtIn ? builtIn->name : nullptr);
  MoveText(kLin, from, to, builtIn ? builtIn->lineType : nullptr);
  MoveInt(kCol, from, to, builtIn ? builtIn->colour : kTvxNoCfgInt);
  MoveText(kFnm, from, to, builtIn ? L"TX" : nullptr);
  MoveText(kWat, from, to, builtIn ? L"DEFAULT" : nullptr);
  if (MoveText(kLay, from, to, nullptr)) {
    MoveText(kLln, from, to, builtIn ? builtIn->lineType : nullptr);
    MoveInt(kLcl, from, to, builtIn ? builtIn->colour : kTvxNoCfgInt);
    MoveText(kLfn, from, to, builtIn ? L"TX" : nullptr);
    MoveText(kLwt, from, to, builtIn ? L"DEFAULT" : nullptr);
  } else {
    Tvx_DeleteCfgFmt(kLln.from, from);
    Tvx_DeleteCfgFmt(kLcl.from, from);
    Tvx_DeleteCfgFmt(kLfn.from, from);
    Tvx_DeleteCfgFmt(kLwt.from, from);
  }
}

}  // namespace

int Tvx_UpdateLineTypeSettings(int oldVersion) {
  // Stored first, so that a failure on the way never runs the update twice.
  Tvx_SetCfgCmnInt(L"TvxLineVer", kCurrentLineVersion);
  acutPrintf(L"\n%sの線種を更新...", static_cast<const TCHAR*>(thunk_getTvxProductName()));
  const int count = Tvx_GetCfgCmnInt(L"TvxLineType/Lot", -1);
  if (oldVersion < 3 && count <= 0) {
    thunk_tvx_resetcfgCmn(2);
    // The factory line-type group carries its own older version number.
    Tvx_SetCfgCmnInt(L"TvxLineVer", kCurrentLineVersion);
  } else {
    if (oldVersion < 2) {
      for (int i = 0; i <= 4; ++i) MoveEntry(i, i, &kBuiltIns[i]);
      WriteBuiltIn(5);
      // The user entries move to 100-199: a stored count beyond that names no entry.
      for (int i = 5; i < Tvx_ClampCount(count, 100); ++i) MoveEntry(i, i + 95, nullptr);
    }
    if (oldVersion < 3) {
      WriteBuiltIn(6);
      WriteBuiltIn(7);
    }
    WriteBuiltIn(8);
    WriteBuiltIn(9);
  }
  CString group = Tvx_GetProfileCfgRegKey() + L"\\TvxLineType";
  Tvx_RegDeleteTree(HKEY_CURRENT_USER, group);
  return 1;
}

int Tvx_SnapTextHeightDefault() {
  double standard = Tvx_GetCfgCmnReal(L"TvxTextHeight/DEFAULT", -3.15);
  if (std::fabs(standard + 3.15) <= 1e-8) standard = 3.15;
  const int count = Tvx_GetCfgCmnCount(L"TvxTextHeight/TvxTextHeightLot", 100);
  CString best;
  double bestDistance = 0;
  for (int i = 0; i < count; ++i) {
    TCHAR text[256] = L"";
    Tvx_GetCfgCmnStr(Tvx_CfgFmtKey(L"TvxTextHeight/Par%02d", i), text, L"-1");
    const double height = _wtof(text);
    if (height <= 0) continue;
    const double distance = std::fabs(height - standard);
    if (distance <= 1e-8) {
      best = text;
      break;
    }
    if (best.IsEmpty() || distance < bestDistance) {
      best = text;
      bestDistance = distance;
    }
  }
  if (best.IsEmpty()) return 0;
  Tvx_SetCfgCmnStr(L"TvxTextHeight/DEFAULT", best);
  return 1;
}

void Tvx_ResetTextCandidateLists() {
  static const TCHAR* const kText[] = {L"%%d",   L"株式会社", L"キリ",   L"タップ", L"ドリリング",
                                       L"リ－マ", L"打ヌキ",   L"イヌキ", L"断面図", L"詳細図",
                                       L"矢視図", L"拡大図",   L"組立図", L"°"};
  static const TCHAR* const kPrefixes[] = {L"%%c", L"%%p", L"φ", L"±", L"〒", L"□", L"☆", L"", L""};
  static const TCHAR* const kSuffixes[] = {L"%%c",   L"%%p",   L"%%d",   L"断面図",
                                           L"詳細図", L"矢視図", L"拡大図"};
  const struct {
    const TCHAR* name;
    const TCHAR* const* texts;
    int slots;
  } lists[] = {{L"TvxText", kText, 14}, {L"TvxTxtH", kPrefixes, 9}, {L"TvxTxtR", kSuffixes, 7}};
  for (const auto& list : lists) {
    for (int n = 0; n < 100; ++n) {
      CString key;
      key.Format(L"%s/Param%02d", list.name, n);
      if (n < list.slots && list.texts[n][0])
        Tvx_SetCfgCmnStr(key, list.texts[n]);
      else
        thunk_tvx_delcfgCmn(key);
    }
  }
  Tvx_SetCfgCmnInt(L"TvxText/TvxTextNum", 99);
}
