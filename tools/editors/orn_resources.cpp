// Orniset's resources: the templates of the two editors and the version box, the line editor's
// menu, help strings, toolbar bitmap, icon and splitter cursor.
#include "orn_dimedit.h"
#include "orn_lineedit.h"
#include "orn_module.h"

namespace {

// Builds dialog templates, a menu and help strings in memory and registers them, with a bitmap and
// an icon file, under the module's file name. The builders only return filled values and touch no
// shared state; Orn_EnsureResources is the one place that hands them to the host. It has to run
// before a dialog is created from these templates.
constexpr UINT kNone = static_cast<UINT>(-1);
const TCHAR kFont[] = L"ＭＳ Ｐゴシック";

TvxDlgTemplate LineEditorTemplate() {
  TvxDlgTemplate d;
  d.id = CDummyDlg::IDD;
  d.caption = L"";
  // DS_SETFONT makes the font name and point size count. WS_THICKFRAME lets the user resize the
  // window, so the positions below are only starting values.
  d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX | DS_SETFONT;
  d.cx = 320;
  d.cy = 180;
  d.font = kFont;
  d.pointSize = 9;
  // Must stay the same number as the id given to tvx_register_menu, or the dialog does not find
  // its menu.
  d.menu = L"128";
  // Neither list has LBS_SORT, so entries keep insertion order and an index can stand for a
  // position in a vector. Only the lines list allows multiple selection. Both lists end at the
  // same height: 20 + 140 and 32 + 128 are both 160.
  d.items = {
      {kOrnLines, L"ListBox", L"", LBS_EXTENDEDSEL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP,
       4, 20, 200, 140},
      {kOrnStringsLabel, L"Static", L"設定文字列 :", SS_LEFT, 212, 20, 100, 10},
      {kOrnStrings, L"ListBox", L"", LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 212, 32,
       100, 128},
      {kOrnPopEdit, L"Edit", L"", ES_AUTOHSCROLL | WS_TABSTOP, 4, 20, 200, 12, 0, true},
  };
  return d;
}

TvxDlgTemplate DimEditorTemplate() {
  TvxDlgTemplate d;
  d.id = CMojiDlg::IDD;
  d.caption = L"";
  d.cx = 200;
  d.cy = 150;
  d.font = kFont;
  d.pointSize = 9;
  // Ids 3 and 4 are the register and delete buttons. Enter goes to OK, the default button, and not
  // to registering the typed text.
  d.items = {
      {1003, L"Static", L"文字入力 :", SS_LEFT, 7, 9, 40, 10},
      {1001, L"Edit", L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 48, 7, 145, 13},
      {3, L"Button", L"登録", BS_PUSHBUTTON | WS_TABSTOP, 48, 24, 40, 14},
      {4, L"Button", L"削除", BS_PUSHBUTTON | WS_TABSTOP, 92, 24, 40, 14},
      {1004, L"Static", L"登録文字列一覧 :", SS_LEFT, 7, 44, 80, 10},
      {1000, L"ListBox", L"", LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 7, 56, 186, 66},
      {IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 88, 128, 50, 14},
      {IDCANCEL, L"Button", L"ｷｬﾝｾﾙ", BS_PUSHBUTTON | WS_TABSTOP, 143, 128, 50, 14},
  };
  return d;
}

TvxDlgTemplate AboutTemplate() {
  TvxDlgTemplate d;
  d.id = CAboutBox::IDD;
  d.caption = L"";
  d.cx = 200;
  d.cy = 60;
  d.font = kFont;
  d.pointSize = 9;
  // SS_NOPREFIX shows an ampersand in the text as it is instead of turning it into an underline.
  d.items = {
      {kNone, L"Static", L"", SS_ICON, 7, 7, 20, 20},
      {1004, L"Static", L"", SS_LEFT | SS_NOPREFIX, 36, 10, 156, 10},
      {IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 143, 40, 50, 14},
  };
  return d;
}

std::vector<TvxMenuItem> LineEditorMenu() {
  // The part after \t is only a label drawn at the right; it does not make the shortcut key work.
  return {
      {L"ﾌｧｲﾙ(&F)", 0, 0, {{L"文字編集の終了(&X)", kOrnCmdExit}}},
      {L"編集(&E)",
       0,
       0,
       {{L"元に戻す(&U)\tCtrl+Z", kOrnCmdUndo},
        {L"", 0},
        {L"切り取り(&T)\tCtrl+X", kOrnCmdCut},
        {L"ｺﾋﾟｰ(&C)\tCtrl+C", kOrnCmdCopy},
        {L"貼り付け(&P)\tCtrl+V", kOrnCmdPaste}}},
      {L"ﾍﾙﾌﾟ(&H)", 0, 0, {{L"ﾊﾞｰｼﾞｮﾝ情報(Tolvexｴﾃﾞｨﾀｰ) (&A)...", kOrnCmdAbout}}},
  };
}

}  // namespace

HINSTANCE Orn_Instance() {
  // GetModuleHandleW adds no reference, so the handle must not be released by the caller.
  return GetModuleHandleW(L"Orniset.arx");
}

// The host links a module's resources into it; here they are registered for the module's instance.
void Orn_EnsureResources() {
  HINSTANCE inst = Orn_Instance();
  // The line editor's template stands for the whole set: once it is found, everything below is
  // skipped.
  if (tvx_find_dialog(inst, CDummyDlg::IDD)) return;
  std::wstring module = inst ? tvx_module_file_name(inst) : std::wstring();
  tvx_register_dialog(module, LineEditorTemplate());
  tvx_register_dialog(module, DimEditorTemplate());
  tvx_register_dialog(module, AboutTemplate());
  tvx_register_menu(module, 128, LineEditorMenu());
  // By MFC convention the part before \n is the status bar prompt and the part after it the short
  // tooltip text.
  tvx_register_strings(module, {
                                   {kOrnCmdExit, L"文字編集を終了してCADに戻る\n終了"},
                                   {kOrnCmdCopy, L"選択範囲をｺﾋﾟｰしてｸﾘｯﾌﾟﾎﾞｰﾄﾞに保存\nｺﾋﾟ-"},
                                   {kOrnCmdCut, L"選択範囲を切り取ってｸﾘｯﾌﾟﾎﾞｰﾄﾞに保存\n切り取り"},
                                   {kOrnCmdPaste, L"ｸﾘｯﾌﾟﾎﾞｰﾄﾞの内容を貼り付け\n貼り付け"},
                                   {kOrnCmdUndo, L"直前に行った動作を元に戻す\n元に戻す"},
                                   {kOrnCmdAbout, L"ﾌﾟﾛｸﾞﾗﾑの情報、ﾊﾞｰｼﾞｮﾝそして著作権を表示\nﾊﾞｰｼﾞｮﾝ情報"},
                               });
  std::string folder = tvx_install_dir() + "/Resource/EDITOR/";
  // The icon and the menu can both be 128, since ids are separate for each resource type.
  tvx_register_bitmap_file(module, 5137, folder + "ORN5137.BMP");
  tvx_register_icon_file(module, 128, folder + "ORN128.ICO");
}
