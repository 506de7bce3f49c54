/*
 * Holds a simulated keyboard: a table of 256 key states that the tvx_ setters change and the
 * host-style queries read. Presses keep the left, right and generic modifier keys in step, and the
 * character functions use a fixed US layout together with the lock keys' toggle bits. The table is
 * guarded by one non-recursive mutex, so code that holds it must not call the public functions.
 * Beeps are kept apart, as a list of the requested types.
 */
#include "win/keyboard.h"
#include "win/beep.h"

#include <cstring>
#include <mutex>

namespace {

std::mutex g_mutex;
BYTE g_keys[256] = {};  // 0x80 down, 0x01 toggled

bool Valid(int vk) {
  return vk >= 0 && vk < 256;
}

// The toggle bit flips only when the key goes from up to down, so a repeated press leaves it
// alone. From 0x00, down gives 0x81, down again 0x81, up 0x01 and the next down 0x80. The caller
// holds the lock and has checked the range.
void Set(int vk, bool down) {
  bool wasDown = g_keys[vk] & 0x80;
  if (down && !wasDown) g_keys[vk] ^= 0x01;
  g_keys[vk] = static_cast<BYTE>((g_keys[vk] & 0x01) | (down ? 0x80 : 0));
}

// The generic modifier is down while either side is.
void SyncGeneric(int generic, int left, int right) {
  // Releasing one side while the other is held keeps the generic key down, and its toggle does not
  // flip.
  bool down = (g_keys[left] | g_keys[right]) & 0x80;
  Set(generic, down);
}

}  // namespace

SHORT GetAsyncKeyState(int vk) {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (!Valid(vk)) return 0;
  return (g_keys[vk] & 0x80) ? static_cast<SHORT>(0x8000) : 0;
}

SHORT GetKeyState(int vk) {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (!Valid(vk)) return 0;
  SHORT r = 0;
  if (g_keys[vk] & 0x80) r = static_cast<SHORT>(r | 0x8000);
  if (g_keys[vk] & 0x01) r = static_cast<SHORT>(r | 0x0001);
  return r;
}

BOOL GetKeyboardState(PBYTE state) {
  if (!state) return FALSE;
  std::lock_guard<std::mutex> lock(g_mutex);
  std::memcpy(state, g_keys, 256);
  return TRUE;
}

BOOL SetKeyboardState(PBYTE state) {
  if (!state) return FALSE;
  std::lock_guard<std::mutex> lock(g_mutex);
  // Only the down and toggle bits are kept. The modifiers are stored as given, without matching
  // the generic key to its sides.
  for (int i = 0; i < 256; ++i) g_keys[i] = static_cast<BYTE>(state[i] & 0x81);
  return TRUE;
}

void tvx_set_key_state(int vk, bool down) {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (!Valid(vk)) return;
  switch (vk) {
    case VK_LSHIFT:
    case VK_RSHIFT:
      Set(vk, down);
      SyncGeneric(VK_SHIFT, VK_LSHIFT, VK_RSHIFT);
      return;
    case VK_LCONTROL:
    case VK_RCONTROL:
      Set(vk, down);
      SyncGeneric(VK_CONTROL, VK_LCONTROL, VK_RCONTROL);
      return;
    case VK_LMENU:
    case VK_RMENU:
      Set(vk, down);
      SyncGeneric(VK_MENU, VK_LMENU, VK_RMENU);
      return;
    case VK_SHIFT:
      // A generic press counts as the left key. A generic release lifts both sides, or the right
      // one could stay down under a generic key that is up.
      Set(VK_LSHIFT, down);
      if (!down) Set(VK_RSHIFT, false);
      break;
    case VK_CONTROL:
      Set(VK_LCONTROL, down);
      if (!down) Set(VK_RCONTROL, false);
      break;
    case VK_MENU:
      Set(VK_LMENU, down);
      if (!down) Set(VK_RMENU, false);
      break;
    default:
      break;
  }
  Set(vk, down);
}

void tvx_set_key_toggle(int vk, bool on) {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (!Valid(vk)) return;
  // Changes the toggle without a press, leaving the down bit as it was.
  g_keys[vk] = static_cast<BYTE>((g_keys[vk] & 0x80) | (on ? 0x01 : 0));
}

void tvx_reset_keys() {
  std::lock_guard<std::mutex> lock(g_mutex);
  std::memset(g_keys, 0, sizeof g_keys);
}

