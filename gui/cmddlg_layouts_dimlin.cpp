// Layouts of the half, parallel-lines and oblique dimension dialogs.
#include "cmddlg_layout.h"

namespace {

using namespace tvx_cmddlg_layout;

TvxDlgTemplate DimHalf() {
  Builder b(5511, L"[半断面寸法]", 270);
  b.Group(4101, L"方向・ﾀｲﾌﾟ", 4, 14, 102, 56)
      .Button(4001, L"水平", kRadio | WS_TABSTOP, 8, 24, 44)
      .Button(4002, L"垂直", kRadio, 54, 24, 44)
      .Button(4003, L"平行", kRadio, 8, 36, 44)
      .Button(4004, L"指定角", kRadio, 8, 50, 40)
      .Add(4102, L"Edit", L"", kEdit, 50, 50, 34, 11)
      .Button(4005, L"RR", kPick, 86, 49, 16, 13)
      .Group(4103, L"寸法値･精度", 4, 72, 102, 124)
      .Button(4006, L"位置指定", kCheck, 8, 82)
      .Static(4104, L"TAD", 8, 95, 20, 10)
      .Add(4201, L"ComboBox", L"", kDropList, 30, 94, 70, 60)
      .Static(4105, L"FIT", 8, 109, 20, 10)
      .Add(4202, L"ComboBox", L"", kDropList, 30, 108, 70, 60)
      .Static(4106, L"MOV", 8, 123, 20, 10)
      .Add(4203, L"ComboBox", L"", kDropList, 30, 122, 70, 60)
      .Static(4107, L"GAP", 8, 137, 20, 10)
      .Add(4108, L"Edit", L"", kEdit, 30, 136, 70, 11)
      .Static(4109, L"精度:", 8, 151, 20, 10)
      .Button(4007, L"0省略", kCheck, 30, 150, 40)
      .Add(4204, L"ComboBox", L"", kDropList, 70, 150, 32, 60)
      .Static(4110, L"値:", 8, 166, 20, 10)
      .Add(4111, L"Edit", L"", kEdit, 30, 165, 70, 11)
      .Button(4014, L"Φを付ける", kCheck, 8, 180)
      .Group(4112, L"寸法許容差", 4, 198, 102, 52)
      .Button(4008, L"軸", kRadio | WS_TABSTOP, 8, 208, 30)
      .Button(4009, L"穴", kRadio, 40, 208, 30)
      .Static(4113, L"記号", 8, 221, 20, 10)
      .Add(4205, L"ComboBox", L"", kDropDown, 30, 220, 70, 60)
      .Button(4010, L"上限･下限", kCheck | WS_GROUP, 8, 233, 46)
      .Button(4011, L"0省略", kCheck, 56, 233, 46)
      .Static(4114, L"上限:", 8, 246, 20, 10)
      .Add(4115, L"Edit", L"", kEdit, 30, 245, 28, 11)
      .Static(4116, L"下限:", 60, 246, 20, 10)
      .Add(4117, L"Edit", L"", kEdit, 78, 245, 24, 11)
      .Cancel(262);
  b.t.cy = 280;
  Tvx_SetDimChoiceLines(b.t);
  return b.t;
}

// The parallel-lines and the oblique dimensions' dialogs hold the same items.
TvxDlgTemplate DimChainAligned(UINT id, const wchar_t* title) {
  Builder b(id, title, 250);
  b.Group(4101, L"方向・ﾀｲﾌﾟ", 4, 14, 102, 24)
      .Button(4001, L"単", kRadio | WS_TABSTOP, 8, 24, 28)
      .Button(4002, L"連", kRadio, 38, 24, 28)
      .Button(4003, L"並", kRadio, 68, 24, 28)
      .Group(4102, L"寸法値･精度", 4, 40, 102, 124)
      .Button(4004, L"位置指定", kCheck, 8, 50)
      .Static(4103, L"TAD", 8, 63, 20, 10)
      .Add(4201, L"ComboBox", L"", kDropList, 30, 62, 70, 60)
      .Static(4104, L"FIT", 8, 77, 20, 10)
      .Add(4202, L"ComboBox", L"", kDropList, 30, 76, 70, 60)
      .Static(4105, L"MOV", 8, 91, 20, 10)
      .Add(4203, L"ComboBox", L"", kDropList, 30, 90, 70, 60)
      .Static(4106, L"GAP", 8, 105, 20, 10)
      .Add(4107, L"Edit", L"", kEdit, 30, 104, 70, 11)
      .Static(4108, L"精度:", 8, 119, 20, 10)
      .Button(4005, L"0省略", kCheck, 30, 118, 40)
      .Add(4204, L"ComboBox", L"", kDropList, 70, 118, 32, 60)
      .Static(4109, L"値:", 8, 134, 20, 10)
      .Add(4110, L"Edit", L"", kEdit, 30, 133, 70, 11)
      .Button(4014, L"Φを付ける", kCheck, 8, 148)
      .Group(4111, L"寸法許容差", 4, 166, 102, 52)
      .Button(4006, L"軸", kRadio | WS_TABSTOP, 8, 176, 30)
      .Button(4007, L"穴", kRadio, 40, 176, 30)
      .Static(4112, L"記号", 8, 189, 20, 10)
      .Add(4205, L"ComboBox", L"", kDropDown, 30, 188, 70, 60)
      .Button(4008, L"上限･下限", kCheck | WS_GROUP, 8, 201, 46)
      .Button(4009, L"0省略", kCheck, 56, 201, 46)
      .Static(4113, L"上限:", 8, 214, 20, 10)
      .Add(4114, L"Edit", L"", kEdit, 30, 213, 28, 11)
      .Static(4115, L"下限:", 60, 214, 20, 10)
      .Add(4116, L"Edit", L"", kEdit, 78, 213, 24, 11)
      .Cancel(230);
  b.t.cy = 248;
  Tvx_SetDimChoiceLines(b.t);
  return b.t;
}

}  // namespace

std::vector<TvxDlgTemplate> Tvx_DimLinCmdDlgLayouts() {
  return {DimHalf(), DimChainAligned(5519, L"[平行2直線寸法]"), DimChainAligned(5505, L"[斜め引出寸法]")};
}
