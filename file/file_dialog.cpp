// The open and save dialog: template, settings, initialisation, name parsing, OK and Cancel,
// keyboard, the type and version lists and the splitter.
#include "file_dialog.h"

#include <cwctype>

#include "file_config.h"
#include "file_folders.h"
#include "file_inspect.h"
#include "file_module.h"
#include "file_remarks.h"
#include "tvx_regkey.h"
#include "tvx_statics.h"

namespace {

// Runs one dialog for opening, saving and plotting drawings, with the mode given to the
// constructor deciding titles, visible controls and checks. OnInitDialog loads the stored settings
// into m_s, lays out the controls from them and selects the starting folder in the tree. FillList
// shows the selected folder, narrowed by type, search text and name pattern. ParseNames turns the
// name box into m_names, which OnOK checks for the mode before EndWithOk saves and closes.
// SaveSettings reads widths, splitter and search text back from the controls, so it must run while
// they exist.
constexpr UINT kCombo = 198, kBack = 114, kUp = 115, kNewFolder = 116, kPaperToggle = 135, kRemarksToggle = 134;
constexpr UINT kDirJump = 133, kSettings = 132, kRefresh = 131, kTree = 111, kSplitPlace = 136, kList = 110;
constexpr UINT kName = 112, kType = 120, kVersion = 122, kSearch = 185, kRemarks = 118, kImport = 126;
constexpr UINT kPrint = 127, kPaperGroup = 146, kPaperEach = 148, kPaperFixed = 149, kEmbed = 124;
constexpr UINT kPreview = 175, kThumbs = 151, kSplitLimit = 142, kStatus = 140, kCount = 141;
constexpr UINT kLabelName = 143, kLabelType = 144, kLabelSearch = 184, kLabelRemarks = 145;

// The type tables run in parallel and are indexed by the position in the type list. OnTypeChanged,
// OnVersionChanged and OnOK test these positions as plain numbers, so a reordering must reach them
// too.
const TCHAR* const kTypeLabels[4] = {L"図面 (*.dwg)", L"DXF (*.dxf)", L"図面ﾃﾝﾌﾟﾚｰﾄ (*.dwt)", L"すべてのﾌｧｲﾙ(*.*)"};
const TCHAR* const kTypePatterns[4] = {L"*.dwg", L"*.dxf", L"*.dwt", L"*.*"};
const TCHAR* const kTypeSaveExt[4] = {L".dwg", L".dxf", L".dwt", L""};
// The position is the version's index: OnTypeChanged and OnVersionChanged rely on 6 being R14, 7
// being R12 and 0 being the newest entry.
const TCHAR* const kVersions[8] = {L"2018", L"2013", L"2010", L"2007", L"2004", L"2000", L"R14", L"R12"};
const TCHAR* const kTitles[3] = {L"TVX標準管理 - 図面を選択", L"TVX標準管理 - 図面を保存", L"TVX標準管理 - 連続図面出力"};
const TCHAR* const kOkTexts[4] = {L"開く(&O)", L"保存(&S)", L"出力(&P)", L"開く(&O)"};

const TCHAR kNotFound[] = L"\r\nファイルが見付かりません。\r\n指定したファイル名が正しいかどうか確認してください。";
const TCHAR kForbidden[] = L"ファイル名には次の文字は使えません\r\n\\/:*?\"<>|";

TvxDlgTemplate DialogTemplate() {
  TvxDlgTemplate d;
  d.id = CNewFileDialog::IDD;
  d.caption = L"TVX標準管理";
  d.cx = 578;
  d.cy = 334;
  d.font = L"MS Shell Dlg";
  const UINT none = static_cast<UINT>(-1);
  const DWORD tool = BS_PUSHBUTTON | WS_TABSTOP;
  const DWORD toggle = BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_TABSTOP;
  const DWORD dropList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
  // The labels with a mnemonic stand directly before their controls, because a static's mnemonic
  // moves the focus to the next control that can take it: &N leads to the name box.
  d.items = {
      {none, L"Static", L"ファイルの場所(&I):", 0, 4, 4, 58, 8},
      {kCombo, L"ComboBoxEx32", L"", CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP, 69, 3, 277, 113},
      {kBack, L"Button", L"", tool, 349, 2, 16, 16},
      {kUp, L"Button", L"", tool, 365, 2, 16, 16},
      {kNewFolder, L"Button", L"", tool, 381, 2, 16, 16},
      {kPaperToggle, L"Button", L"", toggle, 470, 2, 16, 16},
      {kRemarksToggle, L"Button", L"", toggle, 486, 2, 16, 16},
      {137, L"Static", L"", SS_ETCHEDVERT, 503, 2, 1, 16},
      {kDirJump, L"Button", L"", tool, 505, 2, 32, 16},
      {138, L"Static", L"", SS_ETCHEDVERT, 538, 2, 1, 16},
      {kSettings, L"Button", L"", tool, 540, 2, 16, 16},
      {kRefresh, L"Button", L"", tool, 556, 2, 16, 16},
      {kTree, L"SysTreeView32", L"", TVS_HASBUTTONS | TVS_HASLINES | TVS_SHOWSELALWAYS | WS_TABSTOP, 4, 19, 53, 298,
       WS_EX_CLIENTEDGE},
      {kSplitPlace, L"Static", L"", 0, 57, 19, 4, 298, 0, true},
      {kList, L"SysListView32", L"", LVS_REPORT | LVS_SHOWSELALWAYS | LVS_EDITLABELS | WS_TABSTOP, 61, 19, 511, 167,
       WS_EX_CLIENTEDGE},
      {kLabelName, L"Static", L"ファイル名(&N):", 0, 66, 191, 45, 8},
      {kName, L"Edit", L"", ES_AUTOHSCROLL | WS_TABSTOP, 140, 190, 205, 14, WS_EX_CLIENTEDGE},
      {kLabelType, L"Static", L"ファイルの種類(&T):", 0, 67, 209, 64, 8},
      {kType, L"ComboBox", L"", dropList, 140, 207, 169, 73},
      {kVersion, L"ComboBox", L"", dropList, 311, 207, 34, 64},
      {kLabelSearch, L"Static", L"備考検索(&K)：", 0, 67, 225, 45, 9},
      {kSearch, L"Edit", L"", ES_AUTOHSCROLL | WS_TABSTOP, 140, 225, 205, 12, WS_EX_CLIENTEDGE},
      {kLabelRemarks, L"Static", L"備考(&B):", 0, 67, 242, 35, 10},
      {kRemarks, L"Edit", L"", ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_VSCROLL | WS_TABSTOP, 140, 242, 205,
       72, WS_EX_CLIENTEDGE},
      {kImport, L"Button", L"旧データ→埋込", BS_PUSHBUTTON | WS_TABSTOP, 66, 254, 61, 12},
      {kPrint, L"Button", L"一覧の出力", BS_PUSHBUTTON | WS_TABSTOP, 66, 270, 61, 13},
      {kPaperGroup, L"Button", L"印刷用紙", BS_GROUPBOX, 66, 267, 67, 48},
      {kPaperEach, L"Button", L"図面ごとの\r\n用紙サイズ", BS_AUTORADIOBUTTON | BS_MULTILINE | WS_GROUP, 81, 276, 47, 18},
      {kPaperFixed, L"Button", L"固定の\r\n用紙サイズ", BS_AUTORADIOBUTTON | BS_MULTILINE, 81, 296, 46, 17},
      {kEmbed, L"Button", L"備考を埋め込む", BS_PUSHBUTTON | WS_TABSTOP, 66, 286, 61, 12},
      {kPreview, L"Static", L"", SS_SUNKEN, 351, 210, 221, 103, 0, true},
      {IDOK, L"Button", L"", BS_DEFPUSHBUTTON | WS_TABSTOP, 351, 190, 64, 14},
      {kThumbs, L"Button", L"サムネイル", BS_PUSHBUTTON | WS_TABSTOP, 430, 190, 64, 14},
      {IDCANCEL, L"Button", L"キャンセル", BS_PUSHBUTTON | WS_TABSTOP, 509, 190, 64, 14},
      {kSplitLimit, L"Static", L"", 0, 167, 188, 4, 48, 0, true},
      {kStatus, L"Static", L"", SS_SUNKEN, 4, 317, 433, 11},
      {kCount, L"Static", L"", 0, 439, 317, 133, 11, WS_EX_STATICEDGE},
  };
  return d;
}

bool HasAny(const CString& text, const TCHAR* set) {
  return wcspbrk(text, set) != nullptr;
}

// The control's rectangle in the dialog's client coordinates; a control that does not exist gives
// an empty rectangle at 0,0.
RECT ChildRect(CWnd* dialog, UINT id) {
  RECT r{};
  if (CWnd* w = dialog->GetDlgItem(id)) {
    w->GetWindowRect(&r);
    dialog->ScreenToClient(&r);
  }
  return r;
}

void MoveChild(CWnd* dialog, UINT id, int dLeft, int dRight) {
  CWnd* w = dialog->GetDlgItem(id);
  if (!w) return;
  RECT r = ChildRect(dialog, id);
  // The edges move separately: with r from 100 to 300, (20, 0) gives 120 to 300, (0, 20) gives 100
  // to 320 and (20, 20) gives 120 to 320. Nothing is repainted here; MoveControls does that once
  // at the end.
  w->MoveWindow(r.left + dLeft, r.top, (r.right + dRight) - (r.left + dLeft), r.bottom - r.top, FALSE);
}

}  // namespace