namespace {
// The US layout's printable keys: the character unshifted and shifted.
struct LayoutKey {
  int vk;
  wchar_t plain, shifted;
};
// Order matters to VkKeyScanW, which takes the first match: "*" is found at "8" with shift before
// VK_MULTIPLY is reached.
constexpr LayoutKey kLayout[] = {
    {'1', L'1', L'!'},         {'2', L'2', L'@'},          {'3', L'3', L'#'},          {'4', L'4', L'$'},
    {'5', L'5', L'%'},         {'6', L'6', L'^'},          {'7', L'7', L'&'},          {'8', L'8', L'*'},
    {'9', L'9', L'('},         {'0', L'0', L')'},          {VK_SPACE, L' ', L' '},     {VK_OEM_1, L';', L':'},
    {VK_OEM_PLUS, L'=', L'+'}, {VK_OEM_COMMA, L',', L'<'}, {VK_OEM_MINUS, L'-', L'_'}, {VK_OEM_PERIOD, L'.', L'>'},
    {VK_OEM_2, L'/', L'?'},    {VK_OEM_3, L'`', L'~'},     {VK_OEM_4, L'[', L'{'},     {VK_OEM_5, L'\\', L'|'},
    {VK_OEM_6, L']', L'}'},    {VK_OEM_7, L'\'', L'"'},    {VK_MULTIPLY, L'*', L'*'},  {VK_ADD, L'+', L'+'},
    {VK_SUBTRACT, L'-', L'-'}, {VK_DIVIDE, L'/', L'/'},
};
}  // namespace

wchar_t tvx_key_char(int vk, bool shift) {
  if (vk >= 'A' && vk <= 'Z') {
    // Shift and Caps Lock cancel each other, so both together give a small letter. GetKeyState
    // takes the lock, so it must not be held here.
    bool upper = shift != ((GetKeyState(VK_CAPITAL) & 1) != 0);
    return static_cast<wchar_t>(upper ? vk : vk - 'A' + 'a');
  }
  bool numLock = (GetKeyState(VK_NUMLOCK) & 1) != 0;
  // The keypad digits follow Num Lock alone and ignore shift; 0 means the key gives no character.
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return numLock ? static_cast<wchar_t>(L'0' + vk - VK_NUMPAD0) : 0;
  if (vk == VK_DECIMAL) return numLock ? L'.' : 0;
  for (const LayoutKey& k : kLayout)
    if (k.vk == vk) return shift ? k.shifted : k.plain;
  return 0;
}

SHORT VkKeyScanW(WCHAR ch) {
  if (ch >= L'a' && ch <= L'z') return static_cast<SHORT>(ch - L'a' + 'A');
  // The low byte is the key and 0x100 says shift is needed: "A" gives 0x141, "a" gives 0x41.
  if (ch >= L'A' && ch <= L'Z') return static_cast<SHORT>(0x100 | ch);
  switch (ch) {
    case L'\r':
      return VK_RETURN;
    case L'\t':
      return VK_TAB;
    case L'\b':
      return VK_BACK;
    case 0x1B:
      return VK_ESCAPE;
    default:
      break;
  }
  // The main keyboard's key first (the keypad's operators come later in the table).
  for (const LayoutKey& k : kLayout) {
    if (k.plain == ch) return static_cast<SHORT>(k.vk);
    if (k.shifted == ch) return static_cast<SHORT>(0x100 | k.vk);
  }
  // No key of the layout types this character.
  return -1;
}

UINT MapVirtualKeyW(UINT code, UINT mapType) {
  // Scan codes of the keys a script can name (set 1, as the host reports them).
  struct Pair {
    UINT vk, scan;
  };
  // A key missing from this table maps to 0 in both directions; modifiers are listed by their
  // generic codes only.
  static const Pair kScan[] = {{VK_ESCAPE, 0x01},  {VK_BACK, 0x0E},  {VK_TAB, 0x0F},  {VK_RETURN, 0x1C},
                               {VK_CONTROL, 0x1D}, {VK_SHIFT, 0x2A}, {VK_MENU, 0x38}, {VK_SPACE, 0x39},
                               {VK_F1, 0x3B},      {VK_F2, 0x3C},    {VK_F3, 0x3D},   {VK_F4, 0x3E},
                               {VK_F5, 0x3F},      {VK_F10, 0x44},   {'A', 0x1E},     {'Z', 0x2C}};
  switch (mapType) {
    case MAPVK_VK_TO_VSC:
      for (const auto& p : kScan)
        if (p.vk == code) return p.scan;
      return 0;
    case MAPVK_VSC_TO_VK:
    case MAPVK_VSC_TO_VK_EX:
      for (const auto& p : kScan)
        if (p.scan == code) return p.vk;
      return 0;
    case MAPVK_VK_TO_CHAR:
      // For these keys the code equals the character, so a letter comes back as a capital whatever
      // the shift state.
      if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z') || code == VK_SPACE) return code;
      return 0;
    default:
      return 0;
  }
}

namespace {
std::vector<UINT>& Beeps() {
  // Created at the first call, so it is ready even for a beep made during static initialisation.
  static std::vector<UINT> beeps;
  return beeps;
}
}  // namespace

BOOL MessageBeep(UINT type) {
  // The type is recorded and no sound is played.
  Beeps().push_back(type);
  return TRUE;
}

std::vector<UINT> tvx_message_beeps() {
  // Returns a copy, which later beeps or a clear do not change.
  return Beeps();
}

void tvx_clear_message_beeps() {
  Beeps().clear();
}

// GetCursorPos/SetCursorPos are defined with the window tree (mfc/wnd_tree.cpp), one store for both.
