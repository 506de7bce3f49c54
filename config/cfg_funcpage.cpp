#include "cfg_funcpage.h"

#include <algorithm>
#include <cwchar>
#include <vector>

#include "cfg_bind.h"
#include "cfg_module.h"
#include "cfg_regfile.h"
#include "cfg_sheet.h"
#include "cfg_util.h"
#include "tvx_bind.h"
#include "tvx_statics.h"
#include "tvx_productname.h"
#include "tvx_regkey.h"
#include "tvx_settings.h"

namespace {

const TCHAR kFailed[] = L"実行できませんでした.";
const TCHAR kRestoreCancelled[] = L"読み込みを中止します.";
const TCHAR kRestored[] = L"設定を ﾌｧｲﾙ から読み込みました.";
const TCHAR kOlderVersion[] = L"旧Ver";
const TCHAR kMissingDevices[] = L"\n見つからなかった印刷装置名は、以下のとおりです.";

int Box(CWnd* parent, const CString& text, UINT type = MB_OK) {
  return ::MessageBoxW(parent ? parent->GetSafeHwnd() : nullptr, text, Tvx_GetProductNameYear(), type);
}

void AppendDevices(CString& text, const CStringArray& devices) {
  for (INT_PTR i = 0; i < devices.GetSize(); ++i) {
    CString line;
    line.Format(L"\n[ %s ]", static_cast<const TCHAR*>(devices[i]));
    text += line;
  }
}

CString GroupKey(const CString& profile, int group) {
  CString key;
  key.Format(L"%s\\%s\\%s", static_cast<const TCHAR*>(Tvx_GetProductRegKey()), static_cast<const TCHAR*>(profile),
             kTvxSettingsGroupTable[group].subKey);
  return key;
}

// The mouse held by the sheet and the wait cursor for the length of a file action.
class CBusy {
 public:
  explicit CBusy(CWnd* sheet) : m_pSheet(sheet) {
    if (m_pSheet && m_pSheet->GetSafeHwnd()) m_pSheet->SetCapture();
  }
  ~CBusy() {
    if (m_pSheet && m_pSheet->GetSafeHwnd()) ::ReleaseCapture();
  }

 private:
  CWnd* m_pSheet;
  [[maybe_unused]] CWaitCursor m_wait;  // the busy cursor while the object lives
};

CPtCfg* SheetOf(CWnd* page) {
  for (CWnd* w = page; w; w = w->GetParent())
    if (auto* sheet = dynamic_cast<CPtCfg*>(w)) return sheet;
  return nullptr;
}

}  // namespace

// ---- the function page ----

CFunctionSheet::CFunctionSheet(CWnd* parent) : CTabSheetDialog(nullptr, IDD, parent) { m_nKind = kKindFunctions; }

void CFunctionSheet::LoadPage() {
  CheckDlgButton(11001, m_pModel && m_pModel->m_nTextFlip1 == 1 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(11002, m_pModel && m_pModel->m_nTextFlip2 == 1 ? BST_CHECKED : BST_UNCHECKED);
  for (UINT id : {11101u, 11102u, 11104u})
    if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_SHOW);
  const bool drawingManagement = thunk_getDornelSupport() != 0;
  if (CWnd* w = GetDlgItem(11103)) w->ShowWindow(drawingManagement ? SW_SHOW : SW_HIDE);
}

void CFunctionSheet::SavePage() {
  if (!m_pModel) return;
  m_pModel->m_nTextFlip1 = IsDlgButtonChecked(11001) == BST_CHECKED ? 1 : 0;
  m_pModel->m_nTextFlip2 = IsDlgButtonChecked(11002) == BST_CHECKED ? 1 : 0;
}

BOOL CFunctionSheet::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) != BN_CLICKED) return CTabSheetDialog::OnCommand(wParam, lParam);
  CPtCfg* sheet = m_pSheet ? m_pSheet : SheetOf(this);
  switch (LOWORD(wParam)) {
    case 11101:
      Tvx_ExportSettings(sheet);
      return TRUE;
    case 11102:
      Tvx_RestoreSettings(sheet);
      return TRUE;
    case 11103: {
      CAcModuleResourceOverride resources(Tvx_CfgInstance());
      CDlgDrn dialog(sheet);
      dialog.DoModal();
      return TRUE;
    }
    case 11104:
      if (sheet) sheet->OnDefault();
      return TRUE;
    default:
      return CTabSheetDialog::OnCommand(wParam, lParam);
  }
}