// ---- Helpers ------------------------------------------------------------------------------------

bool Tvx_FileExistsNonEmpty(const CString& path) {
  if (path.IsEmpty()) return false;
  WIN32_FIND_DATAW fd;
  HANDLE h = FindFirstFileW(path, &fd);
  if (h == INVALID_HANDLE_VALUE) return false;
  FindClose(h);
  // Both halves count, since a file of exactly 4 GB has a low part of 0. An empty file is taken as
  // absent, so saving over one asks no question.
  return fd.nFileSizeHigh != 0 || fd.nFileSizeLow != 0;
}

const TCHAR* Tvx_TypeListPattern(int type) {
  // SelectedType gives -1 when nothing is selected; such a value falls back to every file instead
  // of reading outside the table.
  return type >= 0 && type < 4 ? kTypePatterns[type] : L"*.*";
}

const TCHAR* Tvx_TypeSaveExtension(int type) {
  return type >= 0 && type < 4 ? kTypeSaveExt[type] : L"";
}

int& Tvx_LastFixedPaper() {
  // Handed out by reference so that OnOK can store the last plot choice in it. It lasts as long as
  // the module is loaded and starts with the fixed paper size.
  static int last = 1;
  return last;
}

void Tvx_LoadDialogSettings(TvxDialogSettings& s) {
  s = TvxDialogSettings();
  TvxFileSettings base;
  Tvx_LoadFileSettings(base);
  s.fldMode = base.fldMode;
  s.folder = base.folder;
  // shown[] leaves out the name column, which cannot be hidden, so column i belongs to shown[i -
  // 1].
  s.shown[0] = base.dispSize;
  s.shown[1] = base.dispType;
  s.shown[2] = base.dispDate;
  s.selLine = base.selLine;
  s.viewLine = base.viewLine;
  s.cnvMode = base.cnvMode;
  s.sortColumn = base.sortTitleNo;
  s.sortOrder = base.ascendDescendOrder;
  s.registered.Copy(base.folders);
  CTvxRegKey key;
  // If the key cannot be opened, the values taken from the base settings and the structure's
  // defaults stand.
  if (!key.Open(Tvx_FileSettingsKey(), 0)) return;
  const TCHAR* widths[6] = {L"NameW", L"SizeW", L"TypeW", L"DateW", L"PsizW", L"BikouW"};
  for (int i = 0; i < 6; ++i) s.widths[i] = static_cast<int>(key.GetDword(widths[i], static_cast<DWORD>(s.widths[i])));
  s.shown[3] = static_cast<int>(key.GetDword(L"DispPaper", 1));
  s.shown[4] = static_cast<int>(key.GetDword(L"DispBikou", 1));
  // -1 marks a splitter position that was never stored; OnInitDialog then puts the bar in the
  // middle of its travel.
  s.splitter = static_cast<int>(key.GetDword(L"Splitter", static_cast<DWORD>(-1)));
  TCHAR text[256] = {};
  if (key.GetString(L"BikouKey", text)) s.searchText = text;
}

