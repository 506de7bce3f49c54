// The reader of parametric definition files: characters, words, numbers and string literals of a
// definition line, and the value texts ("KND:payload") that its evaluator passes around. The
// interpreter that runs definitions and the authoring module's formula checker both read through
// it, so that a formula the checker accepts is read the same way when it runs.
//
// The quirks are the file format and are kept: blanks are skipped everywhere outside strings (so
// "V 0 0 1" is the word V001), letters are upper-cased, "{" starts a comment that runs to "}" or to
// the end of the line, a tab is not a blank, strings are taken raw up to the next double quote.
#pragma once

#include <string>

// Message texts the readers give as "ERR:" values.
extern const wchar_t kTvxPdfSyntaxError[];      // "ERR:文法エラーです。"
extern const wchar_t kTvxPdfOpenStringError[];  // "ERR:文字列が閉じていません。"

// One line being read. `look` is the lookahead (upper-cased; 0 at the end of the line), `lookAt`
// its index in the line, `pos` the index of the next character, `errCol` the index where the
// current word, digit run or string began (the caret column of an error report).
struct TvxPdfReader {
  std::wstring line;
  size_t pos = 0;
  wchar_t look = 0;
  size_t lookAt = 0;
  size_t errCol = 0;

  // Starts reading `text` and loads the first lookahead.
  void Start(const std::wstring& text);
};

// The next significant character, also stored as the lookahead.
wchar_t TvxPdf_NextChar(TvxPdfReader& r);
// A word of letters, digits and "$" from the lookahead on: "IDF:" + word when it holds a letter,
// "INT:" + digits, or "NUL" when nothing was read.
std::wstring TvxPdf_ReadWord(TvxPdfReader& r);
// The fraction and exponent after `digits` and a "." (the lookahead is the "."): "NUM:%+.15E",
// "NUL" for an empty fraction, or kTvxPdfSyntaxError for a broken exponent.
std::wstring TvxPdf_ReadFraction(TvxPdfReader& r, const std::wstring& digits);
// A string literal (the lookahead is the opening quote): "TXT:" + text, or kTvxPdfOpenStringError.
std::wstring TvxPdf_ReadString(TvxPdfReader& r);

// Value texts. Kinds compare on their first three letters ("NULL" is "NUL").
bool TvxPdf_IsKind(const std::wstring& value, const wchar_t* kind);
bool TvxPdf_IsNumber(const std::wstring& value);  // "NUM:" or "INT:"
bool TvxPdf_IsError(const std::wstring& value);
// The payload behind "KND:".
std::wstring TvxPdf_Payload(const std::wstring& value);
// "KND:" + the numbers printed "%+.15E" and joined by commas.
std::wstring TvxPdf_Format(const wchar_t* kind, const double* numbers, int count);
std::wstring TvxPdf_Num(double value);
// The numbers of a value text, split at its commas (so any exponent width reads); false unless it
// holds exactly `count` numbers.
bool TvxPdf_ReadNumbers(const std::wstring& value, double* numbers, int count);
