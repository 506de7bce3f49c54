// The file-management settings dialog and the values it reads and writes.
#include "file_config.h"

#include <algorithm>
#include <vector>

#include "file_folders.h"
#include "file_module.h"
#include "tvx_regkey.h"
#include "tvx_statics.h"

namespace {

// Each pair of radio buttons needs neighbouring ids, because CheckRadioButton and ON_COMMAND_RANGE
// work on the range from the first to the last. An id placed inside such a range would be treated
// as one of its buttons.
enum : UINT {
  kFolderFromList = 165,
  kFolderLast = 166,
  kFolderCombo = 174,
  kSymbolFromList = 200,
  kSymbolLast = 201,
  kSymbolCombo = 202,
  kShowSize = 167,
  kShowType = 168,
  kShowDate = 169,
  kFullRow = 171,
  kGrid = 191,
  kImportEmpty = 163,
  kImportAlways = 164,
  kSortColumn = 196,
  kSortOrder = 197,
};

TvxDlgTemplate ConfigTemplate() {
  TvxDlgTemplate d;
  d.id = CConfigDlg::IDD;
  d.caption = L"標準管理 - 動作設定";
  d.cx = 239;
  d.cy = 255;
  d.font = L"ＭＳ Ｐゴシック";
  d.pointSize = 9;
  // The id of frames and captions, which the code never addresses.
  const UINT none = static_cast<UINT>(-1);
  const DWORD radio = BS_AUTORADIOBUTTON | WS_TABSTOP;
  const DWORD check = BS_AUTOCHECKBOX | WS_TABSTOP;
  // This style lets the user type a folder that is not in the list. The sort boxes use the other
  // style: they accept only their fixed entries, whose index is what gets stored.
  const DWORD dropDown = CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP;
  const DWORD dropList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
  // The order is the tab order, and WS_GROUP marks where a group starts. Each pair of radio
  // buttons begins with it and ends at the next item that has it or at a control of another kind,
  // so an item put in between can break the pair's mutual exclusion.
  d.items = {
      {none, L"Button", L"初期表示ﾌｫﾙﾀﾞの選択", BS_GROUPBOX, 5, 10, 230, 45},
      {kFolderFromList, L"Button", L"登録したﾌｫﾙﾀﾞの中から選択(&F)", radio | WS_GROUP, 15, 20, 110, 15},
      {kFolderLast, L"Button", L"直前に開いたﾌｫﾙﾀﾞを表示(&B)", radio, 130, 20, 100, 15},
      {kFolderCombo, L"ComboBox", L"", dropDown | WS_GROUP, 15, 35, 210, 85},
      {none, L"Button", L"図形配置コマンドの初期表示フォルダの選択", BS_GROUPBOX, 5, 64, 230, 45},
      {kSymbolFromList, L"Button", L"登録したﾌｫﾙﾀﾞの中から選択(&G)", radio | WS_GROUP, 15, 74, 110, 15},
      {kSymbolLast, L"Button", L"直前に開いたﾌｫﾙﾀﾞを表示(&N)", radio, 130, 74, 100, 15},
      {kSymbolCombo, L"ComboBox", L"", dropDown | WS_GROUP, 15, 89, 210, 85},
      {none, L"Button", L"ﾌｧｲﾙの表示内容", BS_GROUPBOX, 5, 111, 115, 45},
      {kShowSize, L"Button", L"ｻｲｽﾞ(&S)", check, 15, 121, 40, 15},
      {kShowType, L"Button", L"種類(&K)", check, 65, 121, 40, 15},
      {kShowDate, L"Button", L"日付(&D)", check, 15, 137, 40, 15},
      {none, L"Button", L"ﾌｧｲﾙの選択", BS_GROUPBOX, 125, 111, 110, 45},
      {kFullRow, L"Button", L"一行選択(&L)", check, 135, 121, 55, 15},
      {kGrid, L"Button", L"罫線表示(&V)", check, 135, 142, 49, 9},
      {none, L"Button", L"備考ﾌｧｲﾙのｺﾝﾊﾞｰﾄ", BS_GROUPBOX, 5, 159, 230, 30},
      {kImportEmpty, L"Button", L"項目が未記入なら取り込む(&C)", radio | WS_GROUP, 15, 169, 105, 15},
      {kImportAlways, L"Button", L"無条件に上書き(&O)", radio, 135, 169, 90, 15},
      {none, L"Button", L"並べ替えの初期設定", BS_GROUPBOX, 7, 197, 225, 27},
      {none, L"Static", L"項目：", 0, 31, 211, 18, 8},
      {kSortColumn, L"ComboBox", L"", dropList | WS_GROUP, 50, 208, 63, 17, 0, false,
       {L"名前", L"サイズ", L"種類", L"更新日時", L"用紙サイズ", L"備考"}},
      {none, L"Static", L"昇順・降順：", 0, 128, 212, 35, 8},
      {kSortOrder, L"ComboBox", L"", dropList, 165, 208, 40, 12, 0, false, {L"昇順", L"降順"}},
      {IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 60, 234, 45, 14},
      {IDCANCEL, L"Button", L"ｷｬﾝｾﾙ", BS_PUSHBUTTON | WS_TABSTOP, 130, 234, 45, 14},
  };
  return d;
}


// The cast to DWORD and back keeps negative numbers: a stored sort index of -1 is held as
// 0xFFFFFFFF and comes back as -1.
int Number(CTvxRegKey& key, const TCHAR* name, int def) {
  return static_cast<int>(key.GetDword(name, static_cast<DWORD>(def)));
}

}  // namespace