void Tvx_SaveDialogSettings(const TvxDialogSettings& s, bool withFolders, const CString* folder) {
  CTvxRegKey key;
  if (!key.Open(Tvx_FileSettingsKey(), 1)) return;
  const TCHAR* widths[6] = {L"NameW", L"SizeW", L"TypeW", L"DateW", L"PsizW", L"BikouW"};
  for (int i = 0; i < 6; ++i) key.SetDword(widths[i], static_cast<DWORD>(s.widths[i]));
  const TCHAR* shown[5] = {L"DispSize", L"DispType", L"DispDate", L"DispPaper", L"DispBikou"};
  for (int i = 0; i < 5; ++i) key.SetDword(shown[i], static_cast<DWORD>(s.shown[i]));
  key.SetDword(L"Splitter", static_cast<DWORD>(s.splitter));
  key.SetString(L"BikouKey", s.searchText);
  // Null leaves the stored folder as it is, which is how a cancelled dialog keeps the old one.
  if (folder) key.SetString(L"Folder", *folder);
  if (withFolders) {
    // The number of folders goes under Lot and the folders under Dir00, Dir01 and so on; from the
    // hundredth on the name simply grows, as in Dir100.
    key.SetDword(L"Lot", static_cast<DWORD>(s.registered.GetSize()));
    for (INT_PTR i = 0; i < s.registered.GetSize(); ++i) {
      CString name;
      name.Format(L"Dir%02d", static_cast<int>(i));
      key.SetString(name, s.registered[i]);
    }
  }
}

// ---- The dialog -----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CNewFileDialog, CDialog)
ON_CBN_SELCHANGE(kType, &CNewFileDialog::OnTypeChanged)
ON_CBN_SELCHANGE(kVersion, &CNewFileDialog::OnVersionChanged)
ON_CBN_SELCHANGE(kCombo, &CNewFileDialog::OnComboChanged)
ON_BN_CLICKED(kBack, &CNewFileDialog::OnBack)
ON_BN_CLICKED(kUp, &CNewFileDialog::OnUp)
ON_BN_CLICKED(kPaperToggle, &CNewFileDialog::OnPaperToggle)
ON_BN_CLICKED(kRemarksToggle, &CNewFileDialog::OnRemarksToggle)
ON_BN_CLICKED(kSettings, &CNewFileDialog::OnSettings)
ON_BN_CLICKED(kRefresh, &CNewFileDialog::OnRefreshInfo)
ON_BN_CLICKED(kNewFolder, &CNewFileDialog::OnNewFolder)
ON_BN_CLICKED(kDirJump, &CNewFileDialog::OnDirJump)
ON_BN_CLICKED(kImport, &CNewFileDialog::OnImportLegacy)
ON_COMMAND_RANGE(kTvxJumpFirst, kTvxJumpLast, &CNewFileDialog::OnDirCommand)
ON_COMMAND(kTvxDirAdd, &CNewFileDialog::OnDirAdd)
ON_COMMAND(kTvxDirDelete, &CNewFileDialog::OnDirDelete)
ON_COMMAND(kTvxDirRemoveMissing, &CNewFileDialog::OnDirRemoveMissing)
ON_BN_CLICKED(kEmbed, &CNewFileDialog::OnEmbedRemarks)
ON_BN_CLICKED(kThumbs, &CNewFileDialog::OnThumbnails)
ON_BN_CLICKED(kPrint, &CNewFileDialog::OnPrintList)
END_MESSAGE_MAP()

CNewFileDialog::CNewFileDialog(int mode, CWnd* parent, const TCHAR* title) : CDialog(IDD, parent), m_nMode(mode) {
  Tvx_FileEnsureDialog(DialogTemplate());
  Tvx_FileEnsurePictures();
  // Modes 0 to 2 have fixed titles and ignore the caller's; other modes use it unless it is null
  // or empty.
  if (mode >= 0 && mode <= 2)
    m_strTitle = kTitles[mode];
  else
    m_strTitle = title && *title ? title : L"ﾌｧｲﾙを選択";
}

CNewFileDialog::~CNewFileDialog() {
  // The controls' records go while their windows are still there.
  if (GetSafeHwnd()) DestroyWindow();
  // Frees what is still held. OnDestroy empties the list after freeing it, so no entry is freed
  // twice.
  for (LPITEMIDLIST p : m_history) CoTaskMemFree(p);
}

int CNewFileDialog::GetFileNames(CStringArray& out) const {
  out.RemoveAll();
  // After a save this is one bare name with its extension. After opening, the names stay as typed,
  // so one may be a full path or relative to the result folder.
  out.Copy(m_names);
  return static_cast<int>(out.GetSize());
}

void CNewFileDialog::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  // DDX_Control attaches the member to its window on the first exchange; later exchanges find the
  // handle set and leave it alone.
  DDX_Control(dx, kCombo, m_combo);
  DDX_Control(dx, kTree, m_tree);
  DDX_Control(dx, kList, m_list);
  DDX_Control(dx, kBack, m_btnBack);
  DDX_Control(dx, kUp, m_btnUp);
  DDX_Control(dx, kNewFolder, m_btnNewFolder);
  DDX_Control(dx, kPaperToggle, m_btnPaper);
  DDX_Control(dx, kRemarksToggle, m_btnRemarks);
  DDX_Control(dx, kSettings, m_btnSettings);
  DDX_Control(dx, kRefresh, m_btnRefresh);
  DDX_Control(dx, kDirJump, m_btnDirJump);
}

