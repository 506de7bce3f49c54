// The start-up commands: About box, migration on demand, the two annotation-scale switches, the
// LISP function TVX_Tolvex and the one-time export of the standard profile.
#include <cstdio>
#include <string>

#include "startup.h"
#include "tvx_bind.h"
#include "tvx_regkey.h"
#include "tvx_settings.h"

namespace {

// Carries out the start-up module's commands, its LISP function and the export of the standard
// profile. Tvx_ShowAbout registers the bitmaps, reads the user's name and company from the
// registry and then runs the dialog modally. The dialog prepares its logo once while it opens, and
// painting only copies the finished bitmap. The two scale commands share one prompt routine and
// differ only in the settings key they pass.
enum {
  IDC_ABOUT_COMPANY = 1004,
  IDC_ABOUT_USER = 1005,
  IDC_ABOUT_NOTICE_EDIT = 1009,
  IDC_ABOUT_NOTICE = 1010,
  IDC_ABOUT_LOGO = 1011,
  IDC_ABOUT_REVISION = 1012,
  IDB_ABOUT_LOGO = 109,
  IDB_ABOUT_PICTURE = 107,
};

// Pixels that OnPaint copies without scaling, so a larger bitmap would be cut to this size.
// MakeLogo works with the size of the loaded bitmap instead.
constexpr int kLogoWidth = 186;
constexpr int kLogoHeight = 23;

}  // namespace

// The module's bitmaps, from the install folder (the host links them into the module).
void Tvx_RegisterStartupPictures() {
  HINSTANCE inst = Tvx_ModuleInstance();
  std::wstring module = inst ? tvx_module_file_name(inst) : std::wstring(L"TvxStartUp.arx");
  // The lookup comes first, so a repeated call registers nothing that is already found.
  // Tvx_ShowAbout depends on this, because InitApplication has made the same call before.
  if (tvx_find_bitmap_file(inst, IDB_ABOUT_LOGO).empty())
    tvx_register_bitmap_file(module, IDB_ABOUT_LOGO, tvx_install_dir() + "/Resource/TVXLOGO.BMP");
  if (tvx_find_bitmap_file(inst, IDB_ABOUT_PICTURE).empty())
    tvx_register_bitmap_file(module, IDB_ABOUT_PICTURE, tvx_install_dir() + "/Resource/TVXABOUT.BMP");
}

