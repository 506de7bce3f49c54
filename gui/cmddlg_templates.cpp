// The command dialogs' templates: the GUI module's dialog resources, given as data, and the key
// table that names them. Templates without a layout of their own show their caption and the
// cancel button; each command's layout is added with the command that reads it.
#include <dlfcn.h>

#include <set>

#include "cmddlg_layout.h"

namespace {

using namespace tvx_cmddlg_layout;

// Row order is free, but the row count is tied to kTvxCmdDlgKeyCount: too many rows fail to
// compile, and missing ones become zero rows whose null caption makes registration pass over them.
// The caption has three states: text gives a fallback panel with that caption, L"" gives one
// without a caption item, and nullptr gives no fallback at all. Captions are not unique (5500 and
// 5510 share one), so look a command up by key or template id.
const TvxCmdDlgKey kKeys[kTvxCmdDlgKeyCount] = {
    {L"CMDCHAMFER", 5300, L"[C面取]"},
    {L"CMDFILLET", 5301, L"[R面取]"},
    {L"CMDDIMLENG", 5500, L"[長さ寸法]"},
    {L"CMDDIMDIA", 5501, L"[直径･半径寸法]"},
    {L"CMDDIMANG", 5502, L"[角度寸法]"},
    {L"CMDDIMARC", 5503, L"[円弧長寸法]"},
    {L"CMDDIMOBL", 5505, L"[斜め引出寸法]"},
    {L"CMDRECTANG", 5200, L"[長方形]"},
    {L"CMDCENTER", 5201, L"[中心線]"},
    {L"CMDLINEAP", 5100, L"[角度線]"},
    {L"CMDCOORD", 531, L""},
    {L"CMDLINEAP2", 5101, L"[相対角度線]"},
    {L"CMDLINELD1", 5104, L"[距離指定平行線]"},
    {L"CMDLINE", 5202, L"[線分]"},
    {L"CMDPLINE", 5203, L"[ﾎﾟﾘﾗｲﾝ]"},
    {L"CMDELLIPSE", 5204, L"[楕円]"},
    {L"CMDCIRCLE", 5205, L"[円]"},
    {L"CMDPOLYGON", 5206, L"[多角形]"},
    {L"CMDDONUT", 5207, L"[ﾄﾞｰﾅﾂ]"},
    {L"CMDSPLINE", 5208, L"[ｽﾌﾟﾗｲﾝ]"},
    {L"CMDWAKU", 5209, L"[罫線作成]"},
    {L"CMDOVAL", 5210, L"[長円]"},
    {L"CMDTEXT", 5401, L"[文字記入]"},
    {L"CMDCOPY", 5302, L"[ｺﾋﾟｰ/移動/回転]"},
    {L"CMDMIRROR", 5303, L"[ﾐﾗｰ]"},
    {L"CMDOVERW", 5108, L"[上書き]"},
    {L"CMDSYMBOL", 5601, L"[ｼﾝﾎﾞﾙ配置]"},
    {L"CMDDOT", 5109, L"[点]"},
    {L"CMDDIVL", 5110, L"[等分割線]"},
    {L"CMDTOUEI", 5111, L"[投影線]"},
    {L"CMDARRAY", 5304, L"[配列複写]"},
    {L"CMDMULTI", 5305, L"[基準ﾏﾙﾁ編集]"},
    {L"CMDLENHEN", 5306, L"[伸縮]"},
    {L"CMDMENCHG", 5307, L"[C面取変更]"},
    {L"CMDOFFSET", 5308, L"[ｵﾌｾｯﾄ]"},
    {L"CMDKAKUDAI", 5309, L"[拡大縮小]"},
    {L"CMDDIMLD2", 5510, L"[長さ寸法]"},
    {L"CMDDIMHLF", 5511, L"[半断面寸法]"},
    {L"CMDBREAK", 5310, L"[分割]"},
    {L"CMDDIMCHAM", 5512, L"[C面取寸法]"},
    {L"CMDDIMORD", 5513, L"[累進寸法]"},
    {L"CMDDIMLDR", 5514, L"[引出線]"},
    {L"CMDDIMBAL", 5515, L"[ﾊﾞﾙｰﾝ]"},
    {L"CMDARCHG", 5516, L"[端末記号変更]"},
    {L"CMDARCHGSTD", 5520, L"[端末記号変更]"},
    {L"CMDTEXTS2", 5402, L"[接頭語]"},
    {L"CMDDIMCTH", 5517, L"[寸法値高変更]"},
    {L"CMDBNDMOD", 5518, L"[境界調整]"},
    {L"CMDFRAME", 5622, L"[図枠登録]"},
    {L"CMDDETAIL", 5623, L"[切取ｺﾋﾟｰ]"},
    {L"CMDDETAILS", 5626, nullptr},
    {L"CMDPROP", 5624, L"[断面性能]"},
    {L"CMDDIMPAR", 5519, L"[平行2直線寸法]"},
    {L"CMDINS", 5625, L"[図形配置]"},
    {L"CMDTXTSPC", 5403, L"[文字均等割付]"},
    {L"CMDTRIM", 5311, L"[ﾄﾘﾑ]"},
    {L"CMDEDIST", 5629, L"[2要素間距離]"},
    {L"CMDINERTIA", 5628, L"[慣性モーメント]"},
    {L"CMDSPMLMOD", 5627, L"[ｽｰﾊﾟｰﾏﾙﾁ変形]"},
    {L"CMDEDITDIM", 5630, L"[寸法図形編集]"},
    {L"CMDDIMARCNEW", 5504, L"[円弧長寸法]"},
    {L"CMDWELDSYM", 5631, L"[溶接記号作成]"},
    {L"CMDWELDMOD", 5632, nullptr},
    {L"CMDDIMBALEDIT", 5533, L"[ﾊﾞﾙｰﾝ編集]"},
    {L"CMDPARTS", 5634, L"[部品配置]"},
};

// Ids come in series that the other layouts follow too: buttons from 4001, texts, edits and group
// boxes from 4101, lists from 4201. Captions repeat between the two trim boxes, so only the id
// tells 4002 from 4004.
TvxDlgTemplate Chamfer() {
  Builder b(5300, L"[C面取]", 190);
  // The last constructor argument is the panel height, 190 here, and the cancel row at 174 has to
  // stay inside it. The first radio button of each set carries WS_TABSTOP: Tab enters the set
  // there, and the arrow keys move within it.
  b.Group(4101, L"面取距離", 4, 14, 102, 36)
      .Static(4102, L"距離1:", 8, 24, 30, 10)
      .Add(4103, L"Edit", L"", kEdit, 40, 23, 60, 11)
      .Static(4104, L"距離2:", 8, 36, 30, 10)
      .Add(4105, L"Edit", L"", kEdit, 40, 35, 60, 11)
      .Button(4001, L"下書線無視", kCheck, 8, 54)
      .Group(4106, L"1点指示", 4, 66, 102, 30)
      .Button(4002, L"ﾄﾘﾑ", kRadio | WS_TABSTOP, 8, 76)
      .Button(4003, L"非ﾄﾘﾑ", kRadio, 8, 86)
      .Group(4107, L"2点指示", 4, 98, 102, 50)
      .Button(4004, L"ﾄﾘﾑ", kRadio | WS_TABSTOP, 8, 108)
      .Button(4005, L"1要素目ﾄﾘﾑ", kRadio, 8, 118)
      .Button(4006, L"2要素目ﾄﾘﾑ", kRadio, 8, 128)
      .Button(4007, L"非ﾄﾘﾑ", kRadio, 8, 138)
      .Group(4108, L"距離の入力", 4, 150, 102, 20)
      .Button(4008, L"毎回行う", kCheck, 8, 158)
      .Cancel(174);
  return b.t;
}

// The break panel: its combo box is also its text item 101 (4100 + 101 = list 1).
TvxDlgTemplate Break() {
  Builder b(5310, L"[分割]", 100);
  // The combo box height of 60 covers its dropped list, not the closed field. That is why 65 + 60
  // = 125 may pass the panel height of 100.
  b.Group(4101, L"設定", 4, 14, 102, 66)
      .Button(4001, L"分割", kRadio | WS_TABSTOP, 8, 24)
      .Button(4002, L"部分削除", kRadio, 8, 34)
      .Button(4003, L"線種変更", kRadio, 8, 44)
      .Button(4004, L"ACAD現在値", kCheck, 8, 54)
      .Static(4102, L"線種:", 8, 66, 24, 10)
      .Add(4201, L"ComboBox", L"", kDropDown, 34, 65, 68, 60)
      .Cancel(84);
  return b.t;
}

// Ids do not follow the screen here: check box 4014 stands above 4010 to 4013. Keep the numbers
// when moving a control, since the id is what identifies it.
TvxDlgTemplate DimLength() {
  Builder b(5500, L"[長さ寸法]", 260);
  // The box holds two independent choices. 4001 to 4003 pick the direction; 4005 to 4007 need
  // their own WS_GROUP because no new group box separates them, and without it they would join the
  // direction buttons' group.
  b.Group(4101, L"方向・ﾀｲﾌﾟ", 4, 14, 102, 56)
      .Button(4001, L"水平･垂直", kRadio | WS_TABSTOP, 8, 24)
      .Button(4002, L"平行", kRadio, 8, 34)
      .Button(4003, L"指定角", kRadio, 8, 44, 40)
      .Add(4102, L"Edit", L"", kEdit, 50, 44, 34, 11)
      .Button(4004, L"RR", kPick, 86, 43, 16, 13)
      .Button(4005, L"単", kRadio | WS_GROUP | WS_TABSTOP, 8, 58, 28)
      .Button(4006, L"連", kRadio, 38, 58, 28)
      .Button(4007, L"並", kRadio, 68, 58, 28)
      .Group(4103, L"寸法値･精度", 4, 72, 102, 110)
      .Button(4008, L"位置指定", kCheck, 8, 82)
      .Static(4104, L"TAD", 8, 95, 20, 10)
      .Add(4201, L"ComboBox", L"", kDropList, 30, 94, 70, 60)
      .Static(4105, L"FIT", 8, 109, 20, 10)
      .Add(4202, L"ComboBox", L"", kDropList, 30, 108, 70, 60)
      .Static(4106, L"MOV", 8, 123, 20, 10)
      .Add(4203, L"ComboBox", L"", kDropList, 30, 122, 70, 60)
      .Static(4107, L"GAP", 8, 137, 20, 10)
      .Add(4108, L"Edit", L"", kEdit, 30, 136, 70, 11)
      .Static(4109, L"精度:", 8, 151, 20, 10)
      .Button(4009, L"0省略", kCheck, 30, 150, 40)
      .Add(4204, L"ComboBox", L"", kDropList, 70, 150, 32, 60)
      .Static(4110, L"値:", 8, 166, 20, 10)
      .Add(4111, L"Edit", L"", kEdit, 30, 165, 70, 11)
      .Button(4014, L"Φを付ける", kCheck, 8, 184)
      .Group(4112, L"寸法許容差", 4, 196, 102, 46)
      .Button(4010, L"軸", kRadio | WS_TABSTOP, 8, 206, 30)
      .Button(4011, L"穴", kRadio, 40, 206, 30)
      .Static(4113, L"記号", 8, 218, 20, 10)
      .Add(4205, L"ComboBox", L"", kDropDown, 30, 217, 70, 60)
      .Button(4012, L"上限･下限", kCheck, 8, 230, 46)
      .Static(4114, L"上限:", 8, 244, 20, 10)
      .Add(4115, L"Edit", L"", kEdit, 30, 243, 28, 11)
      .Static(4116, L"下限:", 60, 244, 20, 10)
      .Add(4117, L"Edit", L"", kEdit, 78, 243, 24, 11)
      .Button(4013, L"0省略", kCheck, 56, 230, 46)
      .Cancel(258);
  // Replaces the height of 260 given to the constructor: the cancel row starts at 258 and needs
  // the space down to 276.
  b.t.cy = 276;
  return b.t;
}

TvxDlgTemplate Text() {
  Builder b(5401, L"[文字記入]", 300);
  b.Group(4101, L"基点", 4, 14, 102, 70);
  // Lays the buttons out five to a row, 19 units apart across and 16 down, with ids 4001 to 4013.
  // For n = 7 both the column and the row are 1, so 4007 lands at x = 8 + 19 = 27, y = 24 + 16 =
  // 40.
  for (int n = 1; n <= 13; ++n)
    b.Add(4000 + n, L"Button", L"", kRadio, 8 + ((n - 1) % 5) * 19, 24 + ((n - 1) / 5) * 16, 16, 14, true);
  // The fixed ids go on where the loop ends, so a 14th button in the grid would collide with 4014.
  b.Button(4014, L"ﾌｨｯﾄ", kRadio, 48, 56, 50)
      .Button(4015, L"両端揃え", kRadio, 48, 68, 50)
      .Button(4023, L"均等割付", kCheck, 8, 86)
      .Group(4102, L"指定", 4, 98, 102, 78)
      .Static(4103, L"高さ(mm):", 8, 108, 40, 10)
      .Add(4201, L"ComboBox", L"", kDropDown, 48, 107, 36, 60)
      .Button(4016, L"RR", kPick, 86, 106, 16, 13)
      .Static(4104, L"角度:", 8, 122, 40, 10)
      .Add(4105, L"Edit", L"", kEdit, 48, 121, 36, 11)
      .Button(4017, L"RR", kPick, 86, 120, 16, 13)
      .Static(4106, L"ｽﾀｲﾙ:", 8, 136, 40, 10)
      .Add(4202, L"ComboBox", L"", kDropList, 48, 135, 36, 60)
      .Button(4018, L"ｽﾀｲﾙ設定", kPush, 86, 135, 16, 11)
      .Static(4107, L"改行幅(mm):", 8, 150, 40, 10)
      .Add(4203, L"ComboBox", L"", kDropDown, 48, 149, 36, 60)
      .Button(4019, L"RR", kPick, 86, 148, 16, 13)
      .Button(4020, L"文字参照", kPush, 8, 162, 60, 12)
      .Add(4108, L"Button", L"文字列", kGroupBox | WS_GROUP, 4, 178, 102, 90, true)
      .Add(4204, L"SysTreeView32", L"", kTree, 8, 188, 94, 60, true)
      .Add(4021, L"Button", L"登録", kPush, 8, 250, 44, 12, true)
      .Add(4022, L"Button", L"削除", kPush, 56, 250, 44, 12, true)
      .Cancel(272)
      .Button(4024, L"ソート", kCheck, 8, 288, 30)
      .Button(4025, L"上へ", kPush, 40, 288, 30, 11)
      .Button(4026, L"下へ", kPush, 72, 288, 30, 11);
  return b.t;
}

// The narrow text dialogs, whose caption is text 1 (the suffix command relabels its own).
Builder NarrowText(UINT id, const TCHAR* caption, int cy) {
  // Relies on the constructor having already put the caption in as the first item; front() below
  // needs it there.
  Builder b(id, caption, cy);
  b.t.cx = 74;
  // The caption takes id 4101, so the callers number their own texts from 4102.
  b.t.items.front().id = 4101;
  b.t.items.front().cx = 66;
  return b;
}

TvxDlgTemplate TextAffix() {
  Builder b = NarrowText(5402, L"[接頭語]", 211);
  // The cancel button is placed by hand to centre it in the narrow panel: 12 + 50 + 12 = 74.
  b.Group(4102, L"文字列", 4, 14, 66, 168)
      .Add(4201, L"SysTreeView32", L"", kTree, 8, 24, 58, 136)
      .Add(4001, L"Button", L"登録", kPush, 8, 164, 28, 12)
      .Add(4002, L"Button", L"削除", kPush, 38, 164, 28, 12)
      .Add(kTvxCancelId, L"Button", L"ｷｬﾝｾﾙ", kPush, 12, 190, 50, 14);
  return b.t;
}

TvxDlgTemplate TextSpacing() {
  Builder b = NarrowText(5403, L"[文字均等割付]", 296);
  // Three radio sets share this panel: 4001 and 4002, 4005 and 4006, 4007 to 4010. 4003 and 4004
  // lie in the first box but are independent check boxes.
  b.Group(4102, L"ｵﾌﾟｼｮﾝ", 4, 14, 66, 56)
      .Button(4001, L"2点を指示", kRadio | WS_TABSTOP, 8, 24, 58)
      .Button(4002, L"領域を指示", kRadio, 8, 35, 58)
      .Button(4003, L"文字を分解", kCheck, 8, 46, 58)
      .Button(4004, L"自動選択", kCheck, 8, 57, 58)
      .Group(4103, L"垂直方向", 4, 74, 66, 50)
      .Button(4005, L"中央配置", kRadio | WS_TABSTOP, 8, 84, 58)
      .Button(4006, L"ｵﾌｾｯﾄ", kRadio, 8, 95, 58)
      .Static(4104, L"Ｙ：", 12, 108, 14, 10)
      .Add(4105, L"Edit", L"", kEdit, 28, 107, 38, 11)
      .Group(4106, L"水平方向", 4, 128, 66, 100)
      .Button(4007, L"中央配置", kRadio | WS_TABSTOP, 8, 138, 58)
      .Button(4008, L"ｵﾌｾｯﾄ", kRadio, 8, 149, 58)
      .Button(4009, L"ﾏｰｼﾞﾝ指定", kRadio, 8, 160, 58)
      .Button(4010, L"余白1文字", kRadio, 8, 171, 58)
      .Static(4107, L"Ｘ：", 12, 186, 14, 10)
      .Add(4108, L"Edit", L"", kEdit, 28, 185, 38, 11)
      .Static(4109, L"Ｙ：", 12, 200, 14, 10)
      .Add(4110, L"Edit", L"", kEdit, 28, 199, 38, 11)
      .Add(kTvxCancelId, L"Button", L"ｷｬﾝｾﾙ", kPush, 12, 236, 50, 14);
  return b.t;
}

// Fills the template directly instead of going through Builder, for two panels: 5601 without and
// 5634 with the parts box. The controls common to both keep the same ids in each.
TvxDlgTemplate Symbol(UINT id, const wchar_t* caption, bool parts) {
  TvxDlgTemplate t;
  t.id = id;
  t.caption = L"";
  // WS_CHILD makes the panel a child window, so it needs a parent. DS_SETFONT declares that the
  // template names its own font, the face and size set below.
  t.style = WS_CHILD | DS_SETFONT;
  t.cx = 110;
  t.cy = parts ? 230 : 180;
  t.font = L"ＭＳ ゴシック";
  t.pointSize = 9;
  auto add = [&](UINT cid, const wchar_t* cls, const wchar_t* text, DWORD style, int x, int y, int cx, int cy,
                 bool hidden = false, DWORD ex = 0) {
    // The item takes ex before hidden, the reverse of the lambda's parameters.
    t.items.push_back({cid, cls, text, style, x, y, cx, cy, ex, hidden});
  };
  // The caption control is text 1 here.
  add(4101, L"Static", caption, SS_LEFT, 4, 2, 100, 10);
  // Items are listed from top to bottom, not by id, so 4111 comes ahead of 4102. In a dialog the
  // list order is also the Tab order.
  add(4111, L"Button", L"ｲﾒｰｼﾞ", kGroupBox | WS_GROUP, 4, 14, 102, 62);
  // Starts hidden and disabled. It is the one item with an extended style, hence the two extra
  // arguments.
  add(4102, L"Static", L"DWGVIEW", SS_LEFT | WS_DISABLED, 8, 24, 94, 36, true, WS_EX_STATICEDGE);
  add(4001, L"Button", L"ｼﾝﾎﾞﾙ選択", kPush, 8, 62, 94, 12);
  add(4103, L"Button", L"倍率/回転角", kGroupBox | WS_GROUP, 4, 78, 102, 50);
  add(4104, L"Static", L"X:", SS_LEFT, 8, 89, 20, 10);
  add(4105, L"Edit", L"", kEdit, 30, 88, 60, 11);
  // Sits flush against its edit field, 30 + 60 = 90. The two spin controls take ids from the
  // button series.
  add(4002, L"msctls_updown32", L"Spin1", kSpin, 90, 88, 10, 11);
  add(4106, L"Static", L"Y:", SS_LEFT, 8, 102, 20, 10);
  add(4107, L"Edit", L"", kEdit, 30, 101, 60, 11);
  add(4003, L"msctls_updown32", L"Spin1", kSpin, 90, 101, 10, 11);
  add(4108, L"Static", L"角度:", SS_LEFT, 8, 115, 20, 10);
  add(4109, L"Edit", L"", kEdit, 30, 114, 52, 11);
  add(4004, L"Button", L"RR", kPick, 86, 113, 16, 13);
  add(4110, L"Button", L"既存の同名部品", kGroupBox | WS_GROUP, 4, 130, 102, 22);
  add(4005, L"Button", L"同名部品を上書き", kCheck, 8, 140, 94, 10);
  // The extra box continues the id series (4112, 4006) rather than renumbering, and fills the 50
  // units by which this variant is taller.
  if (parts) {
    add(4112, L"Button", L"部品情報", kGroupBox | WS_GROUP, 4, 154, 102, 52);
    add(4201, L"ComboBox", L"", kDropList, 8, 164, 94, 60);
    add(4113, L"Static", L"部品番号:", SS_LEFT, 8, 180, 40, 10);
    add(4114, L"Edit", L"", kEdit, 48, 179, 54, 11);
    add(4006, L"Button", L"", kPick, 8, 192, 16, 13);
    add(4007, L"Button", L"", kPick, 28, 192, 16, 13);
  }
  // Centred by 30 + 50 + 30 = 110. It ends at 226 of 230 with the parts box and at 174 of 180
  // without it.
  add(kTvxCancelId, L"Button", L"ｷｬﾝｾﾙ", kPush, 30, parts ? 212 : 160, 50, 14);
  return t;
}

// A template whose layout its command has not fixed yet: the caption and the cancel button.
TvxDlgTemplate Plain(UINT id, const wchar_t* caption) {
  Builder b(id, caption, 40);
  b.Cancel(18);
  return b.t;
}

// Turns the module handle into the name that templates are registered under; a null handle gives
// an empty name instead of a lookup.
std::wstring ModuleKey() {
  HINSTANCE inst = Tvx_GuiInstance();
  return inst ? tvx_module_file_name(inst) : std::wstring();
}

}  // namespace

