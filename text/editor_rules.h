// The multi-line editor's rules that do not need its windows: line limits, the insertion of a
// registered string, the copy of selected lines, the sorted registered strings and the stored
// window placement.
#pragma once

#include <string>
#include <vector>

constexpr std::size_t kTvxEdLineMax = 4096;    // a line holds at most this many characters
constexpr std::size_t kTvxEdInsertMax = 4095;  // an insertion may not make a line longer
constexpr std::size_t kTvxEdMultiMax = 100;    // selected lines one operation treats

// A text stored into a line: cut to the line limit.
std::wstring Tvx_EdCommitText(const std::wstring& text);
// The text without its trailing control characters.
std::wstring Tvx_EdTrimControls(const std::wstring& text);

// A registered string put into a line: replacing [selStart, selEnd) (a caret beyond the text goes
// to its end), or appended when `append`. False, with the line unchanged, when the result would be
// longer than the insertion limit.
bool Tvx_EdInsert(std::wstring& line, const std::wstring& insert, std::size_t selStart, std::size_t selEnd,
                  bool append);

// The clipboard text of the selected lines (at most the multiple-operation limit): each without its
// trailing control characters, empty ones skipped, each followed by "\n".
std::wstring Tvx_EdCopyLines(const std::vector<std::wstring>& lines);

// The registered strings sorted by character code (a Shell sort over the gaps 1, 4, 13, 40, ...).
std::vector<std::wstring> Tvx_EdSorted(std::vector<std::wstring> strings);

// A stored window placement is used only when it lies on the screen and is big enough.
bool Tvx_EdPlacementUsable(int left, int top, int right, int bottom, int screenWidth, int screenHeight);
// The stored width of the list of lines, at most the window width less 40 (8 for a window
// narrower than 48).
int Tvx_EdListWidth(int stored, int windowWidth);