// ---- drawing-management settings ----

CDlgDrn::CDlgDrn(CWnd* parent) : CTvxDialog(IDD, parent) {}

void CDlgDrn::EnableWait(BOOL on) {
  for (UINT id : {506u, 505u, 519u})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(on);
}

BOOL CDlgDrn::OnInitDialog() {
  CTvxDialog::OnInitDialog();
  m_dlgFont.Attach(Tvx_CfgInstance(), m_hWnd, IDD, g_tvxDpi.Scale(96));
  SetBackgroundColor(m_clrFrame);
  m_nSendType = Tvx_GetCfgCmnInt(L"DrnSendType", 2);
  m_nFlags = Tvx_GetCfgCmnInt(L"DrnOvwFlg", 0);
  m_nWait = std::max(Tvx_GetCfgCmnInt(L"DrnWait", 500), 200);
  CheckRadioButton(502, 504, 502 + std::clamp(m_nSendType, 0, 2));
  EnableWait(m_nSendType > 0);
  SetDlgItemInt(519, static_cast<UINT>(m_nWait), TRUE);
  for (int i = 0; i < 4; ++i) CheckDlgButton(506 + i, (m_nFlags >> i) & 1 ? BST_CHECKED : BST_UNCHECKED);
  return TRUE;
}

BOOL CDlgDrn::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED) {
    if (id >= 502 && id <= 504) {
      EnableWait(id != 502);
      return CTvxDialog::OnCommand(wParam, lParam);
    }
    if (id == 510) {
      CheckRadioButton(502, 504, 502);
      for (UINT box = 506; box <= 509; ++box) CheckDlgButton(box, BST_UNCHECKED);
      EnableWait(FALSE);
      SetDlgItemText(519, L"200");
      return TRUE;
    }
  }
  return CTvxDialog::OnCommand(wParam, lParam);
}

void CDlgDrn::OnOK() {
  CString text;
  GetDlgItemText(519, text);
  const int wait = std::clamp(_wtoi(text), 200, 32000);
  int sendType = 0;
  for (int i = 0; i < 3; ++i)
    if (IsDlgButtonChecked(502 + i) == BST_CHECKED) {
      sendType = i;
      break;
    }
  int flags = 0;
  for (int i = 0; i < 4; ++i)
    if (IsDlgButtonChecked(506 + i) == BST_CHECKED) flags += 1 << i;
  m_nSendType = sendType;
  m_nFlags = flags;
  m_nWait = wait;
  Tvx_SetCfgCmnInt(L"DrnSendType", sendType);
  Tvx_SetCfgCmnInt(L"DrnOvwFlg", flags);
  Tvx_SetCfgCmnInt(L"DrnWait", wait);
  CTvxDialog::OnOK();
}

// ---- the export's profile choice ----

CProfileSelectDialog::CProfileSelectDialog(const CString& current, const CStringArray& profiles, CWnd* parent)
    : CTvxDialog(IDD, parent), m_strCurrent(current) {
  m_arrProfiles.Copy(profiles);
}

BOOL CProfileSelectDialog::OnInitDialog() {
  CTvxDialog::OnInitDialog();
  m_dlgFont.Attach(Tvx_CfgInstance(), m_hWnd, IDD, g_tvxDpi.Scale(96));
  SetBackgroundColor(m_clrFrame);
  auto* list = static_cast<CComboBox*>(GetDlgItem(542));
  if (!list) return TRUE;
  for (INT_PTR i = 0; i < m_arrProfiles.GetSize(); ++i) list->AddString(m_arrProfiles[i]);
  const int current = list->FindStringExact(-1, m_strCurrent);
  list->SetCurSel(current >= 0 ? current : 0);
  return TRUE;
}

