// The shell's folder chooser answered from the event stream.
#include "mfc/shellfolder.h"

#include <string>
#include <vector>

#include "mfc/ui_events.h"
#include "win/paths.h"
#include "win/shell.h"

namespace {

// Plays the folder chooser without showing a dialog: a zero-size window takes the callback's
// messages, and the answer comes from the UI event stream. The callback runs first and may set the
// selection or disable OK; the answer is then taken, announced to the callback and checked. An
// item that passes goes to the caller, who frees it.
bool IsFolder(const std::wstring& path) {
  DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The chooser's window, as its callback sees it: the selection and OK state it is sent.
class CFolderChooserWnd : public CWnd {
 public:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == BFFM_SETSELECTIONW) {
      // wParam TRUE: lParam is a path; else an item.
      if (wParam)
        selection = lParam ? reinterpret_cast<const wchar_t*>(lParam) : L"";
      else if (lParam)
        selection = tvx_shell_idlist_path(reinterpret_cast<const ITEMIDLIST*>(lParam));
      return 0;
    }
    if (msg == BFFM_ENABLEOK) {
      okEnabled = lParam != 0;
      return 0;
    }
    return CWnd::WindowProc(msg, wParam, lParam);
  }
  std::wstring selection;
  // Starts true, so a callback that sends no BFFM_ENABLEOK leaves the choice confirmable.
  bool okEnabled = true;
};

}  // namespace

PIDLIST_ABSOLUTE SHBrowseForFolderW(BROWSEINFOW* info) {
  if (!info) return nullptr;
  const std::wstring title = info->lpszTitle ? info->lpszTitle : L"フォルダーの参照";
  CFolderChooserWnd chooser;
  chooser.CreateEx(0, L"#32770", title.c_str(), WS_POPUP, 0, 0, 0, 0, info->hwndOwner, nullptr);
  HWND hwnd = chooser.GetSafeHwnd();
  // Has to run before the answer is taken: a bare `folder` uses the selection set here.
  if (info->lpfn) info->lpfn(hwnd, BFFM_INITIALIZED, 0, info->lParam);
  std::vector<std::wstring> args;
  std::wstring chosen;
  bool answered = tvx_ui_take_answer(L"folder", args);
  if (answered) chosen = args.empty() ? chooser.selection : args[0];
  ITEMIDLIST* item = nullptr;
  if (answered && !chosen.empty()) {
    item = tvx_shell_idlist_from_path(chosen);
    if (info->lpfn) info->lpfn(hwnd, BFFM_SELCHANGED, reinterpret_cast<LPARAM>(item), info->lParam);
    // Read after BFFM_SELCHANGED, so the callback can still refuse this very path.
    const bool confirmable = chooser.okEnabled && (!(info->ulFlags & BIF_RETURNONLYFSDIRS) || IsFolder(chosen));
    if (!confirmable) {
      CoTaskMemFree(item);
      item = nullptr;
    }
  }
  chooser.DestroyWindow();
  if (!item) {
    tvx_ui_note(L"[UI] " + title + L": Cancel");
    return nullptr;
  }
  if (info->pszDisplayName) {
    // L"C:\\Work\\Plans\\" loses its trailing separator first and gives L"Plans"; L"C:\\" gives
    // L"C:".
    std::wstring name = chosen;
    while (name.size() > 1 && (name.back() == L'\\' || name.back() == L'/')) name.pop_back();
    std::size_t slash = name.find_last_of(L"\\/");
    name = slash == std::wstring::npos ? name : name.substr(slash + 1);
    wcsncpy(info->pszDisplayName, name.c_str(), MAX_PATH - 1);
    // wcsncpy writes no terminator when the name fills the count.
    info->pszDisplayName[MAX_PATH - 1] = L'\0';
  }
  tvx_ui_note(L"[UI] " + title + L": " + chosen);
  return item;
}
