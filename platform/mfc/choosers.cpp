// File and colour choosers answered from the event stream.
#include "mfc/choosers.h"

#include <algorithm>

#include "mfc/ui_events.h"

namespace {

std::wstring ExtOf(const std::wstring& path) {
  std::size_t slash = path.find_last_of(L"\\/");
  std::size_t dot = path.rfind(L'.');
  if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash)) return L"";
  return path.substr(dot + 1);
}

}  // namespace

bool tvx_take_file_answer(const std::wstring& title, std::vector<std::wstring>& paths, int* filterIndex) {
  std::vector<std::wstring> args;
  paths.clear();
  if (!tvx_ui_take_answer(L"file", args)) {
    tvx_ui_note(L"[UI] " + title + L": Cancel");
    return false;
  }
  for (const std::wstring& a : args) {
    if (a.rfind(L"filter=", 0) == 0) {
      if (filterIndex) *filterIndex = static_cast<int>(std::wcstol(a.c_str() + 7, nullptr, 10));
    } else if (a.rfind(L"choice=", 0) != 0) {
      paths.push_back(a);
    }
  }
  if (paths.empty()) {
    tvx_ui_note(L"[UI] " + title + L": Cancel");
    return false;
  }
  std::wstring line = L"[UI] " + title + L":";
  for (auto& p : paths) line += L" " + p;
  tvx_ui_note(line);
  return true;
}

namespace {
BOOL RunFileChooser(OPENFILENAMEW* ofn, bool open) {
  if (!ofn || !ofn->lpstrFile || ofn->nMaxFile == 0) return FALSE;
  std::wstring title = ofn->lpstrTitle ? ofn->lpstrTitle : (open ? L"ファイルを開く" : L"名前を付けて保存");
  std::vector<std::wstring> paths;
  int filter = static_cast<int>(ofn->nFilterIndex);
  if (!tvx_take_file_answer(title, paths, &filter)) return FALSE;
  if (ofn->lpstrDefExt && *ofn->lpstrDefExt)
    for (auto& p : paths)
      if (ExtOf(p).empty()) p += std::wstring(L".") + ofn->lpstrDefExt;
  std::wstring out;
  if (paths.size() == 1 || !(ofn->Flags & OFN_ALLOWMULTISELECT)) {
    out = paths[0];
    out += L'\0';
  } else {
    // Several files: the folder, then the names, each ended by a null, and a final null.
    std::wstring folder = paths[0].substr(0, paths[0].find_last_of(L"\\/"));
    out = folder + L'\0';
    for (auto& p : paths) out += p.substr(p.find_last_of(L"\\/") + 1) + L'\0';
  }
  out += L'\0';
  if (out.size() > ofn->nMaxFile) return FALSE;  // FNERR_BUFFERTOOSMALL
  std::copy(out.begin(), out.end(), ofn->lpstrFile);
  ofn->nFilterIndex = static_cast<DWORD>(filter);
  std::size_t slash = paths[0].find_last_of(L"\\/");
  ofn->nFileOffset = static_cast<WORD>(paths.size() > 1 && (ofn->Flags & OFN_ALLOWMULTISELECT)
                                           ? paths[0].substr(0, slash).size() + 1
                                           : (slash == std::wstring::npos ? 0 : slash + 1));
  std::size_t dot = paths[0].rfind(L'.');
  ofn->nFileExtension = static_cast<WORD>(dot != std::wstring::npos && dot > slash ? dot + 1 : 0);
  if (ofn->lpstrFileTitle && ofn->nMaxFileTitle) {
    std::wstring t = paths[0].substr(slash == std::wstring::npos ? 0 : slash + 1);
    std::size_t n = std::min(t.size(), static_cast<std::size_t>(ofn->nMaxFileTitle - 1));
    std::copy(t.begin(), t.begin() + static_cast<std::ptrdiff_t>(n), ofn->lpstrFileTitle);
    ofn->lpstrFileTitle[n] = 0;
  }
  return TRUE;
}
}  // namespace

BOOL GetOpenFileNameW(OPENFILENAMEW* ofn) {
  return RunFileChooser(ofn, true);
}
BOOL GetSaveFileNameW(OPENFILENAMEW* ofn) {
  return RunFileChooser(ofn, false);
}

