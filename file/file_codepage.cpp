// Code-page conversion of older remarks files: the ANSI code page is Shift-JIS (CP932).
#include "file_codepage.h"

#include <clocale>
#include <cstring>
#include <vector>

CString Tvx_AnsiToWide(const char* text) {
  if (!text || !*text) return CString();
  setlocale(LC_ALL, "ja");
  int length = static_cast<int>(std::strlen(text));
  // A Shift-JIS character of one or two bytes becomes one wide character, so the room is ample: 3
  // bytes need at most 4 elements with the terminator and get 8. The length -1 below converts the
  // terminator too.
  std::vector<TCHAR> buffer(static_cast<std::size_t>(length) * 2 + 2, 0);
  if (MultiByteToWideChar(CP_THREAD_ACP, 0, text, -1, buffer.data(), static_cast<int>(buffer.size())) == 0)
    return CString();
  return CString(buffer.data());
}

std::string Tvx_WideToAnsi(const TCHAR* text) {
  if (!text || !*text) return std::string();
  setlocale(LC_ALL, "ja");
  int length = static_cast<int>(wcslen(text));
  std::vector<char> buffer(static_cast<std::size_t>(length) * 2 + 2, 0);
  // A failed conversion gives an empty string, which the caller cannot tell from empty input.
  if (WideCharToMultiByte(CP_THREAD_ACP, 0, text, -1, buffer.data(), static_cast<int>(buffer.size()), nullptr,
                          nullptr) == 0)
    return std::string();
  return std::string(buffer.data());
}