namespace {

// A font of the logo: Shift-JIS, proof quality, fixed pitch of the Swiss family, "ＭＳ 明朝".
void MakeLogoFont(CFont& font, int height, int width, bool italic) {
  // A positive height asks for a cell height and the width is an average character width, so the
  // result only approximates what MakeLogo calculates.
  font.CreateFont(height, width, 0, 0, 800, italic ? TRUE : FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                  OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY, FIXED_PITCH | FF_SWISS, L"ＭＳ 明朝");
}

TvxDlgTemplate AboutTemplate() {
  TvxDlgTemplate t;
  t.id = 102;
  t.font = L"ＭＳ Ｐゴシック";
  t.pointSize = 9;
  t.cx = 299;
  t.cy = 192;
  // The text "#107" names a bitmap by its resource id and must stay equal to IDB_ABOUT_PICTURE.
  // The revision, user, company and notice edit controls start empty and are filled while the
  // dialog opens.
  t.items = {
      {IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 125, 170, 45, 14},
      {IDC_ABOUT_LOGO, L"Static", L"", 0, 5, 10, 106, 15, 0, true},
      {static_cast<UINT>(-1), L"Static", L"#107", SS_BITMAP | SS_SUNKEN, 225, 9, 67, 151},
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
  ~CTvxAbout() override {
    // The dialog owns the bitmap whichever way MakeLogo produced it; the handle stays null when no
    // logo could be made.
    if (m_hLogo) ::DeleteObject(m_hLogo);
  }
  // Both strings must be set before DoModal, because the data exchange copies them into the
  // controls as the dialog opens.
  CString m_strCompany;
  CString m_strUser;
  HBITMAP m_hLogo = nullptr;

 protected:
  void DoDataExchange(CDataExchange* dx) override {
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_ABOUT_COMPANY, m_strCompany);
    DDX_Text(dx, IDC_ABOUT_USER, m_strUser);
  }

  BOOL OnInitDialog() override {
    // The base call runs the first data exchange, so the name and company are on screen before the
    // rest is filled in.
    CDialog::OnInitDialog();
    MakeLogo();
    // The notice is kept with line feeds; the edit control shows lines split by CR LF.
    CString notice;
    GetDlgItemText(IDC_ABOUT_NOTICE, notice);
    CString joined;
    // For example, "a\n\nb" becomes "a\r\n\r\nb". The source text must hold bare line feeds, since
    // an existing CR would be doubled.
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

  void OnPaint() override {
    // Constructed before the early return because it validates the update region; without it
    // Windows would keep sending WM_PAINT when there is no logo.
    CPaintDC dc(this);
    CWnd* place = GetDlgItem(IDC_ABOUT_LOGO);
    if (!m_hLogo || !place) return;
    CRect r;
    place->GetWindowRect(&r);
    ScreenToClient(&r);
    CDC mem;
    if (!mem.CreateCompatibleDC(&dc)) return;
    // The previous bitmap is selected back after the copy, as a bitmap still held by a device
    // context cannot be deleted by the destructor.
    HGDIOBJ old = ::SelectObject(mem.m_hDC, m_hLogo);
    dc.BitBlt(r.left, r.top, kLogoWidth, kLogoHeight, &mem, 0, 0, SRCCOPY);
    ::SelectObject(mem.m_hDC, old);
  }

  void OnLButtonUp(UINT flags, CPoint pt) override {
    CWnd* logo = GetDlgItem(IDC_ABOUT_LOGO);
    if (logo) {
      CRect r;
      logo->GetWindowRect(&r);
      ScreenToClient(&r);
      // The test uses the control's rectangle, not the area of the drawn bitmap; PtInRect leaves
      // out the right and bottom edges.
      if (r.PtInRect(pt)) OpenMovie();
    }
    CDialog::OnLButtonUp(flags, pt);
  }

 private:
  // The stored strip for the product itself; another product name is painted over it with the
  // release year.
  void MakeLogo() {
    HBITMAP bmp = static_cast<HBITMAP>(
        ::LoadImageW(Tvx_ModuleInstance(), MAKEINTRESOURCE(IDB_ABOUT_LOGO), IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS));
    if (!bmp) return;
    CString name = Tvx_ProductName();
    // For this name, in any case, the loaded strip is shown unchanged.
    if (name.CompareNoCase(L"Tolvex") == 0) {
      m_hLogo = bmp;
      return;
    }
    BITMAP info{};
    CDC* wnd = GetDC();
    // An empty name would give font A no width.
    if (!wnd || ::GetObjectW(bmp, sizeof(info), &info) == 0 || name.IsEmpty()) {
      if (wnd) ReleaseDC(wnd);
      ::DeleteObject(bmp);
      return;
    }
    // With a 186 by 23 strip and the six-letter name "VELMOR", h2 is 15 and w2 is 8. Six year
    // widths (48) are set aside, and the remaining 138 divided by 12 gives font A a width of 11.
    const int W = info.bmWidth, H = info.bmHeight, n = name.GetLength();
    const int h2 = static_cast<int>(H * 2 / 3.0 + 0.5);
    const int w2 = static_cast<int>(h2 * 0.5 + 0.5);
    CFont fontA, fontB;
    MakeLogoFont(fontA, H, (W - 6 * w2) / (2 * n), true);
    MakeLogoFont(fontB, h2, w2, false);
    CDC mem;
    mem.CreateCompatibleDC(wnd);
    HGDIOBJ oldBitmap = ::SelectObject(mem.m_hDC, bmp);
    CRect all(0, 0, W, H);
    mem.FillSolidRect(&all, ::GetSysColor(COLOR_BTNFACE));
    // The texts are drawn twice with a small offset, so the background must be transparent or the
    // second copy would wipe out the grey shadow of the first.
    mem.SetBkMode(TRANSPARENT);
    CFont* oldFont = mem.SelectObject(&fontA);
    CRect extent(0, 0, 0, 0);
    // Only measures the name, with font A already selected. The right edge found here decides
    // where the year begins.
    mem.DrawText(name, &extent, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    mem.SetTextColor(RGB(128, 128, 128));
    mem.TextOut(1, 1, name);
    mem.SetTextColor(RGB(0, 0, 255));
    mem.TextOut(0, 0, name);
    mem.SelectObject(&fontB);
    CRect year(extent.right + w2 + 2, 0, W, H);
    const UINT bottom = DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX;
    mem.SetTextColor(RGB(128, 128, 128));
    mem.DrawText(L"2019", &year, bottom);
    year.OffsetRect(-1, 1);
    mem.SetTextColor(RGB(255, 0, 0));
    mem.DrawText(L"2019", &year, bottom);
    // The font and bitmap leave the memory context before it is destroyed. A bitmap can be
    // selected into only one context at a time, and OnPaint selects this one into its own.
    mem.SelectObject(oldFont);
    ::SelectObject(mem.m_hDC, oldBitmap);
    ReleaseDC(wnd);
    m_hLogo = bmp;
  }

  static void OpenMovie() {
    TCHAR found[256] = L"";
    if (acedFindFile(L"TVXGUI.ARX", found, 256) != RTNORM) return;
    std::wstring path = found;
    for (wchar_t& c : path) c = static_cast<wchar_t>(towupper(c));
    size_t at = path.find(L"TVXGUI.ARX");
    // At least a drive root such as "C:\" must stand before the file name.
    if (at == std::wstring::npos || at < 3) return;
    std::wstring movie = path.substr(0, at) + L"Resource\\VELMOR.AVI";
    if (GetFileAttributesW(movie.c_str()) == INVALID_FILE_ATTRIBUTES) return;
    ShellExecuteW(nullptr, nullptr, movie.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  }
};

void Tvx_ShowAbout() {
  // Must outlive DoModal, so that the dialog's resources come from this module; the destructor
  // restores the previous resource handle.
  CAcModuleResourceOverride resources(Tvx_ModuleInstance());
  // Before the dialog: its picture control loads bitmap 107 as it is made.
  Tvx_RegisterStartupPictures();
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
  // Only a stored 1 is shown as ON; every other value reads as OFF.
  prompt.Format(L"\n%sの現在の値 <\"%s\"> ", key, current == 1 ? L"ON" : L"OFF");
  TCHAR answer[400] = L"";
  acedInitGet(0, L"0 1 ON OF OFF");
  // Enter alone or a cancelled prompt does not give RTNORM, so the stored value stays untouched.
  if (acedGetKword(prompt, answer, 400) != RTNORM) return 0;
  for (TCHAR* p = answer; *p; ++p) *p = static_cast<TCHAR>(towupper(*p));
  // "1" and "ON" store 1; the other keywords, "0", "OF" and "OFF", store 0.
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
  // The marker file carries the "once" across sessions, and deleting it makes the export run
  // again. If it cannot be created, a later session exports again too.
  if (acedFindFile(marker, found, MAX_PATH) == RTNORM) return;
  Tvx_HostProfileExport(L"TvxStd", profileFile);
  FILE* f = _wfopen(marker, L"wt");
  if (!f) return;
  fputws(L"このﾌｧｲﾙを削除しないでください\n", f);
  fclose(f);
}
