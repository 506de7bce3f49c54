// Layouts of the drawing commands' dialogs: lines and arcs, polylines.
#include "cmddlg_layout.h"

namespace {

using namespace tvx_cmddlg_layout;

// Text 1 is the mode label ("[線分]" / "[円弧]"), text 3 heads the arc methods and shows in arc
// mode only; tiles 4 to 11 are one radio group.
TvxDlgTemplate Line() {
  Builder b(5202, L"", 150);
  b.t.items.erase(b.t.items.begin());
  b.Static(4101, L"[線分]", 4, 2, 100, 10)
      .Button(4001, L"円 弧 へ", kPush, 8, 14, 94, 14)
      .Button(4002, L"元に戻す", kPush, 8, 30, 94, 14)
      .Button(4003, L"前の線分・円弧から連続", kCheck, 8, 46, 94)
      .Add(4103, L"Button", L"円弧の指示", kGroupBox | WS_GROUP, 4, 58, 102, 70, true)
      .Button(4004, L"始点", kRadio | WS_TABSTOP | WS_GROUP, 8, 68, 46)
      .Button(4005, L"3点", kRadio, 56, 68, 46)
      .Button(4006, L"中心", kRadio, 8, 80, 46)
      .Button(4007, L"終点", kRadio, 56, 80, 46)
      .Button(4008, L"角度", kRadio, 8, 92, 46)
      .Button(4009, L"弦の長さ", kRadio, 56, 92, 46)
      .Button(4010, L"方向", kRadio, 8, 104, 46)
      .Button(4011, L"半径", kRadio, 56, 104, 46)
      .Cancel(132);
  return b.t;
}

// Tile 1 switches between line and arc segments; tiles 4 to 10 are one radio group under text 3.
TvxDlgTemplate Pline() {
  Builder b(5203, L"", 160);
  b.t.items.erase(b.t.items.begin());
  b.Static(4101, L"[ﾎﾟﾘﾗｲﾝ]", 4, 2, 100, 10)
      .Group(4102, L"ｵﾌﾟｼｮﾝ", 4, 14, 102, 58)
      .Button(4001, L"円  弧", kPush, 8, 24, 94, 14)
      .Button(4002, L"1ｽﾃｯﾌﾟ後退", kPush, 8, 40, 94, 14)
      .Button(4003, L"図形閉じる", kPush, 8, 56, 94, 14)
      .Group(4103, L"指定", 4, 76, 102, 58)
      .Button(4004, L"2点目", kRadio | WS_TABSTOP | WS_GROUP, 8, 86, 46)
      .Button(4005, L"中心", kRadio, 56, 86, 46)
      .Button(4006, L"終点", kRadio, 8, 98, 46)
      .Button(4007, L"角度", kRadio, 56, 98, 46)
      .Button(4008, L"弦の長さ", kRadio, 8, 110, 46)
      .Button(4009, L"方向", kRadio, 56, 110, 46)
      .Button(4010, L"半径", kRadio, 8, 122, 46)
      .Cancel(140);
  return b.t;
}

// Tiles 1 to 4 and 13 choose the mode; 5 and 6 (group text 2) the second axis, shown in turn with
// 10 to 12 (how an arc starts) in the same place; 7 to 9 (group text 5) the arc's ends.
TvxDlgTemplate Ellipse() {
  Builder b(5204, L"[楕円]", 170);
  b.Button(4001, L"軸指定", kRadio | WS_TABSTOP | WS_GROUP, 8, 14, 46)
      .Button(4002, L"円弧", kRadio, 56, 14, 46)
      .Button(4003, L"中心", kRadio, 8, 26, 46)
      .Button(4004, L"等角円", kRadio, 56, 26, 46)
      .Button(4013, L"平行四辺内接", kRadio, 8, 38, 94)
      .Group(4102, L"軸の設定", 4, 52, 102, 40)
      .Button(4005, L"軸の距離", kRadio | WS_TABSTOP | WS_GROUP, 8, 62, 46)
      .Button(4006, L"回転", kRadio, 56, 62, 46)
      .Button(4010, L"軸の1点目", kRadio | WS_TABSTOP | WS_GROUP, 8, 62, 46)
      .Button(4011, L"中心", kRadio, 56, 62, 46)
      .Button(4012, L"等角円", kRadio, 8, 74, 46)
      .Group(4105, L"開始角", 4, 96, 102, 40)
      .Button(4007, L"角度", kRadio | WS_TABSTOP | WS_GROUP, 8, 106, 46)
      .Button(4008, L"ﾊﾟﾗﾒｰﾀ", kRadio, 56, 106, 46)
      .Button(4009, L"中心角", kRadio, 8, 118, 46)
      .Cancel(146);
  return b.t;
}

// Text 3 is the fit tolerance's edit field.
TvxDlgTemplate Spline() {
  Builder b(5208, L"[ｽﾌﾟﾗｲﾝ]", 96);
  b.Group(4101, L"ｵﾌﾟｼｮﾝ", 4, 14, 102, 40)
      .Button(4001, L"1ｽﾃｯﾌﾟ後退", kPush, 8, 24, 94, 12)
      .Button(4002, L"閉じる", kPush, 8, 38, 94, 12)
      .Static(4102, L"ﾌｨｯﾄ許容差:", 8, 60, 50, 10)
      .Add(4103, L"Edit", L"", kEdit, 58, 59, 44, 11)
      .Cancel(78);
  return b.t;
}

}  // namespace

std::vector<TvxDlgTemplate> Tvx_DrawCmdDlgLayouts() {
  return {Line(), Pline(), Ellipse(), Spline()};
}
