// Key and button state, set by the event stream and by tests: GetAsyncKeyState/GetKeyState read it,
// pressing a key flips its toggle (Caps Lock, Num Lock, Scroll Lock, Kana). The cursor position is
// a stored point.
#pragma once

#include "win/wintypes.h"

// Virtual-key codes (spelled as in mfc/winuser.h where both define them).
#define VK_LBUTTON 0x01
#define VK_RBUTTON 0x02
#define VK_CANCEL 0x03
#define VK_MBUTTON 0x04
#define VK_XBUTTON1 0x05
#define VK_XBUTTON2 0x06
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_CLEAR 0x0C
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_PAUSE 0x13
#define VK_CAPITAL 0x14
#define VK_KANA 0x15
#define VK_HANGUL 0x15
#define VK_JUNJA 0x17
#define VK_FINAL 0x18
#define VK_KANJI 0x19
#define VK_ESCAPE 0x1B
#define VK_CONVERT 0x1C
#define VK_NONCONVERT 0x1D
#define VK_ACCEPT 0x1E
#define VK_MODECHANGE 0x1F
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_SELECT 0x29
#define VK_PRINT 0x2A
#define VK_EXECUTE 0x2B
#define VK_SNAPSHOT 0x2C
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
#define VK_HELP 0x2F
#define VK_LWIN 0x5B
#define VK_RWIN 0x5C
#define VK_APPS 0x5D
#define VK_NUMPAD0 0x60
#define VK_NUMPAD1 0x61
#define VK_NUMPAD2 0x62
#define VK_NUMPAD3 0x63
#define VK_NUMPAD4 0x64
#define VK_NUMPAD5 0x65
#define VK_NUMPAD6 0x66
#define VK_NUMPAD7 0x67
#define VK_NUMPAD8 0x68
#define VK_NUMPAD9 0x69
#define VK_MULTIPLY 0x6A
#define VK_ADD 0x6B
#define VK_SEPARATOR 0x6C
#define VK_SUBTRACT 0x6D
#define VK_DECIMAL 0x6E
#define VK_DIVIDE 0x6F
#define VK_F1 0x70
#define VK_F2 0x71
#define VK_F3 0x72
#define VK_F4 0x73
#define VK_F5 0x74
#define VK_F6 0x75
#define VK_F7 0x76
#define VK_F8 0x77
#define VK_F9 0x78
#define VK_F10 0x79
#define VK_F11 0x7A
#define VK_F12 0x7B
#define VK_NUMLOCK 0x90
#define VK_SCROLL 0x91
#define VK_LSHIFT 0xA0
#define VK_RSHIFT 0xA1
#define VK_LCONTROL 0xA2
#define VK_RCONTROL 0xA3
#define VK_LMENU 0xA4
#define VK_RMENU 0xA5
#define VK_OEM_1 0xBA
#define VK_OEM_PLUS 0xBB
#define VK_OEM_COMMA 0xBC
#define VK_OEM_MINUS 0xBD
#define VK_OEM_PERIOD 0xBE
#define VK_OEM_2 0xBF
#define VK_OEM_3 0xC0
#define VK_OEM_4 0xDB
#define VK_OEM_5 0xDC
#define VK_OEM_6 0xDD
#define VK_OEM_7 0xDE
#define VK_PROCESSKEY 0xE5
#define VK_DBE_ALPHANUMERIC 0xF0
#define VK_DBE_KATAKANA 0xF1
#define VK_DBE_HIRAGANA 0xF2
#define VK_DBE_SBCSCHAR 0xF3
#define VK_DBE_DBCSCHAR 0xF4

// High bit (0x8000) set while the key is down. (The host's "pressed since last call" low bit is
// never set.)
TVX_PLATFORM_API SHORT GetAsyncKeyState(int vk);
// High bit while down, low bit (1) while toggled on.
TVX_PLATFORM_API SHORT GetKeyState(int vk);
// 256 entries: 0x80 while down, 0x01 while toggled.
TVX_PLATFORM_API BOOL GetKeyboardState(PBYTE state);
TVX_PLATFORM_API BOOL SetKeyboardState(PBYTE state);
// Low byte: key code, high byte: shift state (1 Shift, 2 Ctrl, 4 Alt); -1 when no key gives it.
TVX_PLATFORM_API SHORT VkKeyScanW(WCHAR ch);
#define MAPVK_VK_TO_VSC 0
#define MAPVK_VSC_TO_VK 1
#define MAPVK_VK_TO_CHAR 2
#define MAPVK_VSC_TO_VK_EX 3
TVX_PLATFORM_API UINT MapVirtualKeyW(UINT code, UINT mapType);
// The character a key types in the US layout with Shift up or down (letters also follow Caps Lock,
// the keypad's digits Num Lock); 0 for a key that types none (arrows, Delete, function keys...).
// Enter, Tab, Backspace and Escape are left to the caller.
TVX_PLATFORM_API wchar_t tvx_key_char(int vk, bool shift);
#define VkKeyScan VkKeyScanW
#define MapVirtualKey MapVirtualKeyW

// Presses or releases a key or mouse button. A press of a key that was up flips its toggle. The
// generic Shift/Control/Menu keys follow their left and right keys.
TVX_PLATFORM_API void tvx_set_key_state(int vk, bool down);
TVX_PLATFORM_API void tvx_set_key_toggle(int vk, bool on);
// Releases every key and clears every toggle.
TVX_PLATFORM_API void tvx_reset_keys();

// The stored cursor position (screen coordinates); defined by the window tree in platform/mfc.
TVX_PLATFORM_API BOOL GetCursorPos(LPPOINT pt);
TVX_PLATFORM_API BOOL SetCursorPos(int x, int y);
