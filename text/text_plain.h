// Plain lines of MTEXT contents: the formatting codes taken out, the text split at its paragraph
// breaks. The text spacing command spreads the characters of these lines.
#pragma once

#include <string>
#include <vector>

// The lines of the contents in order. A stacked fraction ("\S...;") gives its upper parts as lines
// of their own in front of the paragraphs; the stacking code itself stays in its paragraph.
std::vector<std::wstring> Tvx_MTextPlainLines(const std::wstring& contents);
