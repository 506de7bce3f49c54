// The user-set dialog CProf (template 540): the named sets of the profile, created, renamed and
// deleted in the list and stored only by the switch.
#include <set>

#include "cst_module.h"
#include "tvx_regkey.h"
#include "win/registry_tree.h"

namespace {

constexpr UINT kTemplate = 540;
constexpr int kMaxSets = kCstUserSets;

CPoint g_lastPos(0, 0);
bool g_hasLastPos = false;

TvxDlgTemplate ProfTemplate() {
  TvxDlgTemplate t;
  t.id = kTemplate;
  t.caption = L"ｶｽﾀﾑ ﾀﾌﾞの管理";
  t.font = L"ＭＳ Ｐゴシック";
  t.pointSize = 9;
  t.cx = 200;
  t.cy = 170;
  const DWORD push = BS_PUSHBUTTON | WS_TABSTOP;
  t.items = {
      {static_cast<UINT>(-1), L"Button", L"設定一覧", BS_GROUPBOX, 7, 4, 186, 140},
      {5001, L"Edit", L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 14, 16, 110, 13},
      {5010, L"ListBox", L"", LBS_SORT | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 14,
       34, 110, 104},
      {5020, L"Button", L"新規登録", push, 132, 16, 54, 14},
      {5021, L"Button", L"名前変更", push, 132, 34, 54, 14},
      {5022, L"Button", L"削　　除", push, 132, 52, 54, 14},
      {IDOK, L"Button", L"切り替え", BS_DEFPUSHBUTTON | WS_TABSTOP, 80, 150, 54, 14},
      {IDCANCEL, L"Button", L"ｷｬﾝｾﾙ", push, 139, 150, 54, 14},
  };
  return t;
}

CString SetKey(int set) {
  CString path;
  path.Format(L"%s\\Settings\\User%02d", Tvx_GetProfileRegKey().GetString(), set);
  return path;
}

void Notice(const TCHAR* text) {
  AfxMessageBox(text, MB_OK);
}

class CProf : public CDialog {
 public:
  explicit CProf(CWnd* parent) : CDialog(kTemplate, parent) {}
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  int m_bSwitched = 0;

 private:
  CString NameBox();
  void Show(int entry);
  // The entry equal to the name without regard to case, or -1.
  int FindName(const CString& name) const;
  void OnNew();
  void OnRename();
  void OnDelete();
  void OnSwitch();
  bool RemoveDroppedSets();
  bool StoreList();
  void RememberPosition();

