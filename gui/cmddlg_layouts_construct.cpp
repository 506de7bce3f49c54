// Layouts of the construction commands' dialogs: circles, angle lines, lines at angles to a line,
// parallel lines, division lines, points, overwrite tracing and projection lines.
#include "cmddlg_layout.h"

namespace {

using namespace tvx_cmddlg_layout;

// Combo 1 is text 101 (4201); combo 2, the line-type combo of the centre lines, is text 102.
TvxDlgTemplate Circle() {
  Builder b(5205, L"[円]", 200);
  b.Group(4107, L"作図方法", 4, 14, 102, 48)
      .Button(4001, L"3要素", kRadio | WS_TABSTOP, 8, 24, 46)
      .Button(4002, L"中心+1要素", kRadio, 56, 24, 46)
      .Button(4003, L"2要素+半径", kRadio, 8, 36, 46)
      .Button(4004, L"同心円", kRadio, 56, 36, 46)
      .Group(4108, L"半径", 4, 64, 102, 58)
      .Static(4102, L"半径入力", 8, 74, 36, 10)
      .Add(4103, L"Edit", L"", kEdit, 46, 73, 38, 11)
      .Button(4005, L"RR", kPick, 86, 72, 16, 13)
      .Add(4201, L"ComboBox", L"", kDropDown, 8, 88, 60, 60)
      .Button(4006, L"ｸﾘｱ", kPush, 70, 88, 32, 11)
      .Button(4007, L"ﾘｽﾄ保持", kCheck, 8, 102, 46)
      .Button(4008, L"直径", kCheck, 56, 102, 46)
      .Group(4109, L"中心線", 4, 124, 102, 56)
      .Button(4009, L"中心線を描く", kCheck, 8, 134)
      .Static(4104, L"線種:", 8, 148, 24, 10)
      .Add(4202, L"ComboBox", L"", kLineCombo, 34, 147, 68, 60)
      .Button(4011, L"ACAD現在値", kCheck, 34, 147, 68)
      .Static(4105, L"角度:", 8, 163, 24, 10)
      .Add(4106, L"Edit", L"", kEdit, 34, 162, 50, 11)
      .Button(4010, L"RR", kPick, 86, 161, 16, 13)
      .Cancel(184);
  return b.t;
}

// The angle lines and the lines at angles to a picked line share one layout; the labels name the
// four modes and the pair of lines.
struct AngleLabels {
  UINT id;
  const wchar_t *caption, *group, *mode1, *mode2, *mode3, *pairGroup, *pair, *pairValue;
};

TvxDlgTemplate AngleLines(const AngleLabels& l) {
  Builder b(l.id, l.caption, 150);
  b.Group(4106, l.group, 4, 14, 102, 48)
      .Button(4001, l.mode1, kRadio | WS_TABSTOP, 8, 24, 46)
      .Button(4002, l.mode2, kRadio, 56, 24, 46)
      .Button(4003, l.mode3, kRadio, 8, 36, 46)
      .Button(4004, L"角度指定", kRadio, 56, 36, 46)
      .Static(4103, L"2本線:", 8, 50, 30, 10)
      .Group(4107, L"角度", 4, 64, 102, 46)
      .Add(4102, L"Edit", L"", kEdit, 8, 74, 60, 11)
      .Button(4005, L"ｸﾘｱ", kPush, 70, 74, 32, 11)
      .Add(4201, L"ComboBox", L"", kDropDown, 8, 88, 60, 60)
      .Button(4006, L"ﾘｽﾄ保持", kCheck, 70, 88, 32)
      .Group(4108, l.pairGroup, 4, 112, 102, 30)
      .Button(4007, l.pair, kCheck, 8, 122, 40)
      .Static(4104, l.pairValue, 50, 123, 20, 10)
      .Add(4105, L"Edit", L"", kEdit, 70, 122, 32, 11)
      .Cancel(146);
  b.t.cy = 164;
  return b.t;
}

TvxDlgTemplate ParallelLines() {
  Builder b(5104, L"[距離指定平行線]", 110);
  b.Static(4103, L"[距離指定平行線]", 4, 14, 100, 10)
      .Group(4108, L"値", 4, 26, 102, 62)
      .Static(4101, L"距離入力", 8, 36, 36, 10)
      .Add(4102, L"Edit", L"", kEdit, 46, 35, 38, 11)
      .Button(4003, L"RR", kPick, 86, 34, 16, 13)
      .Add(4201, L"ComboBox", L"", kDropDown, 8, 50, 60, 60)
      .Button(4001, L"ｸﾘｱ", kPush, 70, 50, 32, 11)
      .Button(4002, L"ﾘｽﾄ保持", kCheck, 8, 66)
      .Cancel(92);
  return b.t;
}

TvxDlgTemplate DivisionLines() {
  Builder b(5110, L"[等分割線]", 80);
  b.Group(4101, L"分割方法", 4, 14, 102, 30)
      .Button(4001, L"2要素間", kRadio | WS_TABSTOP, 8, 24, 46)
      .Button(4002, L"2点間", kRadio, 56, 24, 46)
      .Static(4103, L"分割数:", 8, 48, 30, 10)
      .Add(4104, L"Edit", L"", kEdit, 40, 47, 40, 11)
      .Cancel(62);
  return b.t;
}

// Twenty point styles (shape 0..4 across, frame none, circle, square, both down) and the two
// size units.
TvxDlgTemplate Points() {
  Builder b(5109, L"[点]", 170);
  b.Static(4101, L"", 4, 14, 100, 10).Group(4108, L"点ｽﾀｲﾙ", 4, 26, 102, 72);
  for (int n = 1; n <= 20; ++n) b.Tile(4000 + n, 8 + ((n - 1) % 5) * 19, 36 + ((n - 1) / 5) * 15, 17, 13, n == 1);
  b.Group(4109, L"点ｻｲｽﾞ", 4, 100, 102, 40)
      .Button(4021, L"画面に対する相対ｻｲｽﾞ", kRadio | WS_GROUP | WS_TABSTOP, 8, 110)
      .Button(4022, L"絶対単位でｻｲｽﾞを設定", kRadio, 8, 120)
      .Add(4104, L"Edit", L"", kEdit, 8, 130, 50, 11)
      .Static(4105, L"単位", 60, 131, 30, 10)
      .Static(4106, L"分割数:", 8, 146, 30, 10)
      .Add(4107, L"Edit", L"", kEdit, 40, 145, 40, 11)
      .Cancel(160);
  b.t.cy = 178;
  return b.t;
}

TvxDlgTemplate Overwrite() {
  Builder b(5108, L"[上書き]", 60);
  b.Button(4001, L"円弧", kPush, 8, 16, 44, 14).Button(4002, L"元に戻す", kPush, 58, 16, 44, 14).Cancel(40);
  return b.t;
}

// Directions shown twice: tiles 1-4 and tiles 5-8 name the same four directions.
TvxDlgTemplate Projection() {
  Builder b(5111, L"[投影線]", 100);
  b.Group(4101, L"方向", 4, 14, 102, 34)
      .Tile(4001, 8, 24, 46, 10, true)  // left, turning down
      .Tile(4002, 56, 24, 46, 10)       // from below, turning left
      .Tile(4003, 8, 34, 46, 10)        // right, turning down
      .Tile(4004, 56, 34, 46, 10)       // from below, turning right
      .Group(4102, L"方向(逆)", 4, 50, 102, 34)
      .Tile(4005, 8, 60, 46, 10, true)
      .Tile(4006, 56, 60, 46, 10)
      .Tile(4007, 8, 70, 46, 10)
      .Tile(4008, 56, 70, 46, 10)
      .Cancel(86);
  return b.t;
}

}  // namespace

std::vector<TvxDlgTemplate> Tvx_ConstructCmdDlgLayouts() {
  return {Circle(),
          AngleLines({5100, L"[角度線]", L"方向", L"水平", L"垂直", L"水平+垂直", L"平行線", L"2本線", L"間隔:"}),
          AngleLines({5101, L"[相対角度線]", L"基準線との角度", L"平行", L"垂直", L"平行+垂直", L"2重線幅", L"2重線", L"幅:"}), ParallelLines(), DivisionLines(), Points(), Overwrite(),
          Projection()};
}
