// The conversion dialog: its template, the tree of the ten sections, rule files read into the tree
// and written from it, the last-file record, and the start of a conversion.
#include "cnv_dialog.h"

#include <algorithm>

#include "cnv_helpers.h"
#include "cnv_module.h"
#include "cnv_moji.h"
#include "cnv_seldlg.h"
#include "cnv_rulefile.h"
#include "cnv_rules.h"
#include "tvx_settings.h"
#include "tvx_statics.h"
#include "tvx_pictures.h"

#ifndef TVS_DISABLEDRAGDROP
// Keeps a set of conversion rules as a tree, reads it from .cvt text and writes it back. The item
// data holds section, level, kind, sense and property as numbers, while the values live in the
// item text between angle brackets, so display and storage share one format. Starting a conversion
// saves the tree to a work file, sets the outcome, hides the window and wakes the waiting command;
// cancelling destroys the window and wakes it too. A second dialog class serves both opening and
// saving and supplies the file name and remarks.
#define TVS_DISABLEDRAGDROP 0x0010
#endif

namespace {

const TCHAR kCaption[] = L"ﾌｧｲﾙ変換ﾕｰﾃｨﾘﾃｨ";
// Shared by the labels and frames that no code looks up by id.
constexpr UINT kNone = static_cast<UINT>(-1);
constexpr DWORD kButton = BS_PUSHBUTTON | WS_TABSTOP;

// Builds the main dialog in code. The ids are repeated in OnInitDialog, OnSize and OnCommand, and
// the radio buttons 1221 to 1223 must stay consecutive because the block mode is the id minus
// 1221.
TvxDlgTemplate ConversionTemplate() {
  TvxDlgTemplate d;
  d.id = CCnvDlg::IDD;
  d.caption = L"ﾌｧｲﾙ変換";
  d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX | DS_SETFONT;
  d.cx = 322;
  d.cy = 339;
  d.font = L"ＭＳ Ｐゴシック";
  d.pointSize = 9;
  d.items = {
      {kNone, L"Button", L"変換指定（cvt）ﾌｧｲﾙ", BS_GROUPBOX, 5, 5, 315, 50},
      {kNone, L"Static", L"ﾌｧｲﾙ名：", SS_RIGHT, 6, 20, 30, 12},
      {1031, L"Static", L"***", SS_LEFT, 41, 20, 184, 12},
      {kNone, L"Static", L" 備　考 ：", SS_RIGHT, 6, 35, 30, 12},
      {1032, L"Static", L"***", SS_LEFT, 41, 35, 184, 12},
      {1023, L"Button", L"読込", kButton, 230, 15, 40, 18},
      {1024, L"Button", L"保存", kButton, 274, 15, 40, 18},
      {1211, L"Button", L"ﾃﾞﾌｫﾙﾄに設定", BS_AUTOCHECKBOX | WS_TABSTOP, 230, 39, 60, 12},
      {kNone, L"Static", L"変換指定：", SS_LEFT, 5, 60, 40, 9},
      {1218, L"SysTreeView32", L"", TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS |
                                        TVS_DISABLEDRAGDROP | WS_BORDER | WS_TABSTOP,
       5, 70, 315, 200},
      {1308, L"Button", L"ブロック図形の変換に関しては、", BS_GROUPBOX, 5, 278, 248, 30},
      {1221, L"Button", L"表面（参照図形）の属性を変更", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 8, 290, 99, 13},
      {1222, L"Button", L"内部（定義図形）の属性を変更", BS_AUTORADIOBUTTON, 108, 290, 103, 13},
      {1223, L"Button", L"両方変更", BS_AUTORADIOBUTTON, 211, 290, 38, 13},
      {1224, L"Button", L"検索文字リストの\n作成", kButton | BS_MULTILINE | BS_CENTER, 258, 282, 61, 26},
      {1021, L"Button", L"追加・編集", kButton, 5, 314, 40, 20},
      {1022, L"Button", L"削除", kButton, 50, 314, 35, 20},
      {1025, L"Button", L"条件反転", kButton, 90, 314, 40, 20},
      {1027, L"Button", L"↑", kButton, 135, 314, 20, 20},
      {1028, L"Button", L"↓", kButton, 160, 314, 20, 20},
      {IDOK, L"Button", L"変換実行", kButton, 190, 314, 40, 20},
      {1026, L"Button", L"連続変換", kButton, 235, 314, 40, 20},
      {IDCANCEL, L"Button", L"ｷｬﾝｾﾙ", kButton, 285, 314, 35, 20},
  };
  return d;
}

// Saving uses template 105 with edit fields 1305 and 1306, so a new name can be typed. Opening
// uses 104 with static texts 1301 and 1302, so the name comes from the list. CRuleFileDlg picks
// the ids by the same flag.
TvxDlgTemplate RuleFileTemplate(bool save) {
  TvxDlgTemplate d;
  d.id = save ? 105 : 104;
  d.caption = save ? L"ﾌｧｲﾙ変換ﾕｰﾃｨﾘﾃｨ　［保存]" : L"ﾌｧｲﾙ変換ﾕｰﾃｨﾘﾃｨ　［呼出し］";
  d.cx = 219;
  d.cy = 189;
  d.font = L"ＭＳ Ｐゴシック";
  d.pointSize = 9;
  const DWORD edit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
  if (save) {
    d.items = {
        {kNone, L"Static", L"ﾌｧｲﾙ名：", SS_LEFT, 6, 8, 32, 12},
        {1305, L"Edit", L"", edit, 44, 6, 98, 14},
        {kNone, L"Static", L"　　備考：", SS_LEFT, 6, 26, 32, 12},
        {1306, L"Edit", L"", edit, 44, 24, 170, 14},
        {1304, L"SysListView32", L"", LVS_REPORT | LVS_SINGLESEL | WS_BORDER | WS_TABSTOP, 4, 44, 212, 116},
        {IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 54, 170, 50, 14},
        {IDCANCEL, L"Button", L"ｷｬﾝｾﾙ", kButton, 114, 170, 50, 14},
    };
  } else {
    d.items = {
        {IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 54, 170, 50, 14},
        {IDCANCEL, L"Button", L"ｷｬﾝｾﾙ", kButton, 114, 170, 50, 14},
        {kNone, L"Static", L"ﾌｧｲﾙ名：", SS_LEFT, 6, 8, 32, 12},
        {kNone, L"Static", L"　　備考：", SS_LEFT, 6, 24, 32, 12},
        {1301, L"Static", L"", SS_LEFT, 42, 8, 172, 12},
        {1302, L"Static", L"", SS_LEFT, 42, 24, 172, 12},
        {1303, L"SysListView32", L"",
         LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_SORTASCENDING | WS_BORDER | WS_TABSTOP, 4, 44, 212, 116},
    };
  }
  return d;
}

// Sections 5 and 7 to 10 hold one entry per line. The others hold numbered settings with
// conditions and results, which take a different path both when reading and when writing.
bool IsListSection(int section) { return section == 5 || (section >= 7 && section <= 10); }

// Drops drive and folder: "C:\cvt\a.cvt" gives "a.cvt".
CString FileNameAndExt(const CString& path) {
  TCHAR fname[MAX_PATH] = L"", ext[MAX_PATH] = L"";
  _wsplitpath(path, nullptr, nullptr, fname, ext);
  return CString(fname) + ext;
}

// The two values are the item data set in FillList, which index m_aNames, so they stay valid after
// the rows have been reordered. Sort order 1 reverses the comparison.
int CompareRuleFileItems(LPARAM a, LPARAM b, LPARAM context) {
  auto* dlg = reinterpret_cast<CRuleFileDlg*>(context);
  const int r = dlg->m_aNames[static_cast<INT_PTR>(a)].CompareNoCase(dlg->m_aNames[static_cast<INT_PTR>(b)]);
  return dlg->m_nSortOrder == 1 ? -r : r;
}

}  // namespace

