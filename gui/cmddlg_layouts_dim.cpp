// Layouts of the dimension commands' dialogs that carry their own choice lists.
#include "cmddlg_layout.h"

namespace {

using namespace tvx_cmddlg_layout;

const std::vector<std::wstring> kTadLines = {L"0:中心", L"1:上", L"2:外側", L"3:JIS", L"4:下"};
const std::vector<std::wstring> kFitLines = {L"0:外側", L"1:矢-寸", L"2:寸-矢", L"3:最適"};
const std::vector<std::wstring> kMoveLines = {L"0:一緒", L"1:引出", L"2:自由"};
const std::vector<std::wstring> kPrecisionLines = {L"0",       L"0.0",      L"0.00",      L"0.000",     L"0.0000",
                                                   L"0.00000", L"0.000000", L"0.0000000", L"0.00000000"};

// A labelled combo box with its starting lines.
void LabelledCombo(Builder& b, UINT label, const wchar_t* text, UINT id, DWORD style, int y,
                   const std::vector<std::wstring>& lines) {
  b.Static(label, text, 8, y + 1, 20, 10).Add(id, L"ComboBox", L"", style, 30, y, 70, 60);
  b.t.items.back().lines = lines;
}

TvxDlgTemplate DimDia() {
  Builder b(5501, L"[直径･半径寸法]", 250);
  // The command writes its title into the caption control: text 1.
  b.t.items.front().id = 4101;
  b.Group(4102, L"方向・ﾀｲﾌﾟ", 4, 14, 102, 76)
      .Button(4001, L"平行", kRadio | WS_TABSTOP, 8, 24, 44)
      .Button(4002, L"水平", kRadio, 54, 24, 44)
      .Button(4003, L"中心まで引く", kCheck | WS_GROUP, 8, 36);
  LabelledCombo(b, 4103, L"TAD", 4201, kDropList, 48, kTadLines);
  LabelledCombo(b, 4104, L"FIT", 4202, kDropList, 62, kFitLines);
  LabelledCombo(b, 4105, L"MOV", 4203, kDropList, 76, kMoveLines);
  b.Group(4106, L"寸法値･精度", 4, 92, 102, 80)
      .Button(4004, L"位置指定", kCheck, 8, 102)
      .Static(4107, L"GAP", 8, 115, 20, 10)
      .Add(4108, L"Edit", L"", kEdit, 30, 114, 70, 11)
      .Static(4109, L"精度:", 8, 129, 20, 10)
      .Button(4005, L"0省略", kCheck, 30, 128, 36)
      .Add(4204, L"ComboBox", L"", kDropList, 68, 128, 34, 60);
  b.t.items.back().lines = kPrecisionLines;
  b.Static(4110, L"値:", 8, 143, 20, 10)
      .Add(4111, L"Edit", L"", kEdit, 30, 142, 70, 11)
      .Button(4006, L"直角に記入", kCheck, 8, 156, 46)
      .Button(4007, L"Φを付ける", kCheck, 56, 156, 46)
      .Group(4112, L"寸法許容差", 4, 174, 102, 58)
      .Button(4008, L"軸", kRadio | WS_TABSTOP, 8, 184, 30)
      .Button(4009, L"穴", kRadio, 40, 184, 30);
  LabelledCombo(b, 4113, L"記号", 4205, kDropDown, 196, {});
  b.Button(4010, L"上限･下限", kCheck | WS_GROUP, 8, 210, 46)
      .Button(4011, L"0省略", kCheck, 56, 210, 46)
      .Static(4114, L"上限:", 8, 223, 20, 10)
      .Add(4115, L"Edit", L"", kEdit, 30, 222, 28, 11)
      .Static(4116, L"下限:", 60, 223, 20, 10)
      .Add(4117, L"Edit", L"", kEdit, 78, 222, 24, 11)
      .Cancel(236);
  b.t.cy = 254;
  return b.t;
}

// The chamfer dimension's dialog: tiles 1 to 3 are the GUI's icon tiles.
TvxDlgTemplate DimCham() {
  Builder b(5512, L"[C面取寸法]", 150);
  b.Group(4120, L"寸法値方向", 4, 14, 102, 24)
      .Tile(4001, 8, 24, 30, 10, true)  // along the line
      .Tile(4002, 40, 24, 30, 10)       // level
      .Tile(4003, 72, 24, 30, 10)       // level, on a bent-back line
      .Group(4121, L"寸法値･精度", 4, 40, 102, 42)
      .Static(4122, L"精度:", 8, 51, 20, 10)
      .Button(4004, L"0省略", kCheck | WS_GROUP, 30, 50, 36)
      .Add(4204, L"ComboBox", L"", kDropList, 68, 50, 34, 60);
  b.t.items.back().lines = kPrecisionLines;
  b.Static(4123, L"値:", 8, 66, 20, 10)
      .Add(4105, L"Edit", L"", kEdit, 30, 65, 72, 11)
      .Group(4124, L"寸法許容差", 4, 84, 102, 42)
      .Button(4005, L"上限･下限", kCheck | WS_GROUP, 8, 94, 46)
      .Button(4006, L"0省略", kCheck, 56, 94, 46)
      .Static(4125, L"上限:", 8, 109, 20, 10)
      .Add(4108, L"Edit", L"", kEdit, 30, 108, 28, 11)
      .Static(4126, L"下限:", 60, 109, 20, 10)
      .Add(4110, L"Edit", L"", kEdit, 78, 108, 24, 11)
      .Cancel(130);
  return b.t;
}

// The leader command's dialog: tile n is control 4000 + n, text item n control 4100 + n.
TvxDlgTemplate DimLdr() {
  Builder b(5514, L"[引出線]", 232);
  b.Group(4120, L"寸法線方向", 4, 14, 102, 24)
      .Tile(4001, 8, 24, 30, 10, true)
      .Tile(4002, 40, 24, 30, 10)
      .Tile(4003, 72, 24, 30, 10)
      .Group(4121, L"寸法値", 4, 40, 102, 40)
      .Button(4004, L"XY座標", kCheck | WS_GROUP, 8, 50, 46)
      .Button(4006, L"0省略", kCheck, 56, 50, 46)
      .Static(4107, L"精度:", 8, 65, 20, 10)
      .Add(4201, L"ComboBox", L"", kDropDown, 30, 64, 72, 60);
  b.t.items.back().lines = kPrecisionLines;
  b.Group(4122, L"寸法許容差", 4, 82, 102, 40)
      .Button(4005, L"上限･下限", kCheck | WS_GROUP, 8, 92, 46)
      .Button(4009, L"0省略", kCheck, 56, 92, 46)
      .Static(4123, L"上限:", 8, 107, 20, 10)
      .Add(4104, L"Edit", L"", kEdit, 30, 106, 28, 11)
      .Static(4124, L"下限:", 60, 107, 20, 10)
      .Add(4106, L"Edit", L"", kEdit, 78, 106, 24, 11)
      .Button(4010, L"直角に記入", kCheck, 8, 126, 90)
      .Static(4125, L"上段編集:", 8, 142, 60, 10)
      .Add(4109, L"Edit", L"", kEdit, 8, 154, 72, 11)
      .Button(4007, L"DD", kPush, 84, 153, 20, 13)
      .Static(4126, L"下段編集:", 8, 170, 60, 10)
      .Add(4111, L"Edit", L"", kEdit, 8, 182, 72, 11)
      .Button(4008, L"DD", kPush, 84, 181, 20, 13)
      .Cancel(210);
  return b.t;
}

// The ordinate dimension's dialog: tile n is control 4000 + n, text item n control 4100 + n.
TvxDlgTemplate DimOrd() {
  Builder b(5513, L"[累進寸法]", 200);
  b.Group(4120, L"寸法線方向", 4, 14, 102, 38)
      .Button(4001, L"水平", kRadio | WS_TABSTOP, 8, 24, 30)
      .Button(4002, L"垂直", kRadio, 40, 24, 30)
      .Button(4003, L"指定角", kRadio, 72, 24, 32)
      .Add(4102, L"Edit", L"", kEdit, 8, 37, 74, 11)
      .Button(4004, L"RR", kPick, 86, 36, 16, 13)
      .Group(4121, L"寸法線ﾀｲﾌﾟ", 4, 54, 102, 38)
      .Button(4005, L"矢印記入", kCheck | WS_GROUP, 8, 64, 46)
      .Button(4006, L"寸法線記入", kCheck, 56, 64, 48)
      .Button(4007, L"起点記号", kCheck, 8, 78, 46)
      .Group(4122, L"寸法値", 4, 94, 102, 42)
      .Static(4123, L"精度:", 8, 105, 20, 10)
      .Add(4201, L"ComboBox", L"", kDropList, 30, 104, 34, 60);
  b.t.items.back().lines = kPrecisionLines;
  b.Button(4009, L"0省略", kCheck | WS_GROUP, 68, 104, 36)
      .Static(4124, L"値:", 8, 120, 20, 10)
      .Add(4111, L"Edit", L"", kEdit, 30, 119, 72, 11)
      .Group(4125, L"寸法許容差", 4, 138, 102, 42)
      .Button(4008, L"上限･下限", kCheck | WS_GROUP, 8, 148, 46)
      .Button(4010, L"0省略", kCheck, 56, 148, 46)
      .Static(4126, L"上限:", 8, 163, 20, 10)
      .Add(4106, L"Edit", L"", kEdit, 30, 162, 28, 11)
      .Static(4127, L"下限:", 60, 163, 20, 10)
      .Add(4108, L"Edit", L"", kEdit, 78, 162, 24, 11)
      .Cancel(184);
  return b.t;
}

}  // namespace

void Tvx_SetDimChoiceLines(TvxDlgTemplate& t) {
  for (TvxDlgItem& item : t.items) {
    if (item.id == 4201) item.lines = kTadLines;
    if (item.id == 4202) item.lines = kFitLines;
    if (item.id == 4203) item.lines = kMoveLines;
    if (item.id == 4204) item.lines = kPrecisionLines;
  }
}

std::vector<TvxDlgTemplate> Tvx_DimCmdDlgLayouts() {
  return {DimDia(), DimLdr(), DimCham(), DimOrd()};
}
