// The dialog templates of the settings sheet, its pages and the initialisation dialog.
#include "cfg_module.h"
#include "cfg_pages.h"

namespace {

constexpr UINT kStatic = static_cast<UINT>(-1);
constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP;
constexpr DWORD kRadioFirst = BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP;
constexpr DWORD kRadio = BS_AUTORADIOBUTTON;
constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD kGroup = BS_GROUPBOX;
constexpr DWORD kPageStyle = WS_CHILD | DS_CONTROL | DS_SETFONT;
constexpr int kPageCx = 380, kPageCy = 190;
constexpr DWORD kComboUpperCase = 0x2000;  // CBS_UPPERCASE

TvxDlgTemplate Base(UINT id, DWORD style, int cx, int cy) {
  TvxDlgTemplate d;
  d.id = id;
  d.style = style;
  d.cx = cx;
  d.cy = cy;
  d.font = L"MS UI Gothic";
  d.pointSize = 9;
  return d;
}

TvxDlgTemplate LinePage(UINT id) {
  TvxDlgTemplate d = Base(id, kPageStyle, kPageCx, kPageCy);
  d.items = {
      {901, L"ListBox", L"",
       LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 7,
       22, 366, 108},
      {902, L"ScrollBar", L"", SBS_HORZ, 7, 130, 366, 9},
      {903, L"Button", L"", kCheck, 7, 145, 250, 10},
  };
  return d;
}

// A line-type page whose grid shows `rows` rows; the check box follows the scroll bar.
TvxDlgTemplate ShortLinePage(UINT id, int cy, int gridHeight) {
  TvxDlgTemplate d = LinePage(id);
  d.cy = cy;
  d.items[0].cy = gridHeight;
  d.items[1].y = 22 + gridHeight;
  d.items[2].y = 22 + gridHeight + 12;
  return d;
}

TvxDlgTemplate DimPage() {
  TvxDlgTemplate d = ShortLinePage(133, 250, 64);
  const DWORD edit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
  const std::vector<TvxDlgItem> more = {
      {8951, L"Button", L"許容差表示", kGroup, 7, 112, 120, 66},
      {8251, L"Static", L"高さの尺度 :", 0, 30, 124, 44, 10},
      {8151, L"Edit", L"", edit, 76, 122, 44, 12},
      {kStatic, L"Static", L"高さの尺度 :", 0, 30, 140, 44, 10},
      {8152, L"Edit", L"", edit, 76, 138, 44, 12},
      {8103, L"Button", L"その他設定", kPush, 60, 158, 60, 14},
      {8952, L"Button", L"寸法ｽﾀｲﾙ設定", kGroup, 132, 112, 120, 66},
      {8001, L"Button", L"使用する", kCheck, 139, 124, 50, 10},
      {8101, L"Button", L"寸法設定", kPush, 195, 122, 50, 14},
      {8252, L"Static", L"寸法ｽﾀｲﾙ名 :", 0, 139, 142, 100, 10},
      {8201, L"ComboBox", L"", CBS_DROPDOWN | CBS_SORT | kComboUpperCase | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP,
       139, 154, 106, 80},
      {8954, L"Button", L"円弧長寸法設定", kGroup, 257, 112, 116, 26},
      {8003, L"Button", L"円弧長寸法オブジェクトを使う", kCheck, 262, 124, 108, 10},
      {8953, L"Button", L"尺度ﾂｰﾙﾁｯﾌﾟ", kGroup, 257, 140, 116, 50},
      {8002, L"Button", L"表示する", kCheck, 262, 151, 60, 10},
      {8253, L"Static", L"表示時間 :", 0, 262, 165, 40, 10},
      {8153, L"Edit", L"", edit, 304, 163, 30, 12},
      {8254, L"Static", L"（※0.1～9.9秒で指定）", 0, 262, 177, 108, 10},
      {8955, L"Button", L"溶接記号", kGroup, 7, 194, 80, 30},
      {8102, L"Button", L"各種設定", kPush, 14, 206, 60, 14},
      {8956, L"Button", L"異尺設定", kGroup, 92, 194, 180, 52},
      {8004, L"Button", L"使用する", kCheck, 99, 205, 60, 10},
      {8255, L"Static", L"異尺寸法の文字色：", 0, 99, 219, 76, 10},
      {8256, L"Static", L"", SS_NOTIFY, 178, 218, 88, 12},
      {8257, L"Static", L"偽尺寸法の文字色：", 0, 99, 233, 76, 10},
      {8258, L"Static", L"", SS_NOTIFY, 178, 232, 88, 12},
      {8957, L"Button", L"端末記号変更について", kGroup, 277, 194, 96, 44},
      {8051, L"Button", L"標準矢印", kRadioFirst, 284, 206, 80, 10},
      {8052, L"Button", L"Tolvex矢印", kRadio, 284, 220, 80, 10},
  };
  d.items.insert(d.items.end(), more.begin(), more.end());
  return d;
}

TvxDlgTemplate TextPage() {
  TvxDlgTemplate d = LinePage(134);
  d.cy = 200;
  const DWORD edit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
  const std::vector<TvxDlgItem> more = {
      {9951, L"Button", L"", kGroup, 7, 156, 250, 40, 0, true},
      {9101, L"Button", L"新規作成", kPush, 7, 160, 54, 14},
      {9102, L"Button", L"削　　除", kPush, 65, 160, 54, 14},
      {9103, L"Button", L"標準に設定", kPush, 123, 160, 54, 14},
      {9104, L"Button", L"ｽﾀｲﾙ設定", kPush, 181, 160, 54, 14},
      {9251, L"Static", L"現在の標準 :", 0, 7, 180, 50, 10},
      {9252, L"Static", L"***", 0, 60, 180, 60, 10},
      {9952, L"Button", L"改行幅", kGroup, 262, 156, 111, 34},
      {9151, L"Edit", L"", edit, 270, 170, 40, 12},
      {9253, L"Static", L"※ mm単位", 0, 316, 172, 50, 10},
  };
  d.items.insert(d.items.end(), more.begin(), more.end());
  return d;
}

TvxDlgTemplate PartsTablePage() {
  TvxDlgTemplate d = ShortLinePage(135, 250, 40);
  const DWORD edit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
  const DWORD dropList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
  const std::vector<TvxDlgItem> more = {
      {10951, L"Button", L"表設定", kGroup, 7, 90, 250, 156},
      {10251, L"Static", L"表示タイプ：", 0, 14, 103, 44, 10},
      {10201, L"ComboBox", L"", dropList, 60, 101, 100, 80},
      {10101, L"Button", L"追加", kPush, 164, 100, 28, 14},
      {10102, L"Button", L"削除", kPush, 194, 100, 28, 14},
      {10103, L"Button", L"適用", kPush, 224, 100, 28, 14},
      {10351, L"SysListView32", L"", LVS_REPORT | LVS_SHOWSELALWAYS | LVS_EDITLABELS | WS_BORDER | WS_TABSTOP, 14, 118,
       238, 80},
      {10104, L"Button", L"行を追加", kPush, 14, 202, 44, 14},
      {10105, L"Button", L"行を削除", kPush, 62, 202, 44, 14},
      {10106, L"Button", L"行を上へ", kPush, 110, 202, 44, 14},
      {10107, L"Button", L"行を下へ", kPush, 158, 202, 44, 14},
      {10252, L"Static", L"行高さ：", 0, 14, 224, 34, 10},
      {10151, L"Edit", L"", edit, 48, 222, 30, 12},
      {10253, L"Static", L"水平余白：", 0, 84, 224, 40, 10},
      {10152, L"Edit", L"", edit, 124, 222, 30, 12},
      {10254, L"Static", L"垂直余白：", 0, 160, 224, 40, 10},
      {10153, L"Edit", L"", edit, 200, 222, 30, 12},
      {10952, L"Button", L"文字設定", kGroup, 262, 90, 111, 72},
      {10255, L"Static", L"文字高さ：", 0, 268, 103, 40, 10},
      {10154, L"Edit", L"", edit, 310, 101, 56, 12},
      {10256, L"Static", L"文字色：", 0, 268, 121, 40, 10},
      {10202, L"ComboBox", L"", dropList, 310, 119, 56, 80},
      {10257, L"Static", L"字体：", 0, 268, 139, 40, 10},
      {10203, L"ComboBox", L"", dropList, 310, 137, 56, 80},
      {10108, L"Button", L"部品リスト作成", kPush, 262, 170, 111, 14},
      {10109, L"Button", L"部品情報エディタ", kPush, 262, 188, 111, 14},
  };
  d.items.insert(d.items.end(), more.begin(), more.end());
  return d;
}

TvxDlgTemplate FunctionPage() {
  TvxDlgTemplate d = Base(136, kPageStyle, kPageCx, kPageCy);
  d.items = {
      {11952, L"Button", L"ﾃｷｽﾄｳｨﾝﾄﾞｳ非表示", kGroup, 7, 5, 170, 44},
      {11001, L"Button", L"DIST ｺﾏﾝﾄﾞ", kCheck, 16, 18, 120, 10},
      {11002, L"Button", L"ID ｺﾏﾝﾄﾞ", kCheck, 16, 32, 120, 10},
      {11953, L"Button", L"", kGroup, 7, 55, 170, 92},
      {11101, L"Button", L"設定の書出", kPush, 16, 66, 80, 14},
      {11102, L"Button", L"設定の読込", kPush, 16, 86, 80, 14},
      {11104, L"Button", L"ﾃﾞﾌｫﾙﾄ (&D)", kPush, 16, 106, 80, 14},
      {11103, L"Button", L"Dornelの動作", kPush, 16, 126, 80, 14},
  };
  return d;
}

constexpr DWORD kModal = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
constexpr DWORD kDropList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;

TvxDlgTemplate DrawingManagementDialog() {
  TvxDlgTemplate d = Base(123, kModal, 214, 188);
  d.caption = L"Dornelの動作設定 （※管理者用）";
  d.items = {
      {kStatic, L"Button", L"ﾌｧｲﾙﾀﾞｲｱﾛｸﾞのｴﾐｭﾚｰｼｮﾝ", kGroup, 7, 7, 200, 82},
      {502, L"Button", L"なし", kRadioFirst, 16, 20, 150, 10},
      {503, L"Button", L"ﾌｫﾙﾀﾞ変更＋ﾌｧｲﾙ名", kRadio, 16, 32, 150, 10},
      {504, L"Button", L"ﾌｫﾙﾀﾞ変更＋ﾌﾙﾊﾟｽ名", kRadio, 16, 44, 150, 10},
      {505, L"Static", L"ｳｪｲﾄ(ﾐﾘ秒) :", 0, 28, 59, 50, 10},
      {519, L"Edit", L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP, 80, 57, 50, 12},
      {506, L"Button", L"OKを押す", kCheck, 28, 74, 120, 10},
      {kStatic, L"Button", L"ﾈｯﾄﾜｰｸ上にSAVEASする場合", kGroup, 7, 94, 200, 38},
      {507, L"Button", L"事前にﾌｫﾙﾀﾞを変更する", kCheck, 16, 106, 150, 10},
      {508, L"Button", L"事前にﾀﾞﾐ-ｱｸｾｽを行う", kCheck, 16, 118, 150, 10},
      {kStatic, L"Button", L"Dornelの動作", kGroup, 7, 136, 200, 26},
      {509, L"Button", L"上書き登録後、終了しない", kCheck, 16, 148, 150, 10},
      {IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 14, 168, 54, 14},
      {IDCANCEL, L"Button", L"ｷｬﾝｾﾙ", kPush, 76, 168, 54, 14},
      {510, L"Button", L"ﾃﾞﾌｫﾙﾄに戻す", kPush, 138, 168, 62, 14},
  };
  return d;
}

TvxDlgTemplate ProfileSelectDialog() {
  TvxDlgTemplate d = Base(139, kModal, 164, 64);
  d.caption = L"設定の書き出し";
  d.items = {
      {kStatic, L"Static", L"書き出すプロファイルを選択", 0, 7, 7, 150, 10},
      {542, L"ComboBox", L"", kDropList | CBS_SORT, 7, 20, 150, 100},
      {IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 24, 42, 54, 14},
      {IDCANCEL, L"Button", L"キャンセル", kPush, 86, 42, 54, 14},
  };
  return d;
}

TvxDlgTemplate RestoreDialog() {
  TvxDlgTemplate d = Base(140, kModal, 262, 190);
  d.caption = L"設定をファイルから取り込む";
  d.items = {
      {kStatic, L"Static", L"プロファイルを選択：", 0, 7, 9, 80, 10},
      {543, L"ComboBox", L"", kDropList, 96, 7, 158, 100},
      {kStatic, L"Button", L"項目を選択", kGroup, 7, 26, 248, 106},
  };
  static const TCHAR* const kLabels[6] = {
      L"ﾕｰｻﾞｰ線種、文字の候補、その他の設定：", L"vuvevir と ｺﾏﾝﾄﾞﾗｲﾝ の動作：",
      L"vuvevir の ﾎﾞﾀﾝ の ｶｽﾀﾏｲｽﾞ 設定：",       L"標準管理の設定 (DIR ｼﾞｬﾝﾌﾟ 含む)：",
      L"印刷時の用紙、基点、ﾏｰｼﾞﾝ などの設定：",  L"Dornelの図枠取込時の属性割り当て：",
  };
  for (int g = 0; g < 6; ++g) {
    // The sixth row shows only with drawing-management support.
    d.items.push_back({static_cast<UINT>(544 + g), L"Static", kLabels[g], WS_DISABLED, 14, 40 + g * 15, 146, 10, 0,
                       g == 5});
    d.items.push_back({static_cast<UINT>(550 + g), L"ComboBox", L"", kDropList | WS_DISABLED, 164, 38 + g * 15, 84,
                       100, 0, g == 5});
  }
  d.items.push_back({556, L"Static", L"", 0, 7, 138, 248, 20});
  d.items.push_back({IDOK, L"Button", L"OK", BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED, 66, 166, 54, 14});
  d.items.push_back({IDCANCEL, L"Button", L"キャンセル", BS_DEFPUSHBUTTON | WS_TABSTOP, 142, 166, 54, 14});
  return d;
}

TvxDlgTemplate PartsListDialog() {
  TvxDlgTemplate d = Base(144, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX | DS_SETFONT, 345, 222);
  d.caption = L"部品リスト作成";
  d.pointSize = 8;
  d.items = {
      {566, L"SysListView32", L"", LVS_REPORT | LVS_EDITLABELS | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, 0, 0, 282,
       198},
      {560, L"Button", L"ファイルの取り込み", kPush, 0, 204, 78, 14},
      {561, L"Button", L"名前を付けて保存", kPush, 130, 204, 85, 14},
      {562, L"Button", L"行を追加", kPush, 288, 6, 56, 14},
      {563, L"Button", L"行を削除", kPush, 288, 26, 56, 14},
      {564, L"Button", L"行を上へ", kPush, 288, 48, 56, 14},
      {565, L"Button", L"行を下へ", kPush, 288, 70, 56, 14},
      {IDCANCEL, L"Button", L"キャンセル", kPush, 288, 204, 56, 14},
  };
  return d;
}

std::vector<TvxDlgTemplate> Templates() {
  std::vector<TvxDlgTemplate> all;
  all.push_back(Base(120, kPageStyle, kPageCx, kPageCy));
  all.push_back(Base(141, kPageStyle, kPageCx, kPageCy));

  TvxDlgTemplate sheet = Base(125, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_SETFONT, 400, 232);
  sheet.items = {
      {802, L"SysTabControl32", L"", TCS_OWNERDRAWFIXED | WS_TABSTOP, 7, 7, 386, 200},
      {801, L"Button", L"ﾃﾞﾌｫﾙﾄ (&D)", kPush, 7, 212, 60, 14, 0, true},
      {IDOK, L"Button", L"更  新 (&A)", BS_DEFPUSHBUTTON | WS_TABSTOP, 134, 212, 60, 14},
      {IDCANCEL, L"Button", L"ｷｬﾝｾﾙ (&C)", kPush, 206, 212, 60, 14},
  };
  all.push_back(sheet);

  TvxDlgTemplate init = Base(124, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 184, 108);
  init.caption = L"設定の初期化";
  init.items = {
      {kStatic, L"Button", L"初期化項目を選択", kGroup, 7, 7, 170, 70},
      {511, L"Button", L"ﾕｰｻﾞｰ線種", kCheck, 16, 20, 150, 10},
      {512, L"Button", L"文字高さ/色", kCheck, 16, 34, 150, 10},
      {513, L"Button", L"文字記入/接頭語/接尾語の候補", kCheck, 16, 48, 150, 10},
      {514, L"Button", L"その他(表題欄設定など)", kCheck, 16, 62, 150, 10},
      {IDOK, L"Button", L"実行", BS_DEFPUSHBUTTON | WS_TABSTOP, 34, 86, 54, 14},
      {IDCANCEL, L"Button", L"ｷｬﾝｾﾙ", kPush, 96, 86, 54, 14},
  };
  all.push_back(init);

  TvxDlgTemplate general1 = Base(126, kPageStyle, kPageCx, kPageCy);
  general1.items = {
      {1951, L"Button", L"vuvevirﾒﾆｭｰ", kGroup, 7, 5, 182, 100},
      {1001, L"Button", L"ﾀｲﾄﾙを太字で表示", kCheck, 14, 16, 160, 10},
      {1002, L"Button", L"ﾌﾛｰﾃｨﾝｸﾞを許可", kCheck, 14, 28, 160, 10},
      {1003, L"Button", L"vuvevirを16色ﾓｰﾄﾞで表示", kCheck, 14, 40, 160, 10, 0, true},
      {1251, L"Static", L"(256色ﾓｰﾄﾞ時,ﾊﾟﾚｯﾄの乱れを防ぐ)", 0, 24, 50, 160, 8, 0, true},
      {1004, L"Button", L"ｺﾏﾝﾄﾞﾀﾞｲｱﾛｸﾞを幅広表示", kCheck, 14, 60, 160, 10},
      {1252, L"Static", L"(大きいﾌｫﾝﾄ使用時,文字のはみ出しを防ぐ)", 0, 24, 70, 160, 8},
      {1060, L"Button", L"旧ﾀﾌﾞ方式", kRadioFirst, 14, 86, 54, 10},
      {1061, L"Button", L"ﾎﾞﾀﾝ表示", kRadio, 70, 86, 54, 10},
      {1062, L"Button", L"ﾎﾞﾀﾝと文字", kRadio, 126, 86, 58, 10},
      {1952, L"Button", L"縮尺記号", kGroup, 7, 108, 182, 26},
      {1056, L"Button", L"/", kRadioFirst, 14, 120, 40, 10},
      {1057, L"Button", L"：", kRadio, 60, 120, 40, 10},
      {1954, L"Button", L"ｺﾏﾝﾄﾞﾗｲﾝﾓｰﾄﾞ", kGroup, 195, 5, 180, 40},
      {1051, L"Button", L"Auto/TVX\n自動切換", kRadioFirst | BS_MULTILINE, 200, 16, 56, 24},
      {1052, L"Button", L"TVXｺﾏﾝﾄﾞ\nﾗｲﾝ専用", kRadio | BS_MULTILINE, 258, 16, 56, 24},
      {1053, L"Button", L"TVXｺﾏﾝﾄﾞ\nﾗｲﾝ併用", kRadio | BS_MULTILINE, 316, 16, 56, 24},
      {1005, L"Button", L"座標入力時の絶対/相対座標を自動切換", kCheck, 195, 50, 180, 10},
      {1955, L"Button", L"ﾌｧｲﾙ管理方式", kGroup, 195, 64, 180, 44},
      {1054, L"Button", L"AutoCAD", kRadioFirst, 202, 76, 56, 10},
      {1055, L"Button", L"", kRadio, 262, 76, 64, 10},
      {1101, L"Button", L"設定", kPush | WS_GROUP, 332, 74, 38, 14},
      {1006, L"Button", L"上書確認", kCheck, 202, 92, 56, 10},
      {1007, L"Button", L"上書後ﾌﾟﾚﾋﾞｭｰ", kCheck, 262, 92, 90, 10},
      {1953, L"Button", L"線種名の表記について", kGroup, 195, 112, 180, 24},
      {1008, L"Button", L"線種名の先頭に線幅値を表示", kCheck, 202, 123, 166, 10},
      {1956, L"Button", L"ｽﾄﾚｯﾁ ｺﾏﾝﾄﾞの切替", kGroup, 7, 140, 368, 26},
      {1058, L"Button", L"AutoCAD標準", kRadioFirst, 14, 152, 80, 10},
      {1059, L"Button", L"", kRadio, 100, 152, 200, 10},
  };
  all.push_back(general1);

  TvxDlgTemplate general2 = Base(127, kPageStyle, kPageCx, kPageCy);
  const DWORD list = LVS_REPORT | LVS_SHOWSELALWAYS | LVS_EDITLABELS | WS_BORDER | WS_TABSTOP;
  const DWORD edit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
  general2.items = {
      {2951, L"Button", L"尺度追従画層 ( チェックを入れると図枠扱いになります )", kGroup, 7, 5, 368, 80},
      {2351, L"SysListView32", L"", list, 14, 16, 200, 64},
      {2151, L"Edit", L"", edit, 220, 16, 100, 12},
      {2101, L"Button", L"追加", kPush, 326, 16, 44, 12},
      {2102, L"Button", L"削除", kPush, 326, 30, 44, 12},
      {2103, L"Button", L"上へ", kPush, 326, 44, 44, 12},
      {2104, L"Button", L"下へ", kPush, 326, 58, 44, 12},
      {2105, L"Button", L"初期化", kPush, 220, 68, 60, 12},
      {2952, L"Button", L"図枠ブロック名(ワイルドカード可)", kGroup, 7, 88, 368, 72},
      {2352, L"SysListView32", L"", list, 14, 99, 200, 56},
      {2152, L"Edit", L"", edit, 220, 99, 100, 12},
      {2106, L"Button", L"追加", kPush, 326, 99, 44, 12},
      {2107, L"Button", L"削除", kPush, 326, 113, 44, 12},
      {2108, L"Button", L"上へ", kPush, 326, 127, 44, 12},
      {2109, L"Button", L"下へ", kPush, 326, 141, 44, 12},
      {2110, L"Button", L"初期化", kPush, 220, 141, 60, 12},
      {2953, L"Button", L"線種尺度係数", kGroup, 7, 163, 368, 24},
      {2251, L"Static", L"線種尺度（ L ） ×　図面尺度（ S ）＝", 0, 14, 174, 200, 10},
      {2153, L"Edit", L"", edit, 216, 172, 60, 12},
  };
  all.push_back(general2);

  TvxDlgTemplate draw = LinePage(128);
  draw.items.push_back({3101, L"Button", L"新規作成", kPush, 7, 160, 54, 14});
  draw.items.push_back({3102, L"Button", L"削　　除", kPush, 65, 160, 54, 14});
  draw.items.push_back({3103, L"Button", L"△", kPush, 123, 160, 20, 14});
  draw.items.push_back({3104, L"Button", L"▽", kPush, 147, 160, 20, 14});
  all.push_back(draw);
  TvxDlgTemplate center = LinePage(129);
  center.items.push_back({4951, L"Button", L"中心線の設定", kGroup, 7, 158, 170, 28});
  center.items.push_back({kStatic, L"Static", L"飛出比率 :", 0, 14, 171, 44, 10});
  center.items.push_back({4151, L"Edit", L"", edit, 60, 169, 60, 12});
  all.push_back(center);
  TvxDlgTemplate draft = LinePage(130);
  draft.items.push_back({5951, L"Button", L"下書線削除ｺﾏﾝﾄﾞの動作", kGroup, 7, 158, 170, 28});
  draft.items.push_back({5001, L"Button", L"削除する下書線を選択", kCheck, 14, 171, 150, 10});
  all.push_back(draft);
  for (UINT id : {131u, 132u}) all.push_back(LinePage(id));
  all.push_back(DimPage());
  all.push_back(TextPage());
  all.push_back(PartsTablePage());
  all.push_back(FunctionPage());
  all.push_back(DrawingManagementDialog());
  all.push_back(ProfileSelectDialog());
  all.push_back(RestoreDialog());
  all.push_back(PartsListDialog());
  return all;
}

}  // namespace

void Tvx_RegisterSheetTemplates() {
  HINSTANCE inst = Tvx_CfgInstance();
  if (tvx_find_dialog(inst, 125)) return;
  const std::wstring module = inst ? tvx_module_file_name(inst) : std::wstring();
  for (const TvxDlgTemplate& t : Templates()) tvx_register_dialog(module, t);
}