// The handle is looked up by file name and adds no reference to the module. It is null when no
// module of that name is loaded.
HINSTANCE Tvx_CnvInstance() { return GetModuleHandleW(L"Mordane.arx"); }

// Must run before the dialogs are created. A dialog or menu is registered when the lookup does not
// find it, so one that is already there is used as it is and repeated calls do not register it
// twice.
void Tvx_EnsureCnvTemplates() {
  HINSTANCE inst = Tvx_CnvInstance();
  const std::wstring module = inst ? tvx_module_file_name(inst) : std::wstring();
  if (!tvx_find_dialog(inst, CCnvDlg::IDD)) tvx_register_dialog(module, ConversionTemplate());
  if (!tvx_find_dialog(inst, 104)) tvx_register_dialog(module, RuleFileTemplate(false));
  if (!tvx_find_dialog(inst, 105)) tvx_register_dialog(module, RuleFileTemplate(true));
  if (!tvx_find_menu(inst, 122)) Tvx_RegisterCnvMenus(module);
  Tvx_RegisterPictureFiles(inst, {{111, "CNV/CNV111.ICO"}, {121, "CNV/CNV121.BMP", true}});
  Tvx_EnsureMojiListResources();
  Tvx_EnsureSelTemplates();
}

// Appends the extension unless it is there in lower or upper case: "a" becomes "a.cvt" and "a.CVT"
// stays.
CString CnvRuleFileName(const CString& typed) {
  const CString tail = typed.Right(4);
  if (tail == L".cvt" || tail == L".CVT") return typed;
  return typed + L".cvt";
}

// ---- tree ----

void CMyTree::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  // Both keys act as the delete button 1022. The command is posted, so the item is removed after
  // the tree has finished handling its own key.
  if ((key == VK_BACK || key == VK_DELETE) && m_pOwner) {
    m_pOwner->PostMessage(WM_COMMAND, 1022, 0);
    return;
  }
  CTreeCtrl::OnKeyDown(key, repeat, flags);
}

CCnvDlg::CCnvDlg(CWnd* parent) : CDialog(IDD, parent), m_pParent(parent) {}

CCnvDlg::~CCnvDlg() {
  // Condition and result dialogs still open go with the dialog they report to.
  for (CWnd*& slot : m_pSlots) {
    auto* dialog = static_cast<CSelBase*>(slot);
    // The slot and the back pointer are cleared before the window is destroyed, so that closing it
    // does not lead back into an object that is going away.
    slot = nullptr;
    if (!dialog) continue;
    dialog->m_pOwner = nullptr;
    if (::IsWindow(dialog->GetSafeHwnd())) dialog->DestroyWindow();
  }
}