CString Tvx_FileSettingsKey() {
  CString key;
  key.Format(L"%s\\File", static_cast<const TCHAR*>(Tvx_GetProfileRegKey()));
  return key;
}

void Tvx_LoadFileSettings(TvxFileSettings& s) {
  // Starts from the defaults, so folders from an earlier load do not pile up and a key that cannot
  // be opened still leaves usable values.
  s = TvxFileSettings();
  CTvxRegKey key;
  if (!key.Open(Tvx_FileSettingsKey(), 0)) return;
  s.fldMode = Number(key, L"FldMode", 1);
  s.dispSize = Number(key, L"DispSize", 1);
  s.dispType = Number(key, L"DispType", 0);
  s.dispDate = Number(key, L"DispDate", 1);
  s.selLine = Number(key, L"SelLine", 1);
  s.viewLine = Number(key, L"ViewLine", 1);
  s.cnvMode = Number(key, L"CnvMode", 0);
  s.sortTitleNo = Number(key, L"SortTitleNo", 0);
  s.ascendDescendOrder = Number(key, L"AscendDescendOrder", 0);
  s.zukeiFldMode = Number(key, L"ZukeiFldMode", 1);
  // The result can be ignored: a missing value leaves the text as it was, which is empty after the
  // reset above.
  File_ReadRegText(key, L"Folder", s.folder, kTvxSettingTextLength);
  File_ReadRegText(key, L"ZukeiFolder", s.zukeiFolder, kTvxSettingTextLength);
  // The menus hold no more folders than this; the writer keeps to it too.
  const int lot = std::min(Number(key, L"Lot", 0), kTvxMaxRegisteredFolders);
  // A Lot of zero or below reads nothing. Gaps close up, so a position in the list need not match
  // the number in the name: with Lot 3 and no Dir01, Dir02 becomes entry 1.
  for (int i = 0; i < lot; ++i) {
    CString name, dir;
    name.Format(L"Dir%02d", i);
    if (File_ReadRegText(key, name, dir, kTvxSettingTextLength)) s.folders.Add(dir);
  }
  // Only the mode that shows the last opened folder falls back to the general folder; in list mode
  // an empty text stays empty.
  if (s.zukeiFldMode != 0 && s.zukeiFolder.IsEmpty()) s.zukeiFolder = s.folder;
}

