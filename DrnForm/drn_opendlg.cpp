// The open-dialog driver's state machine.
#include "drn_opendlg.h"

#include <cwctype>

#include "win/keyboard.h"

namespace {

const wchar_t* const kClasses[2][3] = {{L"Edit", L"Button", L"ComboBox"}, {L"ComboBox", L"Button", L"ComboBox"}};
const int kIds[2][3] = {{1152, 1, 1137}, {13006, 1, 13001}};

std::wstring Upper(std::wstring s) {
  for (wchar_t& c : s) c = static_cast<wchar_t>(std::towupper(c));
  return s;
}

bool SameNoCase(const std::wstring& a, const std::wstring& b) {
  return Upper(a) == Upper(b);
}

}  // namespace

DrnPathParts Drn_SplitPath(const std::wstring& path) {
  DrnPathParts p;
  size_t last = path.rfind(L'\\');
  if (last == std::wstring::npos) {
    p.name = path;
    return p;
  }
  p.folder = path.substr(0, last + 1);
  p.name = path.substr(last + 1);
  size_t before = last == 0 ? std::wstring::npos : path.rfind(L'\\', last - 1);
  p.lastFolder = before == std::wstring::npos ? (last > 0 ? path.substr(1, last - 1) : std::wstring())
                                              : path.substr(before + 1, last - before - 1);
  return p;
}

bool Drn_FolderShown(const std::wstring& boxText, const DrnPathParts& parts) {
  if (boxText.empty()) return false;
  if (parts.lastFolder == L":") {
    size_t at = boxText.find(L":)", 2);
    if (at == std::wstring::npos || parts.folder.empty()) return false;
    std::wstring up = Upper(boxText);
    return up[at - 2] == L'(' && up[at - 1] == parts.folder[0];
  }
  return SameNoCase(boxText, parts.lastFolder);
}

DrnOpenDialogDriver::DrnOpenDialogDriver(DrnDialogPort& port, DrnHookShared& shared, std::wstring path,
                                         int sendType, int ovwFlags, int stepDelay)
    : m_port(port),
      m_shared(shared),
      m_path(std::move(path)),
      m_parts(Drn_SplitPath(m_path)),
      m_sendType(sendType),
      m_ovwFlags(ovwFlags),
      m_delay(std::max(200, stepDelay)) {
  m_shared.Reset();
}

bool DrnOpenDialogDriver::FindLayout(HWND dialog, int layout) {
  HWND found[3] = {nullptr, nullptr, nullptr};
  int count = 0;
  for (HWND child : m_port.Children(dialog)) {
    if (count == 3) break;
    int id = m_port.ControlId(child);
    std::wstring cls = m_port.ClassName(child);
    for (int i = 0; i < 3; ++i) {
      if (!found[i] && id == kIds[layout][i] && cls == kClasses[layout][i]) {
        found[i] = child;
        ++count;
        break;
      }
    }
  }
  if (count < 3) return false;
  m_nameCtl = found[0];
  m_button = found[1];
  m_folderBox = found[2];
  return true;
}

std::wstring DrnOpenDialogDriver::Text() const {
  return m_sendType == 2 ? m_path : m_parts.name;
}

int DrnOpenDialogDriver::Run() {
  for (;;) {
    int r = Turn();
    if (r >= 0) return r;
  }
}