void CNewFileDialog::Message(const CString& text, UINT type) {
  MessageBoxW(m_hWnd, text, Tvx_FileCaption(), type);
}

int CNewFileDialog::SelectedType() const {
  auto* type = static_cast<CComboBox*>(GetDlgItem(kType));
  return type ? type->GetCurSel() : -1;
}

CString CNewFileDialog::FullPath(const CString& folder, const CString& name) const {
  // A root already ends in a backslash: "C:\" and "a.dwg" give "C:\a.dwg", while "C:\work" gets
  // one put in between.
  if (folder.GetLength() >= 2 && folder.Right(1) == L"\\") return folder + name;
  return folder + L"\\" + name;
}

BOOL CNewFileDialog::OnInitDialog() {
  Tvx_LoadDialogSettings(m_s);
  m_strInitialFolder = m_s.folder;
  if (m_strInitialFolder.IsEmpty()) {
    TCHAR windir[MAX_PATH] = {};
    GetEnvironmentVariableW(L"windir", windir, MAX_PATH);
    m_strInitialFolder = windir;
  }
  CString current;
  Tvx_GetWorkingDocFileName(current);
  if (!current.IsEmpty()) {
    int slash = current.ReverseFind(L'\\');
    CString folder = slash >= 0 ? current.Left(slash) : CString();
    CString name = slash >= 0 ? current.Mid(slash + 1) : current;
    // Saving starts in the current drawing's folder under its name. The other modes keep the
    // stored folder and take the name only if the drawing lies in that folder.
    if (m_nMode == kTvxDlgSave) {
      if (!folder.IsEmpty()) m_strInitialFolder = folder;
      m_strInitialName = name;
    } else if (!folder.IsEmpty()) {
      CString initial = m_strInitialFolder;
      // A trailing backslash is dropped for the comparison, except on a drive root: "D:\work\"
      // becomes "D:\work", but "D:\" stays, because "D:" would mean the drive's current directory.
      if (initial.GetLength() >= 3 && initial.Right(1) == L"\\" && initial.Right(2) != L":\\")
        initial = initial.Left(initial.GetLength() - 1);
      if (folder.CompareNoCase(initial) == 0) m_strInitialName = name;
    }
  }
  if (m_strInitialFolder.GetLength() >= 3 && m_strInitialFolder.Right(1) == L"\\" &&
      m_strInitialFolder.Right(2) != L":\\")
    m_strInitialFolder = m_strInitialFolder.Left(m_strInitialFolder.GetLength() - 1);

  // The initial type and version from the drawing's save format; not corrected afterwards.
  int code = 0;
  resbuf titled{};
  // If the variable cannot be read, the drawing is taken as named.
  bool named = acedGetVar(L"DWGTITLED", &titled) != RTNORM || titled.resval.rint != 0;
  AcApDocument* doc = acDocManager ? acDocManager->curDocument() : nullptr;
  if (named) {
    // A named drawing gives its file's own version code; when that is 0, the document's save
    // format is used. An untitled drawing takes the application's default format.
    code = current.IsEmpty() ? 0 : Tvx_GetListVersionCode(current);
    if (code == 0 && doc) code = doc->formatForSave();
  } else if (acDocManager) {
    code = acDocManager->defaultFormatForSave();
  }
  Tvx_InitialTypeVersion(code, m_nFileType, m_nSaveVersion);

  // This runs the data exchange that attaches the control members, so m_list, m_tree and the
  // buttons must not be used above this line.
  CDialog::OnInitDialog();
  m_dlgFont.Attach(Tvx_FileInstance(), m_hWnd, IDD, g_tvxDpi.Scale(96));
  m_relays.clear();
  m_rcPreview = ChildRect(this, kPreview);

  // The list's styles and columns.
  DWORD ex = (m_s.selLine == 1 ? LVS_EX_FULLROWSELECT : 0) | (m_s.viewLine == 1 ? LVS_EX_GRIDLINES : 0);
  m_list.SetExtendedStyle(ex);
  if (m_nMode == kTvxDlgSave) m_list.ModifyStyle(0, LVS_SINGLESEL);
  const TCHAR* headings[6] = {L"名前", L"サイズ", L"種類", L"更新日時", L"用紙サイズ", L"備考"};
  for (int i = 0; i < 6; ++i) {
    // A hidden column is inserted with width 0 rather than left out, so the column indexes stay 0
    // to 5 whatever is shown.
    bool shown = i == 0 || m_s.shown[i - 1];
    m_list.InsertSortColumn(i, headings[i], i == 1 ? LVCFMT_RIGHT : LVCFMT_LEFT, shown ? m_s.widths[i] : 0, i);
  }
  m_list.SetSortState(m_s.sortColumn, m_s.sortOrder == 0);

  struct Tool {
    CTvxBtn* button;
    int icon;
    const TCHAR* tip;
  } tools[] = {{&m_btnBack, 113, L"直前に表示したフォルダへ移動"},
               {&m_btnUp, 128, L"1つ上のフォルダへ"},
               {&m_btnNewFolder, 117, L"新しいフォルダの作成"},
               {&m_btnPaper, 119, L"図面サイズ"},
               {&m_btnRemarks, 121, L"備考"},
               {&m_btnSettings, 123, L"設定"},
               {&m_btnRefresh, 125, L"更新"}};
  for (const Tool& t : tools) {
    t.button->SetFlat(TRUE, FALSE);
    t.button->SetIconIds(t.icon, 0);
    t.button->SetTooltipText(t.tip, TRUE);
    // PreTranslateMessage passes messages to the buttons in this list, which is how their tooltips
    // see the mouse.
    m_relays.push_back(t.button);
  }
  // The button comes from the template, so its own Create never ran and the owner has to be set
  // here; otherwise PrepareDirMenu would not be asked before the menu shows.
  m_btnDirJump.SetOwnerDialog(this);
  Tvx_FileEnsureFolderResources();
  m_btnDirJump.SetBitmap(129, RGB(192, 192, 192));
  m_btnDirJump.AddMenuItem(kTvxDirAdd, L"現在のﾌｫﾙﾀﾞを追加(&A)", 0);
  m_btnDirJump.AddMenuItem(kTvxDirDelete, L"現在のﾌｫﾙﾀﾞを削除(&D)", 0);
  m_btnDirJump.SetTooltipText(L"DIRジャンプ", TRUE);
  m_relays.push_back(&m_btnDirJump);

  if (m_nMode == kTvxDlgPlot) {
    GetDlgItem(kImport)->ShowWindow(SW_HIDE);
    GetDlgItem(kPrint)->ShowWindow(SW_HIDE);
    // In the template the embed button lies inside the paper group, at 286 within 267 to 315, so
    // in plot mode it moves to the place of the hidden import button.
    RECT r = ChildRect(this, kImport);
    GetDlgItem(kEmbed)->MoveWindow(&r);
    CheckRadioButton(kPaperEach, kPaperFixed, Tvx_LastFixedPaper() == 1 ? kPaperFixed : kPaperEach);
  } else {
    GetDlgItem(kPaperGroup)->ShowWindow(SW_HIDE);
    GetDlgItem(kPaperEach)->ShowWindow(SW_HIDE);
    GetDlgItem(kPaperFixed)->ShowWindow(SW_HIDE);
  }
  m_btnPaper.SetCheck(m_s.shown[3] ? 1 : 0, TRUE);
  m_btnRemarks.SetCheck(m_s.shown[4] ? 1 : 0, TRUE);
  SetDlgItemText(IDOK, kOkTexts[m_nMode >= 0 && m_nMode <= 3 ? m_nMode : 0]);

  auto* type = static_cast<CComboBox*>(GetDlgItem(kType));
  auto* version = static_cast<CComboBox*>(GetDlgItem(kVersion));
  for (const TCHAR* label : kTypeLabels) type->AddString(label);
  type->SetCurSel(m_nFileType);
  for (const TCHAR* v : kVersions) version->AddString(v);
  // Set even where the list gets hidden, because OnOK still reads the selection in plot mode.
  version->SetCurSel(m_nSaveVersion);
  if (m_nMode != kTvxDlgSave) {
    version->ShowWindow(SW_HIDE);
    RECT t = ChildRect(this, kType), v = ChildRect(this, kVersion);
    // The type list takes over the hidden version list's room: in template units it grows from 140
    // to 309 to 140 to 345.
    type->MoveWindow(t.left, t.top, v.right - t.left, t.bottom - t.top, FALSE);
  }

  // The splitter bar over its placeholder, its travel up to the limit control.
  RECT place = ChildRect(this, kSplitPlace), limit = ChildRect(this, kSplitLimit);
  // The bar shares its id with the placeholder, so OnNotify also compares the window handle.
  m_splitter.Create(WS_CHILD | WS_VISIBLE, place, this, kSplitPlace);
  // In template units the travel is 171 - 61 = 110, so a position never stored starts at 55.
  // Stored positions are clamped to the range, as it may differ from the one they were saved
  // under.
  const int travel = limit.right - place.right;
  m_splitter.SetRange(0, travel);
  int offset = m_s.splitter;
  if (offset == -1) offset = static_cast<int>(travel * 0.5);
  if (offset > travel) offset = travel;
  if (offset < 0) offset = 0;
  // The x passed is the offset plus half the bar's width plus the placeholder's left edge: 55 + 2
  // + 57 = 114 in template units.
  m_splitter.MoveTo(CPoint(offset + static_cast<int>((place.right - place.left) * 0.5 + 0.5) + place.left, place.top));
  // The controls still stand as in the template, which is position 0, so the whole offset is the
  // distance to move.
  MoveControls(offset);

  SetWindowText(m_strTitle);
  SetDlgItemText(kSearch, m_s.searchText);

  // A starting folder that cannot be selected, such as one since deleted, is replaced by the
  // desktop.
  if (!m_tree.SelectPath(m_strInitialFolder)) {
    LPITEMIDLIST desktop = nullptr;
    SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &desktop);
    m_tree.SelectFolder(desktop);
  }
  if (!m_strInitialName.IsEmpty()) {
    SetDlgItemText(kName, m_strInitialName);
    // The search goes through the list of the folder selected above, so it has to come after that
    // selection.
    for (int i = 0; i < m_list.GetItemCount(); ++i) {
      if (GetItemFileName(i).CompareNoCase(m_strInitialName) != 0) continue;
      m_list.SetItemState(i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
      m_list.SetSelectionMark(i);
      m_list.EnsureVisible(i, FALSE);
      // Setting the selection from code sends no NM_CLICK, so the click handler is called
      // directly.
      OnListClick();
      break;
    }
    CString summary, remarks;
    // Read from the file itself, so remarks also appear when the type filter keeps the drawing out
    // of the list. A failed read shows an empty box.
    if (!Tvx_ReadDrawingRemarks(FullPath(m_strInitialFolder, m_strInitialName), summary, remarks)) remarks.Empty();
    SetDlgItemText(kRemarks, remarks);
  }
  return TRUE;
}