// Packs five small numbers into one item value: section in bits 24 to 31, level in 16 to 23, kind
// in 12 to 15, sense in 8 to 11 and property in 0 to 7. Section 6, level 3, kind 1, sense 2,
// property 1 gives 0x06031201. Kind is 1 for a condition, 2 for a result and 3 for a list entry;
// sense 2 means negated.
DWORD CCnvDlg::MakeData(int section, int level, int kind, int sense, int property) {
  return (static_cast<DWORD>(section & 0xFF) << 24) | (static_cast<DWORD>(level & 0xFF) << 16) |
         (static_cast<DWORD>(kind & 0xF) << 12) | (static_cast<DWORD>(sense & 0xF) << 8) |
         static_cast<DWORD>(property & 0xFF);
}

// A negative argument keeps the stored field, since 0 is a valid value. One field can so be
// changed without unpacking the rest.
void CCnvDlg::SetItemFields(HTREEITEM item, int section, int level, int kind, int sense, int property) {
  const DWORD d = ItemData(item);
  m_tree.SetItemData(item, MakeData(section < 0 ? DataSection(d) : section, level < 0 ? DataLevel(d) : level,
                                    kind < 0 ? DataKind(d) : kind, sense < 0 ? DataSense(d) : sense,
                                    property < 0 ? DataProperty(d) : property));
}

// Appends at the end, so the tree keeps the order of the file. The one picture serves for both the
// normal and the selected state.
HTREEITEM CCnvDlg::AddItem(HTREEITEM parent, const CString& text, int image, DWORD data) {
  HTREEITEM item = m_tree.InsertItem(text, image, image, parent, TVI_LAST);
  if (item) m_tree.SetItemData(item, data);
  return item;
}

// Searches the root's children by their item data, not by text or position. Returns null when the
// section is not in the tree.
HTREEITEM CCnvDlg::SectionItem(int section) {
  HTREEITEM root = m_tree.GetRootItem();
  for (HTREEITEM s = m_tree.GetChildItem(root); s; s = m_tree.GetNextSiblingItem(s))
    if (ItemSection(s) == section && ItemLevel(s) == 1) return s;
  return nullptr;
}

BOOL CCnvDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_font.Attach(Tvx_CnvInstance(), m_hWnd, IDD, g_tvxDpi.Scale(96));
  m_strCfgFolder = GetConvCfgFolder();
  m_hSmallIcon = static_cast<HICON>(LoadImageW(Tvx_CnvInstance(), MAKEINTRESOURCE(111), IMAGE_ICON, 16, 16, 0));
  if (m_hSmallIcon) SetIcon(m_hSmallIcon, FALSE);
  // The tree member has no window until it is subclassed, so this comes before the pictures and
  // the first items.
  m_tree.SubclassDlgItem(1218, this);
  m_tree.m_pOwner = this;
  // Fifteen pictures: the drawing, the ten sections, a setting, a condition, a result, an entry.
  HIMAGELIST images = g_tvxDpi.LoadImageList(Tvx_CnvInstance(), MAKEINTRESOURCE(121), 16, 1, RGB(255, 0, 255),
                                             IMAGE_BITMAP, LR_CREATEDIBSECTION);
  if (!images)
    images = ImageList_LoadImage(Tvx_CnvInstance(), MAKEINTRESOURCE(121), 16, 1, RGB(255, 0, 255), IMAGE_BITMAP, 0);
  // A tree control does not free a normal image list it is given; m_images holds the handle and
  // has to last as long as the tree shows it.
  if (images && m_tree.m_images.Attach(images)) m_tree.SetImageList(&m_tree.m_images, TVSIL_NORMAL);
  m_tree.SetIndent(static_cast<UINT>(g_tvxDpi.Scale(16)));
  HTREEITEM root = AddItem(TVI_ROOT, L"図面", 0, 0);
  for (int s = 1; s <= kCnvSectionCount; ++s) AddItem(root, CnvSectionName(s), s, MakeData(s, 1, 0, 0, 0));
  CString last;
  TCHAR found[MAX_PATH] = L"";
  if (acedFindFile(m_strCfgFolder + CNV_LAST_FILE_RECORD, found, MAX_PATH) == RTNORM) {
    if (FILE* file = _wfopen(found, L"rt")) {
      TCHAR line[256] = L"";
      if (fgetws(line, 256, file)) last = line;
      // fgetws keeps the line end, which would otherwise become part of the file name.
      last.TrimRight();
      std::fclose(file);
    }
  }
  // The line count doubles as the flag. An empty name or a file that cannot be opened gives 0, and
  // the default box is then not ticked.
  m_nDefault = LoadRuleFile(last);
  if (m_nDefault != 0) {
    GetDlgItem(1211)->EnableWindow(TRUE);
    CheckDlgButton(1211, BST_CHECKED);
  }
  resbuf sdi;
  // With SDI above zero the program holds one drawing at a time, and the batch button is disabled.
  if (acedGetVar(L"SDI", &sdi) == RTNORM && sdi.resval.rint > 0) GetDlgItem(1026)->EnableWindow(FALSE);
  int block = Tvx_GetCfgCmnInt(L"TvxBlock", 0);
  block = std::clamp(block, 0, 2);
  // The limited value is written back, so an out-of-range setting is corrected and 1221 + block
  // always meets one of the three radio buttons.
  Tvx_SetCfgCmnInt(L"TvxBlock", block);
  m_nBlockMode = block;
  CheckRadioButton(1221, 1223, 1221 + block);
  CRect rect;
  GetWindowRect(&rect);
  // The size as created becomes the lower limit for dragging, so it is measured before a
  // remembered size is applied.
  m_minTrack = CSize(rect.Width(), rect.Height());
  // Until here OnSize and OnCommand ignore what the setup itself triggers. The flag has to fall
  // before the window is resized below, or the controls would not follow the remembered size.
  m_bInitialising = false;
  if (g_rcCnvDlg.IsRectEmpty())
    ShowWindow(SW_SHOW);
  else
    SetWindowPos(nullptr, g_rcCnvDlg.left, g_rcCnvDlg.top, g_rcCnvDlg.Width(), g_rcCnvDlg.Height(),
                 SWP_NOZORDER | SWP_SHOWWINDOW);
  m_tree.Expand(root, TVE_EXPAND);
  return TRUE;
}