// The array has no end marker: callers must stop after kTvxCmdDlgKeyCount rows. It is static data,
// so the pointer stays valid and must not be freed.
const TvxCmdDlgKey* Tvx_CmdDlgKeys() {
  return kKeys;
}

// The lookup runs once, on the first call, and its result is kept. A null result is kept as well,
// so a failed lookup is not tried again.
HINSTANCE Tvx_GuiInstance() {
  // The module that holds this code: the loaded file's own name (the GUI is also loaded under a
  // second name), or the main program when the code is linked into it.
  static HINSTANCE inst = [] {
    Dl_info info{};
    // The function's own address identifies the module; dladdr returns 0 when it finds no module
    // for it.
    if (!dladdr(reinterpret_cast<void*>(&Tvx_GuiInstance), &info) || !info.dli_fname) return HINSTANCE{};
    std::string path = info.dli_fname;
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole string is
    // taken.
    std::string base = path.substr(path.find_last_of('/') + 1);
    // Only finds a module that is already loaded and adds no reference, so the handle must not be
    // released by callers.
    return static_cast<HINSTANCE>(GetModuleHandleW(std::wstring(base.begin(), base.end()).c_str()));
  }();
  return inst;
}

// Works from the specific to the general: the layouts built here, then those of
// Tvx_MoreCmdDlgLayouts, then plain panels for the keys still without one. The set made carries
// the ids from step to step, so the fallback loop must stay last.
void Tvx_RegisterCmdDlgTemplates() {
  static std::set<std::wstring> done;
  std::wstring module = ModuleKey();
  // insert reports false for a name already present, so a repeated call ends here. The name is
  // entered before any template is registered.
  if (!done.insert(module).second) return;
  // Registration goes by module name and the lookup below by handle; both derive from the same
  // kept instance.
  HINSTANCE inst = Tvx_GuiInstance();
  std::set<UINT> made;
  for (const TvxDlgTemplate& t : {Chamfer(), Break(), DimLength(), Text(), TextAffix(), TextSpacing(),
                                  Symbol(5601, L"[ｼﾝﾎﾞﾙ配置]", false),
                                  Symbol(5634, L"[部品配置]", true)}) {
    tvx_register_dialog(module, t);
    made.insert(t.id);
  }
  // Neither this loop nor the one above consults made, so an id present in both lists would be
  // registered twice.
  for (const TvxDlgTemplate& t : Tvx_MoreCmdDlgLayouts()) {
    tvx_register_dialog(module, t);
    made.insert(t.id);
  }
  for (const TvxCmdDlgKey& k : kKeys) {
    // Drops the null captions (5626 and 5632) and the ids that have a real layout, such as 5300.
    // Testing for null first also makes the *k.caption below valid.
    if (!k.caption || made.count(k.templateId)) continue;
    // The coordinate panel belongs to the command line, which registers its own layout.
    if (tvx_find_dialog(inst, k.templateId)) continue;
    TvxDlgTemplate t = Plain(k.templateId, k.caption);
    // Reached for 531 only when no layout was found for it. The caption is the first item, so
    // erasing it leaves just the cancel button.
    if (!*k.caption) t.items.erase(t.items.begin());  // the coordinate panel has no caption of its own
    tvx_register_dialog(module, t);
    // Makes a later row with the same template id skip, so the first row's caption wins.
    made.insert(k.templateId);
  }
}