void CNewFileDialog::MoveControls(int d) {
  // d is the distance from the present layout, not a position; calling twice with the same value
  // moves things twice.
  if (d == 0) return;
  // The tree takes the distance on its right edge, the list and the input controls on their left
  // edge, and the labels and buttons between them shift whole.
  MoveChild(this, kTree, 0, d);
  for (UINT id : {kList, kName, kType, kRemarks, kSearch}) MoveChild(this, id, d, 0);
  for (UINT id : {kLabelName, kLabelType, kLabelSearch, kLabelRemarks, kImport, kPrint, kEmbed, kPaperGroup,
                  kPaperEach, kPaperFixed})
    MoveChild(this, id, d, d);
  Invalidate();
  UpdateWindow();
}

CString CNewFileDialog::GetCurrentFolder() const {
  return m_tree.GetSelectedPath();
}

CString CNewFileDialog::GetItemFileName(int index) const {
  // Without a selected folder the records have no path to be built from, so the result is empty.
  if (!m_tree.GetSelectedNode()) return CString();
  CString path = m_list.ItemPath(m_list.GetRecord(index));
  int slash = path.ReverseFind(L'\\');
  return slash >= 0 ? path.Mid(slash + 1) : CString();
}

bool CNewFileDialog::IsDrawingItem(int index) const {
  if (!m_tree.GetSelectedNode()) return false;
  CString path = m_list.ItemPath(m_list.GetRecord(index));
  return !path.IsEmpty() && Tvx_IsDrawingPath(path);
}