void CProfileSelectDialog::OnOK() {
  if (auto* list = static_cast<CComboBox*>(GetDlgItem(542))) {
    const int at = list->GetCurSel();
    if (at >= 0) list->GetLBText(at, m_strChosen);
  }
  CTvxDialog::OnOK();
}

// ---- the restore dialog ----

void Tvx_ListGroupFiles(const CString& folder, int group, CStringArray& names) {
  names.RemoveAll();
  const CString display = kTvxSettingsGroupTable[group].display;
  const CString lead = CString(L"_Tvx設定_") + display;
  std::vector<CString> profiles;
  bool older = false, found = false;
  for (const TCHAR* extension : {L".regx", L".reg"}) {
    CString pattern;
    pattern.Format(L"%s_Tvx設定_%s*%s", static_cast<const TCHAR*>(folder), static_cast<const TCHAR*>(display),
                   extension);
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(pattern, &data);
    if (find == INVALID_HANDLE_VALUE) continue;
    do {
      if (data.dwFileAttributes == FILE_ATTRIBUTE_DIRECTORY) continue;
      CString name = data.cFileName;
      const int dot = name.ReverseFind(L'.');
      if (dot < 0 || name.Mid(dot).CompareNoCase(extension) != 0) continue;
      found = true;
      CString rest = name.Left(dot);
      while (rest.Left(lead.GetLength()) == lead && !lead.IsEmpty()) rest = rest.Mid(lead.GetLength());
      if (rest.Left(1) == L"_") rest = rest.Mid(1);
      if (rest.IsEmpty()) {
        older = true;
        continue;
      }
      const bool known = std::any_of(profiles.begin(), profiles.end(),
                                     [&](const CString& p) { return p.CompareNoCase(rest) == 0; });
      if (!known) profiles.push_back(rest);
    } while (FindNextFileW(find, &data));
    FindClose(find);
  }
  if (!found) return;
  std::sort(profiles.begin(), profiles.end(),
            [](const CString& a, const CString& b) { return std::wcscmp(a, b) < 0; });
  for (const CString& p : profiles) names.Add(p);
  if (older) names.Add(kOlderVersion);
}

CRegCfgNewDialog::CRegCfgNewDialog(CWnd* parent) : CTvxDialog(IDD, parent) {}

void CRegCfgNewDialog::SetUp(const CString& folder, const CString& current, const CStringArray& profiles) {
  m_strFolder = folder;
  m_strCurrent = current;
  m_arrProfiles.Copy(profiles);
}

void CRegCfgNewDialog::DoDataExchange(CDataExchange* dx) {
  CTvxDialog::DoDataExchange(dx);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, 543, m_cmbProfile);
}

int CRegCfgNewDialog::GroupCount() const { return thunk_getDornelSupport() == 1 ? 6 : 5; }

BOOL CRegCfgNewDialog::OnInitDialog() {
  CTvxDialog::OnInitDialog();
  m_dlgFont.Attach(Tvx_CfgInstance(), m_hWnd, IDD, g_tvxDpi.Scale(96));
  SetBackgroundColor(m_clrFrame);
  for (INT_PTR i = 0; i < m_arrProfiles.GetSize(); ++i) m_cmbProfile.AddString(m_arrProfiles[i]);
  if (m_arrProfiles.IsEmpty()) m_cmbProfile.AddString(L"TvxStd");
  int current = 0;
  for (INT_PTR i = 0; i < m_arrProfiles.GetSize(); ++i)
    if (m_arrProfiles[i].CompareNoCase(m_strCurrent) == 0) {
      current = static_cast<int>(i);
      break;
    }
  m_cmbProfile.SetCurSel(current);
  bool usable = false;
  const int groups = GroupCount();
  for (int g = 0; g < groups; ++g) {
    CWnd* label = GetDlgItem(544 + g);
    auto* list = static_cast<CComboBox*>(GetDlgItem(550 + g));
    if (!label || !list) continue;
    label->ShowWindow(SW_SHOW);
    list->ShowWindow(SW_SHOW);
    CStringArray names;
    Tvx_ListGroupFiles(m_strFolder, g, names);
    list->ResetContent();
    list->AddString(L"なし");
    for (INT_PTR i = 0; i < names.GetSize(); ++i) list->AddString(names[i]);
    list->SetCurSel(0);
    const bool any = !names.IsEmpty();
    label->EnableWindow(any);
    list->EnableWindow(any);
    usable = usable || any;
  }
  m_btnOK.EnableWindow(usable);
  CString advice;
  advice.Format(L"復元処理を実行したら、念のため 一旦 %sを終了し、再起動してください。",
                static_cast<const TCHAR*>(thunk_getTvxProductName()));
  SetDlgItemText(556, advice);
  return TRUE;
}

