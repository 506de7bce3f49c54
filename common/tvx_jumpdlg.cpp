#include "tvx_jumpdlg.h"

#include "tvx_bind.h"
#include "tvx_settings.h"
#include "tvx_statics.h"

namespace {

constexpr UINT kFolderEdit = 1044;
constexpr UINT kFolderList = 1041;
constexpr UINT kAddButton = 1042;
constexpr UINT kDeleteButton = 1043;
constexpr const TCHAR* kCaption = L"ﾃﾞｨﾚｸﾄﾘｼﾞｬﾝﾌﾟ";

const TCHAR* CountKey(int kind) {
  return kind ? L"TvxParts/JmpLot" : L"TvxSymbol/JmpLot";
}
CString MemberKey(int kind, int number) {
  CString key;
  key.Format(kind ? L"TvxParts/JmpDir%02d" : L"TvxSymbol/JmpDir%02d", number);
  return key;
}

// The host links a module's resources into it; here they are registered for the module that is
// current when the dialog is first built.
void EnsureTemplate(UINT templateId) {
  if (tvx_find_dialog(nullptr, templateId)) return;
  HINSTANCE inst = AfxGetResourceHandle();
  tvx_register_dialog(inst ? tvx_module_file_name(inst) : std::wstring(), Tvx_SaveDlgTemplate(templateId));
}

}  // namespace

TvxDlgTemplate Tvx_SaveDlgTemplate(UINT templateId) {
  static const TvxDlgTemplate t = [] {
    TvxDlgTemplate d;
    d.id = CSaveDlg::IDD;
    d.caption = kCaption;
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    d.cx = 290;
    d.cy = 125;
    d.font = L"ＭＳ Ｐゴシック";
    d.pointSize = 9;
    d.items = {
        {kFolderEdit, L"Edit", L"", ES_READONLY | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 6, 7, 220, 15},
        {kFolderList, L"ListBox", L"", LBS_SORT | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 6, 27,
         220, 70},
        {kAddButton, L"Button", L"追加", BS_PUSHBUTTON | WS_TABSTOP, 233, 7, 50, 15},
        {kDeleteButton, L"Button", L"削除", BS_PUSHBUTTON | WS_TABSTOP, 233, 29, 50, 15},
        {IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 6, 103, 50, 15},
        {IDCANCEL, L"Button", L"ｷｬﾝｾﾙ", BS_PUSHBUTTON | WS_TABSTOP, 65, 103, 50, 15},
    };
    return d;
  }();
  TvxDlgTemplate copy = t;
  copy.id = templateId;
  return copy;
}

BEGIN_MESSAGE_MAP(CSaveDlg, CTvxDialog)
ON_BN_CLICKED(kAddButton, &CSaveDlg::OnAdd)
ON_BN_CLICKED(kDeleteButton, &CSaveDlg::OnDelete)
ON_LBN_SELCHANGE(kFolderList, &CSaveDlg::OnSelChange)
ON_LBN_DBLCLK(kFolderList, &CSaveDlg::OnDblClk)
END_MESSAGE_MAP()

CSaveDlg::CSaveDlg(const TCHAR* folder, int kind, CWnd* parent, UINT templateId)
    : CTvxDialog(templateId, parent), m_strFolder(folder ? folder : L""), m_nKind(kind), m_nTemplateId(templateId) {
  EnsureTemplate(templateId);
}

CSaveDlg::~CSaveDlg() {
  m_dlgFont.Detach();
}

BOOL CSaveDlg::OnInitDialog() {
  CTvxDialog::OnInitDialog();
  m_dlgFont.Attach(AfxGetResourceHandle(), m_hWnd, m_nTemplateId, g_tvxDpi.Scale(96));
  SetBackgroundColor(m_clrFrame);
  SetDlgItemText(kFolderEdit, m_strFolder);
  auto* list = static_cast<CListBox*>(GetDlgItem(kFolderList));
  int n = Tvx_GetCfgCmnInt(CountKey(m_nKind), 0);
  for (int i = 1; i <= n; ++i) {
    TCHAR value[256] = {};
    Tvx_GetCfgCmnStr(MemberKey(m_nKind, i), value, L"");
    if (value[0]) list->AddString(value);
  }
  return TRUE;
}

void CSaveDlg::OnSelChange() {
  auto* list = static_cast<CListBox*>(GetDlgItem(kFolderList));
  int sel = list->GetCurSel();
  if (sel < 0) return;
  CString text;
  list->GetText(sel, text);
  SetDlgItemText(kFolderEdit, text);
}

void CSaveDlg::OnAdd() {
  CString folder;
  GetDlgItemText(kFolderEdit, folder);
  if (folder.IsEmpty()) return;
  auto* list = static_cast<CListBox*>(GetDlgItem(kFolderList));
  for (int i = 0; i < list->GetCount(); ++i) {
    CString text;
    list->GetText(i, text);
    if (text.CompareNoCase(folder) == 0) {
      MessageBox(L"既に登録されています。", kCaption, MB_OK);
      return;
    }
  }
  list->AddString(folder);
}

void CSaveDlg::OnDelete() {
  auto* list = static_cast<CListBox*>(GetDlgItem(kFolderList));
  int sel = list->GetCurSel();
  if (sel < 0) {
    MessageBox(L"削除するﾃﾞｨﾚｸﾄﾘを選択してください。", kCaption, MB_OK);
    return;
  }
  if (MessageBox(L"ﾃﾞｨﾚｸﾄﾘをﾘｽﾄより削除します。よろしいですか？", kCaption, MB_OKCANCEL) == IDOK)
    list->DeleteString(static_cast<UINT>(sel));
}

void CSaveDlg::OnOK() {
  int m = Tvx_GetCfgCmnInt(CountKey(m_nKind), 0);
  for (int i = 1; i <= m; ++i) thunk_tvx_delcfgCmn(MemberKey(m_nKind, i));
  auto* list = static_cast<CListBox*>(GetDlgItem(kFolderList));
  int n = list->GetCount();
  Tvx_SetCfgCmnInt(CountKey(m_nKind), n);
  for (int i = 0; i < n; ++i) {
    CString text;
    list->GetText(i, text);
    Tvx_SetCfgCmnStr(MemberKey(m_nKind, i + 1), text);
  }
  GetDlgItemText(kFolderEdit, m_strFolder);
  EndDialog(IDOK);
}

void CSaveDlg::OnDblClk() {
  OnOK();
}