void CNewFileDialog::ParseNames() {
  CString text;
  GetDlgItemText(kName, text);
  Tvx_ParseFileNames(text, m_names);
}

void CNewFileDialog::MakeNamePattern() {
  m_strNamePattern.Empty();
  // A pattern is made from a single name; with none or several it stays empty and the name box is
  // not touched.
  if (m_names.GetSize() != 1) return;
  m_strNamePattern = Tvx_MakeNamePattern(m_names[0], SelectedType());
  if (!m_strNamePattern.IsEmpty()) SetDlgItemText(kName, m_strNamePattern);
}

void CNewFileDialog::FillList(const TCHAR* spec, const CString& search, const CString& pattern) {
  TvxTreeNode* node = m_tree.GetSelectedNode();
  // With no folder selected the list keeps its present content.
  if (!node) return;
  m_list.Fill(node->folder, node->absolute, spec, search, pattern);
}

void CNewFileDialog::UpdateCount() {
  CString count;
  count.Format(L"%d件", m_list.GetItemCount());
  SetDlgItemText(kCount, count);
}

void CNewFileDialog::SaveSettings(bool withFolders, bool withFolder) {
  for (int i = 0; i < 6; ++i) {
    int w = m_list.GetColumnWidth(i);
    // A hidden column has width 0 now; skipping it keeps the stored width for when it is shown
    // again.
    if (i == 0 || m_s.shown[i - 1]) m_s.widths[i] = w;
  }
  m_s.splitter = m_splitter.GetSafeHwnd() ? m_splitter.GetPosition() : m_s.splitter;
  GetDlgItemText(kSearch, m_s.searchText);
  CString folder = m_strResultFolder;
  // The folder is stored only if the caller asks for it and fldMode is 1. It comes from
  // m_strResultFolder, so OnOK must have set that first.
  Tvx_SaveDialogSettings(m_s, withFolders, withFolder && m_s.fldMode == 1 ? &folder : nullptr);
}

void CNewFileDialog::EndWithOk() {
  m_bOkPressed = true;
  SaveSettings(true, true);
  CDialog::OnOK();
}

bool CNewFileDialog::SelectTypedFolder(const CString& path) {
  // On success the typed text has served as navigation: name box and m_names are cleared and the
  // dialog stays open.
  if (!m_tree.SelectPath(path)) return false;
  SetDlgItemText(kName, L"");
  m_names.RemoveAll();
  return true;
}

