// Text of DXF groups: UTF-8 (R2007 and later), the drawing's code page before that ($DWGCODEPAGE
// "ANSI_1252", "ANSI_932"...), and the "\U+XXXX" and "\M+nXXXX" escapes of older files.
// Platform internals.
#pragma once

#include <string>

void tvxAppendUtf8(std::string& out, wchar_t c);
// False when the bytes are not UTF-8.
bool tvxFromUtf8(const char* s, size_t n, std::wstring& out);
// The Windows code page of a $DWGCODEPAGE name ("ANSI_1252" -> 1252, "DOS932" -> 932); 0 unknown.
unsigned tvxDxfCodePage(const std::string& name);
// Bytes in a Windows code page to text; false when the code page is unknown to the system.
bool tvxDecodeCodePage(unsigned codePage, const char* s, size_t n, std::wstring& out);
// Replaces "\U+XXXX" by the character and "\M+nXXXX" by the double-byte character of code page n.
void tvxDecodeDxfEscapes(std::wstring& s);
// Characters outside ASCII as "\U+XXXX" (files of versions before R2007 are read in their code page).
std::string tvxEscapeNonAscii(const std::wstring& s);
// The "\U+XXXX" escapes of written text in a code page: each character the page has becomes its
// bytes there (as the host writes files of versions before R2007), the others stay escaped.
std::string tvxEscapesToCodePage(std::string s, unsigned codePage);