// True means that the key was opened for writing; the results of the single writes are not
// checked.
bool Tvx_SaveFileSettings(const TvxFileSettings& s) {
  CTvxRegKey key;
  if (!key.Open(Tvx_FileSettingsKey(), 1)) return false;
  key.SetDword(L"FldMode", static_cast<DWORD>(s.fldMode));
  key.SetDword(L"DispSize", static_cast<DWORD>(s.dispSize));
  key.SetDword(L"DispType", static_cast<DWORD>(s.dispType));
  key.SetDword(L"DispDate", static_cast<DWORD>(s.dispDate));
  key.SetDword(L"SelLine", static_cast<DWORD>(s.selLine));
  key.SetDword(L"ViewLine", static_cast<DWORD>(s.viewLine));
  key.SetDword(L"CnvMode", static_cast<DWORD>(s.cnvMode));
  // An empty folder removes the value, whereas an empty ZukeiFolder is stored as an empty text.
  // The reader ends with an empty string in both cases.
  if (s.folder.IsEmpty())
    key.DeleteValue(L"Folder");
  else
    key.SetString(L"Folder", s.folder);
  key.SetDword(L"SortTitleNo", static_cast<DWORD>(s.sortTitleNo));
  key.SetDword(L"AscendDescendOrder", static_cast<DWORD>(s.ascendDescendOrder));
  key.SetDword(L"ZukeiFldMode", static_cast<DWORD>(s.zukeiFldMode));
  key.SetString(L"ZukeiFolder", s.zukeiFolder);
  return true;
}

BEGIN_MESSAGE_MAP(CConfigDlg, CDialog)
ON_COMMAND_RANGE(kFolderFromList, kFolderLast, &CConfigDlg::OnFolderMode)
ON_COMMAND_RANGE(kSymbolFromList, kSymbolLast, &CConfigDlg::OnSymbolFolderMode)
END_MESSAGE_MAP()

CConfigDlg::CConfigDlg(CWnd* parent) : CDialog(IDD, parent) {
  // The template has to be registered before the dialog window is created from its id.
  Tvx_FileEnsureDialog(ConfigTemplate());
}

BOOL CConfigDlg::OnInitDialog() {
  // The base class goes first, as in any MFC dialog; the settings are then loaded afresh each time
  // the dialog opens.
  CDialog::OnInitDialog();
  m_dlgFont.Attach(Tvx_FileInstance(), m_hWnd, IDD, g_tvxDpi.Scale(96));
  Tvx_LoadFileSettings(m_s);
  // Any value other than 0 selects the second button, and OK then stores it as 1.
  CheckRadioButton(kFolderFromList, kFolderLast, m_s.fldMode == 0 ? kFolderFromList : kFolderLast);
  CheckRadioButton(kSymbolFromList, kSymbolLast, m_s.zukeiFldMode == 0 ? kSymbolFromList : kSymbolLast);
  // Both folder boxes are filled by the same steps. Each entry holds the box, the text to show and
  // whether the list mode is on. The text is a pointer, so the setting itself is read and not a
  // copy.
  for (auto [comboId, text, fromList] : {std::tuple{kFolderCombo, &m_s.folder, m_s.fldMode == 0},
                                         std::tuple{kSymbolCombo, &m_s.zukeiFolder, m_s.zukeiFldMode == 0}}) {
    auto* combo = static_cast<CComboBox*>(GetDlgItem(comboId));
    for (INT_PTR i = 0; i < m_s.folders.GetSize(); ++i) combo->AddString(m_s.folders[i]);
    // Without a stored folder the first registered one is shown, and OK will store it. With no
    // registered folders SetCurSel selects nothing and the box stays blank. A stored folder is
    // shown as text even if it is not in the list.
    if (text->IsEmpty())
      combo->SetCurSel(0);
    else
      combo->SetWindowText(*text);
    // The box can be edited only while the folder is taken from the list; otherwise it still shows
    // its text but is greyed.
    combo->EnableWindow(fromList);
  }
  CheckDlgButton(kShowSize, m_s.dispSize);
  CheckDlgButton(kShowType, m_s.dispType);
  CheckDlgButton(kShowDate, m_s.dispDate);
  CheckDlgButton(kFullRow, m_s.selLine);
  CheckDlgButton(kGrid, m_s.viewLine);
  CheckRadioButton(kImportEmpty, kImportAlways, m_s.cnvMode == 0 ? kImportEmpty : kImportAlways);
  // An index outside the lists selects nothing (SetCurSel refuses it), and OK then stores -1.
  static_cast<CComboBox*>(GetDlgItem(kSortColumn))->SetCurSel(m_s.sortTitleNo);
  static_cast<CComboBox*>(GetDlgItem(kSortOrder))->SetCurSel(m_s.ascendDescendOrder);
  return TRUE;
}

