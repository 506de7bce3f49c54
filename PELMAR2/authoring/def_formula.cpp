/*
 * Checks the text of a typed formula by recursive descent, without computing it. Expression, Term,
 * Power and Primary each take one level of precedence and share one reader; they hand up a value
 * text whose prefix tells its kind, such as a number, a variable or point reference, or nothing at
 * all. A numeric result is replaced by a fixed zero, since only its kind matters to the levels
 * above. The first fault stops the descent with a message and a column, from which
 * Def_CheckFormula builds its alert. The variables a formula may name come from a declaration text
 * that is built from the model and then parsed back.
 */
#include "def_formula.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cwchar>
#include <new>

#include "def_model.h"
#include "tvx_pdflex.h"
#include "ed/msgbox.h"

namespace {

const wchar_t kNoSuchName[] = L"ERR:そのような変数名はありません。";
const wchar_t kUndefined[] = L"ERR:この変数は定義されていません。";
const wchar_t kBadArgument[] = L"ERR:引き数が不正です。";
const wchar_t kArgumentKind[] = L"ERR:引き数のタイプが違います。";
const wchar_t kOpenParen[] = L"ERR:括弧が閉じていません。";
const wchar_t kBadInput[] = L"ERR:入力式が不正です。";
const wchar_t kExtraParen[] = L"ERR:右括弧が余分です。";
const wchar_t kZero[] = L"NUM:+0.000000000000000E+00";

constexpr size_t kMaxCaretBlanks = 81;

// Returns 0 for a name that is no known function; Primary then goes on to read it as a constant or
// an item name.
int Arity(const std::wstring& name) {
  static const wchar_t* const kOne[] = {L"ABS",  L"ACOS", L"ASIN",  L"ATAN", L"CEIL",  L"COS",
                                        L"COSH", L"EXP",  L"FLOOR", L"LOG",  L"LOG10", L"SIN",
                                        L"SINH", L"SQRT", L"TAN",   L"TANH", L"DTR",   L"RTD"};
  for (const wchar_t* f : kOne)
    if (name == f) return 1;
  if (name == L"ATAN2" || name == L"FMOD") return 2;
  return 0;
}

// The value text of an item reference: the letter's kind and the name with five digits at least.
std::wstring Reference(wchar_t letter, long number) {
  // S12 gives VIL:S00012. V and D both get the kind VIN, so V3 gives VIN:V00003 and D3 gives
  // VIN:D00003; LookUp tells them apart by the letter.
  const wchar_t* kind = letter == L'C' ? L"VIC" : letter == L'P' ? L"VIP" : letter == L'S' ? L"VIL" : L"VIN";
  wchar_t buf[40];
  std::swprintf(buf, 40, L"%ls:%lc%05ld", kind, letter, number);
  return buf;
}

class Checker {
 public:
  Checker(const std::set<long>& declared, DefFormulaFault* fault) : declared_(declared), fault_(fault) {}

  bool Run(const std::wstring& text) {
    r_.Start(text);
    std::wstring value;
    if (!Expression(value)) return false;
    // Expression stops at a comma or right parenthesis without judging it, because inside a call
    // or a bracket either may be expected. At the top level nothing is open, so both are faults.
    if (r_.look == L',') return Fail(kBadInput, r_.lookAt);
    if (r_.look == L')') return Fail(kExtraParen, r_.lookAt);
    return true;
  }

 private:
  bool Fail(const wchar_t* message, size_t column) {
    if (fault_) {
      fault_->message = message;
      fault_->column = column;
    }
    return false;
  }

  static bool Is(const std::wstring& v, const wchar_t* kind) { return TvxPdf_IsKind(v, kind); }

  // A V or D reference: a D is no variable, a V must be declared. The caret stays at the word the
  // reference was read from.
  bool LookUp(std::wstring& value) {
    std::wstring name = TvxPdf_Payload(value);
    if (name.empty() || name[0] != L'V') return Fail(kNoSuchName, r_.errCol);
    // Base 10 is given explicitly, so the padding zeros are not taken as an octal prefix: V00012
    // gives 12.
    long number = std::wcstol(name.c_str() + 1, nullptr, 10);
    if (!declared_.count(number)) return Fail(kUndefined, r_.errCol);
    value = kZero;
    return true;
  }

  // A number, an integer or a declared variable; anything else is the message.
  bool Operand(std::wstring& value, const wchar_t* message, size_t column) {
    if (TvxPdf_IsNumber(value)) return true;
    if (Is(value, L"VIN")) return LookUp(value);
    return Fail(message, column);
  }

