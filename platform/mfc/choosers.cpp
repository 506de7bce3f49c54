// File and colour choosers answered from the event stream.
#include "mfc/choosers.h"

#include <algorithm>
#include <cwctype>

#include "mfc/commctrl.h"
#include "win/paths.h"
#include "mfc/resources.h"
#include "mfc/ui_events.h"

namespace {

// Absolute here means a drive colon anywhere in the name or a leading double backslash. A name
// such as "\dir\a.txt" is not absolute by this test, so callers that put a folder in front check
// for a leading single backslash as well.
bool IsAbsolute(const std::wstring& name) {
  return name.find(L':') != std::wstring::npos || name.rfind(L"\\\\", 0) == 0;
}

// The text after the last dot, without the dot. A dot before the last slash belongs to a folder
// name: "C:\v1.2\plan" gives an empty string, "C:\v1.2\plan.dwg" gives "dwg".
std::wstring ExtOf(const std::wstring& path) {
  std::size_t slash = path.find_last_of(L"\\/");
  std::size_t dot = path.rfind(L'.');
  if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash)) return L"";
  return path.substr(dot + 1);
}

// Asks the file system, so a path that does not exist counts as no folder and is treated by the
// callers as a file name.
bool IsFolderPath(const std::wstring& path) {
  DWORD a = GetFileAttributesW(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

// A folder answered alone opens that folder, as the system's dialog does when a folder is typed as
// the name; the next `file` answer then names the file (a bare name lies in that folder).
bool tvx_take_file_answer(const std::wstring& title, std::vector<std::wstring>& paths, int* filterIndex) {
  // Survives the rounds of the loop, so a folder opened by one answer applies to the next, and a
  // bare folder name in that next answer opens a subfolder of it.
  std::vector<std::wstring> args;
  std::wstring folder;
  for (;;) {
    // Cleared on each round; otherwise the folder that was just opened would be returned together
    // with the file named in it.
    paths.clear();
    if (!tvx_ui_take_answer(L"file", args)) {
      tvx_ui_note(L"[UI] " + title + L": Cancel");
      return false;
    }
    for (const std::wstring& a : args) {
      if (a.rfind(L"filter=", 0) == 0) {
        // Skips the 7 characters of "filter=" and parses the rest, so "filter=2" stores 2. It is
        // stored at once, so it holds even when the answer only opened a folder, or when a later
        // round is cancelled.
        if (filterIndex) *filterIndex = static_cast<int>(std::wcstol(a.c_str() + 7, nullptr, 10));
      } else if (a.rfind(L"choice=", 0) != 0) {
        // A "choice=" argument is dropped here, so it can never be mistaken for a file name. The
        // tests on the name keep absolute and rooted paths unchanged, and the empty check comes
        // before a[0] is looked at.
        bool bare = !folder.empty() && !a.empty() && !IsAbsolute(a) && a[0] != L'\\';
        paths.push_back(bare ? folder + (folder.back() == L'\\' ? L"" : L"\\") + a : a);
      }
    }
    // Only a lone folder keeps the loop going. A folder among several paths is returned like any
    // other path, and an answer without paths leaves the loop to be reported as Cancel below.
    if (paths.size() != 1 || !IsFolderPath(paths[0])) break;
    folder = paths[0];
    tvx_ui_note(L"[UI] " + title + L": folder " + folder);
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

// The chosen paths into the caller's buffer in the OS layout; FALSE when it does not fit.
BOOL FillFileBuffer(OPENFILENAMEW* ofn, std::vector<std::wstring> paths, int filter) {
  // The list is this function's own copy, so the default extension reaches the buffer but not the
  // caller's list: with "txt", "C:\d\a" is stored as "C:\d\a.txt" while the transcript shows the
  // path as it was answered. The list must not be empty, since its first element is read
  // unconditionally below.
  if (ofn->lpstrDefExt && *ofn->lpstrDefExt)
    for (auto& p : paths)
      if (ExtOf(p).empty()) p += std::wstring(L".") + ofn->lpstrDefExt;
  std::wstring out;
  // One path takes the single layout even when multiple selection is allowed. Without that flag
  // only the first path is returned, however many were answered.
  if (paths.size() == 1 || !(ofn->Flags & OFN_ALLOWMULTISELECT)) {
    out = paths[0];
    out += L'\0';
  } else {
    // Several files: the folder, then the names, each ended by a null, and a final null.
    std::wstring folder = paths[0].substr(0, paths[0].find_last_of(L"\\/"));
    out = folder + L'\0';
    for (auto& p : paths) out += p.substr(p.find_last_of(L"\\/") + 1) + L'\0';
  }
  // This second null is what readers of the buffer rely on: after a single path they find an empty
  // string and know that no names follow. For two files the buffer is "C:\d", "a.txt", "b.txt",
  // each with its null, then this one.
  out += L'\0';
  // The size counts both closing nulls, so the 8 characters of "C:\a.txt" need a buffer of 10. The
  // test comes before any write to the structure, so on failure the caller's buffer and indices
  // are as they were.
  if (out.size() > ofn->nMaxFile) return FALSE;  // FNERR_BUFFERTOOSMALL
  std::copy(out.begin(), out.end(), ofn->lpstrFile);
  ofn->nFilterIndex = static_cast<DWORD>(filter);
  std::size_t slash = paths[0].find_last_of(L"\\/");
  // Index in the buffer of the first file name. For "C:\d\a.txt" the last slash is at 4, so the
  // offset is 5; in the multiple layout "C:\d" takes 4 characters and its null one, which gives 5
  // again.
  ofn->nFileOffset = static_cast<WORD>(paths.size() > 1 && (ofn->Flags & OFN_ALLOWMULTISELECT)
                                           ? paths[0].substr(0, slash).size() + 1
                                           : (slash == std::wstring::npos ? 0 : slash + 1));
  std::size_t dot = paths[0].rfind(L'.');
  ofn->nFileExtension = static_cast<WORD>(dot != std::wstring::npos && dot > slash ? dot + 1 : 0);
  if (ofn->lpstrFileTitle && ofn->nMaxFileTitle) {
    std::wstring t = paths[0].substr(slash == std::wstring::npos ? 0 : slash + 1);
    // One character is kept back for the null, so a longer name is cut rather than refused. The
    // test for a non-zero nMaxFileTitle above keeps this subtraction from wrapping round.
    std::size_t n = std::min(t.size(), static_cast<std::size_t>(ofn->nMaxFileTitle - 1));
    std::copy(t.begin(), t.begin() + static_cast<std::ptrdiff_t>(n), ofn->lpstrFileTitle);
    ofn->lpstrFileTitle[n] = 0;
  }
  return TRUE;
}

// The chooser shows its proposed name (the caller's buffer) in the folder it opens on. `file
// PATH...` answers it: a folder alone opens that folder and the chooser waits on; a name without
// a folder lies in the folder shown. `ok` takes the proposed name, `cancel` (or any other event,
// which stays in the stream) cancels.
BOOL RunFileChooser(OPENFILENAMEW* ofn, bool open) {
  // The buffer carries both the proposed name in and the result out, so a call without one is
  // refused before any event is taken from the stream.
  if (!ofn || !ofn->lpstrFile || ofn->nMaxFile == 0) return FALSE;
  std::wstring title = ofn->lpstrTitle ? ofn->lpstrTitle : (open ? L"ファイルを開く" : L"名前を付けて保存");
  std::wstring proposed = ofn->lpstrFile;
  if (proposed.size() >= ofn->nMaxFile) proposed.clear();
  std::wstring label = proposed.empty() ? title : title + L" (" + proposed + L")";
  // Only a folder the caller or the user chose is put in front of a bare name; otherwise the name
  // stays as given (the folder shown is the current one, where it lies anyway).
  std::wstring folder = ofn->lpstrInitialDir ? ofn->lpstrInitialDir : L"";
  // Puts the folder in front of a bare name only. It captures the folder by reference, so it
  // follows each folder opened while the loop runs: after "C:\d" is opened, "a.txt" becomes
  // "C:\d\a.txt".
  auto inFolder = [&](const std::wstring& name) {
    if (folder.empty() || name.empty() || IsAbsolute(name) || name[0] == L'\\') return name;
    return folder + (folder.back() == L'\\' ? L"" : L"\\") + name;
  };
  // Starts from the caller's filter and is written back only through FillFileBuffer, so a
  // cancelled chooser leaves nFilterIndex alone.
  int filter = static_cast<int>(ofn->nFilterIndex);
  for (;;) {
    std::wstring verb;
    std::vector<std::wstring> args;
    if (!tvx_ui_next_event(verb, args)) {
      tvx_ui_note(L"[UI] " + label + L": Cancel");
      return FALSE;
    }
    std::vector<std::wstring> paths;
    if (verb == L"ok") {
      if (proposed.empty()) {
        // The button does nothing without a name: refused, and the chooser gives up.
        tvx_ui_note(L"[UI] event not applicable to \"" + title + L"\": ok (no file name)");
        tvx_ui_refused(L"event not applicable to \"" + title + L"\": ok (no file name)");
        tvx_ui_note(L"[UI] " + label + L": Cancel");
        return FALSE;
      }
      // The button gives the name in the folder shown: without one chosen, the current one.
      if (folder.empty() && !IsAbsolute(proposed) && proposed[0] != L'\\') {
        // If the current directory cannot be read, the folder stays empty and the proposed name is
        // returned bare.
        wchar_t cwd[MAX_PATH] = L"";
        if (GetCurrentDirectoryW(MAX_PATH, cwd)) folder = cwd;
      }
      paths.push_back(inFolder(proposed));
    } else if (verb == L"file") {
      for (const std::wstring& a : args) {
        if (a.rfind(L"filter=", 0) == 0)
          filter = static_cast<int>(std::wcstol(a.c_str() + 7, nullptr, 10));
        else if (a.rfind(L"choice=", 0) != 0)
          paths.push_back(inFolder(a));
      }
      // The folder replaces the one shown and the loop waits for another event. The event's paths
      // are local to the round, so the folder itself is not returned.
      if (paths.size() == 1 && IsFolderPath(paths[0])) {
        folder = paths[0];
        tvx_ui_note(L"[UI] " + label + L": folder " + folder);
        continue;
      }
    } else if (verb != L"cancel") {
      // The path list is still empty at this point, so both this branch and a plain cancel end in
      // the Cancel note below.
      tvx_ui_push_back_event(verb, args);
    }
    if (paths.empty()) {
      tvx_ui_note(L"[UI] " + label + L": Cancel");
      return FALSE;
    }
    std::wstring line = L"[UI] " + label + L":";
    for (auto& p : paths) line += L" " + p;
    tvx_ui_note(line);
    return FillFileBuffer(ofn, paths, filter);
  }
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
  // The dialog owns this buffer and m_ofn points into it, as it does into m_defExt and m_filter.
  // None of the three may be resized or reassigned later without setting the pointers in m_ofn
  // again.
  m_buffer.assign(MAX_PATH, L'\0');
  if (fileName) {
    std::wstring f = fileName;
    // At most MAX_PATH - 1 characters are copied into a buffer already full of nulls, so the name
    // stays terminated even when it is cut.
    std::copy(f.begin(),
              f.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(f.size(), MAX_PATH - 1)),
              m_buffer.begin());
  }
  m_ofn.lStructSize = sizeof(OPENFILENAMEW);
  m_ofn.lpstrFile = m_buffer.data();
  m_ofn.nMaxFile = MAX_PATH;
  m_ofn.Flags = flags | OFN_EXPLORER;
  // The filter index counts from 1, so this selects the first filter pair.
  m_ofn.nFilterIndex = 1;
  m_ofn.lpstrDefExt = m_defExt.empty() ? nullptr : m_defExt.c_str();
  // The framework's filter separator '|' becomes the OS's null.
  for (wchar_t& c : m_filter)
    if (c == L'|') c = L'\0';
  // The separators must be replaced before the pointer is taken for use: "Text|*.txt|" becomes
  // "Text", null, "*.txt", null, and the string's own terminator then supplies the empty string
  // that ends the list.
  m_ofn.lpstrFilter = m_filter.empty() ? nullptr : m_filter.c_str();
}

// Runs either the plain chooser or, when a template is named, real windows through
// RunWithTemplate. On success it unpacks the buffer into m_paths, which the Get functions read; on
// cancel m_paths is left empty.
INT_PTR CFileDialog::DoModal() {
  // A caller may have replaced the buffer (multi-selection) through m_ofn.
  std::wstring title =
      m_ofn.lpstrTitle ? m_ofn.lpstrTitle : (m_open ? L"ファイルを開く" : L"名前を付けて保存");
  if ((m_ofn.Flags & OFN_ENABLETEMPLATE) && (m_ofn.Flags & OFN_EXPLORER) && m_ofn.lpTemplateName)
    return RunWithTemplate(title);
  std::vector<std::wstring> args;
  // choice=N answers a customised radio list.
  std::wstring verb;
  std::vector<std::wstring> peek;
  // Looks at the next event only for its choice and puts it back, because the chooser called below
  // has to take the same event as its answer. Without a "choice=" argument the earlier selection
  // stands.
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
  // Steps over the first string and its null. An empty string there means a single path; otherwise
  // the first string is the folder and each name after it is joined to it, so "C:\d", "a.txt",
  // "b.txt" gives "C:\d\a.txt" and "C:\d\b.txt".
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

// ---- the explorer-style dialog that runs a child template ----

namespace {

// The standard controls' area, in pixels.
constexpr int kStdWidth = 420, kStdHeight = 280;

// The list is a child of the view, so its notifications arrive here first. Without this forwarding
// the host's OnNotify would never see a click in the list.
LRESULT CALLBACK ShellViewProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  // The shell view passes its list's notifications on to the file dialog.
  if (msg == WM_NOTIFY || msg == WM_COMMAND) return SendMessageW(GetParent(h), msg, w, l);
  return DefWindowProcW(h, msg, w, l);
}

// The class is shared by every dialog in the process, so registration is attempted once and later
// calls return at once.
void RegisterShellView() {
  static bool done = false;
  if (done) return;
  WNDCLASSW wc{};
  wc.lpfnWndProc = &ShellViewProc;
  wc.lpszClassName = L"SHELLDLL_DefView";
  RegisterClassW(&wc);
  done = true;
}

// The names of the file-name field: one name, or several in double quotes.
std::vector<std::wstring> NamesOf(const std::wstring& text) {
  std::vector<std::wstring> names;
  if (text.find(L'"') == std::wstring::npos) {
    std::size_t a = text.find_first_not_of(L' '), b = text.find_last_not_of(L' ');
    if (a != std::wstring::npos) names.push_back(text.substr(a, b - a + 1));
    return names;
  }
  for (std::size_t at = text.find(L'"'); at != std::wstring::npos;) {
    std::size_t end = text.find(L'"', at + 1);
    if (end == std::wstring::npos) break;
    if (end > at + 1) names.push_back(text.substr(at + 1, end - at - 1));
    at = text.find(L'"', end + 1);
  }
  return names;
}

}  // namespace

// The outer dialog of the template case. It owns the standard controls and the folder shown, while
// the CFileDialog it points to is its child window and holds the OPENFILENAMEW that both work on.
// Clicks, buttons and `file` events change the name field or the folder here, and the child hears
// of it through Notify; it asks back with CDM messages. A selection is final only in Accept. The
// CFileDialog is not owned and must outlive this object.
class TvxExplorerHost : public CDialog {
 public:
  TvxExplorerHost(CFileDialog* child, const std::wstring& title) : m_child(child) {
    // A minimal template, just enough to create the window. Its size is provisional: OnInitDialog
    // resizes the window once the child's layout is known.
    TvxDlgTemplate t;
    t.caption = title;
    t.font = L"ＭＳ Ｐゴシック";
    t.cx = 100;
    t.cy = 50;
    SetTemplate(t);
    m_pParentWnd = child->m_pParentWnd;
    m_title = title;
  }
  bool Created() const { return m_created; }

 protected:
  // Builds the dialog in a fixed order: lay out the template, size the window, settle the folder,
  // make the controls, fill the list, create the child, then notify it. The controls and list come
  // before the child so that its initialisation can already query and change them.
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    OPENFILENAMEW& ofn = m_child->m_ofn;
    UINT id = static_cast<UINT>(reinterpret_cast<UINT_PTR>(ofn.lpTemplateName));
    // Only templates named by a numeric id are looked up. A string name or an unregistered id ends
    // the dialog as cancelled.
    const TvxDlgTemplate* found = IS_INTRESOURCE(ofn.lpTemplateName) ? tvx_find_dialog(ofn.hInstance, id) : nullptr;
    if (!found) {
      EndDialog(IDCANCEL);
      return TRUE;
    }
    // The template is laid out before it is made, so its own initialisation sees the standard
    // controls in place: they take the placeholder's place (the template grows by what they need
    // more, and its controls right of or below the placeholder move with it), else they go above.
    TvxDlgTemplate tpl = *found;
    tpl.x = tpl.y = 0;
    SIZE bu = tvx_template_base_units(tpl);
    // Pixels to dialog units, rounded up so the controls never get less room than they need. With
    // a base width of 7, 420 pixels give (1680 + 6) / 7 = 240 units; with a base height of 12, 280
    // pixels give (2240 + 11) / 12 = 187.
    int stdCx = (kStdWidth * 4 + bu.cx - 1) / bu.cx, stdCy = (kStdHeight * 8 + bu.cy - 1) / bu.cy;
    POINT origin{0, 0};
    auto holder = std::find_if(tpl.items.begin(), tpl.items.end(),
                               [](const TvxDlgItem& it) { return it.id == kFileDlgPlaceholder; });
    if (holder != tpl.items.end()) {
      // The edges are taken before anything grows, so each control is compared with the
      // placeholder's original bounds. With a placeholder at x 0 and 100 wide and 280 units
      // needed, growX is 180: a control at x 110 moves to 290, one at x 90 stays.
      int right = holder->x + holder->cx, bottom = holder->y + holder->cy;
      int growX = std::max(0, stdCx - holder->cx), growY = std::max(0, stdCy - holder->cy);
      origin = {MulDiv(holder->x, bu.cx, 4), MulDiv(holder->y, bu.cy, 8)};
      for (TvxDlgItem& it : tpl.items) {
        if (it.id == kFileDlgPlaceholder) continue;
        if (it.x >= right) it.x += growX;
        if (it.y >= bottom) it.y += growY;
      }
      holder->cx += growX;
      holder->cy += growY;
      tpl.cx += growX;
      tpl.cy += growY;
    } else {
      // Without a placeholder the origin stays at the top left, and the whole template moves down
      // by the height of the standard controls to make room.
      for (TvxDlgItem& it : tpl.items) it.y += stdCy;
      tpl.cy += stdCy;
      tpl.cx = std::max(tpl.cx, stdCx);
    }
    RECT outer{0, 0, MulDiv(tpl.cx, bu.cx, 4), MulDiv(tpl.cy, bu.cy, 8)};
    // The template's size is that of the client area; this adds the frame and caption so that the
    // child fits inside them.
    AdjustWindowRectEx(&outer, static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_STYLE)), FALSE, 0);
    SetWindowPos(nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top, SWP_NOMOVE | SWP_NOZORDER);
    m_folder = ofn.lpstrInitialDir && *ofn.lpstrInitialDir ? ofn.lpstrInitialDir : CurrentDirectory();
    // The length test spares a drive root: "C:\" has 3 characters and keeps its backslash, since
    // "C:" alone would mean the drive's current directory. "C:\d\" becomes "C:\d".
    if (m_folder.size() > 3 && m_folder.back() == L'\\') m_folder.pop_back();
    SetCurrentDirectoryW(m_folder.c_str());
    MakeStandardControls(origin);
    FillList();
    // Made last, the template lies below the standard controls.
    m_child->SetTemplate(tpl);
    if (!m_child->Create(id, this)) {
      EndDialog(IDCANCEL);
      return TRUE;
    }
    // Set only after the child exists. The two notifications follow in this order, so the child's
    // OnInitDone runs before its first OnFolderChange.
    m_created = true;
    ::ShowWindow(m_child->m_hWnd, SW_SHOWNORMAL);
    Notify(CDN_INITDONE);
    Notify(CDN_FOLDERCHANGE);
    return TRUE;
  }

  LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override {
    switch (msg) {
      case TVXM_UIEVENT:
        // Both parameters carry pointers to the sender's own objects, so they are used during this
        // call and not kept.
        return UiEvent(*reinterpret_cast<const std::wstring*>(w), *reinterpret_cast<const std::vector<std::wstring>*>(l));
      case CDM_SETCONTROLTEXT:
        ::SetDlgItemTextW(m_hWnd, static_cast<int>(w), reinterpret_cast<LPCWSTR>(l));
        return 0;
      case CDM_HIDECONTROL:
        if (HWND c = ::GetDlgItem(m_hWnd, static_cast<int>(w))) ::ShowWindow(c, SW_HIDE);
        return 0;
      case CDM_GETSPEC:
      case CDM_GETFILEPATH:
      case CDM_GETFOLDERPATH: {
        std::wstring text = msg == CDM_GETFOLDERPATH ? m_folder : msg == CDM_GETSPEC ? NameText() : CurrentPath();
        auto* out = reinterpret_cast<wchar_t*>(l);
        int size = static_cast<int>(w);
        if (out && size > 0) {
          // Copies at most size - 1 characters plus a null. The return value is the full length
          // with its null even when the text was cut or no buffer was given, so a caller can tell
          // how much room is needed.
          std::size_t n = std::min(text.size(), static_cast<std::size_t>(size - 1));
          std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n), out);
          out[n] = 0;
        }
        return static_cast<LRESULT>(text.size() + 1);
      }
      default:
        return CDialog::WindowProc(msg, w, l);
    }
  }

  BOOL OnCommand(WPARAM w, LPARAM l) override {
    UINT id = LOWORD(w), code = HIWORD(w);
    if (id == kFileDlgDetailsView) {
      // Only the view type bits change, so the other list styles, such as single selection,
      // survive. The header is the list's child window, hidden in MakeStandardControls until now.
      LONG_PTR style = ::GetWindowLongPtrW(m_list, GWL_STYLE);
      ::SetWindowLongPtrW(m_list, GWL_STYLE, (style & ~LVS_TYPEMASK) | LVS_REPORT);
      if (HWND header = ::GetWindow(m_list, GW_CHILD)) ::ShowWindow(header, SW_SHOWNORMAL);
      ::InvalidateRect(m_list, nullptr, TRUE);
      return TRUE;
    }
    if (id == kFileDlgTypes && code == CBN_SELCHANGE) {
      // The combo box counts from 0 and nFilterIndex from 1. The index is stored before FillList,
      // which reads it to choose the patterns.
      m_child->m_ofn.nFilterIndex = static_cast<DWORD>(::SendDlgItemMessageW(m_hWnd, kFileDlgTypes, CB_GETCURSEL, 0, 0) + 1);
      FillList();
      Notify(CDN_TYPECHANGE);
      return TRUE;
    }
    if (id == IDOK && (code == BN_CLICKED || code == 0)) {
      std::vector<std::wstring> paths;
      // Several names can come from the field, and each one without a path of its own is placed in
      // the folder shown. An empty field gives no paths, and the button then leaves the dialog
      // open without a note.
      for (const std::wstring& name : NamesOf(NameText())) paths.push_back(IsAbsolute(name) ? name : m_folder + L"\\" + name);
      if (paths.size() == 1 && OpenFolder(paths[0])) return TRUE;
      if (!paths.empty()) Accept(paths, static_cast<int>(m_child->m_ofn.nFilterIndex));
      return TRUE;
    }
    if (id == IDCANCEL) {
      tvx_ui_note(L"[UI] " + m_title + L": Cancel");
      EndDialog(IDCANCEL);
      return TRUE;
    }
    return CDialog::OnCommand(w, l);
  }

  BOOL OnNotify(WPARAM w, LPARAM l, LRESULT* result) override {
    auto* hdr = reinterpret_cast<NMHDR*>(l);
    if (hdr && hdr->hwndFrom == m_list && hdr->code == NM_CLICK) {
      std::vector<std::wstring> names;
      // Starting from -1 asks for the first selected row; each result is the start of the next
      // search, and a negative answer ends the loop. The field is updated before the child is
      // told, so a path it asks for in its handler is the new one.
      for (int i = -1; (i = static_cast<int>(::SendMessageW(m_list, LVM_GETNEXTITEM, static_cast<WPARAM>(i), LVNI_SELECTED))) >= 0;)
        names.push_back(ItemName(i));
      SetNames(names);
      Notify(CDN_SELCHANGE);
      return TRUE;
    }
    return CDialog::OnNotify(w, l, result);
  }

 private:
  static std::wstring CurrentDirectory() {
    wchar_t buf[MAX_PATH] = L"";
    GetCurrentDirectoryW(MAX_PATH, buf);
    return buf;
  }

  // Passes the dialog's font on to the new control, which otherwise would draw with the system
  // default. All the standard controls go through here.
  HWND Make(const wchar_t* cls, const wchar_t* text, DWORD style, int x, int y, int w, int h, UINT id, HWND parent) {
    HWND c = CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                             reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
    if (c) ::SendMessageW(c, WM_SETFONT, ::SendMessageW(m_hWnd, WM_GETFONT, 0, 0), FALSE);
    return c;
  }

  // Places everything relative to the given origin, in pixels inside the 420 by 280 area, except
  // the list, whose position is relative to the view. m_list must be set here before FillList can
  // run. The columns are inserted although the header starts hidden, because FillList writes size
  // and type into them.
  void MakeStandardControls(POINT o) {
    RegisterShellView();
    Make(L"ToolbarWindow32", L"", 0, o.x + 250, o.y + 4, 162, 26, kFileDlgToolbar, m_hWnd);
    HWND view = Make(L"SHELLDLL_DefView", L"", 0, o.x + 8, o.y + 34, 404, 170, kFileDlgView, m_hWnd);
    DWORD single = (m_child->m_ofn.Flags & OFN_ALLOWMULTISELECT) ? 0 : LVS_SINGLESEL;
    m_list = Make(L"SysListView32", L"", LVS_LIST | LVS_SHOWSELALWAYS | single, 0, 0, 404, 170, kFileDlgList, view);
    const wchar_t* columns[] = {L"名前", L"サイズ", L"種類"};
    const int widths[] = {200, 80, 100};
    for (int i = 0; i < 3; ++i) {
      LVCOLUMNW c{};
      c.mask = LVCF_TEXT | LVCF_WIDTH;
      c.pszText = const_cast<wchar_t*>(columns[i]);
      c.cx = widths[i];
      ::SendMessageW(m_list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&c));
    }
    if (HWND header = ::GetWindow(m_list, GW_CHILD)) ::ShowWindow(header, SW_HIDE);
    Make(L"Static", L"ファイル名(&N):", 0, o.x + 8, o.y + 214, 90, 20, 0x0442, m_hWnd);
    Make(L"Edit", L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, o.x + 100, o.y + 212, 220, 22, kFileDlgName, m_hWnd);
    Make(L"Static", L"ファイルの種類(&T):", 0, o.x + 8, o.y + 244, 90, 20, 0x0441, m_hWnd);
    HWND types = Make(L"ComboBox", L"", CBS_DROPDOWNLIST | WS_TABSTOP, o.x + 100, o.y + 242, 220, 22, kFileDlgTypes, m_hWnd);
    for (const auto& [text, pattern] : Filters()) {
      (void)pattern;
      ::SendMessageW(types, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    ::SendMessageW(types, CB_SETCURSEL, m_child->m_ofn.nFilterIndex ? m_child->m_ofn.nFilterIndex - 1 : 0, 0);
    Make(L"Button", m_child->m_open ? L"開く(&O)" : L"保存(&S)", BS_DEFPUSHBUTTON | WS_TABSTOP, o.x + 330, o.y + 211, 82, 24, IDOK,
         m_hWnd);
    Make(L"Button", L"キャンセル", BS_PUSHBUTTON | WS_TABSTOP, o.x + 330, o.y + 241, 82, 24, IDCANCEL, m_hWnd);
  }

  // Walks the null-separated list two strings at a time, label then pattern, until an empty label.
  // The list must therefore hold complete pairs and end with an extra null. A null filter gives no
  // entries.
  std::vector<std::pair<std::wstring, std::wstring>> Filters() const {
    std::vector<std::pair<std::wstring, std::wstring>> out;
    const wchar_t* f = m_child->m_ofn.lpstrFilter;
    while (f && *f) {
      std::wstring text = f;
      f += text.size() + 1;
      std::wstring pattern = f;
      f += pattern.size() + 1;
      out.emplace_back(text, pattern);
    }
    return out;
  }

  // The folder's files that match the current filter, by name without case.
  void FillList() {
    ::SendMessageW(m_list, LVM_DELETEALLITEMS, 0, 0);
    auto filters = Filters();
    // Index 0 is treated as the first filter. An index beyond the list falls back to "*.*", which
    // also covers a dialog without filters.
    std::size_t index = m_child->m_ofn.nFilterIndex ? m_child->m_ofn.nFilterIndex - 1 : 0;
    std::wstring patterns = index < filters.size() ? filters[index].second : L"*.*";
    std::vector<std::pair<std::wstring, DWORD>> files;
    // Splits at semicolons: "*.dwg;*.dxf" is searched first for "*.dwg", then for "*.dxf". After
    // the last piece the position is set past the end, which stops the loop.
    for (std::size_t at = 0; at <= patterns.size();) {
      std::size_t end = patterns.find(L';', at);
      std::wstring pattern = patterns.substr(at, end == std::wstring::npos ? std::wstring::npos : end - at);
      at = end == std::wstring::npos ? patterns.size() + 1 : end + 1;
      if (pattern.empty()) continue;
      WIN32_FIND_DATAW fd{};
      HANDLE find = FindFirstFileW((m_folder + L"\\" + pattern).c_str(), &fd);
      if (find == INVALID_HANDLE_VALUE) continue;
      do {
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        std::wstring name = fd.cFileName;
        // A file can match more than one pattern of the same filter and must still appear once.
        bool known = std::any_of(files.begin(), files.end(), [&](const auto& f) { return f.first == name; });
        if (!known) files.emplace_back(name, fd.nFileSizeLow);
      } while (FindNextFileW(find, &fd));
      FindClose(find);
    }
    std::sort(files.begin(), files.end(),
              [](const auto& a, const auto& b) { return tvx_compare_no_case(a.first.c_str(), b.first.c_str()) < 0; });
    int row = 0;
    for (const auto& [name, size] : files) {
      LVITEMW it{};
      it.mask = LVIF_TEXT;
      it.iItem = row;
      it.pszText = const_cast<wchar_t*>(name.c_str());
      // The rows go in already sorted, each at the next index. The index the list returns is the
      // one used for the size and type texts.
      int i = static_cast<int>(::SendMessageW(m_list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&it)));
      // Rounds up to whole kilobytes: 1500 bytes give 2523 / 1024 = 2 KB, a single byte gives 1 KB
      // and an empty file 0 KB.
      std::wstring kb = std::to_wstring((size + 1023) / 1024) + L" KB";
      std::wstring ext = ExtOf(name);
      std::transform(ext.begin(), ext.end(), ext.begin(), ::towupper);
      std::wstring type = ext.empty() ? L"ファイル" : ext + L" ファイル";
      SetSubText(i, 1, kb);
      SetSubText(i, 2, type);
      ++row;
    }
  }

  void SetSubText(int item, int sub, const std::wstring& text) {
    LVITEMW it{};
    it.iSubItem = sub;
    it.pszText = const_cast<wchar_t*>(text.c_str());
    ::SendMessageW(m_list, LVM_SETITEMTEXTW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&it));
  }

  std::wstring ItemName(int item) const {
    wchar_t buf[MAX_PATH] = L"";
    LVITEMW it{};
    it.pszText = buf;
    it.cchTextMax = MAX_PATH;
    ::SendMessageW(m_list, LVM_GETITEMTEXTW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&it));
    return buf;
  }

  // A folder confirmed in the name field is opened, as the system's dialog does: its files are
  // listed and the field is emptied. False when the path names no folder.
  bool OpenFolder(const std::wstring& path) {
    if (!IsFolderPath(path)) return false;
    m_folder = path;
    if (m_folder.size() > 3 && m_folder.back() == L'\\') m_folder.pop_back();
    SetCurrentDirectoryW(m_folder.c_str());
    FillList();
    ::SetDlgItemTextW(m_hWnd, kFileDlgName, L"");
    tvx_ui_note(L"[UI] " + m_title + L": folder " + m_folder);
    Notify(CDN_FOLDERCHANGE);
    return true;
  }

  std::wstring NameText() const { return tvx_window_text(::GetDlgItem(m_hWnd, kFileDlgName)); }

  // A single name is written without quotes, several are each quoted and separated by a space, and
  // none empties the field. NamesOf depends on this form to split the text again.
  void SetNames(const std::vector<std::wstring>& names) {
    std::wstring text;
    if (names.size() == 1) {
      text = names[0];
    } else {
      for (const std::wstring& n : names) text += (text.empty() ? L"\"" : L" \"") + n + L"\"";
    }
    ::SetDlgItemTextW(m_hWnd, kFileDlgName, text.c_str());
  }

  // The path of the selection: the first name of the field in the folder shown.
  std::wstring CurrentPath() const {
    std::vector<std::wstring> names = NamesOf(NameText());
    if (names.empty()) return m_folder;
    return IsAbsolute(names[0]) ? names[0] : m_folder + L"\\" + names[0];
  }

  // Sends rather than posts, so the child has finished its handler when this returns and its
  // answer can be used, as Accept does for CDN_FILEOK. Before the child window exists there is
  // nobody to tell and the result is 0.
  LRESULT Notify(UINT code) {
    if (!m_child->m_hWnd) return 0;
    OFNOTIFYW n{};
    n.hdr.hwndFrom = m_hWnd;
    n.hdr.idFrom = 0;
    n.hdr.code = code;
    n.lpOFN = &m_child->m_ofn;
    return ::SendMessageW(m_child->m_hWnd, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&n));
  }

  // Answers a `file` event and returns 1; for other verbs it returns 0 and does nothing. A lone
  // folder is only opened, and an event without paths cancels.
  LRESULT UiEvent(const std::wstring& verb, const std::vector<std::wstring>& args) {
    if (verb != L"file") return 0;
    std::vector<std::wstring> paths;
    int filter = static_cast<int>(m_child->m_ofn.nFilterIndex);
    for (const std::wstring& a : args) {
      if (a.rfind(L"filter=", 0) == 0)
        filter = static_cast<int>(std::wcstol(a.c_str() + 7, nullptr, 10));
      else if (a.rfind(L"choice=", 0) != 0)
        paths.push_back(a);
    }
    if (paths.empty()) {
      tvx_ui_note(L"[UI] " + m_title + L": Cancel");
      EndDialog(IDCANCEL);
      return 1;
    }
    if (paths.size() == 1 && OpenFolder(IsAbsolute(paths[0]) ? paths[0] : m_folder + L"\\" + paths[0])) return 1;
    // The files are selected first, as a user picks them before confirming.
    std::vector<std::wstring> names;
    for (const std::wstring& p : paths) {
      std::size_t slash = p.find_last_of(L"\\/");
      std::wstring folder = slash == std::wstring::npos ? std::wstring() : p.substr(0, slash);
      // A file in the folder shown is entered by name alone, the folder being compared without
      // case; others keep their full path. For a bare name the slash position is npos, and adding
      // 1 wraps to 0, which takes the whole name.
      names.push_back(folder.empty() || tvx_compare_no_case(folder.c_str(), m_folder.c_str()) == 0 ? p.substr(slash + 1) : p);
    }
    SetNames(names);
    Notify(CDN_SELCHANGE);
    // Lets messages posted during the selection be handled before the files are confirmed.
    tvx_pump_messages();
    Accept(paths, filter);
    return 1;
  }

  void Accept(const std::vector<std::wstring>& paths, int filter) {
    OPENFILENAMEW& ofn = m_child->m_ofn;
    // The buffer is filled before CDN_FILEOK, so the child can inspect the result through m_ofn
    // when it decides. If the paths do not fit, the dialog is cancelled without asking it.
    if (!FillFileBuffer(&ofn, paths, filter)) {
      tvx_ui_note(L"[UI] " + m_title + L": Cancel");
      EndDialog(IDCANCEL);
      return;
    }
    if (Notify(CDN_FILEOK)) return;  // the template keeps the dialog open
    std::wstring line = L"[UI] " + m_title + L":";
    for (const std::wstring& p : paths) line += L" " + p;
    // Written only once the child has agreed, so a refused attempt leaves no answer in the
    // transcript.
    tvx_ui_note(line);
    EndDialog(IDOK);
  }

  CFileDialog* m_child;
  std::wstring m_title, m_folder;
  HWND m_list = nullptr;
  bool m_created = false;
};

