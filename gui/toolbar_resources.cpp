// The toolbar resources (see toolbar_resources.h).
#include "toolbar_resources.h"

#include <map>
#include <set>

#include "cmddlg.h"
#include "tvx_bind.h"

namespace {


// Ids of a range, inclusive.
void Range(std::vector<UINT>& out, UINT first, UINT last) {
  // A first above last adds nothing; Range(t, 3915, 3917) appends 3915, 3916 and 3917.
  for (UINT id = first; id <= last; ++id) out.push_back(id);
}

// Builds the ids of one bar in display order, with 0 as a separator. An index outside 0 to 5 gives
// an empty list, which TemplateBytes turns into a bare header with a count of 0.
std::vector<UINT> Template(int index) {
  std::vector<UINT> t;
  switch (index) {
    case 0:
      Range(t, 3901, 3913);
      t.push_back(0);
      Range(t, 3915, 3917);
      t.push_back(0);
      Range(t, 3919, 3922);
      t.push_back(0);
      Range(t, 3924, 3929);
      break;
    case 1:
      t = {3100, 0};
      Range(t, 3102, 3105);
      t.push_back(0);
      Range(t, 3107, 3112);
      t.push_back(0);
      t.push_back(3114);
      break;
    case 2:
      Range(t, 3301, 3311);
      break;
    case 3:
      Range(t, 3313, 3323);
      break;
    case 4:
      // Six leading separators: CAToolBar5::SaveButtons widens positions 0 to 4 into the paper
      // field, a gap, the ratio field, a gap and the combo's place. With fewer than five zeros
      // that layout would overwrite real buttons.
      t.assign(6, 0);
      Range(t, 3204, 3206);
      break;
    case 5:
      t = {0, 0, 3325, 3326, 3404};
      break;
    default:
      break;
  }
  return t;
}

// The standard toolbar resource: version 1, image width and height 16, count, then the ids.
std::vector<BYTE> TemplateBytes(const std::vector<UINT>& ids) {
  std::vector<BYTE> out;
  // Appends the low 16 bits, low byte first, as Tvx_ToolbarTemplate reads them back: 3901 is
  // 0x0F3D and becomes 3D 0F.
  auto word = [&](UINT w) {
    out.push_back(static_cast<BYTE>(w & 0xFF));
    out.push_back(static_cast<BYTE>((w >> 8) & 0xFF));
  };
  word(1);
  word(16);
  word(16);
  // The count covers separators too. Bar 0 has 26 buttons and 3 separators, so it stores 29 and
  // the resource takes 8 + 2 * 29 = 66 bytes.
  word(static_cast<UINT>(ids.size()));
  for (UINT id : ids) word(id);
  return out;
}

// "long\nshort" of every button; the short names are the tooltips users know.
const std::map<UINT, std::wstring>& Strings() {
  // Built on the first call and kept, so the returned reference stays valid. Tvx_ToolbarHelp takes
  // the part before the line feed and Tvx_ToolbarTip the part after it, so the order within an
  // entry matters.
  static const std::map<UINT, std::wstring> s = {
      {3901, L"実行中のｵﾌﾞｼﾞｪｸﾄｽﾅｯﾌﾟを一時的に解除\nｽﾅｯﾌﾟ解除"},
      {3902, L"円弧,または線分の最も近い端点にｽﾅｯﾌﾟ\n端点ｽﾅｯﾌﾟ"},
      {3903, L"図形同士の交点にｽﾅｯﾌﾟ\n交点ｽﾅｯﾌﾟ"},
      {3904, L"円弧,または線分の中点にｽﾅｯﾌﾟ\n中点ｽﾅｯﾌﾟ"},
      {3905, L"点ｵﾌﾞｼﾞｪｸﾄにｽﾅｯﾌﾟ\n点ｽﾅｯﾌﾟ"},
      {3906, L"図形上の最も近い点にｽﾅｯﾌﾟ\n近接点ｽﾅｯﾌﾟ"},
      {3907, L"円弧,または線分の延長線上にｽﾅｯﾌﾟ\n延長ｽﾅｯﾌﾟ"},
      {3908, L"円,または円弧の中心にｽﾅｯﾌﾟ\n中心ｽﾅｯﾌﾟ"},
      {3909, L"円,または円弧の四半円点にｽﾅｯﾌﾟ\n四半円点ｽﾅｯﾌﾟ"},
      {3910, L"円,または円弧の接点にｽﾅｯﾌﾟ\n接線ｽﾅｯﾌﾟ"},
      {3911, L"図形に垂直な点にｽﾅｯﾌﾟ\n垂線ｽﾅｯﾌﾟ"},
      {3912, L"線分に平行な線上にｽﾅｯﾌﾟ\n平行ｽﾅｯﾌﾟ"},
      {3913, L"ﾌﾞﾛｯｸや文字の挿入基点にｽﾅｯﾌﾟ\n挿入基点ｽﾅｯﾌﾟ"},
      {3915, L"一時ﾄﾗｯｷﾝｸﾞ点を指定\n一時ﾄﾗｯｷﾝｸﾞ点"},
      {3916, L"見かけ上の交点にｽﾅｯﾌﾟ\n仮想交点ｽﾅｯﾌﾟ"},
      {3917, L"基点からの相対位置を指定\n基点設定"},
      {3919, L"Y座標を拘束して点を指定\n水平拘束"},
      {3920, L"X座標を拘束して点を指定\n垂直拘束"},
      {3921, L"直交ﾓｰﾄﾞのｵﾝ/ｵﾌ\n直交"},
      {3922, L"ｸﾞﾘｯﾄﾞとｽﾅｯﾌﾟのｵﾝ/ｵﾌ\nｸﾞﾘｯﾄﾞ"},
      {3924, L"ｵﾌﾞｼﾞｪｸﾄｽﾅｯﾌﾟのﾛｯｸのｵﾝ/ｵﾌ\nOｽﾅｯﾌﾟﾛｯｸ"},
      {3925, L"選択した図形の強調表示のｵﾝ/ｵﾌ\nﾊｲﾗｲﾄ"},
      {3926, L"ﾄﾞﾗｯｸﾞ中の図形表示のｵﾝ/ｵﾌ\nｵﾌﾞｼﾞｪｸﾄﾌﾟﾚﾋﾞｭｰ"},
      {3927, L"ﾀﾞｲﾅﾐｯｸｾﾚｸﾄのｵﾝ/ｵﾌ\nﾀﾞｲﾅﾐｯｸｾﾚｸﾄ"},
      {3928, L"ｵﾌﾞｼﾞｪｸﾄ選択枠の大きさを設定\nｵﾌﾞｼﾞｪｸﾄ選択枠ｻｲｽﾞ"},
      {3929, L"ｵﾌﾞｼﾞｪｸﾄｽﾅｯﾌﾟ枠の大きさを設定\nOｽﾅｯﾌﾟ枠ｻｲｽﾞ"},
      {3100, L"画層の一覧を表示\n画層 View"},
      {3102, L"選択した図形の画層だけを表示\n選択画層表示"},
      {3103, L"選択した図形の画層を非表示\n選択画層非表示"},
      {3104, L"すべての画層を表示\n全画層表示"},
      {3105, L"直前の画層表示に戻す\n直前画層表示"},
      {3107, L"文字の表示/非表示\n文字ｵﾌﾞｼﾞｪｸﾄ"},
      {3108, L"寸法の表示/非表示\n寸法ｵﾌﾞｼﾞｪｸﾄ"},
      {3109, L"ﾊｯﾁﾝｸﾞの表示/非表示\nﾊｯﾁﾝｸﾞｵﾌﾞｼﾞｪｸﾄ"},
      {3110, L"下書線の表示/非表示\n下書線ｵﾌﾞｼﾞｪｸﾄ"},
      {3111, L"すべての図形を表示\n全表示"},
      {3112, L"すべての図形を非表示\n全非表示"},
      {3114, L"下書ﾓｰﾄﾞのｵﾝ/ｵﾌ\n下書ﾓｰﾄﾞ"},
      {3201, L"現在の図面の用紙ｻｲｽﾞ\n用紙ｻｲｽﾞ"},
      {3202, L"現在の比率\n比率"},
      {3203, L"現在の作図尺度を表示／選択\n作図尺度"},
      {3204, L"図形から作図尺度を参照\n作図尺度参照"},
      {3205, L"ｵﾌﾞｼﾞｪｸﾄｽｹｰﾙの値を変更\nｵﾌﾞｼﾞｪｸﾄｽｹｰﾙ値変更"},
      {3206, L"ｵﾌﾞｼﾞｪｸﾄｽｹｰﾙの値を統一\nｵﾌﾞｼﾞｪｸﾄｽｹｰﾙ値統一"},
      {3301, L"画面を再描画\n視点再描画"},
      {3302, L"窓で囲んだ範囲をｽﾞｰﾑ\n窓ｽﾞｰﾑ"},
      {3303, L"前の画面に戻す\n前画面ｽﾞｰﾑ"},
      {3304, L"図面範囲全体をｽﾞｰﾑ\n図面範囲ｽﾞｰﾑ"},
      {3305, L"表示範囲を動的に指定\nﾀﾞｲﾅﾐｯｸ ｽﾞｰﾑ"},
      {3306, L"すべての図形が入るようにｽﾞｰﾑ\nｵﾌﾞｼﾞｪｸﾄ範囲ｽﾞｰﾑ"},
      {3307, L"図面全体をｽﾞｰﾑ\n図面全体ｽﾞｰﾑ"},
      {3308, L"図面を再作図\n再作図"},
      {3309, L"画面をﾘｱﾙﾀｲﾑに移動\nﾘｱﾙﾀｲﾑ画面移動"},
      {3310, L"画面をﾘｱﾙﾀｲﾑにｽﾞｰﾑ\nﾘｱﾙﾀｲﾑ ｽﾞｰﾑ"},
      {3311, L"上空ﾋﾞｭｰを表示\n上空表示"},
      {3313, L"窓で囲んだ図形を選択\n窓選択"},
      {3314, L"窓に交差する図形を選択\n交差選択"},
      {3315, L"直前の選択ｾｯﾄを選択\n直前選択"},
      {3316, L"最後に作図した図形を選択\n最後選択"},
      {3317, L"すべての図形を選択\n全選択"},
      {3318, L"多角形で囲んだ図形を選択\n多角形窓選択"},
      {3319, L"多角形に交差する図形を選択\n多角形交差選択"},
      {3320, L"ﾌｪﾝｽに交差する図形を選択\nﾌｪﾝｽ選択"},
      {3321, L"選択に図形を追加\n選択追加ﾓｰﾄﾞ"},
      {3322, L"選択から図形を除外\n選択除外ﾓｰﾄﾞ"},
      {3323, L"条件で図形を選択\nｵﾌﾞｼﾞｪｸﾄ選択ﾌｨﾙﾀ"},
      {3325, L"線種を管理\n線種"},
      {3326, L"線種の設定\n線種設定"},
      {3404, L"図形の線種を変更\nｵﾌﾞｼﾞｪｸﾄ線種変更"},
  };
  return s;
}

// The draft-mode pop-up of TVX_DRAFTMODE.
std::vector<TvxMenuItem> DraftModeMenu() {
  return {{L"",
           0,
           0,
           {
               {L"下書ﾓｰﾄﾞ(&D)", 32991},
               {L"", 0},
               {L"下書線表示(&V)", 32992},
               {L"下書線非表示(&H)", 32993},
               {L"", 0},
               {L"線種設定(&C)...", 32994},
           }}};
}

// An automatic check box toggles itself when clicked, so CToolSwDlg needs no click handlers and
// just exchanges the states in DoDataExchange.
constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP;

std::vector<TvxMenuItem> ToolbarMenu() {
  return {{L"",
           0,
           0,
           {
               {L"フローティング(&F)", 32770},
               {L"上にドッキング(&U)", 32771},
               {L"下にドッキング(&D)", 32772},
               {L"左にドッキング(&L)", 32773},
               {L"右にドッキング(&R)", 32774},
               {L"", 0},
               {L"ボタンの編集(&M)...", 32775},
               {L"ボタンの初期化(&I)", 32776},
               {L"表示状態の設定(&V)...", 32777},
           }}};
}

// The two GUIs' toolbar choice is one dialog; OnInitDialog puts the product name in the caption.
TvxDlgTemplate ToolSwTemplate() {
  TvxDlgTemplate t;
  t.id = kTvxToolSwDialog;
  t.caption = L"Tolvex2019";
  t.font = L"ＭＳ ゴシック";
  t.pointSize = 9;
  t.cx = 134;
  t.cy = 172;
  // The seven check boxes must keep the consecutive ids 1006 to 1012, because
  // CToolSwDlg::DoDataExchange computes them as 1006 + i. The label and the group box share the id
  // -1, as nothing looks them up.
  t.items = {
      {static_cast<UINT>(-1), L"Static", L"表示するツールバーを選択：", 0, 15, 5, 109, 10},
      {static_cast<UINT>(-1), L"Button", L"ツールバー", BS_GROUPBOX, 10, 20, 115, 120},
      {1006, L"Button", L"virodi メニュー", kCheck, 20, 30, 102, 15},
      {1007, L"Button", L"表示モード ツールバー", kCheck, 20, 45, 102, 15},
      {1008, L"Button", L"作 図 補 助ツールバー", kCheck, 20, 60, 102, 15},
      {1009, L"Button", L"画 面 操 作ツールバー", kCheck, 20, 75, 102, 15},
      {1010, L"Button", L"図 形 選 択ツールバー", kCheck, 20, 90, 102, 15},
      {1011, L"Button", L" 尺   度   ツールバー", kCheck, 20, 105, 102, 15},
      {1012, L"Button", L" 線   種   ツールバー", kCheck, 20, 120, 102, 15},
      {IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 14, 150, 50, 14},
      {IDCANCEL, L"Button", L"ｷｬﾝｾﾙ", BS_PUSHBUTTON | WS_TABSTOP, 78, 150, 45, 14},
  };
  return t;
}

#ifndef TVX_GUI_TABBAR
// The dialog has no controls: its message is the caption itself, above a client area 9 units high.
// Without WS_SYSMENU the caption has no close button.
TvxDlgTemplate SplashTemplate() {
  TvxDlgTemplate t;
  t.id = kTvxSplashDialog;
  t.caption = L"virodiダイアログ生成中!!";
  t.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_CENTER | DS_SETFONT;
  t.font = L"MS Shell Dlg";
  t.pointSize = 8;
  t.cx = 185;
  t.cy = 9;
  return t;
}
#endif

}  // namespace