  bool Expression(std::wstring& out) {
    bool numeric = false;
    std::wstring term;
    for (;;) {
      if (!Term(term)) return false;
      // An empty term is accepted only in front of a sign, which is how a leading sign gets
      // through: -5 reads as an empty term, the minus, then 5. In 5- the empty term comes last
      // with no sign after it and fails, and so does an empty text.
      if (Is(term, L"NUL")) {
        if (r_.look != L'+' && r_.look != L'-') return Fail(kTvxPdfSyntaxError, r_.errCol);
      } else if (TvxPdf_IsNumber(term)) {
        numeric = true;
      } else if (Is(term, L"VIN") && r_.look != L'=') {
        if (!LookUp(term)) return false;
        numeric = true;
      }
      if (r_.look != L'+' && r_.look != L'-') break;
      TvxPdf_NextChar(r_);
    }
    out = numeric ? std::wstring(kZero) : term;
    return true;
  }

  bool Term(std::wstring& out) {
    if (!Power(out)) return false;
    if (r_.look != L'*' && r_.look != L'/') return true;
    // The left side is tested only once an operator follows, so a lone reference such as P1 passes
    // up with its kind intact, while P1*2 is refused here.
    if (!Operand(out, kTvxPdfSyntaxError, r_.errCol)) return false;
    while (r_.look == L'*' || r_.look == L'/') {
      TvxPdf_NextChar(r_);
      std::wstring right;
      if (!Power(right)) return false;
      if (!Operand(right, kTvxPdfSyntaxError, r_.errCol)) return false;
    }
    out = kZero;
    return true;
  }

  bool Power(std::wstring& out) {
    if (!Primary(out)) return false;
    // From here on an integer counts as a plain number, so the test in front of ^ has to accept
    // only NUM besides a variable.
    if (Is(out, L"INT")) out = kZero;
    if (r_.look != L'^') return true;
    if (Is(out, L"VIN")) {
      if (!LookUp(out)) return false;
    } else if (!Is(out, L"NUM")) {
      return Fail(kTvxPdfSyntaxError, r_.errCol);
    }
    TvxPdf_NextChar(r_);
    std::wstring exponent;
    // The exponent is read by Power itself, so ^ groups to the right: 2^3^2 is read as 2^(3^2). A
    // sign straight after ^ leaves the exponent empty, so 2^-1 is refused while 2^(-1) passes.
    if (!Power(exponent)) return false;
    if (!Operand(exponent, kTvxPdfSyntaxError, r_.errCol)) return false;
    out = kZero;
    return true;
  }

  // Expects the reader to stand on the opening parenthesis and leaves it after the closing one.
  // Too few and too many arguments give the same message: ATAN2(1) lacks the comma after its first
  // argument, and ABS(1,2) has a comma left over after its last.
  bool Call(int arity, std::wstring& out) {
    TvxPdf_NextChar(r_);  // "("
    for (int i = 0; i < arity; ++i) {
      // Taken before the argument is read, so that the caret for a wrong kind points at the
      // argument's start, not its end.
      size_t column = r_.lookAt;
      std::wstring argument;
      if (!Expression(argument)) return false;
      if (!Operand(argument, kArgumentKind, column)) return false;
      if (i + 1 < arity) {
        if (r_.look != L',') return Fail(kBadArgument, r_.lookAt);
        TvxPdf_NextChar(r_);
      }
    }
    if (r_.look == L',') return Fail(kBadArgument, r_.lookAt);
    if (r_.look != L')') return Fail(kOpenParen, r_.lookAt);
    TvxPdf_NextChar(r_);
    out = kZero;
    return true;
  }