void CNewFileDialog::OnOK() {
  ParseNames();
  if (m_names.IsEmpty()) return;
  // Folders come before files: a single name that the tree can select opens that folder instead of
  // ending the dialog, first as typed and below relative to the current folder.
  if (m_names.GetSize() == 1 && SelectTypedFolder(m_names[0])) return;
  m_strResultFolder = GetCurrentFolder();
  if (m_strResultFolder.IsEmpty()) return;
  const CString& folder = m_strResultFolder;
  if (m_names.GetSize() == 1) {
    const CString name = m_names[0];
    if (SelectTypedFolder(FullPath(folder, name))) return;
    int slash = name.ReverseFind(L'\\');
    CString last = slash >= 0 ? name.Mid(slash + 1) : name;
    // A wildcard in the last part filters instead of choosing: "a*" refills the current folder's
    // list, while "D:\work\a*" splits into "D:\work" and "a*" and moves the tree there.
    if (name.GetLength() < 260 && !HasAny(last, L"|/:\"<>") && HasAny(last, L"*?")) {
      CString pattern = Tvx_MakeNamePattern(last, SelectedType());
      CString dir = slash >= 0 ? name.Left(slash) : CString();
      if (dir.GetLength() < 3) {
        SetDlgItemText(kName, pattern);
        GetDlgItemText(kSearch, m_s.searchText);
        FillList(Tvx_TypeListPattern(SelectedType()), m_s.searchText, pattern);
        UpdateCount();
        return;
      }
      if (dir.Right(1) == L"\\") dir = dir.Left(dir.GetLength() - 1);
      // The added backslash makes the query succeed for a directory and fail for a file of that
      // name.
      DWORD fa = GetFileAttributesW(dir + L"\\");
      if (fa != INVALID_FILE_ATTRIBUTES && (fa & FILE_ATTRIBUTE_DIRECTORY)) {
        m_names.RemoveAll();
        SetDlgItemText(kName, pattern);
        m_tree.SelectPath(dir + L"\\");
        return;
      }
    }
  }
  if (m_nMode == kTvxDlgOpen || m_nMode == kTvxDlgMulti) {
    resbuf sdi{};
    // SDI set to 1 means one open drawing at a time, so several names are refused before any file
    // is looked at.
    if (m_names.GetSize() > 1 && acedGetVar(L"SDI", &sdi) == RTNORM && sdi.resval.rint == 1) {
      Message(L"AutoCAD が SDI互換ﾓｰﾄﾞなので, 複数の図面は指定できません.", MB_OK);
      return;
    }
    for (INT_PTR i = 0; i < m_names.GetSize(); ++i) {
      // A name passes either as typed, which covers full paths, or within the current folder. The
      // first one missing is reported and the dialog stays open.
      if (Tvx_FileExistsNonEmpty(m_names[i]) || Tvx_FileExistsNonEmpty(FullPath(folder, m_names[i]))) continue;
      Message(m_names[i] + kNotFound, MB_OK | MB_ICONWARNING);
      return;
    }
    EndWithOk();
    return;
  }
  if (m_nMode == kTvxDlgSave) {
    CString name = m_names[0];
    // Emptied while the name is checked and refilled after the overwrite question, so a refused
    // save leaves no name behind; the next OK parses the box again.
    m_names.RemoveAll();
    if (name.IsEmpty()) {
      Message(L"ファイル名を入力してください。", MB_OK | MB_ICONERROR);
      return;
    }
    // The backslash and colon are in the set too, so a path is refused here and the file goes into
    // the selected folder.
    if (HasAny(name, L"\\/:*?\"<>|")) {
      Message(kForbidden, MB_OK | MB_ICONERROR);
      return;
    }
    m_nFileType = SelectedType();
    auto* version = static_cast<CComboBox*>(GetDlgItem(kVersion));
    m_nSaveVersion = version->GetCurSel();
    // With DXF selected, "plan" and "plan.old" both become "plan.dxf". With all files selected,
    // "plan" is refused for want of an extension, and "plan." is refused for every type.
    int dot = name.ReverseFind(L'.');
    if (name.Right(1) == L"." || (dot < 0 && m_nFileType == 3)) {
      Message(L"拡張子を指定してください.", MB_OK | MB_ICONERROR);
      return;
    }
    // With "*.*" there is no extension to put on: a name with one is taken as typed.
    if (m_nFileType >= 0 && m_nFileType < 3) name = (dot < 0 ? name : name.Left(dot)) + kTypeSaveExt[m_nFileType];
    CString full = FullPath(folder, name);
    if (Tvx_FileExistsNonEmpty(full) &&
        MessageBoxW(m_hWnd, full + L"は既に存在します。\r\n上書きしますか？", Tvx_FileCaption(),
                    MB_YESNO | MB_ICONERROR) != IDYES)
      return;
    m_names.Add(name);
    GetDlgItemText(kRemarks, m_strResultRemarks);
    EndWithOk();
    return;
  }
  if (m_nMode == kTvxDlgPlot) {
    for (INT_PTR i = 0; i < m_names.GetSize(); ++i) {
      // Unlike opening, plotting looks for the names in the selected folder and does not try them
      // as full paths by themselves.
      if (!Tvx_FileExistsNonEmpty(FullPath(folder, m_names[i]))) {
        Message(m_names[i] + kNotFound, MB_OK | MB_ICONWARNING);
        return;
      }
      if (!Tvx_IsDrawingPath(m_names[i])) {
        Message(m_names[i] + L"\r\nファイルは印刷できません。\r\n指定したファイル名が正しいかどうか確認してください。",
                MB_OK | MB_ICONWARNING);
        return;
      }
    }
    m_nFileType = SelectedType();
    m_nSaveVersion = static_cast<CComboBox*>(GetDlgItem(kVersion))->GetCurSel();
    m_nFixedPaper = IsDlgButtonChecked(kPaperFixed) ? 1 : 0;
    // Remembered for the next plot dialog, where OnInitDialog checks the matching radio button.
    Tvx_LastFixedPaper() = m_nFixedPaper;
    EndWithOk();
    return;
  }
  EndWithOk();
}

void CNewFileDialog::OnCancel() {
  // Layout and registered folders are kept even on Cancel; the chosen folder is not.
  SaveSettings(true, false);
  CDialog::OnCancel();
}

bool CNewFileDialog::EnterOnPath() {
  CString typed;
  m_combo.GetWindowText(typed);
  if (m_tree.SelectPath(typed)) return true;
  CString text;
  text.Format(L"%s が見付かりません。パスまたはインターネットアドレスが正しいかどうかを確認してください。",
              static_cast<const TCHAR*>(typed));
  MessageBoxW(m_hWnd, text, L"TVX標準管理", MB_OK | MB_ICONERROR);
  return false;
}

BOOL CNewFileDialog::PreTranslateMessage(MSG* msg) {
  // The buttons see the message before any branch below can swallow it; their return values are
  // ignored.
  for (CWnd* relay : m_relays) relay->PreTranslateMessage(msg);
  if (msg->message != WM_KEYDOWN) return CDialog::PreTranslateMessage(msg);
  HWND focus = ::GetFocus();
  auto is = [&](UINT id) {
    CWnd* w = GetDlgItem(id);
    // The focus may sit in a window inside the control, such as the edit box of the combo or the
    // label editor of the list, so children count as well.
    return w && (w->GetSafeHwnd() == focus || ::IsChild(w->GetSafeHwnd(), focus));
  };
  switch (msg->wParam) {
    case VK_RETURN:
      if (is(kCombo)) {
        EnterOnPath();
        return TRUE;
      }
      if (is(kSearch)) {
        if (SelectedType() < 0 || !m_tree.GetSelectedNode()) return CDialog::PreTranslateMessage(msg);
        ParseNames();
        MakeNamePattern();
        GetDlgItemText(kSearch, m_s.searchText);
        FillList(Tvx_TypeListPattern(SelectedType()), m_s.searchText, m_strNamePattern);
        SetDlgItemText(kRemarks, L"");
        UpdateCount();
        return TRUE;
      }
      // Left to normal handling: the remarks box takes Enter as a new line, and the list needs it
      // for its own use.
      if (is(kRemarks) || is(kList)) return CDialog::PreTranslateMessage(msg);
      if (is(kName)) {
        OnOK();
        return TRUE;
      }
      // Enter in other controls is swallowed, so it does not press the default button by accident
      // of focus.
      return TRUE;
    case VK_ESCAPE:
      // Swallowed, since the dialog's normal handling would turn Escape into Cancel.
      return TRUE;
    // The key is dispatched here first so that the selection has already moved when OnListClick
    // reads it; TRUE then stops a second dispatch.
    case VK_UP:
    case VK_DOWN:
      ::TranslateMessage(msg);
      ::DispatchMessageW(msg);
      OnListClick();
      return TRUE;
    case VK_F5:
      Refresh();
      return TRUE;
    default:
      return CDialog::PreTranslateMessage(msg);
  }
}

