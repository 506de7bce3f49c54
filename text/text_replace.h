// The string replacement of REPCHAR, kept apart from the command so that it can be tested and
// fuzzed on its own: the measured-value placeholder of dimensions and the codes of MTEXT contents
// are protected from it.
#pragma once

#include <string>

enum class TvxReplaceKind { kText = 1, kDimension = 2, kMText = 3 };

// A result is at most this long; anything from here on is cut.
constexpr std::size_t kTvxReplaceMax = 1023;

// Every occurrence of `from` in `source` replaced by `to`, outside the protected regions of the
// kind. An empty `from` leaves the source as it is (cut to the maximum).
std::wstring Tvx_TextReplaceAll(TvxReplaceKind kind, const std::wstring& source, const std::wstring& from,
                                const std::wstring& to);