LRESULT CCnvDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The host asks a modeless dialog whether to keep the focus; without TRUE it would move to the
  // drawing window and typing in the dialog would be lost.
  if (message == WM_ACAD_KEEPFOCUS) return TRUE;
  return CDialog::WindowProc(message, wParam, lParam);
}

// Gives a control's rectangle in client coordinates, the ones SetWindowPos expects for a child. A
// missing control gives an empty rectangle.
CRect CCnvDlg::ChildRect(UINT id) {
  CRect r;
  if (CWnd* w = GetDlgItem(id)) {
    w->GetWindowRect(&r);
    ScreenToClient(&r);
  }
  return r;
}

// The button row keeps its distance m (the tree's left margin) from the bottom, the block-handling
// group keeps its distance above the row, and the tree takes the rest.
void CCnvDlg::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  if (m_bInitialising || !m_tree.GetSafeHwnd()) return;
  CRect client;
  GetClientRect(&client);
  const CRect tree = ChildRect(1218);
  const int m = tree.left;
  static const UINT kRow[] = {1021, 1022, 1025, 1027, 1028, IDOK, 1026, IDCANCEL};
  const CRect row = ChildRect(1021);
  const int rowTop = client.bottom - m - row.Height();
  // One shift moves all the lower controls. With a client bottom of 700, a margin of 10 and a row
  // height of 40 the row belongs at 650; if it stands at 600, everything moves down by 50.
  const int shift = rowTop - row.top;
  for (UINT id : kRow) {
    const CRect r = ChildRect(id);
    if (CWnd* w = GetDlgItem(id)) w->SetWindowPos(nullptr, r.left, r.top + shift, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  }
  for (UINT id : {1308u, 1224u, 1221u, 1222u, 1223u}) {
    const CRect r = ChildRect(id);
    if (CWnd* w = GetDlgItem(id)) w->SetWindowPos(nullptr, r.left, r.top + shift, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  }
  // Read after the group has moved, because the tree is stretched to end one margin above its new
  // top.
  const CRect group = ChildRect(1308);
  m_tree.SetWindowPos(nullptr, 0, 0, client.Width() - 2 * m, group.top - m - tree.top, SWP_NOMOVE | SWP_NOZORDER);
  Invalidate();
}

// This message also arrives before OnInitDialog has measured the window, when both limits are
// still 0 and the system's values stay. The width cannot shrink below the original, the height can
// go down to half of it.
void CCnvDlg::OnGetMinMaxInfo(MINMAXINFO* mmi) {
  if (m_minTrack.cx > 0) mmi->ptMinTrackSize.x = m_minTrack.cx;
  if (m_minTrack.cy > 0) mmi->ptMinTrackSize.y = m_minTrack.cy / 2;
}

void CCnvDlg::OnOK() { StartConversion(1); }

// The base class would only end the dialog, which leaves a modeless window hidden but alive. The
// position is stored first, because a destroyed window has none.
void CCnvDlg::OnCancel() {
  m_nOutcome = 0;
  GetWindowRect(&g_rcCnvDlg);
  DestroyWindow();
}

// Runs as the last step of destroying the window, so the small icon is no longer in use. The C++
// object is not deleted here; the command that created it does that.
void CCnvDlg::PostNcDestroy() {
  if (m_hSmallIcon) DestroyIcon(m_hSmallIcon);
  m_hSmallIcon = nullptr;
  CDialog::PostNcDestroy();
  // Wakes the waiting command, which finds the window gone.
  SendTextToAcad(L"\x03");
}

// Outcome 1 converts the current drawing and 2 starts a batch. If the work file is not saved, the
// dialog stays open and the command goes on waiting. The outcome must be set before the window is
// hidden, because the command leaves its loop on the hidden window and then reads it.
void CCnvDlg::StartConversion(int outcome) {
  SaveLastFileRecord(m_nDefault ? static_cast<LPCTSTR>(m_strRuleFile) : nullptr);
  if (!SaveRuleFile(CNV_WORK_FILE_NAME)) return;
  m_nOutcome = outcome;
  GetWindowRect(&g_rcCnvDlg);
  ShowWindow(SW_HIDE);
  SendTextToAcad(L"\x03");
}

void CCnvDlg::OpenRuleFile() {
  CAcModuleResourceOverride resources(Tvx_CnvInstance());
  CRuleFileDlg dialog(false, m_strCfgFolder, this);
  if (dialog.DoModal() != IDOK) return;
  GetDlgItem(1211)->EnableWindow(TRUE);
  LoadRuleFile(dialog.m_strFileName);
}

BOOL CCnvDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Button clicks and the commands posted by the tree have a zero high word. Other control
  // notifications carry a code there and go to the base class.
  if (m_bInitialising || HIWORD(wParam) != 0) return CDialog::OnCommand(wParam, lParam);
  switch (LOWORD(wParam)) {
    case IDOK:
      StartConversion(1);
      return TRUE;
    case 1026:
      StartConversion(2);
      return TRUE;
    case IDCANCEL:
      OnCancel();
      return TRUE;
    case 1023:
      OpenRuleFile();
      return TRUE;
    case 1024:
      SaveRuleFile(nullptr);
      SaveLastFileRecord(m_nDefault ? static_cast<LPCTSTR>(m_strRuleFile) : nullptr);
      return TRUE;
    case 1224: {
      CAcModuleResourceOverride resources(Tvx_CnvInstance());
      CMojiListDlg lists(CWnd::FromHandle(adsw_acadMainWnd()));
      lists.m_strFolder = m_strCfgFolder;
      lists.DoModal();
      return TRUE;
    }
    case 1211:
      // The box takes effect when the last-file record is written: ticked records the current rule
      // file, cleared records none.
      m_nDefault = IsDlgButtonChecked(1211) == BST_CHECKED ? 1 : 0;
      return TRUE;
    case 1221:
    case 1222:
    case 1223:
      m_nBlockMode = LOWORD(wParam) - 1221;
      return TRUE;
    default:
      // Ids not handled above, among them the edit, delete, invert and move buttons, are offered
      // to the tree commands first.
      if (OnTreeCommand(LOWORD(wParam))) return TRUE;
      return CDialog::OnCommand(wParam, lParam);
  }
}