void CRegCfgNewDialog::OnOK() {
  const int at = m_cmbProfile.GetCurSel();
  if (at >= 0) m_cmbProfile.GetLBText(at, m_strTarget);
  const int groups = GroupCount();
  for (int g = 0; g < kTvxSettingsGroups; ++g) {
    m_strChoices[g].Empty();
    auto* list = static_cast<CComboBox*>(GetDlgItem(550 + g));
    if (g >= groups || !list || !list->IsWindowEnabled()) continue;
    const int chosen = list->GetCurSel();
    if (chosen <= 0) continue;
    list->GetLBText(chosen, m_strChoices[g]);
    if (m_strChoices[g].CompareNoCase(kOlderVersion) == 0) m_strChoices[g] = L"*";
  }
  CTvxDialog::OnOK();
}

bool CRegCfgNewDialog::GetGroupFile(int group, CString& file, CString& source) const {
  if (group < 0 || group >= kTvxSettingsGroups || m_strChoices[group].IsEmpty()) return false;
  const TCHAR* display = kTvxSettingsGroupTable[group].display;
  if (m_strChoices[group] == L"*") {
    file.Format(L"%s_Tvx設定_%s.reg", static_cast<const TCHAR*>(m_strFolder), display);
    source.Empty();
    return true;
  }
  source = m_strChoices[group];
  file.Format(L"%s_Tvx設定_%s_%s.regx", static_cast<const TCHAR*>(m_strFolder), display,
              static_cast<const TCHAR*>(source));
  if (GetFileAttributesW(file) == INVALID_FILE_ATTRIBUTES) file = file.Left(file.GetLength() - 1);
  return true;
}

// ---- the two actions ----