void Tvx_RegisterToolbarResources() {
  static std::set<std::wstring> done;
  HINSTANCE inst = Tvx_GuiInstance();
  std::wstring module = inst ? tvx_module_file_name(inst) : std::wstring();
  // insert reports false in second when the name is already in the set, so a repeated call for the
  // same module ends here before anything is registered twice.
  if (!done.insert(module).second) return;
  tvx_register_strings(module, Strings());
  tvx_register_strings(module, Tvx_ButtonStrings());
  tvx_register_menu(module, 557, DraftModeMenu());
  tvx_register_menu(module, kTvxToolbarMenu, ToolbarMenu());
  tvx_register_dialog(module, ToolSwTemplate());
#ifndef TVX_GUI_TABBAR
  tvx_register_dialog(module, SplashTemplate());
#endif
  // Both GUIs' strips are the same pictures.
  const std::string folder = tvx_install_dir() + "/Resource/TB/";
  // Resource ids and file names run in step, but the file number starts at 6109 in both GUIs: i =
  // 2 gives id 6111 or 111, and TB6111.BMP either way.
  for (int i = 0; i < 6; ++i) {
    UINT id = kTvxToolbarBitmaps + static_cast<UINT>(i);
    // The template and its bitmap share one id under different resource types, the pairing that
    // MFC expects of a toolbar resource.
    tvx_register_data(module, RT_TOOLBAR, id, TemplateBytes(Template(i)));
    tvx_register_bitmap_file(module, id, folder + "TB" + std::to_string(6109 + i) + ".BMP");
  }
  // The customisation module's snap-toolbar dialog takes the drawing-aids icons from bitmap 109 of
  // whichever GUI is loaded.
  if (kTvxToolbarBitmaps != 109) tvx_register_bitmap_file(module, 109, folder + "TB6109.BMP");
}

