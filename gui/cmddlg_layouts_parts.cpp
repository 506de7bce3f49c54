// Layouts of the balloon commands' dialogs.
#include "cmddlg_layout.h"

namespace {

using namespace tvx_cmddlg_layout;

// A label and an edit field on one line: text item `label` names the field `id`.
void LabelledEdit(Builder& b, UINT label, const wchar_t* text, UINT id, int y) {
  // The label sits one unit below the field's top so that its text lines up with the 11-unit-high
  // edit field: for y = 58 the label starts at 59 and the field at 58. Together they span x 8 to
  // 102.
  b.Static(label, text, 8, y + 1, 42, 10).Add(id, L"Edit", L"", kEdit, 52, y, 50, 11);
}

TvxDlgTemplate Balloon() {
  Builder b(5515, L"[ﾊﾞﾙｰﾝ]", 250);
  b.Group(0xFFFF, L"種類", 4, 14, 102, 40)
      .Tile(4001, 8, 24, 30, 10, true)  // one row
      .Tile(4002, 40, 24, 30, 10)       // two rows
      .Tile(4003, 72, 24, 30, 10)       // a part's number
      .Button(4004, L"自動採番", kCheck | WS_GROUP, 8, 38, 46)
      .Button(4005, L"引出線なし", kCheck, 56, 38, 48);
  // The five rows are 14 units apart. Each label has an even text number and its field the next
  // one, so hiding a whole row takes both numbers.
  LabelledEdit(b, 4102, L"初期値:", 4103, 58);
  LabelledEdit(b, 4104, L"直径:", 4105, 72);
  LabelledEdit(b, 4106, L"文字:", 4107, 86);
  LabelledEdit(b, 4108, L"下段文字:", 4109, 100);
  LabelledEdit(b, 4110, L"文字高さ:", 4111, 114);
  // WS_GROUP on 4008 and again on 4010 makes two independent choices, 縦/横 and 上/中/下. Without the
  // second one Windows would treat the five radio buttons as a single group.
  b.Button(4006, L"文字のみ", kCheck, 8, 128, 46)
      .Button(4007, L"高さ参照", kPush, 56, 127, 46, 12)
      .Group(4112, L"部品ﾊﾞﾙｰﾝ", 4, 142, 102, 76)
      .Button(4008, L"縦", kRadio | WS_TABSTOP | WS_GROUP, 8, 152, 30)
      .Button(4009, L"横", kRadio, 40, 152, 30);
  LabelledEdit(b, 4113, L"間隔:", 4114, 166);
  b.Static(4115, L"基準:", 8, 181, 42, 10)
      .Button(4010, L"上", kRadio | WS_TABSTOP | WS_GROUP, 8, 194, 30)
      .Button(4011, L"中", kRadio, 40, 194, 30)
      .Button(4012, L"下", kRadio, 72, 194, 30)
      .Static(4117, L"", 8, 206, 90, 10)
      .Cancel(224);
  // Set after the controls, so 242 is what the returned template carries, whatever the builder
  // stored before.
  b.t.cy = 242;
  return b.t;
}

TvxDlgTemplate BalloonEdit() {
  Builder b(5533, L"[ﾊﾞﾙｰﾝ編集]", 200);
  b.Group(0xFFFF, L"編集", 4, 14, 102, 24)
      .Button(4001, L"整列", kRadio | WS_TABSTOP, 8, 24, 30)
      .Button(4002, L"結合", kRadio, 40, 24, 30)
      .Button(4003, L"引出線", kRadio, 72, 24, 32)
      .Group(4102, L"整列･結合", 4, 40, 102, 110)
      .Static(4103, L"方向:", 8, 51, 40, 10)
      .Button(4004, L"縦", kRadio | WS_TABSTOP | WS_GROUP, 8, 62, 30)
      .Button(4005, L"横", kRadio, 40, 62, 30);
  // The label has 0xFFFF, the usual Win32 id for a static that is not looked up; commands reach
  // only the field, as text 4.
  b.Static(0xFFFF, L"間隔:", 8, 77, 40, 10).Add(4104, L"Edit", L"", kEdit, 52, 76, 50, 11);
  // The combo answers to two numbers, list 1 and text 101, since 4200 + 1 and 4100 + 101 are both
  // 4201.
  b.Static(4105, L"結合位置:", 8, 93, 40, 10).Add(4201, L"ComboBox", L"", kDropList, 52, 92, 50, 60);
  b.Static(0xFFFF, L"揃え:", 8, 109, 40, 10)
      .Button(4006, L"左", kRadio | WS_TABSTOP | WS_GROUP, 8, 120, 30)
      .Button(4007, L"右", kRadio, 40, 120, 30)
      .Cancel(156);
  b.t.cy = 174;
  return b.t;
}

}  // namespace

std::vector<TvxDlgTemplate> Tvx_PartsCmdDlgLayouts() {
  return {Balloon(), BalloonEdit()};
}