void Tvx_ExportSettings(CWnd* sheet) {
  CString folder;
  if (!Tvx_GetCfgFolder(folder)) {
    Box(sheet, kFailed);
    return;
  }
  if (CPtCfg* cfg = dynamic_cast<CPtCfg*>(sheet)) {
    cfg->m_tab.SaveAllPages();
    if (cfg->m_pModel) cfg->m_pModel->Save();
  }
  if (!thunk_tvx_savecfgCmn()) {
    Box(sheet, kFailed);
    return;
  }
  CStringArray profiles;
  Tvx_EnumProfiles(profiles);
  CString profile;
  if (profiles.IsEmpty()) {
    Box(sheet, kFailed);
    return;
  }
  if (profiles.GetSize() == 1) {
    if (Box(sheet, L"設定の書出しを行います。\nよろしいですか。", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    profile = profiles[0];
  } else {
    CAcModuleResourceOverride resources(Tvx_CfgInstance());
    CProfileSelectDialog dialog(Tvx_GetProfileName(), profiles, sheet);
    if (dialog.DoModal() != IDOK) {
      Box(sheet, kFailed);
      return;
    }
    profile = dialog.m_strChosen;
  }
  CStringArray missing;
  {
    CBusy busy(sheet);
    for (int g = 0; g < kTvxSettingsGroups; ++g) {
      CString file;
      file.Format(L"%s_Tvx設定_%s_%s.regx", static_cast<const TCHAR*>(folder), kTvxSettingsGroupTable[g].display,
                  static_cast<const TCHAR*>(profile));
      if (g == kTvxPlotGroup)
        Tvx_ExportPlotTree(GroupKey(profile, g), file, missing);
      else
        Tvx_ExportRegTree(GroupKey(profile, g), file);
    }
  }
  CString text;
  text.Format(L"%sの設定をﾌｧｲﾙに出力しました.\n保存場所は [ %s ] ﾌｫﾙﾀﾞです.",
              static_cast<const TCHAR*>(thunk_getTvxProductName()), static_cast<const TCHAR*>(folder));
  if (!missing.IsEmpty()) {
    text += L"\n一部印刷装置が見つからないため、\n書き出せない印刷設定があります.";
    text += kMissingDevices;
    AppendDevices(text, missing);
  }
  Box(sheet, text);
}

namespace {

// Reads the chosen groups into the target profile; gives the groups read as bits and sets the
// message of the first failure.
int ImportGroups(const CRegCfgNewDialog& dialog, const CString& target, CString& message) {
  int restored = 0;
  for (int g = 0; g < kTvxSettingsGroups; ++g) {
    CString file, source;
    if (!dialog.GetGroupFile(g, file, source)) continue;
    Tvx_RegDeleteTree(HKEY_CURRENT_USER, GroupKey(target, g));
    const TCHAR* display = kTvxSettingsGroupTable[g].display;
    bool ok;
    CStringArray missing;
    if (g == kTvxPlotGroup)
      ok = Tvx_ImportPlotGroup(file, kTvxSettingsGroupTable[g].subKey, target, source, missing);
    else
      ok = Tvx_ImportRegGroup(file, kTvxSettingsGroupTable[g].subKey, target, source) != 0;
    if (ok) {
      restored |= 1 << g;
      continue;
    }
    if (g == kTvxPlotGroup && !missing.IsEmpty()) {
      message.Format(L"<%s>　一部印刷装置が見つからないため、\n読込めない印刷設定があります.\n[ %s ]", display,
                     static_cast<const TCHAR*>(file));
      message += kMissingDevices;
      AppendDevices(message, missing);
    } else {
      message.Format(L"<%s> 復元に失敗しました.\n[ %s ]", display, static_cast<const TCHAR*>(file));
    }
    break;
  }
  return restored;
}

// What a restore into the running profile must redo for the groups it read.
void ApplyRestoredGroups(int restored, CWnd* sheet) {
  if (restored & 1) {
    thunk_tvx_loadcfgCmn();
    const int lineVersion = Tvx_GetCfgCmnInt(L"TvxLineVer", 0);
    if (lineVersion < 4) {
      Tvx_UpdateLineTypeSettings(lineVersion);
      Tvx_SnapTextHeightDefault();
    }
  }
  if (restored & 4) thunk_tvx_setbtn();
  if (!restored) return;
  if (CPtCfg* cfg = dynamic_cast<CPtCfg*>(sheet)) {
    if (cfg->m_pModel) cfg->m_pModel->Load();
    cfg->m_tab.LoadAllPages();
  }
  thunk_tvx_InitDraft();
}

}  // namespace

void Tvx_RestoreSettings(CWnd* sheet) {
  CString folder;
  if (!Tvx_GetCfgFolder(folder)) {
    Box(sheet, kFailed);
    return;
  }
  CStringArray profiles;
  Tvx_EnumProfiles(profiles);
  const CString current = Tvx_GetProfileName();
  CAcModuleResourceOverride resources(Tvx_CfgInstance());
  auto* dialog = new CRegCfgNewDialog(sheet);
  dialog->SetUp(folder, current, profiles);
  if (dialog->DoModal() != IDOK) {
    delete dialog;
    Box(sheet, kRestoreCancelled);
    return;
  }
  const CString target = dialog->m_strTarget;
  CString message;
  {
    CBusy busy(sheet);
    if (target.CompareNoCase(current) != 0) {
      message = kRestored;
      ImportGroups(*dialog, target, message);
    } else {
      message = kRestoreCancelled;
      if (thunk_tvx_savecfgCmn()) {
        message = kRestored;
        ApplyRestoredGroups(ImportGroups(*dialog, target, message), sheet);
      }
    }
    delete dialog;
  }
  Box(sheet, message);
}