// Reads the ids back from the module's resource instead of calling Template, so the result is what
// the resource lookup delivers. A missing or too short resource gives an empty list.
std::vector<UINT> Tvx_ToolbarTemplate(int index) {
  std::vector<UINT> ids;
  HINSTANCE inst = Tvx_GuiInstance();
  HRSRC res = ::FindResourceW(inst, MAKEINTRESOURCE(kTvxToolbarBitmaps + index), RT_TOOLBAR);
  HGLOBAL data = res ? ::LoadResource(inst, res) : nullptr;
  const BYTE* p = data ? static_cast<const BYTE*>(::LockResource(data)) : nullptr;
  DWORD size = res ? ::SizeofResource(inst, res) : 0;
  // The header is four words, 8 bytes: version, image width, image height and count. Anything
  // shorter has no count to read at offset 6.
  if (!p || size < 8) return ids;
  auto word = [&](DWORD at) { return static_cast<UINT>(p[at] | (p[at + 1] << 8)); };
  UINT count = word(6);
  // Id i takes bytes 8 + 2i and 8 + 2i + 1, and the second must lie inside the resource. This ends
  // the loop early when the count promises more than the data holds: 29 ids need 66 bytes, and
  // with 65 the loop stops after 28.
  for (UINT i = 0; i < count && 8 + 2 * i + 1 < size; ++i) ids.push_back(word(8 + 2 * i));
  return ids;
}

