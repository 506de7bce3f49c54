// Shared by the module's LISP functions: argument error messages and the nil answer.
#pragma once

namespace dimlisp {

inline const wchar_t* const kTooFew = L"TVXｴﾗｰ %s : 引き数が足りません.";
inline const wchar_t* const kWrong = L"TVXｴﾗｰ %s : 引き数が間違っています.";
inline const wchar_t* const kTooMany = L"TVXｴﾗｰ %s : 引き数が多すぎます.";
inline const wchar_t* const kWrongFirst = L"TVXｴﾗｰ %s : 第一引き数が間違っています.";
inline const wchar_t* const kWrongSecond = L"TVXｴﾗｰ %s : 第二引き数が間違っています.";
inline const wchar_t* const kNoMemory = L"TVXｴﾗｰ %s : メモリーが足りません.";

// Sets the LISP result to nil; RSRSLT.
int AnswerNil();
// Prints the message filled with the function's label (in parentheses) and answers nil.
int ArgError(const wchar_t* format, const wchar_t* label);

}  // namespace dimlisp
