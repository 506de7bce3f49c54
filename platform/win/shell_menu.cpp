// The context menu of shell items: a fixed set of commands, each carried out by ShellExecute with
// its verb on every item.
#include <cstring>
#include <string>
#include <vector>

#include "mfc/menu.h"
#include "win/process.h"
#include "win/shell.h"
#include "win/refcounted.h"

const IID IID_IContextMenu = {0x000214E4, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IContextMenu2 = {0x000214F4, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

// Made by the folder objects of shell.cpp.
HRESULT tvx_shell_make_context_menu(const std::vector<std::wstring>& paths, bool allFiles, REFIID iid, void** out);

namespace {

// The row number in kCommands is the command's offset everywhere in this class: it is added to the
// first menu id, accepted by InvokeCommand and used to look up a verb in GetCommandString.
// Reordering rows therefore changes all three together.
struct Command {
  const wchar_t* text;
  const char* verb;
  bool filesOnly;
};
// Offset order; the separator sits before the last one.
const Command kCommands[] = {
    {L"開く(&O)", "open", false},
    {L"印刷(&P)", "print", true},
    {L"プロパティ(&R)", "properties", false},
};
constexpr UINT kCommandCount = sizeof kCommands / sizeof kCommands[0];

class ContextMenu final : public TvxRefCounted<ContextMenu, IContextMenu2> {
 public:
  ContextMenu(std::vector<std::wstring> paths, bool allFiles) : m_paths(std::move(paths)), m_bFiles(allFiles) {}

  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (IsEqualIID(iid, IID_IContextMenu) || IsEqualIID(iid, IID_IContextMenu2) || IsEqualIID(iid, IID_IUnknown)) {
      // The reference is counted before the pointer is handed out, so the caller owns it and must
      // release it.
      AddRef();
      *out = static_cast<IContextMenu2*>(this);
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }

  // Ids follow the row, not the position in the menu, so a skipped row leaves a gap. With first =
  // 100 and a folder among the items, the ids are 100 and 102, and the result is 3: the highest
  // offset used plus one, not the number of items inserted.
  HRESULT QueryContextMenu(HMENU menu, UINT index, UINT first, UINT last, UINT) override {
    if (!IsMenu(menu)) return E_INVALIDARG;
    UINT used = 0, at = index;
    for (UINT i = 0; i < kCommandCount; ++i) {
      if (kCommands[i].filesOnly && !m_bFiles) continue;
      // A short id range ends the menu early; with first equal to last only row 0 fits. The
      // separator is inserted after this test, so it cannot appear without the command below it.
      if (first + i > last) break;
      if (i == kCommandCount - 1) InsertMenuW(menu, at++, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
      InsertMenuW(menu, at++, MF_BYPOSITION | MF_STRING, first + i, kCommands[i].text);
      used = i + 1;
    }
    return MAKE_HRESULT(0, 0, static_cast<USHORT>(used));
  }

  HRESULT InvokeCommand(CMINVOKECOMMANDINFO* info) override {
    if (!info) return E_INVALIDARG;
    const Command* command = nullptr;
    // lpVerb carries either a small number or a pointer to a verb name. The number must be
    // recognised first, because strcmp would read it as an address.
    if (IS_INTRESOURCE(info->lpVerb)) {
      UINT offset = static_cast<UINT>(reinterpret_cast<UINT_PTR>(info->lpVerb));
      if (offset < kCommandCount) command = &kCommands[offset];
    } else {
      for (const Command& c : kCommands)
        if (std::strcmp(c.verb, info->lpVerb) == 0) command = &c;
    }
    // The test on files is repeated here since a caller can name "print" or pass offset 1 even
    // though the menu left it out.
    if (!command || (command->filesOnly && !m_bFiles)) return E_INVALIDARG;
    std::wstring verb(command->verb, command->verb + std::strlen(command->verb));
    bool ok = true;
    for (const std::wstring& path : m_paths) {
      // The working folder keeps its trailing backslash: "C:\a\b.txt" gives "C:\a\". Without a
      // backslash, npos + 1 wraps to 0 and the folder is empty.
      std::wstring folder = path.substr(0, path.find_last_of(L'\\') + 1);
      auto result = reinterpret_cast<INT_PTR>(ShellExecuteW(info->hwnd, verb.c_str(), path.c_str(), L"",
                                                            folder.c_str(), info->nShow));
      // ShellExecute reports success with a value above 32. The call comes before this line, so
      // one failing item does not keep the later ones from being run, though the result becomes
      // E_FAIL.
      ok = ok && result > 32;
    }
    return ok ? S_OK : E_FAIL;
  }

  HRESULT GetCommandString(UINT_PTR offset, UINT type, UINT*, LPSTR name, UINT size) override {
    if (offset >= kCommandCount || !name || !size) return E_INVALIDARG;
    const char* verb = kCommands[offset].verb;
    if (type == GCS_VERBW) {
      auto* w = reinterpret_cast<wchar_t*>(name);
      UINT i = 0;
      // Here size counts wide characters, terminator included; a size of 5 cuts "properties" to
      // "prop".
      for (; verb[i] && i + 1 < size; ++i) w[i] = static_cast<wchar_t>(verb[i]);
      w[i] = 0;
      return S_OK;
    }
    if (type == GCS_VERBA) {
      std::strncpy(name, verb, size - 1);
      name[size - 1] = 0;
      return S_OK;
    }
    return E_NOTIMPL;
  }

  HRESULT HandleMenuMsg(UINT, WPARAM, LPARAM) override { return S_OK; }

 private:
  // The reference-counting base needs this to reach the private destructor, which keeps other code
  // from deleting the object directly.
  friend class TvxRefCounted<ContextMenu, IContextMenu2>;
  ~ContextMenu() = default;
  std::vector<std::wstring> m_paths;
  bool m_bFiles;
};

}  // namespace

HRESULT tvx_shell_make_context_menu(const std::vector<std::wstring>& paths, bool allFiles, REFIID iid, void** out) {
  auto* menu = new ContextMenu(paths, allFiles);
  HRESULT hr = menu->QueryInterface(iid, out);
  // QueryInterface has already added the caller's reference, so this gives up only the creator's
  // own. When the interface was refused, nothing else holds the object.
  menu->Release();
  return hr;
}