CFileDialog::CFileDialog(BOOL openFileDialog, LPCWSTR defExt, LPCWSTR fileName, DWORD flags, LPCWSTR filter,
                         CWnd* parent, DWORD, BOOL)
    : m_open(openFileDialog), m_filter(filter ? filter : L""), m_defExt(defExt ? defExt : L"") {
  m_pParentWnd = parent;
  m_buffer.assign(MAX_PATH, L'\0');
  if (fileName) {
    std::wstring f = fileName;
    std::copy(f.begin(),
              f.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(f.size(), MAX_PATH - 1)),
              m_buffer.begin());
  }
  m_ofn.lStructSize = sizeof(OPENFILENAMEW);
  m_ofn.lpstrFile = m_buffer.data();
  m_ofn.nMaxFile = MAX_PATH;
  m_ofn.Flags = flags | OFN_EXPLORER;
  m_ofn.nFilterIndex = 1;
  m_ofn.lpstrDefExt = m_defExt.empty() ? nullptr : m_defExt.c_str();
  // The framework's filter separator '|' becomes the OS's null.
  for (wchar_t& c : m_filter)
    if (c == L'|') c = L'\0';
  m_ofn.lpstrFilter = m_filter.empty() ? nullptr : m_filter.c_str();
}

INT_PTR CFileDialog::DoModal() {
  // A caller may have replaced the buffer (multi-selection) through m_ofn.
  std::wstring title =
      m_ofn.lpstrTitle ? m_ofn.lpstrTitle : (m_open ? L"ファイルを開く" : L"名前を付けて保存");
  std::vector<std::wstring> args;
  // choice=N answers a customised radio list.
  std::wstring verb;
  std::vector<std::wstring> peek;
  if (tvx_ui_next_event(verb, peek)) {
    for (auto& a : peek)
      if (a.rfind(L"choice=", 0) == 0) m_choice = static_cast<DWORD>(std::wcstol(a.c_str() + 7, nullptr, 10));
    tvx_ui_push_back_event(verb, peek);
  }
  BOOL ok = m_open ? GetOpenFileNameW(&m_ofn) : GetSaveFileNameW(&m_ofn);
  m_paths.clear();
  if (!ok) return IDCANCEL;
  const wchar_t* p = m_ofn.lpstrFile;
  std::wstring first = p;
  p += first.size() + 1;
  if (*p == 0) {
    m_paths.push_back(first);
  } else {
    while (*p) {
      std::wstring name = p;
      m_paths.push_back(first + L"\\" + name);
      p += name.size() + 1;
    }
  }
  return IDOK;
}

CString CFileDialog::GetPathName() const {
  return m_paths.empty() ? CString() : CString(m_paths[0]);
}
CString CFileDialog::GetFileName() const {
  std::wstring p = m_paths.empty() ? L"" : m_paths[0];
  std::size_t s = p.find_last_of(L"\\/");
  return CString(s == std::wstring::npos ? p : p.substr(s + 1));
}
CString CFileDialog::GetFileExt() const {
  return CString(ExtOf(GetFileName().str()));
}
CString CFileDialog::GetFileTitle() const {
  std::wstring n = GetFileName().str();
  std::size_t dot = n.rfind(L'.');
  return CString(dot == std::wstring::npos ? n : n.substr(0, dot));
}
CString CFileDialog::GetFolderPath() const {
  std::wstring p = m_paths.empty() ? L"" : m_paths[0];
  std::size_t s = p.find_last_of(L"\\/");
  return CString(s == std::wstring::npos ? std::wstring() : p.substr(0, s));
}
POSITION CFileDialog::GetStartPosition() const {
  return m_paths.empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<INT_PTR>(1));
}
CString CFileDialog::GetNextPathName(POSITION& pos) const {
  auto i = static_cast<std::size_t>(reinterpret_cast<INT_PTR>(pos)) - 1;
  if (i >= m_paths.size()) {
    pos = nullptr;
    return CString();
  }
  pos = i + 1 < m_paths.size() ? reinterpret_cast<POSITION>(static_cast<INT_PTR>(i + 2)) : nullptr;
  return CString(m_paths[i]);
}

BOOL ChooseColorW(CHOOSECOLORW* cc) {
  if (!cc) return FALSE;
  std::vector<std::wstring> args;
  if (!tvx_ui_take_answer(L"color", args) || args.empty()) {
    tvx_ui_note(L"[UI] 色の設定: Cancel");
    return FALSE;
  }
  std::wstring a = args[0];
  int r = 0, g = 0, b = 0;
  if (swscanf(a.c_str(), L"%d,%d,%d", &r, &g, &b) != 3 || r < 0 || g < 0 || b < 0 || r > 255 || g > 255 ||
      b > 255) {
    tvx_ui_note(L"[UI] 色の設定: bad colour " + a + L": Cancel");
    return FALSE;
  }
  cc->rgbResult = RGB(r, g, b);
  tvx_ui_note(L"[UI] 色の設定: " + a);
  return TRUE;
}

CColorDialog::CColorDialog(COLORREF init, DWORD flags, CWnd* parent) {
  m_pParentWnd = parent;
  m_cc.lStructSize = sizeof(CHOOSECOLORW);
  m_cc.rgbResult = init;
  m_cc.Flags = flags | (init ? CC_RGBINIT : 0);
  m_cc.lpCustColors = m_custom;
}

INT_PTR CColorDialog::DoModal() {
  return ChooseColorW(&m_cc) ? IDOK : IDCANCEL;
}