  bool Primary(std::wstring& out) {
    std::wstring word = TvxPdf_ReadWord(r_);
    if (Is(word, L"IDF")) {
      std::wstring name = TvxPdf_Payload(word);
      if (r_.look == L'(') {
        if (int arity = Arity(name)) return Call(arity, out);
      }
      if (name == L"PI" || name == L"DSCL") {
        out = kZero;
        return true;
      }
      wchar_t letter = name[0];
      // A function name without its parenthesis also ends up here. COS begins with an item letter
      // and fails below at the O as a syntax error, while TAN is reported as an unknown name.
      if (!std::wcschr(L"CDPSV", letter)) return Fail(kNoSuchName, r_.errCol);
      if (name.size() < 2) return Fail(kTvxPdfSyntaxError, r_.errCol);
      long number = 0;
      for (size_t i = 1; i < name.size(); ++i) {
        if (name[i] < L'0' || name[i] > L'9') return Fail(kTvxPdfSyntaxError, r_.errCol);
        int digit = name[i] - L'0';
        // The limit is tested before multiplying, so a long run of digits stops at LONG_MAX and
        // never overflows. With a 32-bit long, 2147483648 reaches 214748364 with digit 8 to come;
        // that is above (2147483647 - 8) / 10 = 214748363, so the number is clamped.
        number = number > (LONG_MAX - digit) / 10 ? LONG_MAX : number * 10 + digit;
      }
      out = Reference(letter, number);
      return true;
    }
    if (Is(word, L"INT")) {
      if (r_.look != L'.') {
        out = word;
        return true;
      }
      out = TvxPdf_ReadFraction(r_, TvxPdf_Payload(word));
      if (TvxPdf_IsError(out)) return Fail(kTvxPdfSyntaxError, r_.lookAt);
      return true;
    }
    if (r_.look == L'"') {
      out = TvxPdf_ReadString(r_);
      if (TvxPdf_IsError(out)) return Fail(kTvxPdfOpenStringError, r_.errCol);
      return true;
    }
    if (r_.look == L'(') {
      TvxPdf_NextChar(r_);
      if (!Expression(out)) return false;
      if (r_.look == L',') return Fail(kBadArgument, r_.lookAt);
      if (r_.look != L')') return Fail(kOpenParen, r_.lookAt);
      TvxPdf_NextChar(r_);
      return true;
    }
    // Finding nothing to read is not a fault yet: Expression allows it before a sign, and Operand
    // refuses it beside an operator or as an argument.
    out = L"NUL";
    return true;
  }

  TvxPdfReader r_;
  // Held by reference, so the set must outlive the checker. The temporary set in Def_CheckFormula
  // lasts until the whole call has returned.
  const std::set<long>& declared_;
  DefFormulaFault* fault_;
};

}  // namespace

// With V1 and V2 numbered, offset mode gives "( V1 V2 V3)". The extra number is the count plus 1,
// so it is the next free one only as long as the numbers run from 1 without gaps.
std::wstring Def_FormulaDeclaration(int mode) {
  std::wstring text = L"(";
  long count = 0;
  wchar_t buf[32];
  DEF_FOR(VariableItem, v, Def_Model().variables) {
    if (v->number <= 0) continue;
    std::swprintf(buf, 32, L" V%ld", static_cast<long>(v->number));
    text += buf;
    ++count;
  }
  if (mode == kDefCheckOffset) {
    std::swprintf(buf, 32, L" V%ld", count + 1);
    text += buf;
  }
  return text + L")";
}

std::set<long> Def_DeclaredVariables(const std::wstring& declaration) {
  // Only named entries count: an empty name (the blank after "(") would declare V0, which no
  // definition has, and a formula naming it would then fail only when the definition runs.
  std::set<long> declared;
  std::wstring name;
  for (wchar_t c : declaration) {
    if (c == L'(') continue;
    // A name is stored when a blank or right parenthesis ends it, so the last name counts only if
    // the closing parenthesis is there: "( V1 V2)" declares 1 and 2.
    if (c != L' ' && c != L')') {
      name += c;
      continue;
    }
    if (name.size() > 1 && name[0] == L'V') declared.insert(std::wcstol(name.c_str() + 1, nullptr, 10));
    name.clear();
  }
  return declared;
}

bool Def_CheckFormulaText(const std::wstring& text, const std::set<long>& declared, DefFormulaFault* fault) {
  return Checker(declared, fault).Run(text);
}

std::wstring Def_FormulaAlertText(const std::wstring& text, const DefFormulaFault& fault) {
  return text + L"\n" + std::wstring(std::min(fault.column, kMaxCaretBlanks), L' ') + L"^\n" + fault.message +
         L"\n\n";
}

int Def_CheckFormula(const std::wstring& text, int mode) {
  // The block covers building the declaration, the set and the alert text as well as the check, so
  // running out of memory in any of them gives its own result instead of a refusal.
  try {
    DefFormulaFault fault;
    if (Def_CheckFormulaText(text, Def_DeclaredVariables(Def_FormulaDeclaration(mode)), &fault))
      return kDefFormulaAccepted;
    acedAlert(Def_FormulaAlertText(text, fault).c_str());
    return kDefFormulaRefused;
  } catch (const std::bad_alloc&) {
    acedAlert(L"メモリーが足りません。");
    return kDefFormulaNoMemory;
  }
}