void CConfigDlg::OnFolderMode(UINT id) {
  // The button is asked instead of using the id: an automatic radio button has already changed its
  // state when the click is reported, so one handler serves both buttons of the pair.
  GetDlgItem(kFolderCombo)->EnableWindow(IsDlgButtonChecked(kFolderFromList) == BST_CHECKED);
}

void CConfigDlg::OnSymbolFolderMode(UINT id) {
  GetDlgItem(kSymbolCombo)->EnableWindow(IsDlgButtonChecked(kSymbolFromList) == BST_CHECKED);
}

void CConfigDlg::OnOK() {
  m_s.fldMode = IsDlgButtonChecked(kFolderLast) == BST_CHECKED ? 1 : 0;
  // Read even while the box is disabled, so changing the mode does not lose the folder. A text
  // longer than kTvxSettingTextLength is written whole and cut at the next load.
  GetDlgItem(kFolderCombo)->GetWindowText(m_s.folder);
  m_s.dispSize = IsDlgButtonChecked(kShowSize) == BST_CHECKED ? 1 : 0;
  m_s.dispType = IsDlgButtonChecked(kShowType) == BST_CHECKED ? 1 : 0;
  m_s.dispDate = IsDlgButtonChecked(kShowDate) == BST_CHECKED ? 1 : 0;
  m_s.selLine = IsDlgButtonChecked(kFullRow) == BST_CHECKED ? 1 : 0;
  m_s.viewLine = IsDlgButtonChecked(kGrid) == BST_CHECKED ? 1 : 0;
  m_s.cnvMode = IsDlgButtonChecked(kImportAlways) == BST_CHECKED ? 1 : 0;
  m_s.sortTitleNo = static_cast<CComboBox*>(GetDlgItem(kSortColumn))->GetCurSel();
  m_s.ascendDescendOrder = static_cast<CComboBox*>(GetDlgItem(kSortOrder))->GetCurSel();
  m_s.zukeiFldMode = IsDlgButtonChecked(kSymbolLast) == BST_CHECKED ? 1 : 0;
  GetDlgItem(kSymbolCombo)->GetWindowText(m_s.zukeiFolder);
  Tvx_SaveFileSettings(m_s);
  CDialog::OnOK();
}

TVX_EXPORT int dll_tvx_fileconfig(HWND parent) {
  // Points resource loading at this module while the dialog is open, and puts the former setting
  // back when it goes out of scope.
  CAcModuleResourceOverride resources(Tvx_FileInstance());
  CConfigDlg dialog(parent ? CWnd::FromHandle(parent) : nullptr);
  return dialog.DoModal() == IDOK ? 1 : 0;
}

// Asks for the type and size first, then reads into a buffer made to fit. On failure out is left
// untouched, which the callers use to keep their default. Only REG_SZ is accepted; a text of type
// REG_EXPAND_SZ counts as missing.
bool File_ReadRegText(CTvxRegKey& key, const TCHAR* name, CString& out, int maxLength) {
  DWORD type = 0, size = 0;
  if (RegQueryValueExW(key.GetHandle(), name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ)
    return false;
  // The size is in bytes and may lack a terminator, since the registry does not enforce one. With
  // two-byte characters, a 5-character text stored with its terminator has 12 bytes, which gives 8
  // elements. The second call may fill 7 of them; the last is kept for the closing zero. A value
  // that has outgrown the buffer by then makes that call fail, and the result is false.
  std::vector<TCHAR> buffer(size / sizeof(TCHAR) + 2, 0);
  DWORD bytes = static_cast<DWORD>((buffer.size() - 1) * sizeof(TCHAR));
  if (RegQueryValueExW(key.GetHandle(), name, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &bytes) !=
      ERROR_SUCCESS)
    return false;
  buffer.back() = 0;
  out = CString(buffer.data()).Left(maxLength);
  return true;
}