void CNewFileDialog::OnTypeChanged() {
  const int type = SelectedType();
  if (m_nMode == kTvxDlgSave) {
    auto* version = static_cast<CComboBox*>(GetDlgItem(kVersion));
    int v = version->GetCurSel();
    // Pairs that are not offered fall back to the newest version: a template with any version, a
    // drawing with R12 and DXF with R14.
    if (type == 2 || (type == 0 && v == 7) || (type == 1 && v == 6)) version->SetCurSel(0);
    if (type >= 0 && type <= 2) {
      CString text;
      GetDlgItemText(kName, text);
      text.Trim(L' ');
      // The typed name follows the type: "plan.dwg" becomes "plan.dxf" when DXF is chosen. A name
      // ending in a dot is left alone.
      if (!text.IsEmpty() && text.Right(1) != L".") {
        int dot = text.ReverseFind(L'.');
        text = (dot < 0 ? text : text.Left(dot)) + kTypeSaveExt[type];
        SetDlgItemText(kName, text);
      }
    }
  }
  if (!m_tree.GetSelectedNode()) return;
  ParseNames();
  MakeNamePattern();
  CString search;
  GetDlgItemText(kSearch, search);
  FillList(Tvx_TypeListPattern(type), search, m_strNamePattern);
  UpdateCount();
}

void CNewFileDialog::OnVersionChanged() {
  if (m_nMode != kTvxDlgSave) return;
  auto* type = static_cast<CComboBox*>(GetDlgItem(kType));
  auto* version = static_cast<CComboBox*>(GetDlgItem(kVersion));
  int t = type->GetCurSel(), v = version->GetCurSel();
  if (t < 0 || v < 0) return;
  int to = -1;
  // The version can force the type: R12 selects DXF, R14 selects drawing, and a template with a
  // version other than the newest becomes a drawing. Other pairs stay as they are.
  if (v == 7)
    to = 1;
  else if (v == 6)
    to = 0;
  else if (v != 0 && t == 2)
    to = 0;
  if (to < 0) return;
  type->SetCurSel(to);
  // SetCurSel sends no change message, so the handler is called directly. It accepts the pairs
  // chosen above, so the version is not reset.
  OnTypeChanged();
}

BOOL CNewFileDialog::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  if (hdr) {
    if (hdr->idFrom == kTree && hdr->code == TVN_SELCHANGEDW) {
      OnTreeSelChanged();
      return TRUE;
    }
    if (hdr->idFrom == kList && hdr->code == NM_CLICK) {
      OnListClick();
      return TRUE;
    }
    if (hdr->idFrom == kList && hdr->code == NM_DBLCLK) {
      OnListDblClk();
      return TRUE;
    }
    if (hdr->idFrom == kList && hdr->code == NM_RCLICK) {
      OnListRClick();
      return TRUE;
    }
    if (hdr->idFrom == kTree && hdr->code == NM_RCLICK) {
      OnTreeRClick();
      return TRUE;
    }
    if (hdr->idFrom == kList && hdr->code == LVN_ENDLABELEDITW) {
      // The list never takes the edited text itself: a rename shows through the entry's new id.
      OnEndLabelEdit(reinterpret_cast<NMLVDISPINFOW*>(lParam));
      if (result) *result = FALSE;
      return TRUE;
    }
    if (hdr->idFrom == kSplitPlace && hdr->code == CSplitterFrameBar::kNotifyCode &&
        hdr->hwndFrom == m_splitter.GetSafeHwnd()) {
      // The bar reports how far it moved, which is the relative distance MoveControls expects.
      MoveControls(reinterpret_cast<CSplitterFrameBar::Notification*>(lParam)->distance);
      return TRUE;
    }
  }
  return CDialog::OnNotify(wParam, lParam, result);
}

void CNewFileDialog::OnDestroy() {
  // SaveSettings writes this list, so it has to run before the list is emptied here.
  m_s.registered.RemoveAll();
  SetRectEmpty(&m_rcPreview);
  for (LPITEMIDLIST p : m_history) CoTaskMemFree(p);
  m_history.clear();
  if (m_pPreview) {
    // The preview draws into a child window of the dialog, so it is released before the base class
    // handles the destruction.
    m_pPreview->Clear();
    m_pPreview.reset();
  }
  CDialog::OnDestroy();
}

void CNewFileDialog::OnPaint() {
  CDialog::OnPaint();
  CWnd* pane = GetDlgItem(kPreview);
  if (!pane) return;
  // An empty path means there is nothing to preview, and the pane is hidden.
  if (m_strPreviewPath.IsEmpty()) {
    pane->ShowWindow(SW_HIDE);
    return;
  }
  pane->ShowWindow(SW_SHOW);
  if (!m_pPreview) {
    m_pPreview = std::make_unique<CDwgPreview>(this);
    m_pPreview->SetInvert(0, pane);
  }
  // Painting happens often, so the drawing is read again only when the path has changed or nothing
  // is loaded.
  if (!m_pPreview->IsLoaded() || m_strLoadedPreview != m_strPreviewPath) {
    m_strLoadedPreview = m_strPreviewPath;
    m_pPreview->LoadFromDwg(m_strPreviewPath);
  }
  if (m_pPreview->IsLoaded()) {
    m_pPreview->DrawInWindow();
  } else {
    pane->ShowWindow(SW_HIDE);
    // Forgetting the path after a failed load keeps later paints from trying the same file again.
    m_strPreviewPath.Empty();
  }
}
