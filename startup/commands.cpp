// The start-up commands: About box, migration on demand, the two annotation-scale switches, the
// LISP function TVX_Tolvex and the one-time export of the standard profile.
#include <cstdio>
#include <string>

#include "startup.h"
#include "tvx_bind.h"
#include "tvx_regkey.h"
#include "tvx_settings.h"

namespace {

enum {
  IDC_ABOUT_COMPANY = 1004,
  IDC_ABOUT_USER = 1005,
  IDC_ABOUT_NOTICE_EDIT = 1009,
  IDC_ABOUT_NOTICE = 1010,
  IDC_ABOUT_LOGO = 1011,
  IDC_ABOUT_REVISION = 1012,
};

TvxDlgTemplate AboutTemplate() {
  TvxDlgTemplate t;
  t.id = 102;
  t.font = L"ＭＳ Ｐゴシック";
  t.pointSize = 9;
  t.cx = 299;
  t.cy = 192;
  t.items = {
      {IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 125, 170, 45, 14},
      {IDC_ABOUT_LOGO, L"Static", L"", 0, 5, 10, 106, 15, 0, true},
      {static_cast<UINT>(-1), L"Static", L"", SS_BITMAP | SS_SUNKEN, 225, 9, 67, 151},
      {IDC_ABOUT_REVISION, L"Static", L"", 0, 120, 10, 100, 8},
      {IDC_ABOUT_USER, L"Static", L"", 0, 10, 67, 115, 8},
      {IDC_ABOUT_COMPANY, L"Static", L"", 0, 10, 79, 115, 8},
      {static_cast<UINT>(-1), L"Button", L"", BS_GROUPBOX, 5, 55, 215, 105},
      {static_cast<UINT>(-1), L"Static", L"", SS_CENTER, 5, 40, 215, 8},
      {IDC_ABOUT_NOTICE, L"Static", L"<< 警告 >>\n\n", 0, 5, 170, 185, 20, 0, true},
      {IDC_ABOUT_NOTICE_EDIT, L"Edit", L"", ES_MULTILINE | ES_READONLY | WS_VSCROLL | WS_BORDER, 10, 95, 205,
       55},
  };
  return t;
}

}  // namespace

// The About box: product name and version, the user's name and company, the legal notice.
class CTvxAbout : public CDialog {
 public:
  explicit CTvxAbout(CWnd* parent) : CDialog(102, parent) { SetTemplate(AboutTemplate()); }
  ~CTvxAbout() override = default;
  CString m_strCompany;
  CString m_strUser;

 protected:
  void DoDataExchange(CDataExchange* dx) override {
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_ABOUT_COMPANY, m_strCompany);
    DDX_Text(dx, IDC_ABOUT_USER, m_strUser);
  }

  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    // The notice is kept with line feeds; the edit control shows lines split by CR LF.
    CString notice;
    GetDlgItemText(IDC_ABOUT_NOTICE, notice);
    CString joined;
    for (int i = 0; i < notice.GetLength(); ++i) {
      if (notice[i] == L'\n') joined += L"\r";
      joined += notice[i];
    }
    SetDlgItemText(IDC_ABOUT_NOTICE_EDIT, joined);
    CString revision;
    revision.Format(L"Rev %s", static_cast<const TCHAR*>(thunk_getTvxVerName()));
    SetDlgItemText(IDC_ABOUT_REVISION, revision);
    CString caption;
    caption.Format(L"%s　ﾊﾞｰｼﾞｮﾝ情報", Tvx_ProductName());
    SetWindowText(caption);
    return TRUE;
  }

  void OnLButtonUp(UINT flags, CPoint pt) override {
    CWnd* logo = GetDlgItem(IDC_ABOUT_LOGO);
    if (logo) {
      CRect r;
      logo->GetWindowRect(&r);
      ScreenToClient(&r);
      if (r.PtInRect(pt)) OpenMovie();
    }
    CDialog::OnLButtonUp(flags, pt);
  }

 private:
  static void OpenMovie() {
    TCHAR found[256] = L"";
    if (acedFindFile(L"TVXGUI.ARX", found, 256) != RTNORM) return;
    std::wstring path = found;
    for (wchar_t& c : path) c = static_cast<wchar_t>(towupper(c));
    size_t at = path.find(L"TVXGUI.ARX");
    if (at == std::wstring::npos || at < 3) return;
    std::wstring movie = path.substr(0, at) + L"Resource\\VELMOR.AVI";
    if (GetFileAttributesW(movie.c_str()) == INVALID_FILE_ATTRIBUTES) return;
    ShellExecuteW(nullptr, nullptr, movie.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  }
};

void Tvx_ShowAbout() {
  CAcModuleResourceOverride resources(Tvx_ModuleInstance());
  CTvxAbout about(CWnd::FromHandle(adsw_acadMainWnd()));
  CString userInfo;
  userInfo.Format(L"%s\\User Info", static_cast<const TCHAR*>(Tvx_GetProfileRegKey()));
  CTvxRegKey key;
  if (key.Open(userInfo, 0)) {
    TCHAR text[256] = L"";
    if (key.GetString(L"Person", text)) about.m_strUser = text;
    text[0] = L'\0';
    if (key.GetString(L"Company", text)) about.m_strCompany = text;
    key.Close();
  }
  about.DoModal();
}

void Tvx_CmdMigrate() {
  Tvx_MigrateSettings(1);
}
void Tvx_CmdCannoSync() {
  Tvx_SwitchSetting(L"CannoScaleSync");
}
void Tvx_CmdResetCanno() {
  Tvx_SwitchSetting(L"ResetCannoSclae");
}

int Tvx_SwitchSetting(const TCHAR* key) {
  int current = Tvx_GetCfgCmnInt(key, 0);
  CString prompt;
  prompt.Format(L"\n%sの現在の値 <\"%s\"> ", key, current == 1 ? L"ON" : L"OFF");
  TCHAR answer[400] = L"";
  acedInitGet(0, L"0 1 ON OF OFF");
  if (acedGetKword(prompt, answer, 400) != RTNORM) return 0;
  for (TCHAR* p = answer; *p; ++p) *p = static_cast<TCHAR>(towupper(*p));
  int on = _wcsicmp(answer, L"1") == 0 || _wcsicmp(answer, L"ON") == 0 ? 1 : 0;
  Tvx_SetCfgCmnInt(key, on);
  return 1;
}

int Tvx_LispTolvex(resbuf*) {
  acutPrintf(L"Loading Completed.....\n");
  return RTNORM;
}

void Tvx_ExportStdProfileOnce() {
  CString folder = Tvx_GetModuleFolder();
  CString marker = folder + L"TvxArgUpdated.txt";
  CString profileFile = folder + L"TvxStd.ARG";
  TCHAR found[MAX_PATH] = L"";
  if (acedFindFile(marker, found, MAX_PATH) == RTNORM) return;
  Tvx_HostProfileExport(L"TvxStd", profileFile);
  FILE* f = _wfopen(marker, L"wt");
  if (!f) return;
  fputws(L"このﾌｧｲﾙを削除しないでください\n", f);
  fclose(f);
}