// ---- rule files of the tree ----

int CCnvDlg::LoadRuleFile(const CString& name) {
  // Rebuilds the whole tree. The file is opened and scanned anew for each section, so the order of
  // the sections in it does not matter. A name that is empty or cannot be opened still leaves the
  // ten empty sections, with a result of 0.
  m_tree.DeleteAllItems();
  HTREEITEM root = AddItem(TVI_ROOT, L"図面", 0, 0);
  m_strRemarks.Empty();
  int count = 0;
  const CString path = m_strCfgFolder + name;
  for (int s = 1; s <= kCnvSectionCount; ++s) {
    HTREEITEM section = AddItem(root, CnvSectionName(s), s, MakeData(s, 1, 0, 0, 0));
    if (name.IsEmpty()) continue;
    FILE* file = _wfopen(path, L"rt");
    if (!file) continue;
    CString header;
    header.Format(L"[%s]", CnvSectionName(s));
    header.MakeUpper();
    bool inBlock = false, inResults = false, accepted = false;
    HTREEITEM setting = nullptr;
    int settings = 0;  // the section's children, counted here: walking its siblings grows with them
    TCHAR buffer[256];
    while (fgetws(buffer, 256, file)) {
      CString raw = buffer;
      raw.Trim();
      CString line = raw;
      // Headers, markers and keys are compared in upper case, so their case in the file is free.
      // Values are taken from this copy too; only the last section shows the raw line.
      line.MakeUpper();
      if (line == L"[EOF]") break;
      if (!inBlock) {
        // The remarks are the single line below their heading. Once they are filled, later passes
        // skip this step.
        if (m_strRemarks.IsEmpty() && line == L"[備考]") {
          if (fgetws(buffer, 256, file)) {
            m_strRemarks = buffer;
            m_strRemarks.Trim();
          }
          continue;
        }
        inBlock = line == header;
        continue;
      }
      // SaveRuleFile writes this marker as "---End---"; the upper-case copy matches it.
      if (line == L"---END---") break;
      // Counts the lines inside the blocks, braces and blank lines included. It tells whether
      // something was read, not how many rules there are.
      ++count;
      CString text;
      if (IsListSection(s)) {
        // A blank line ends a list section, while in the rule sections below it is skipped.
        if (line.IsEmpty()) break;
        CString a, b, c;
        SplitRuleFields(line, a, b, c);
        // List entries carry property numbers 51 to 55, apart from the 1 to 9 used by conditions
        // and results.
        int property = 51;
        switch (s) {
          // The text is also what gets saved: WriteSection takes the values back out of the angle
          // brackets, so a changed wording must keep their number and order.
          case 5: text.Format(L"<%s> を <%s> に設定", (LPCTSTR)a, (LPCTSTR)b); break;
          case 7:
            NormalizeColorText(b);
            text.Format(L"<%s> 画層を <%s, %s> で作成", (LPCTSTR)a, (LPCTSTR)b, (LPCTSTR)c);
            property = 52;
            break;
          case 8:
            // The two fields change places for display: the line "A, B" shows as <B> を <A>.
            // WriteSection swaps them back.
            text.Format(L"<%s> を <%s> からﾛｰﾄﾞ", (LPCTSTR)b, (LPCTSTR)a);
            property = 53;
            break;
          case 9:
            // A dashed third field means that there is none, so the entry shows two values.
            // WriteSection turns two values into the dashes again.
            if (c.Find(L"----") >= 0)
              text.Format(L"<%s> を <%s> で設定", (LPCTSTR)a, (LPCTSTR)b);
            else
              text.Format(L"<%s> を <%s, %s> で設定", (LPCTSTR)a, (LPCTSTR)b, (LPCTSTR)c);
            property = 54;
            break;
          default:
            text.Format(L"<%s> をﾛｰﾄﾞ", (LPCTSTR)raw);
            property = 55;
            break;
        }
        m_tree.EnsureVisible(AddItem(section, text, 14, MakeData(s, 2, 3, 1, property)));
        continue;
      }
      if (line.IsEmpty()) continue;
      if (line == L"{") {
        inResults = true;
        continue;
      }
      if (line == L"}") {
        // The closing brace ends the rule, and the next line that is neither blank nor a brace
        // starts a new setting.
        if (setting) m_tree.Expand(setting, TVE_EXPAND);
        setting = nullptr;
        inResults = false;
        continue;
      }
      // Without a setting there is nothing to attach results to, so the lines up to the closing
      // brace are passed over.
      if (inResults && !setting) continue;
      if (!setting) {
        CString label;
        label.Format(L"設定%d", ++settings);
        setting = AddItem(section, label, 11, MakeData(s, 2, 0, 0, 0));
        m_tree.EnsureVisible(setting);
      }
      // Stands for a rule without conditions. The setting already exists at this point, so the
      // results that follow have a parent.
      if (line == L"[***]") continue;
      CString key, value;
      ParseRuleKeyLine(line, key, value);
      int property = 0;
      for (int k = 1; k <= 9 && !property; ++k)
        if (key.CompareNoCase(CnvRuleKeyName(k)) == 0) property = k;
      CString shownKey = key;
      if (!property && FindDimVarRow(key) >= 0) {
        property = 8;
        // An ordinary key is found again by its property number, but property 8 covers many
        // dimension variables. The name is therefore bracketed as well: "<DIMSCALE> を <2> に変更"
        // splits into two fields, and WriteSection takes the first as the key.
        shownKey = L"<" + key + L">";
      }
      if (!property) {
        // A setting that has accepted nothing of this section goes again.
        if (!accepted && !m_tree.GetChildItem(setting)) {
          m_tree.DeleteItem(setting);
          --settings;
          setting = nullptr;
        }
        continue;
      }
      accepted = true;
      // Colours are converted for display with 0 here and back to file form with 1 when written,
      // so both calls must stay a pair.
      if (property == 3) ConvertColorText(value, 0);
      if (inResults) {
        text.Format(L"%s を <%s> に変更", (LPCTSTR)shownKey, (LPCTSTR)value);
        AddItem(setting, text, 13, MakeData(s, 3, 2, 1, property));
      } else {
        // The negation is kept as sense 2 in the item data, and saving reads it from there and not
        // from the wording.
        const bool negated = IsNegatedRuleLine(line);
        text.Format(negated ? L"%s が <%s> 以外のとき" : L"%s が <%s> のとき", (LPCTSTR)shownKey, (LPCTSTR)value);
        AddItem(setting, text, 12, MakeData(s, 3, 1, negated ? 2 : 1, property));
      }
    }
    std::fclose(file);
  }
  // Showing each new item has scrolled the tree down; this brings it back to the top.
  m_tree.EnsureVisible(root);
  m_strRuleFile = name;
  SetDlgItemText(1031, name);
  SetDlgItemText(1032, m_strRemarks);
  return count;
}