CString Tvx_ToolbarString(UINT id) {
  TCHAR text[512] = L"";
  // LoadStringW returns the number of characters copied, 0 for a missing string. Longer strings
  // are cut to 511 characters plus the terminator.
  if (::LoadStringW(Tvx_GuiInstance(), id, text, 512) <= 0) return CString();
  return text;
}

CString Tvx_ToolbarTip(const CString& text) {
  int newline = text.Find(L'\n');
  // "ab\ncd" gives "cd", while "a\nb" has its line feed at index 1 and comes back whole, line feed
  // included. Without a line feed Find gives -1 and the whole text is used too.
  CString tip = newline >= 2 ? text.Mid(newline + 1) : text;
  // With the terminator 79 characters make 80, the size of the szText buffer in the Win32 tooltip
  // notification.
  return tip.Left(79);
}

CString Tvx_ToolbarHelp(const CString& text) {
  int newline = text.Find(L'\n');
  // Unlike Tvx_ToolbarTip, this splits at a line feed in any position: "a\nb" gives "a", and a
  // leading line feed gives an empty help text.
  return newline >= 0 ? text.Left(newline) : text;
}

BOOL CToolSwDlg::OnInitDialog() {
  // The base call runs DoDataExchange, which puts the caller's m_values into the check boxes.
  CDialog::OnInitDialog();
  SetWindowTextW(thunk_getTvxProductName() + L"2019");
  return TRUE;
}

void CToolSwDlg::DoDataExchange(CDataExchange* dx) {
  // Works in both directions: to the boxes when the dialog opens, back into m_values on OK. Cancel
  // leaves m_values as the caller set them. Box 1009 belongs to m_values[3].
  for (int i = 0; i < 7; ++i) DDX_Check(dx, 1006 + i, m_values[i]);
}