int DrnOpenDialogDriver::Turn() {
  if (m_shared.stop) return 1;
  if (m_port.EscapeDown()) return 1;
  switch (m_state) {
    case 1: {
      m_port.Sleep(m_delay);
      HWND dialog = m_port.FindDialog();
      if (!dialog) return -1;
      m_dialog = dialog;
      if (FindLayout(dialog, 0)) {
        m_layout = 0;
        m_edit = m_nameCtl;
        m_state = 2;
      } else if (FindLayout(dialog, 1)) {
        m_layout = 1;
        m_edit = m_port.FirstChild(m_nameCtl);
        m_sendType = 2;
        m_state = 4;
      }
      return -1;
    }
    case 2: {
      if (!m_port.IsVisible(m_dialog)) {
        m_port.Sleep(m_delay);
        return -1;
      }
      m_port.Focus(m_dialog);
      m_port.Focus(m_edit);
      while (!m_shared.stop && !SameNoCase(m_port.GetText(m_edit), m_parts.folder)) {
        m_port.SetText(m_edit, m_parts.folder);
        m_port.Sleep(100);
      }
      m_port.Post(m_dialog, WM_COMMAND, IDOK, reinterpret_cast<LPARAM>(m_button));
      m_port.Sleep(m_delay);
      if (Drn_FolderShown(m_port.GetText(m_folderBox), m_parts)) m_state = 3;
      return -1;
    }
    case 3:
      if (m_ovwFlags & 2) {
        if (!m_port.SetCurrentFolder(m_parts.folder)) m_port.Print(L"\nﾌｫﾙﾀﾞの移動に失敗:[" + m_parts.folder + L"]");
        m_port.Sleep(100);
      }
      if (m_ovwFlags & 4) {
        if (!m_port.ProbeFile(m_path)) m_port.Print(L"\nﾌｧｲﾙ情報の取得に失敗:[" + m_path + L"]");
        m_port.Sleep(100);
      }
      m_state = 4;
      return -1;
    case 4:
      if (m_port.Hook(m_dialog)) m_port.Post(m_dialog, kDrnReadyMessage, 0, 0);
      m_state = 5;
      return -1;
    case 5:
      if (m_shared.ready) {
        m_shared.retype = Text();
        m_shared.edit = m_edit;
        m_state = 6;
      } else {
        m_port.Sleep(100);
      }
      return -1;
    default: {
      if (m_shared.stop) return 0;
      std::wstring text = Text();
      while (!m_shared.stop && !SameNoCase(m_port.GetText(m_edit), text)) {
        m_port.SetText(m_edit, text);
        if (!SameNoCase(m_port.GetText(m_edit), text)) m_port.Sleep(50);
      }
      m_port.Sleep(m_delay);
      bool noConfirm = (m_ovwFlags & 1) != 0;
      if (m_layout == 1) {
        m_port.Focus(m_nameCtl);
        m_port.Focus(m_edit);
        m_port.Post(m_edit, WM_KEYDOWN, VK_END, 1);
        m_port.Post(m_edit, WM_KEYUP, VK_END, 1);
        UINT space = static_cast<UINT>(VkKeyScanW(L' ') & 0xFF);
        m_port.Post(m_edit, WM_KEYDOWN, space, (static_cast<LPARAM>(MapVirtualKeyW(space, 0)) << 16) + 1);
        if (!noConfirm) {
          m_port.Sleep(50);
          m_port.Post(m_edit, WM_KEYDOWN, VK_RETURN, 1);
        } else {
          m_port.Activate(m_button);
          m_port.Focus(m_button);
        }
      } else if (noConfirm) {
        m_port.Activate(m_button);
        m_port.Focus(m_button);
      } else {
        m_port.Post(m_dialog, WM_COMMAND, IDOK, reinterpret_cast<LPARAM>(m_button));
      }
      return 0;
    }
  }
}

void Drn_HookBefore(DrnHookShared& shared, DrnDialogPort& port, int ovwFlags, UINT msg, WPARAM wp) {
  if (msg == WM_COMMAND && LOWORD(wp) == IDOK && HIWORD(wp) == 0 && !(ovwFlags & 1)) {
    if (HWND edit = shared.edit) port.SetText(edit, shared.retype);
  }
  if (msg == kDrnReadyMessage) shared.ready = true;
}

void Drn_HookAfterDestroy(DrnHookShared& shared) {
  shared.ready = false;
  shared.stop = true;
  shared.edit = nullptr;
  shared.retype.clear();
}