// Writes the body of one section as the reverse of LoadRuleFile. The heading and the end marker
// around it come from SaveRuleFile.
void CCnvDlg::WriteSection(FILE* file, int s, HTREEITEM sectionItem) {
  CStringArray f;
  for (HTREEITEM entry = m_tree.GetChildItem(sectionItem); entry; entry = m_tree.GetNextSiblingItem(entry)) {
    if (IsListSection(s)) {
      SplitItemText(m_tree.GetItemText(entry), f);
      // Fields missing from the text become empty strings, so the lines below keep their number of
      // commas.
      const CString f1 = f.GetSize() > 0 ? f[0] : CString();
      CString f2 = f.GetSize() > 1 ? f[1] : CString();
      const CString f3 = f.GetSize() > 2 ? f[2] : CString();
      switch (s) {
        case 5: fwprintf(file, L"%s, %s\n", (LPCTSTR)f1, (LPCTSTR)f2); break;
        case 7:
          ConvertColorText(f2, 1);
          fwprintf(file, L"%s, %s, %s\n", (LPCTSTR)f1, (LPCTSTR)f2, (LPCTSTR)f3);
          break;
        case 8: fwprintf(file, L"%s, %s\n", (LPCTSTR)f2, (LPCTSTR)f1); break;
        case 9:
          if (f.GetSize() == 2)
            fwprintf(file, L"%s, %s, ----------\n", (LPCTSTR)f1, (LPCTSTR)f2);
          else
            fwprintf(file, L"%s, %s, %s\n", (LPCTSTR)f1, (LPCTSTR)f2, (LPCTSTR)f3);
          break;
        default: fwprintf(file, L"%s\n", (LPCTSTR)f1); break;
      }
      continue;
    }
    bool conditionWritten = false, resultWritten = false;
    // Conditions must come before results among the children. One that followed a result would be
    // written inside the braces and read back as a result.
    for (HTREEITEM item = m_tree.GetChildItem(entry); item; item = m_tree.GetNextSiblingItem(item)) {
      if (SplitItemText(m_tree.GetItemText(item), f) == 0) continue;
      const int property = ItemProperty(item);
      CString key, value;
      // A single value means an ordinary key, whose name is looked up by property number. Two
      // values mean that the text carries the key itself, as dimension variables do.
      if (f.GetSize() == 1) {
        key = CnvRuleKeyName(property) ? CnvRuleKeyName(property) : L"";
        value = f[0];
      } else {
        key = f[0];
        value = f[1];
      }
      if (property == 3) ConvertColorText(value, 1);
      if (ItemKind(item) == 1) {
        fwprintf(file, ItemSense(item) == 2 ? L"[%s] <> %s\n" : L"[%s] = %s\n", (LPCTSTR)key, (LPCTSTR)value);
        conditionWritten = true;
      } else if (ItemKind(item) == 2) {
        // The brace is opened once, at the first result. If no condition came before it, "[***]"
        // is written in its place.
        if (!resultWritten) {
          if (!conditionWritten) fwprintf(file, L"[***]\n");
          fwprintf(file, L"                {\n");
          resultWritten = true;
        }
        fwprintf(file, L"                        [%s] = %s\n", (LPCTSTR)key, (LPCTSTR)value);
      }
    }
    // A rule without results still gets its block, or its conditions would join the next rule's
    // when the file is read back.
    if (conditionWritten && !resultWritten) fwprintf(file, L"                {\n");
    if (conditionWritten || resultWritten) fwprintf(file, L"                }\n");
  }
}

