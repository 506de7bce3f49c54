// Layouts of the editing commands' dialogs: the array; move, copy and rotate; the detail view; the
// mirror; the fillet, the corner edit and the trim.
#include "cmddlg_layout.h"

namespace {

using namespace tvx_cmddlg_layout;

// Text 2 is the picture's number (the picture is drawn over it); text 8 lies over text 7, narrower,
// with the "RR" pick tile beside it.
TvxDlgTemplate Array() {
  Builder b(5304, L"[配列複写]", 176);
  b.Group(4109, L"配列方法", 4, 14, 102, 40)
      .Button(4001, L"矩形状", kRadio | WS_TABSTOP, 8, 24, 46)
      .Button(4002, L"円形状", kRadio, 56, 24, 46)
      .Button(4003, L"回転させる", kCheck, 56, 38, 46)
      .Static(4102, L"BMP", 8, 58, 94, 30)
      .Button(4004, L"縦･横間隔\n入力", kRadio | BS_MULTILINE | WS_GROUP | WS_TABSTOP, 8, 92, 30, 20)
      .Button(4005, L"縦･横方向\n2点指示", kRadio | BS_MULTILINE, 40, 92, 30, 20)
      .Button(4006, L"斜め連続\n(1列)", kRadio | BS_MULTILINE, 72, 92, 30, 20)
      .Static(4104, L"複写数(縦)", 8, 117, 44, 10)
      .Add(4105, L"Edit", L"", kEdit, 54, 116, 48, 11)
      .Static(4106, L"複写数(横)", 8, 131, 44, 10)
      .Add(4107, L"Edit", L"", kEdit, 54, 130, 48, 11)
      .Add(4108, L"Edit", L"", kEdit, 54, 130, 30, 11, true)
      .Button(4007, L"RR", kPick, 86, 129, 16, 13)
      .Button(4008, L"値を保持", kCheck, 8, 146, 60)
      .Cancel(160);
  return b.t;
}

// Move and copy, or rotate and rotate-copy; the angles of the rotation below the repeat tile.
TvxDlgTemplate CopyMoveRotate() {
  Builder b(5302, L"[ｺﾋﾟｰ/移動/回転]", 120);
  b.Static(4101, L"[ｺﾋﾟｰ/移動/回転]", 4, 14, 100, 10)
      .Group(4102, L"動作ﾓｰﾄﾞ", 4, 26, 102, 26)
      .Button(4001, L"移動", kRadio | WS_TABSTOP, 8, 36, 46)
      .Button(4002, L"ｺﾋﾟｰ", kRadio, 56, 36, 46)
      .Group(4103, L"指定", 4, 54, 102, 48)
      .Button(4003, L"連続", kCheck, 8, 64, 46)
      .Static(4104, L"参照する角度:", 8, 64, 52, 10)
      .Add(4105, L"Edit", L"", kEdit, 60, 63, 24, 11)
      .Button(4004, L"RR", kPick, 86, 62, 16, 13)
      .Static(4106, L"新しい角度:", 8, 80, 52, 10)
      .Add(4107, L"Edit", L"", kEdit, 60, 79, 24, 11)
      .Button(4005, L"RR", kPick, 86, 78, 16, 13)
      .Cancel(104);
  return b.t;
}

// Lengthen: the mode, the length or angle beside its radio button, step back and the on-screen
// switch.
TvxDlgTemplate Lengthen() {
  Builder b(5306, L"[伸縮]", 150);
  b.Group(4101, L"動作ﾓｰﾄﾞ", 4, 14, 102, 38)
      .Button(4001, L"増減", kRadio | WS_TABSTOP, 8, 24, 46)
      .Button(4002, L"比率", kRadio, 56, 24, 46)
      .Button(4003, L"全体", kRadio, 8, 38, 46)
      .Button(4004, L"ﾀﾞｲﾅﾐｯｸ", kRadio, 56, 38, 46)
      .Group(4102, L"指定", 4, 54, 102, 40)
      .Button(4005, L"長さ", kRadio | WS_GROUP | WS_TABSTOP, 8, 64, 40)
      .Add(4103, L"Edit", L"", kEdit, 50, 63, 52, 11)
      .Button(4006, L"角度", kRadio, 8, 78, 40)
      .Add(4104, L"Edit", L"", kEdit, 50, 77, 34, 11)
      .Button(4007, L"RR", kPick, 86, 76, 16, 13)
      .Button(4008, L"1ｽﾃｯﾌﾟ後退", kPush, 8, 98, 94, 14)
      .Button(4009, L"画面上の見かけで判定", kCheck, 8, 116, 94)
      .Cancel(132);
  return b.t;
}

// Offset: the distance entry and its list above the three switches.
TvxDlgTemplate Offset() {
  Builder b(5308, L"[ｵﾌｾｯﾄ]", 120);
  b.Group(4101, L"間隔入力", 4, 14, 102, 48)
      .Add(4102, L"Edit", L"", kEdit, 8, 24, 60, 11)
      .Button(4001, L"RR", kPick, 70, 23, 16, 13)
      .Button(4002, L"ｸ ﾘ ｱ", kPush, 88, 24, 16, 11)
      .Add(4201, L"ComboBox", L"", kDropDown, 8, 40, 60, 60)
      .Button(4003, L"ﾎﾟﾘﾗｲﾝ化", kCheck, 8, 66, 60)
      .Button(4004, L"ﾘｽﾄ保持", kCheck, 8, 78, 60)
      .Button(4005, L"通過点指示", kCheck, 8, 90, 60)
      .Cancel(104);
  return b.t;
}

// Scale: the two lengths of the reference mode lie over the factor of the other mode; the
// command shows one set at a time.
TvxDlgTemplate Scale() {
  Builder b(5309, L"[拡大縮小]", 100);
  b.Group(4101, L"動作ﾓｰﾄﾞ", 4, 14, 102, 26)
      .Button(4001, L"尺度", kRadio | WS_TABSTOP, 8, 24, 46)
      .Button(4002, L"参照", kRadio, 56, 24, 46)
      .Static(4103, L"参照する長さ:", 8, 48, 52, 10)
      .Add(4104, L"Edit", L"", kEdit, 60, 47, 24, 11)
      .Button(4003, L"RR", kPick, 86, 46, 16, 13)
      .Static(4105, L"新しい長さ:", 8, 64, 52, 10)
      .Add(4106, L"Edit", L"", kEdit, 60, 63, 24, 11)
      .Button(4004, L"RR", kPick, 86, 62, 16, 13)
      .Add(4107, L"Edit", L"", kEdit, 8, 47, 80, 11)
      .Add(4005, L"msctls_updown32", L"", kSpin, 88, 47, 10, 11)
      .Cancel(84);
  return b.t;
}

// The border's layer (combo 1 = text 101) and colour (combo 3 = text 103) are drop-downs; its line
// type (text 102) is typed.
TvxDlgTemplate Detail() {
  Builder b(5623, L"[切取ｺﾋﾟｰ]", 178);
  b.Group(4104, L"切取枠の形状", 4, 14, 102, 24)
      .Button(4001, L"矩形状", kRadio | WS_TABSTOP, 8, 24, 46)
      .Button(4002, L"円形状", kRadio, 56, 24, 46)
      .Group(4105, L"切取枠表示", 4, 40, 102, 24)
      .Button(4003, L"切取位置", kCheck, 8, 50, 46)
      .Button(4004, L"配置位置", kCheck, 56, 50, 46)
      .Group(4106, L"ｵﾌﾟｼｮﾝ", 4, 66, 102, 24)
      .Button(4006, L"ｺﾋﾟｰ", kRadio | WS_TABSTOP, 8, 76, 30)
      .Button(4007, L"移動", kRadio, 40, 76, 30)
      .Button(4008, L"削除", kRadio, 72, 76, 30)
      .Group(4107, L"詳細", 4, 92, 102, 64)
      .Static(4108, L"画層:", 8, 103, 36, 10)
      .Add(4201, L"ComboBox", L"", kDropDown, 46, 102, 56, 60)
      .Static(4109, L"枠の線種:", 8, 118, 36, 10)
      .Add(4202, L"Edit", L"", kEdit, 46, 117, 56, 11)
      .Static(4110, L"枠の色:", 8, 133, 36, 10)
      .Add(4203, L"ComboBox", L"", kDropDown, 46, 132, 34, 60)
      .Button(4005, L"色", kPush, 82, 132, 20, 12)
      .Cancel(160);
  return b.t;
}

// Move (the source erased) or copy, and whether texts are mirrored too (MIRRTEXT).
TvxDlgTemplate Mirror() {
  Builder b(5303, L"[ﾐﾗｰ]", 80);
  b.Group(4104, L"動作ﾓｰﾄﾞ", 4, 14, 102, 26)
      .Button(4001, L"移動", kRadio | WS_TABSTOP, 8, 24, 46)
      .Button(4002, L"ｺﾋﾟｰ", kRadio, 56, 24, 46)
      .Button(4003, L"文字を反転", kCheck, 8, 46, 94)
      .Cancel(62);
  return b.t;
}

// Fillet: the radius (text 3, label 2) with its reference tile, the through-point and draft-line
// switches, the trim choices for one-pick and two-pick corners, and the prompt switch.
TvxDlgTemplate Fillet() {
  Builder b(5301, L"[R面取]", 206);
  b.Group(4101, L"面取半径", 4, 14, 102, 38)
      .Static(4102, L"半径:", 8, 24, 30, 10)
      .Add(4103, L"Edit", L"", kEdit, 40, 23, 44, 11)
      .Button(4001, L"RR", kPick, 86, 22, 16, 13)
      .Button(4002, L"通過点指示", kCheck, 8, 38, 94)
      .Button(4003, L"下書線無視", kCheck, 8, 56, 94)
      .Group(4104, L"1点指示", 4, 68, 102, 30)
      .Button(4004, L"ﾄﾘﾑ", kRadio | WS_TABSTOP, 8, 78)
      .Button(4005, L"非ﾄﾘﾑ", kRadio, 8, 88)
      .Group(4105, L"2点指示", 4, 100, 102, 50)
      .Button(4006, L"ﾄﾘﾑ", kRadio | WS_TABSTOP, 8, 110)
      .Button(4007, L"1要素目ﾄﾘﾑ", kRadio, 8, 120)
      .Button(4008, L"2要素目ﾄﾘﾑ", kRadio, 8, 130)
      .Button(4009, L"非ﾄﾘﾑ", kRadio, 8, 140)
      .Group(4106, L"半径の入力", 4, 152, 102, 20)
      .Button(4010, L"毎回行う", kCheck, 8, 160)
      .Cancel(190);
  return b.t;
}

// Fillet and chamfer edit: the title of the mode (text 1) over the new size (text 4).
TvxDlgTemplate CornerEdit() {
  Builder b(5307, L"[C面取変更]", 60);
  b.Static(4101, L"[C面取変更]", 4, 14, 100, 10)
      .Static(4103, L"寸法:", 8, 28, 30, 10)
      .Add(4104, L"Edit", L"", kEdit, 40, 27, 62, 11)
      .Cancel(44);
  return b.t;
}

// Trim: boundaries first or direct, in one group (text 2).
TvxDlgTemplate Trim() {
  Builder b(5311, L"[ﾄﾘﾑ]", 70);
  b.Group(4102, L"ﾄﾘﾑ方法", 4, 14, 102, 36)
      .Button(4001, L"境界線を選択", kRadio | WS_TABSTOP, 8, 24, 94)
      .Button(4002, L"直接指示", kRadio, 8, 36, 94)
      .Cancel(54);
  return b.t;
}

// Super multi transform: the five modes, the dimension options of the stretch, the amounts (X, Y or
// the angle with its reference tile) and the selection buttons.
TvxDlgTemplate SuperMulti() {
  Builder b(5627, L"[ｽｰﾊﾟｰﾏﾙﾁ変形]", 270);
  b.Group(4111, L"動作モード", 4, 14, 102, 62)
      .Button(4001, L"平行移動", kRadio | WS_TABSTOP, 8, 24)
      .Button(4002, L"平行コピー", kRadio, 8, 34)
      .Button(4003, L"回転移動", kRadio, 8, 44)
      .Button(4004, L"回転コピー", kRadio, 8, 54)
      .Button(4005, L"ストレッチ", kRadio, 8, 64)
      .Group(4102, L"寸法値ｵﾌﾟｼｮﾝ", 4, 78, 102, 30)
      .Button(4006, L"HOMEへ移動", kCheck, 8, 88)
      .Button(4007, L"精度を更新", kCheck, 8, 98)
      .Group(4103, L"変形量", 4, 110, 102, 56)
      .Static(4104, L"Ｘ:", 8, 121, 14, 10)
      .Add(4105, L"Edit", L"", kEdit, 24, 120, 60, 11)
      .Static(4106, L"Ｙ:", 8, 135, 14, 10)
      .Add(4107, L"Edit", L"", kEdit, 24, 134, 60, 11)
      .Static(4108, L"θ:", 8, 149, 14, 10)
      .Add(4109, L"Edit", L"", kEdit, 24, 148, 60, 11)
      .Button(4008, L"RR", kPick, 86, 147, 16, 13)
      .Group(4110, L"選択", 4, 168, 102, 80)
      .Button(4009, L"選択図形を解除", kPush, 8, 178, 94, 12)
      .Button(4010, L"追加", kPush, 8, 192, 94, 12)
      .Button(4011, L"除外", kPush, 8, 206, 94, 12)
      .Button(4012, L"基点を指示", kPush, 8, 220, 94, 12)
      .Button(4013, L"直前に戻る", kPush, 8, 234, 94, 12)
      .Cancel(252);
  return b.t;
}

// Multiple edit: the title the command sets, copy or move, the scale with its spin and the angle
// with its reference tile.
TvxDlgTemplate Multi() {
  Builder b(5305, L"[基準ﾏﾙﾁ編集]", 110);
  b.Static(4101, L"[基準ﾏﾙﾁ編集]", 4, 14, 100, 10)
      .Group(4102, L"動作ﾓｰﾄﾞ", 4, 26, 102, 26)
      .Button(4001, L"ｺﾋﾟｰ", kRadio | WS_TABSTOP, 8, 36, 46)
      .Button(4002, L"移動", kRadio, 56, 36, 46)
      .Group(4103, L"指定", 4, 54, 102, 40)
      .Static(4104, L"倍率:", 8, 64, 30, 10)
      .Add(4105, L"Edit", L"", kEdit, 40, 63, 44, 11)
      .Add(4003, L"msctls_updown32", L"", kSpin, 86, 63, 10, 11)
      .Static(4106, L"角度:", 8, 80, 30, 10)
      .Add(4107, L"Edit", L"", kEdit, 40, 79, 44, 11)
      .Button(4004, L"RR", kPick, 86, 78, 16, 13)
      .Cancel(96);
  return b.t;
}

// Section properties: the mode and its tools above the placement of the report (alignment, text
// height and line spacing with their pick tiles, the text style).
TvxDlgTemplate SectionProperties() {
  Builder b(5624, L"[断面性能]", 206);
  b.Group(4101, L"動作", 4, 14, 102, 68)
      .Button(4001, L"断面性能の\n測定", kRadio | BS_MULTILINE | WS_TABSTOP, 8, 24, 46, 20)
      .Button(4002, L"不連続点の\n検出", kRadio | BS_MULTILINE, 56, 24, 46, 20)
      .Button(4003, L"材質設定", kPush, 8, 48, 46, 12)
      .Button(4004, L"精度変更", kPush, 56, 48, 46, 12)
      .Button(4005, L"島抜きに切替", kPush, 8, 64, 94, 12)
      .Group(4102, L"測定結果", 4, 86, 102, 100)
      .Button(4006, L"画面に配置", kCheck, 8, 96, 90)
      .Button(4007, L"左端揃え", kRadio | WS_GROUP | WS_TABSTOP, 8, 110, 30, 10)
      .Button(4008, L"中央揃え", kRadio, 40, 110, 30, 10)
      .Button(4009, L"右端揃え", kRadio, 72, 110, 30, 10)
      .Static(4104, L"文字高さ", 8, 126, 40, 10)
      .Add(4105, L"Edit", L"", kEdit, 50, 125, 34, 11)
      .Button(4010, L"RR", kPick, 86, 124, 16, 13)
      .Static(4106, L"改行幅", 8, 142, 40, 10)
      .Add(4107, L"Edit", L"", kEdit, 50, 141, 34, 11)
      .Button(4011, L"RR", kPick, 86, 140, 16, 13)
      .Static(4103, L"文字ｽﾀｲﾙ", 8, 158, 40, 10)
      .Add(4201, L"ComboBox", L"", kDropList, 8, 168, 94, 60)
      .Cancel(190);
  return b.t;
}

// Moment of inertia: the body's kind and the solid/hole switch above the placement of the report
// (alignment, text height and line spacing with their pick tiles, the text style).
TvxDlgTemplate Inertia() {
  Builder b(5628, L"[慣性モーメント]", 190);
  b.Group(4101, L"動作", 4, 14, 102, 52)
      .Button(4001, L"回転体", kRadio | WS_TABSTOP, 8, 24, 46)
      .Button(4002, L"押し出し", kRadio, 56, 24, 46)
      .Button(4003, L"島抜きに切替", kPush, 8, 44, 94, 12)
      .Group(4102, L"測定結果", 4, 70, 102, 100)
      .Button(4004, L"画面に配置", kCheck, 8, 80, 90)
      .Button(4005, L"左端揃え", kRadio | WS_GROUP | WS_TABSTOP, 8, 94, 30, 10)
      .Button(4006, L"中央揃え", kRadio, 40, 94, 30, 10)
      .Button(4007, L"右端揃え", kRadio, 72, 94, 30, 10)
      .Static(4104, L"文字高さ", 8, 110, 40, 10)
      .Add(4105, L"Edit", L"", kEdit, 50, 109, 34, 11)
      .Button(4008, L"RR", kPick, 86, 108, 16, 13)
      .Static(4106, L"改行幅", 8, 126, 40, 10)
      .Add(4107, L"Edit", L"", kEdit, 50, 125, 34, 11)
      .Button(4009, L"RR", kPick, 86, 124, 16, 13)
      .Static(4103, L"文字ｽﾀｲﾙ", 8, 142, 40, 10)
      .Add(4201, L"ComboBox", L"", kDropList, 8, 152, 94, 60)
      .Cancel(174);
  return b.t;
}

}  // namespace

std::vector<TvxDlgTemplate> Tvx_EditCmdDlgLayouts() {
  return {Array(), CopyMoveRotate(), Lengthen(), Offset(), Scale(), Detail(), Mirror(), Fillet(), CornerEdit(), Trim(), SuperMulti(), Multi(), SectionProperties(), Inertia()};
}