void CFileDialog::SetControlText(int id, LPCWSTR text) {
  // The control belongs to the host, which is this window's parent, so the text goes there as a
  // message. Before the window exists the call does nothing.
  if (m_hWnd) ::SendMessageW(::GetParent(m_hWnd), CDM_SETCONTROLTEXT, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(text));
}

void CFileDialog::HideControl(int id) {
  if (m_hWnd) ::SendMessageW(::GetParent(m_hWnd), CDM_HIDECONTROL, static_cast<WPARAM>(id), 0);
}

// Turns the host's notifications into the virtual handlers. The sender must be the parent window;
// notifications from the template's own controls go to the base class. For CDN_FILEOK the result 1
// makes Accept return without closing the dialog.
BOOL CFileDialog::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  if (hdr && m_hWnd && hdr->hwndFrom == ::GetParent(m_hWnd)) {
    switch (hdr->code) {
      case CDN_SELCHANGE:
        OnFileNameChange();
        return TRUE;
      case CDN_FOLDERCHANGE:
        OnFolderChange();
        return TRUE;
      case CDN_INITDONE:
        OnInitDone();
        return TRUE;
      case CDN_FILEOK:
        if (result) *result = OnFileNameOK() ? 1 : 0;
        return TRUE;
      default:
        break;
    }
  }
  return CDialog::OnNotify(wParam, lParam, result);
}