// With a work name it writes that file without asking and leaves the current file name and remarks
// alone. With null it asks through the save dialog and takes over the chosen name and remarks.
// Returns 1 once the file is written, and 0 on cancel, a failed layer check or a file that cannot
// be opened.
int CCnvDlg::SaveRuleFile(const TCHAR* workName) {
  CString path, remarks;
  if (workName) {
    path = m_strCfgFolder + workName;
    remarks = CNV_WORK_FILE_REMARKS;
  } else {
    CAcModuleResourceOverride resources(Tvx_CnvInstance());
    CRuleFileDlg dialog(true, m_strCfgFolder, this);
    if (dialog.DoModal() != IDOK) return 0;
    m_strRuleFile = m_strCfgFolder + dialog.m_strFileName;
    m_strRemarks = dialog.m_strRemarks;
    SetDlgItemText(1031, m_strRuleFile);
    SetDlgItemText(1032, m_strRemarks);
    path = m_strRuleFile;
    remarks = m_strRemarks;
  }
  // Each setting of section 6 needs an item with property 1, the layer name, as a condition or a
  // result. The first setting without one is selected and named in a message, and saving stops.
  if (HTREEITEM layers = SectionItem(6)) {
    for (HTREEITEM setting = m_tree.GetChildItem(layers); setting; setting = m_tree.GetNextSiblingItem(setting)) {
      bool hasLayer = false;
      for (HTREEITEM c = m_tree.GetChildItem(setting); c; c = m_tree.GetNextSiblingItem(c))
        hasLayer = hasLayer || ItemProperty(c) == 1;
      if (hasLayer) continue;
      m_tree.EnsureVisible(setting);
      m_tree.SelectItem(setting);
      MessageBox(L"[画層の色･線種] に画層名が指定されていません", kCaption, MB_OK);
      return 0;
    }
  }
  // Opening for writing empties the file, so it waits until the layer check has passed.
  FILE* file = _wfopen(path, L"wt");
  if (!file) return 0;
  fwprintf(file, L"[備考]\n%s\n\n", (LPCTSTR)remarks);
  for (int s = 1; s <= kCnvSectionCount; ++s) {
    fwprintf(file, L"[%s]\n", CnvSectionName(s));
    if (HTREEITEM item = SectionItem(s)) {
      WriteSection(file, s, item);
      fwprintf(file, L"---End---\n\n");
    }
  }
  fwprintf(file, L"[EOF]\n");
  std::fclose(file);
  return 1;
}

// Records the bare file name, because the next dialog puts the configuration folder in front of
// it. m_strRuleFile may hold a full path after a save or just a name after a load, and both give
// the same record. Null or an empty name writes "Unnamed".
void CCnvDlg::SaveLastFileRecord(const TCHAR* name) {
  FILE* file = _wfopen(m_strCfgFolder + CNV_LAST_FILE_RECORD, L"wt");
  if (!file) return;
  const CString n = name ? name : L"";
  fwprintf(file, L"%s\n", n.IsEmpty() ? L"Unnamed" : (LPCTSTR)FileNameAndExt(n));
  std::fclose(file);
}

// ---- rule-file open and save dialogs ----

CRuleFileDlg::CRuleFileDlg(bool save, const CString& folder, CWnd* parent)
    : CDialog(save ? 105 : 104, parent), m_bSave(save), m_strFolder(folder) {}

void CRuleFileDlg::FillList() {
  m_aNames.RemoveAll();
  m_aRemarks.RemoveAll();
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW(m_strFolder + L"*.CVT", &data);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      // In a do-while loop continue goes to the condition, so the search still moves on to the
      // next file.
      if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
      m_aNames.Add(data.cFileName);
      CString remark;
      if (FILE* file = _wfopen(m_strFolder + data.cFileName, L"rt")) {
        TCHAR line[256];
        // The second read overwrites the first: line one is the heading and line two the remarks,
        // as SaveRuleFile lays them out.
        if (fgetws(line, 256, file) && fgetws(line, 256, file)) {
          remark = line;
          remark.Trim();
        }
        std::fclose(file);
      }
      // Added even when the file could not be read, since names and remarks share one index.
      m_aRemarks.Add(remark);
    } while (FindNextFileW(find, &data));
    FindClose(find);
  }
  CListCtrl* list = List();
  if (!list) return;
  list->DeleteAllItems();
  for (INT_PTR i = 0; i < m_aNames.GetSize(); ++i) {
    // A sorting list may put the row somewhere other than i, so the remark uses the returned
    // position. The item data keeps i, the way back to the arrays.
    const int at = list->InsertItem(LVIF_TEXT | LVIF_PARAM, static_cast<int>(i), m_aNames[i], 0, 0, 0, i);
    if (!m_aRemarks[i].IsEmpty()) list->SetItemText(at, 1, m_aRemarks[i]);
  }
}

