// Layouts of the angular and arc-length dimension dialogs.
#include "cmddlg_layout.h"

namespace {

using namespace tvx_cmddlg_layout;

// The angular family's dialog; `chains` adds the single / continued / baseline tiles, `arcSymbol`
// the arc-length mark's list.
TvxDlgTemplate DimAngular(UINT id, const wchar_t* title, bool chains, bool arcSymbol) {
  Builder b(id, title, 270);
  b.Group(4101, L"方向・ﾀｲﾌﾟ", 4, 14, 102, chains ? 110 : 96)
      .Button(4001, L"外側･平行", kRadio | WS_TABSTOP, 8, 24, 46)
      .Button(4002, L"JIS･平行", kRadio, 56, 24, 46)
      .Button(4003, L"外側･水平", kRadio, 8, 36, 46)
      .Button(4004, L"JIS･水平", kRadio, 56, 36, 46)
      .Button(4005, L"その他", kRadio, 8, 48, 46)
      .Static(4102, L"TAD", 8, 63, 20, 10)
      .Add(4201, L"ComboBox", L"", kDropList, 30, 62, 70, 60)
      .Static(4103, L"FIT", 8, 77, 20, 10)
      .Add(4202, L"ComboBox", L"", kDropList, 30, 76, 70, 60)
      .Static(4104, L"MOV", 8, 91, 20, 10)
      .Add(4203, L"ComboBox", L"", kDropList, 30, 90, 70, 60);
  int y = 106;
  if (chains) {
    b.Button(4006, L"単", kRadio | BS_PUSHLIKE | WS_GROUP | WS_TABSTOP, 8, y, 28, 12)
        .Button(4007, L"連", kRadio | BS_PUSHLIKE, 38, y, 28, 12)
        .Button(4008, L"並", kRadio | BS_PUSHLIKE, 68, y, 28, 12);
    y += 18;
  }
  y += 2;
  b.Group(4105, L"寸法値･精度", 4, y, 102, 62)
      .Button(4009, L"位置指定", kCheck, 8, y + 10)
      .Static(4106, L"GAP", 8, y + 23, 20, 10)
      .Add(4107, L"Edit", L"", kEdit, 30, y + 22, 70, 11)
      .Static(4108, L"精度:", 8, y + 37, 20, 10)
      .Button(4010, L"0省略", kCheck, 30, y + 36, 40)
      .Add(4204, L"ComboBox", L"", kDropList, 70, y + 36, 32, 60)
      .Static(4109, L"値:", 8, y + 51, 20, 10)
      .Add(4110, L"Edit", L"", kEdit, 30, y + 50, 70, 11);
  y += 64;
  if (arcSymbol) {
    b.Static(4116, L"弧長マーク：", 8, y + 1, 44, 10)
        .Add(4205, L"ComboBox", L"", kDropList, 54, y, 48, 60);
    b.t.items.back().lines = {L"0:寸法値の前", L"1:寸法値の上", L"2:なし"};
    y += 16;
  }
  b.Group(4111, L"寸法許容差", 4, y, 102, 38)
      .Button(4011, L"上限･下限", kCheck | WS_GROUP, 8, y + 10, 46)
      .Button(4012, L"0省略", kCheck, 56, y + 10, 46)
      .Static(4112, L"上限:", 8, y + 23, 20, 10)
      .Add(4113, L"Edit", L"", kEdit, 30, y + 22, 28, 11)
      .Static(4114, L"下限:", 60, y + 23, 20, 10)
      .Add(4115, L"Edit", L"", kEdit, 78, y + 22, 24, 11)
      .Cancel(y + 42);
  b.t.cy = y + 60;
  Tvx_SetDimChoiceLines(b.t);
  return b.t;
}

}  // namespace

std::vector<TvxDlgTemplate> Tvx_DimAngCmdDlgLayouts() {
  return {DimAngular(5502, L"[角度寸法]", true, false), DimAngular(5503, L"[円弧長寸法]", true, false),
          DimAngular(5504, L"[円弧長寸法]", false, true)};
}
