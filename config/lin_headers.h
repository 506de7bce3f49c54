// The LIN header rules, free of any settings: a line-type file's bytes as text and the line types
// its header lines define.
#pragma once

#include "host.h"

// The bytes as text: UTF-8 when they are valid UTF-8 (a sequence cut at the end of the read is
// dropped) or start with its byte-order mark, otherwise CP932; a NUL byte ends them.
CString Tvx_LinBytesToText(const char* bytes, size_t size);
// Appends the line types of the text: each line "*NAME,..." after a line feed gives NAME in upper
// case, followed by a description that starts the definition in parentheses; CONTINUOUS, names
// with ";" among their first three characters and headers without "," give nothing.
void Tvx_ScanLinHeaders(const CString& text, CStringArray& list);