BOOL CRuleFileDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The value applies to the next click on a column header, so the first click sorts in descending
  // order and the following one ascending.
  m_nSortOrder = 1;
  if (CListCtrl* list = List()) {
    list->InsertColumn(0, L"ﾌｧｲﾙ名", LVCFMT_LEFT, g_tvxDpi.Scale(100));
    list->InsertColumn(1, L"備考", LVCFMT_LEFT, g_tvxDpi.Scale(250));
  }
  FillList();
  // Nothing is chosen yet; a click in the list or a typed name enables OK.
  GetDlgItem(IDOK)->EnableWindow(FALSE);
  return TRUE;
}

// When saving, the name goes into an edit field, whose change notification also updates the OK
// button.
void CRuleFileDlg::ShowChoice(const CString& name, const CString& remarks) {
  SetDlgItemText(m_bSave ? 1305 : 1301, name);
  SetDlgItemText(m_bSave ? 1306 : 1302, remarks);
}

// Deletes the file named in the field, which when saving may be typed and not clicked. No is the
// default answer. The list and its index arrays are then rebuilt together, and the old choice is
// cleared.
void CRuleFileDlg::DeleteChosen() {
  CString name;
  GetDlgItemText(m_bSave ? 1305 : 1301, name);
  if (name.IsEmpty()) return;
  if (MessageBox(L"削除してよろしいですか？", kCaption, MB_YESNO | MB_DEFBUTTON2) != IDYES) return;
  DeleteFileW(m_strFolder + name);
  FillList();
  ShowChoice(CString(), CString());
  GetDlgItem(IDOK)->EnableWindow(FALSE);
}

BOOL CRuleFileDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  if (!hdr || hdr->idFrom != ListId()) return CDialog::OnNotify(wParam, lParam, result);
  CListCtrl* list = List();
  switch (hdr->code) {
    case NM_CLICK: {
      const int mark = list->GetSelectionMark();
      if (mark >= 0) {
        // Rows move when they are sorted, so the array index comes from the item data and not from
        // the row number.
        const INT_PTR i = static_cast<INT_PTR>(list->GetItemData(mark));
        ShowChoice(m_aNames[i], m_aRemarks[i]);
      }
      if (!m_bSave) {
        GetDlgItem(IDOK)->EnableWindow(TRUE);
      } else {
        CString typed;
        GetDlgItemText(1305, typed);
        GetDlgItem(IDOK)->EnableWindow(!typed.IsEmpty());
      }
      return TRUE;
    }
    case NM_DBLCLK:
      // Posted, so the dialog closes after the list has finished with the double click.
      if (list->GetSelectionMark() >= 0) PostMessage(WM_COMMAND, IDOK, 0);
      return TRUE;
    case LVN_COLUMNCLICK:
      list->SortItems(&CompareRuleFileItems, reinterpret_cast<DWORD_PTR>(this));
      // Flipped after sorting, because the comparison reads the order while SortItems runs.
      m_nSortOrder = m_nSortOrder == 1 ? 0 : 1;
      return TRUE;
    case LVN_KEYDOWN:
      if (reinterpret_cast<NMLVKEYDOWN*>(lParam)->wVKey == VK_DELETE) DeleteChosen();
      return TRUE;
    default:
      return CDialog::OnNotify(wParam, lParam, result);
  }
}

BOOL CRuleFileDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Keeps OK disabled while the name field is empty, so an empty name does not reach OnOK from the
  // button.
  if (m_bSave && LOWORD(wParam) == 1305 && HIWORD(wParam) == EN_CHANGE) {
    CString typed;
    GetDlgItemText(1305, typed);
    GetDlgItem(IDOK)->EnableWindow(!typed.IsEmpty());
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CRuleFileDlg::OnOK() {
  GetDlgItemText(m_bSave ? 1305 : 1301, m_strFileName);
  GetDlgItemText(m_bSave ? 1306 : 1302, m_strRemarks);
  if (!m_bSave) {
    EndDialog(IDOK);
    return;
  }
  // The extension is added before the check for an existing file, so typing "a" asks about
  // overwriting "a.cvt".
  m_strFileName = CnvRuleFileName(m_strFileName);
  const CString path = m_strFolder + m_strFileName;
  TCHAR found[MAX_PATH] = L"";
  if (acedFindFile(path, found, MAX_PATH) == RTNORM) {
    // Answering No returns with the dialog still open, so another name can be entered.
    if (MessageBox(L"上書きしてよろしいですか？", kCaption, MB_YESNO | MB_DEFBUTTON2) == IDYES) EndDialog(IDOK);
    return;
  }
  // Tries out the new path by creating the file empty; the rules are written later by
  // SaveRuleFile, which opens the path itself. A failure is reported on the command line and the
  // dialog still ends with OK.
  if (FILE* file = _wfopen(path, L"w+"))
    std::fclose(file);
  else
    acutPrintf(L"\n %sファイルの作成に失敗しました", (LPCTSTR)path);
  EndDialog(IDOK);
}
