// Layouts of the drawing module's shape commands: rectangles, centre lines, polygons, donuts,
// ruled frames and ovals.
#include "cmddlg_layout.h"

namespace {

using namespace tvx_cmddlg_layout;

// Tiles 1 to 10 are picture tiles: the two-corner type, then the nine placement points.
TvxDlgTemplate Rectangle() {
  Builder b(5200, L"[長方形]", 170);
  b.Static(4101, L"ﾀｲﾌﾟ", 4, 14, 100, 10).Tile(4001, 8, 26, 24, 24, true);
  // Fills a 3 by 3 grid row by row, so the tile number follows from row and column. For n = 5 the
  // column is 2 and the row 1, which puts tile 4007 at (80, 38). The last row ends at 65, just
  // above the check box at 68.
  for (int n = 0; n < 9; ++n) b.Tile(4002 + n, 36 + 22 * (n % 3), 24 + 14 * (n / 3), 20, 13);
  // Each RR tile serves the field on its own row: 4012 goes with 4103, 4013 with 4106 and 4014
  // with 4108. The tile is 13 high against the field's 11 and starts one unit higher, which
  // centres it on the field.
  b.Button(4011, L"ﾎﾟﾘﾗｲﾝ", kCheck, 8, 68, 60)
      .Static(4102, L"角度", 8, 82, 24, 10)
      .Add(4103, L"Edit", L"", kEdit, 34, 81, 50, 11)
      .Button(4012, L"RR", kPick, 86, 80, 16, 13)
      .Static(4104, L"距離", 8, 96, 24, 10)
      .Static(4105, L"横:", 8, 108, 24, 10)
      .Add(4106, L"Edit", L"", kEdit, 34, 107, 50, 11)
      .Button(4013, L"RR", kPick, 86, 106, 16, 13)
      .Static(4107, L"縦:", 8, 122, 24, 10)
      .Add(4108, L"Edit", L"", kEdit, 34, 121, 50, 11)
      .Button(4014, L"RR", kPick, 86, 120, 16, 13)
      .Button(4015, L"ｸﾘｱ", kPush, 34, 136, 50, 11)
      .Cancel(152);
  return b.t;
}

// Combo 1 (text 101) is the GUI's line-type combo, shown when the line-type table is in use; tile
// 2 takes its place otherwise.
TvxDlgTemplate Center() {
  Builder b(5201, L"[中心線]", 140);
  // Combo 4201 and check box 4002 share the position (50, 41), so just one of them may be visible
  // at a time. Tile numbers do not follow the screen order here: 4005 stands above 4003 and 4004,
  // whose WS_GROUP keeps the radio pair separate from the check boxes.
  b.Group(4101, L"設定", 4, 14, 102, 104)
      .Static(4102, L"角度:", 8, 26, 40, 10)
      .Add(4103, L"Edit", L"", kEdit, 50, 25, 34, 11)
      .Button(4001, L"RR", kPick, 86, 24, 16, 13)
      .Static(4104, L"線種:", 8, 42, 40, 10)
      .Add(4201, L"ComboBox", L"", kLineCombo, 50, 41, 52, 60, true)
      .Button(4002, L"ACAD現在値", kCheck, 50, 41, 52)
      .Static(4105, L"飛び出比率:", 8, 58, 40, 10)
      .Add(4106, L"Edit", L"", kEdit, 50, 57, 52, 11)
      .Button(4005, L"ｵﾌﾟｼｮﾝ", kCheck, 8, 74, 90)
      .Button(4003, L"中心を指示", kRadio | WS_TABSTOP | WS_GROUP, 16, 88, 80)
      .Button(4004, L"2点を指示", kRadio, 16, 100, 80)
      .Cancel(122);
  return b.t;
}

// Text 101 is an editable combo holding the numbers 3 to 12.
TvxDlgTemplate Polygon() {
  Builder b(5206, L"[多角形]", 110);
  // The WS_GROUP on 4001 and on 4003 keeps the two radio pairs apart, so choosing 内接 or 外接 leaves
  // the choice between centre and edge alone. The combo's height of 80 includes its dropped list.
  b.Static(0xFFFF, L"ｴｯｼﾞの数:", 8, 16, 44, 10)
      .Add(4201, L"ComboBox", L"", kDropDown, 54, 15, 48, 80)
      .Group(4101, L"指示", 4, 30, 102, 24)
      .Button(4001, L"中 心", kRadio | WS_TABSTOP | WS_GROUP, 8, 40, 46)
      .Button(4002, L"ｴｯｼﾞ", kRadio, 56, 40, 46)
      .Group(4102, L"ｵﾌﾟｼｮﾝ", 4, 58, 102, 24)
      .Button(4003, L"内 接", kRadio | WS_TABSTOP | WS_GROUP, 8, 68, 46)
      .Button(4004, L"外 接", kRadio, 56, 68, 46)
      .Cancel(90);
  return b.t;
}

TvxDlgTemplate Donut() {
  Builder b(5207, L"[ﾄﾞｰﾅﾂ]", 100);
  // Tile 4001 picks for field 4103 and tile 4002 for field 4105; a new row needs its own tile
  // number and its own pair of text numbers.
  b.Static(4102, L"内径:", 8, 16, 30, 10)
      .Add(4103, L"Edit", L"", kEdit, 40, 15, 44, 11)
      .Button(4001, L"RR", kPick, 86, 14, 16, 13)
      .Static(4104, L"外径:", 8, 32, 30, 10)
      .Add(4105, L"Edit", L"", kEdit, 40, 31, 44, 11)
      .Button(4002, L"RR", kPick, 86, 30, 16, 13)
      .Button(4003, L"塗り潰し", kCheck, 8, 48, 90)
      .Cancel(66);
  return b.t;
}

// Tiles 1 to 8 are picture tiles of the hanging corner and row order; the lists are text 101 and
// 102.
TvxDlgTemplate Frame() {
  Builder b(5209, L"[罫線作成]", 200);
  b.Group(4101, L"ﾀｲﾌﾟ", 4, 14, 102, 38).Tile(4001, 8, 24, 22, 12, true);
  // Starts at 1 because the first tile, with its extra flag, is added above. The tiles lie four to
  // a row: n = 5 gives 4006 at (32, 38). An eighth pass would produce 4009, which is already the
  // check box below.
  for (int n = 1; n < 8; ++n) b.Tile(4001 + n, 8 + 24 * (n % 4), 24 + 14 * (n / 4), 22, 12);
  // The list boxes are not given LBS_SORT, the style under which LB_ADDSTRING sorts new lines in
  // instead of appending them, so the pitches can keep the order of entry.
  b.Button(4009, L"外枠あり", kCheck, 8, 54, 90)
      .Group(4102, L"ﾋﾟｯﾁ入力", 4, 66, 102, 98)
      .Static(4103, L"列:", 8, 78, 20, 10)
      .Add(4104, L"Edit", L"", kEdit, 8, 88, 46, 11)
      .Add(4201, L"ListBox", L"", WS_BORDER | WS_VSCROLL | WS_TABSTOP, 8, 102, 46, 40)
      .Static(4105, L"行:", 56, 78, 20, 10)
      .Add(4106, L"Edit", L"", kEdit, 56, 88, 46, 11)
      .Add(4202, L"ListBox", L"", WS_BORDER | WS_VSCROLL | WS_TABSTOP, 56, 102, 46, 40)
      .Button(4010, L"ｸ ﾘ ｱ", kPush, 30, 146, 50, 12)
      .Button(4011, L"1:1で作図", kCheck, 8, 166, 90)
      .Button(4012, L"ﾘｽﾄ保持", kCheck, 8, 178, 90)
      .Cancel(190);
  b.t.cy = 208;
  return b.t;
}

TvxDlgTemplate Oval() {
  Builder b(5210, L"[長円]", 200);
  // The unnamed box 4109 is added with an explicit WS_GROUP, which lets the text functions treat
  // it as the head of a group: its frame covers y 134 to 178 and so takes in the centre-line
  // controls but not the cancel button at 182. Combo 4201 and check box 4011 lie on the same spot
  // and are meant to be shown in turn.
  b.Group(4101, L"指示", 4, 14, 102, 40)
      .Tile(4001, 8, 24, 22, 14, true)
      .Tile(4002, 32, 24, 22, 14)
      .Tile(4003, 56, 24, 22, 14)
      .Tile(4004, 80, 24, 22, 14)
      .Button(4005, L"ﾎﾟﾘﾗｲﾝ", kCheck, 8, 40, 90)
      .Group(4102, L"入力", 4, 56, 102, 76)
      .Button(4009, L"直径で入力", kCheck, 8, 66, 90)
      .Static(4103, L"半径:", 8, 80, 26, 10)
      .Add(4104, L"Edit", L"", kEdit, 36, 79, 48, 11)
      .Button(4006, L"RR", kPick, 86, 78, 16, 13)
      .Static(4105, L"距離:", 8, 94, 26, 10)
      .Add(4106, L"Edit", L"", kEdit, 36, 93, 48, 11)
      .Button(4007, L"RR", kPick, 86, 92, 16, 13)
      .Button(4012, L"ｸﾘｱ", kPush, 36, 106, 48, 11)
      .Static(4107, L"角度:", 8, 120, 26, 10)
      .Add(4108, L"Edit", L"", kEdit, 36, 119, 48, 11)
      .Button(4008, L"RR", kPick, 86, 118, 16, 13)
      .Add(4109, L"Button", L"", kGroupBox | WS_GROUP, 4, 134, 102, 44)
      .Button(4010, L"中心線", kCheck, 8, 142, 90)
      .Static(4110, L"線種:", 8, 158, 24, 10)
      .Add(4201, L"ComboBox", L"", kLineCombo, 34, 157, 68, 60, true)
      .Button(4011, L"ACAD現在値", kCheck, 34, 157, 68)
      .Cancel(182);
  b.t.cy = 200;
  return b.t;
}

}  // namespace

std::vector<TvxDlgTemplate> Tvx_ShapeCmdDlgLayouts() {
  return {Rectangle(), Center(), Polygon(), Donut(), Frame(), Oval()};
}