// Runs the host on the stack with this object as its child. m_paths is empty during the run, which
// is how GetPathName knows to ask the live dialog instead. After OK the paths are read from the
// buffer Accept filled, in the same layout DoModal unpacks.
INT_PTR CFileDialog::RunWithTemplate(const std::wstring& title) {
  m_paths.clear();
  TvxExplorerHost host(this, title);
  INT_PTR result = host.DoModal();
  m_paths.clear();
  if (result != IDOK) return IDCANCEL;
  const wchar_t* p = m_ofn.lpstrFile;
  std::wstring first = p;
  p += first.size() + 1;
  if (*p == 0) m_paths.push_back(first);
  while (*p) {
    std::wstring name = p;
    m_paths.push_back(first + L"\\" + name);
    p += name.size() + 1;
  }
  return IDOK;
}

CString CFileDialog::GetPathName() const {
  // While the dialog runs: the selection it shows.
  if (m_hWnd && ::IsWindow(m_hWnd) && m_paths.empty()) {
    // The same size is sent with the message as the limit, so a longer path is cut to fit. With an
    // empty name field the answer is the folder shown.
    wchar_t buf[MAX_PATH * 2] = L"";
    ::SendMessageW(::GetParent(m_hWnd), CDM_GETFILEPATH, MAX_PATH * 2, reinterpret_cast<LPARAM>(buf));
    return CString(buf);
  }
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
  // Cuts at the last dot only: "a.tar.gz" gives "a.tar", and a name without a dot is returned
  // whole.
  std::wstring n = GetFileName().str();
  std::size_t dot = n.rfind(L'.');
  return CString(dot == std::wstring::npos ? n : n.substr(0, dot));
}
CString CFileDialog::GetFolderPath() const {
  std::wstring p = m_paths.empty() ? L"" : m_paths[0];
  std::size_t s = p.find_last_of(L"\\/");
  // The slash is not included, so a file in a drive root gives "C:" without a backslash. A bare
  // name gives an empty string.
  return CString(s == std::wstring::npos ? std::wstring() : p.substr(0, s));
}
POSITION CFileDialog::GetStartPosition() const {
  // A position is the index plus 1, so that the first file differs from null, which means there is
  // none.
  return m_paths.empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<INT_PTR>(1));
}
CString CFileDialog::GetNextPathName(POSITION& pos) const {
  // A null position wraps to the largest index here and is caught by the range test, giving an
  // empty string. With two files the positions run 1, 2, null.
  auto i = static_cast<std::size_t>(reinterpret_cast<INT_PTR>(pos)) - 1;
  if (i >= m_paths.size()) {
    pos = nullptr;
    return CString();
  }
  pos = i + 1 < m_paths.size() ? reinterpret_cast<POSITION>(static_cast<INT_PTR>(i + 2)) : nullptr;
  return CString(m_paths[i]);
}

// Expects "R,G,B" in decimal, each from 0 to 255: "255,128,0" is accepted, while "256,0,0" or
// "255,128" is noted as bad and cancels. rgbResult is written only on success, so after a cancel
// the colour set before remains.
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
  // Points into this object's own array, so the pointer is valid only as long as the dialog object
  // itself.
  m_cc.lpCustColors = m_custom;
}

INT_PTR CColorDialog::DoModal() {
  return ChooseColorW(&m_cc) ? IDOK : IDCANCEL;
}