  CListBox m_list;
  bool m_bInitialising = true;
};

BOOL CProf::OnInitDialog() {
  CDialog::OnInitDialog();
  m_list.SubclassDlgItem(5010, this);
  CString current = Tvx_GetCurrentUserKey(0);
  int currentSet = current.IsEmpty() ? 0 : _wtoi(current.Right(2));
  CString currentName;
  for (int n = 0; n < kMaxSets; ++n) {
    CTvxRegKey key;
    CString name;
    if (!key.Open(SetKey(n), 0) || !Tvx_ReadText(key.GetHandle(), L"Name", name) || name.IsEmpty()) continue;
    name = name.Left(255);
    int at = m_list.AddString(name);
    m_list.SetItemData(at, (static_cast<DWORD_PTR>(n) << 16) + 1);
    if (n == currentSet) currentName = name;
  }
  if (m_list.GetCount() > 0) {
    int at = currentName.IsEmpty() ? -1 : FindName(currentName);
    Show(at < 0 ? 0 : at);
  } else {
    SetDlgItemText(5001, L"");
  }
  m_bInitialising = false;
  if (g_hasLastPos) SetWindowPos(nullptr, g_lastPos.x, g_lastPos.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  return TRUE;
}

CString CProf::NameBox() {
  CString text;
  GetDlgItemText(5001, text);
  text.Trim();
  return text;
}

void CProf::Show(int entry) {
  m_list.SetCurSel(entry);
  CString name;
  if (entry >= 0 && entry < m_list.GetCount()) m_list.GetText(entry, name);
  SetDlgItemText(5001, name);
}

int CProf::FindName(const CString& name) const {
  for (int i = 0; i < m_list.GetCount(); ++i) {
    CString text;
    m_list.GetText(i, text);
    if (text.CompareNoCase(name) == 0) return i;
  }
  return -1;
}

void CProf::OnNew() {
  CString name = NameBox();
  if (name.IsEmpty()) return Notice(L"設定名が入力されていません.");
  if (m_list.GetCount() >= kMaxSets) return Notice(L"これ以上登録できません.");
  if (FindName(name) >= 0) {
    CString text;
    text.Format(L"[%s] は,既に登録されています.", name.GetString());
    return Notice(text);
  }
  bool used[kMaxSets] = {};
  for (int i = 0; i < m_list.GetCount(); ++i) {
    int n = static_cast<int>(m_list.GetItemData(i) >> 16);
    if (n >= 0 && n < kMaxSets) used[n] = true;
  }
  int number = 0;
  while (number < kMaxSets && used[number]) ++number;
  if (number >= kMaxSets) return Notice(L"これ以上登録できません.");
  int at = m_list.AddString(name);
  m_list.SetItemData(at, static_cast<DWORD_PTR>(number) << 16);
  Show(at);
}

void CProf::OnRename() {
  CString name = NameBox();
  if (name.IsEmpty()) return Notice(L"設定名が入力されていません.");
  if (FindName(name) >= 0) {
    CString text;
    text.Format(L"[%s] は,既に登録されています.", name.GetString());
    Notice(text);
    if (CWnd* box = GetDlgItem(5001)) box->SetFocus();
    return;
  }
  int entry = m_list.GetCurSel();
  if (entry < 0) return Notice(L"名前を変更するﾃﾞｰﾀを選択してください.");
  DWORD_PTR value = m_list.GetItemData(entry);
  m_list.DeleteString(static_cast<UINT>(entry));
  int at = m_list.AddString(name);
  m_list.SetItemData(at, value);
  Show(at);
}

void CProf::OnDelete() {
  int entry = m_list.GetCurSel();
  if (entry < 0) return Notice(L"削除するﾃﾞｰﾀを選択してください.");
  m_list.DeleteString(static_cast<UINT>(entry));
  int count = m_list.GetCount();
  Show(count == 0 ? -1 : entry < count ? entry : count - 1);
}

bool CProf::RemoveDroppedSets() {
  bool used[kMaxSets] = {};
  for (int i = 0; i < m_list.GetCount(); ++i) {
    int n = static_cast<int>(m_list.GetItemData(i) >> 16);
    if (n >= 0 && n < kMaxSets) used[n] = true;
  }
  CTvxRegKey settings;
  if (settings.Open(Tvx_CstSettingsKey(), 0)) {
    for (int n = 0; n < kMaxSets; ++n) {
      if (used[n]) continue;
      CString sub;
      sub.Format(L"User%02d", n);
      RegDeleteTreeW(settings.GetHandle(), sub);
    }
  }
  return m_list.GetCount() > 0;
}

bool CProf::StoreList() {
  for (int i = 0; i < m_list.GetCount(); ++i) {
    CString name;
    m_list.GetText(i, name);
    if (name.IsEmpty()) continue;
    DWORD_PTR value = m_list.GetItemData(i);
    int number = static_cast<int>(value >> 16);
    if ((value & 0xFFFF) == 0) {
      {
        CTvxRegKey settings;
        if (settings.Open(Tvx_CstSettingsKey(), 1)) settings.SetDword(L"Current", static_cast<DWORD>(number));
      }
      if (CMyResource* res = Tvx_CstResource()) res->InitRegBtn(0, -1, -1, 1);
    }
    CTvxRegKey set;
    if (set.Open(SetKey(number), 1)) set.SetString(L"Name", name);
  }
  int entry = m_list.GetCurSel();
  if (entry < 0) return false;
  CTvxRegKey settings;
  if (settings.Open(Tvx_CstSettingsKey(), 1))
    settings.SetDword(L"Current", static_cast<DWORD>(m_list.GetItemData(entry) >> 16));
  return true;
}

void CProf::RememberPosition() {
  CRect r;
  GetWindowRect(&r);
  g_lastPos = r.TopLeft();
  g_hasLastPos = true;
}

void CProf::OnSwitch() {
  RememberPosition();
  if (m_list.GetCount() == 0) return Notice(L"ﾃﾞｰﾀが登録されていません.");
  if (m_list.GetCurSel() < 0) return Notice(L"ﾃﾞｰﾀを選択してください.");
  if (RemoveDroppedSets() && StoreList()) {
    m_bSwitched = 1;
    EndDialog(IDOK);
  }
}

BOOL CProf::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (m_bInitialising) return CDialog::OnCommand(wParam, lParam);
  UINT id = LOWORD(wParam), code = HIWORD(wParam);
  if (id == 5010) {
    if (code == LBN_SELCHANGE) Show(m_list.GetCurSel());
    if (code == LBN_DBLCLK) OnSwitch();
    return TRUE;
  }
  if (id == 5001) return CDialog::OnCommand(wParam, lParam);
  if (code != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
  switch (id) {
    case 5020: OnNew(); return TRUE;
    case 5021: OnRename(); return TRUE;
    case 5022: OnDelete(); return TRUE;
    case IDOK: OnSwitch(); return TRUE;
    case IDCANCEL:
      RememberPosition();
      m_bSwitched = 0;
      EndDialog(IDCANCEL);
      return TRUE;
    default:
      acutPrintf(L"\nその他の BN_CLICKED:ID=%d", static_cast<int>(id));
      return CDialog::OnCommand(wParam, lParam);
  }
}

}  // namespace

int Tvx_RunProfileDialog(HWND parent) {
  static std::set<std::wstring> done;
  HINSTANCE inst = Tvx_CstInstance();
  std::wstring module = inst ? tvx_module_file_name(inst) : std::wstring();
  if (done.insert(module).second) tvx_register_dialog(module, ProfTemplate());
  CProf* dlg = new CProf(CWnd::FromHandle(parent));
  dlg->DoModal();
  int switched = dlg->m_bSwitched;
  delete dlg;
  return switched;
}
