// The interpreter's core: item tables, the expression evaluator, statements, the error report and
// the run over a definition file.
#include <cmath>
#include <cwchar>
#include <map>

#include "pdf_interp.h"
#include "tvx_numeric.h"
#include "win/worktemp.h"

// Runs a definition file line by line: each line goes into the one shared reader, is evaluated by
// recursive descent and ends as a stored item, a built-in's work or a section heading. Values
// travel as strings that start with their kind, such as NUM, PNT or TXT; NUL stands for nothing
// read. Pdf_ParseFile drives Statement, which descends through Pdf_EvalExpression, Term, Power and
// Primary. Primary calls the built-ins, and the argument and result helpers at the end serve them.
// A false result travels up through all of these and stops the run.
const wchar_t kPdfBadArgs[] = L"ERR:引き数が不正です。";
const wchar_t kPdfBadArgKind[] = L"ERR:引き数のタイプが違います。";
const wchar_t kPdfBadInput[] = L"ERR:入力式が不正です。";
const wchar_t kPdfOutOfRange[] = L"ERR:引き数の値が範囲外です。";

namespace {

const wchar_t kUndefined[] = L"ERR:この変数は定義されていません。";
const wchar_t kTypeMismatch[] = L"ERR:左辺と右辺のタイプが違います。";
const wchar_t kOpenParen[] = L"ERR:括弧が閉じていません。";
const wchar_t kPanelReset[] = L"ｺﾏﾝﾄﾞ:";
// The line buffer of the format: longer lines are refused, never cut.
constexpr size_t kMaxLine = 255;
// An item name is its letter and at most six digits.
constexpr long kMaxItemNumber = 999999;

struct Item {
  double v[3] = {0, 0, 0};
};

PdfRunState g_state;
// Where the name of the built-in being run began.
size_t g_callColumn = 0;
// Items by stored name ("V00001"); recreated at every run.
std::map<std::wstring, Item> g_items;

TvxPdfReader& Rd() {
  return g_state.rd;
}

// Each item letter: how many numbers its value holds, the kind of its value, its reference kind.
struct ItemLetter {
  wchar_t letter;
  int width;
  const wchar_t *kind, *ref;
};
// V and D share the reference kind VIN, so Statement treats both as variables that keep their
// first value.
const ItemLetter kItemLetters[] = {{L'V', 1, L"NUM", L"VIN:"}, {L'D', 1, L"NUM", L"VIN:"},
                                   {L'P', 2, L"PNT", L"VIP:"}, {L'S', 3, L"LIN", L"VIL:"},
                                   {L'C', 3, L"CIR", L"VIC:"}};
const ItemLetter& LetterOf(wchar_t letter) {
  for (const ItemLetter& l : kItemLetters)
    if (l.letter == letter) return l;
  return kItemLetters[0];
}
int ItemWidth(wchar_t letter) {
  return LetterOf(letter).width;
}
const wchar_t* ItemKind(wchar_t letter) {
  return LetterOf(letter).kind;
}
const wchar_t* RefKind(wchar_t letter) {
  return LetterOf(letter).ref;
}
bool IsRef(const std::wstring& v) {
  return TvxPdf_IsKind(v, L"VIN") || TvxPdf_IsKind(v, L"VIP") || TvxPdf_IsKind(v, L"VIL") ||
         TvxPdf_IsKind(v, L"VIC");
}

// Pads to five digits and lets a sixth through: 12 gives V00012, 123456 gives V123456. The parser
// and the hand-over file both build their keys here, so V1 and V001 are one item.
std::wstring ItemName(wchar_t letter, long number) {
  wchar_t buf[16];
  std::swprintf(buf, 16, L"%lc%05ld", static_cast<wint_t>(letter), number);
  return buf;
}

const PdfBuiltin* FindBuiltin(const std::wstring& name) {
  if (name.size() > 31) return nullptr;
  // The first match wins, so a name repeated in a later table is not reached.
  for (const PdfBuiltin* table : {kPdfGeometryBuiltins, kPdfDrawingBuiltins, kPdfFunctionBuiltins})
    for (const PdfBuiltin* b = table; b->name; ++b)
      if (name == b->name) return b;
  return nullptr;
}

// Gives 0 for a value that holds no number, so callers test the kind first.
double NumberOf(const std::wstring& v) {
  double d = 0;
  if (TvxPdf_IsKind(v, L"INT"))
    d = std::wcstod(TvxPdf_Payload(v).c_str(), nullptr);
  else
    TvxPdf_ReadNumbers(v, &d, 1);
  return d;
}

// Returns false so that a caller can report and fail in one statement. Callers further up only
// pass the false on, which keeps it to one report per error.
bool Report(const std::wstring& value) {
  Pdf_SyntaxError(value.c_str());
  return false;
}

// "*** リターンキーを押して下さい ***": Esc ends the run without a report.
bool Pause(std::wstring& out) {
  wchar_t answer[256] = L"";
  int rc = acedGetString(1, L"*** リターンキーを押して下さい ***\n", answer, 256);
  if (rc == RTCAN) return false;
  out = L"NULL";
  return true;
}

bool Primary(std::wstring& out) {
  TvxPdfReader& r = Rd();
  std::wstring word = TvxPdf_ReadWord(r);
  if (TvxPdf_IsKind(word, L"IDF")) {
    std::wstring name = TvxPdf_Payload(word);
    if (r.look == L'(') {
      if (const PdfBuiltin* b = FindBuiltin(name)) {
        // Arguments may hold calls of their own. Each call puts the column back when it returns,
        // so Pdf_CallError in the outer handler still points at the outer name.
        size_t outer = g_callColumn;
        g_callColumn = r.errCol;
        Pdf_NextChar();
        bool ok = b->handler(out);
        g_callColumn = outer;
        return ok;
      }
    }
    if (name == L"PI") return Pdf_MakeNumber(kPdfPi, out);
    if (name == L"DSCL") return Pdf_MakeNumber(1.0 / Pdf_DimScale(), out);
    if (name == L"PAUSE") return Pause(out);
    wchar_t letter = name[0];
    if (wcschr(L"CDPSV", letter) && name.size() > 1 && name[1] >= L'0' && name[1] <= L'9') {
      // Leading zeros do not count towards the six digits, but the last digit stays: V0000012
      // becomes 12 and V000 becomes 0.
      size_t first = 1;
      for (size_t i = 1; i < name.size(); ++i)
        if (name[i] < L'0' || name[i] > L'9') return Report(kTvxPdfSyntaxError);
      while (first + 1 < name.size() && name[first] == L'0') ++first;
      if (name.size() - first > 6) return Report(kTvxPdfSyntaxError);
      long number = std::wcstol(name.c_str() + first, nullptr, 10);
      if (number > kMaxItemNumber) return Report(kTvxPdfSyntaxError);
      std::wstring item = ItemName(letter, number);
      // Before "=" the item is a target, so only its reference is returned and it need not exist
      // yet. Anywhere else its value is looked up, and an undefined item is an error.
      if (r.look == L'=') {
        out = RefKind(letter) + item;
        return true;
      }
      return Pdf_ItemValue(RefKind(letter) + item, out);
    }
    out = word;
    return true;
  }
  if (TvxPdf_IsKind(word, L"INT")) {
    if (r.look != L'.') {
      out = word;
      return true;
    }
    out = TvxPdf_ReadFraction(r, TvxPdf_Payload(word));
    if (TvxPdf_IsError(out)) return Report(out);
    if (TvxPdf_IsKind(out, L"NUM") && !std::isfinite(NumberOf(out))) return Report(kPdfOutOfRange);
    return true;
  }
  if (r.look == L'"') {
    out = TvxPdf_ReadString(r);
    if (TvxPdf_IsError(out)) return Report(out);
    return true;
  }
  if (r.look == L'(') {
    Pdf_NextChar();
    if (!Pdf_EvalExpression(out)) return false;
    if (r.look != L')') return Report(kOpenParen);
    Pdf_NextChar();
    return true;
  }
  // Nothing here starts an operand. That is no error at this level, since a blank line or a
  // leading sign also ends up here; the callers decide.
  out = L"NUL";
  return true;
}

// Only one "^" is applied: in 2^3^2 the second one ends the expression.
bool Power(std::wstring& out) {
  if (!Primary(out)) return false;
  if (TvxPdf_IsNumber(out)) {
    double base = NumberOf(out);
    if (Rd().look == L'^') {
      Pdf_NextChar();
      std::wstring exponent;
      if (!Primary(exponent)) return false;
      if (!TvxPdf_IsNumber(exponent)) return Report(kTvxPdfSyntaxError);
      base = std::pow(base, NumberOf(exponent));
    }
    // Numbers leave as NUM even when they were read as INT. StoreItem depends on this, because it
    // accepts only NUM for V and D items.
    return Pdf_MakeNumber(base, out);
  }
  if (Rd().look == L'^' && !TvxPdf_IsKind(out, L"NUL")) return Report(kTvxPdfSyntaxError);
  return true;
}

bool Term(std::wstring& out) {
  if (!Power(out)) return false;
  while (Rd().look == L'*' || Rd().look == L'/') {
    if (TvxPdf_IsKind(out, L"NUL")) return true;
    if (!TvxPdf_IsNumber(out)) return Report(kTvxPdfSyntaxError);
    bool multiply = Rd().look == L'*';
    Pdf_NextChar();
    std::wstring right;
    if (!Power(right)) return false;
    if (!TvxPdf_IsNumber(right)) return Report(kTvxPdfSyntaxError);
    double a = NumberOf(out), b = NumberOf(right);
    // Division by zero needs no test of its own: 1/0 gives infinity, which Pdf_MakeNumber reports
    // as out of range.
    if (!Pdf_MakeNumber(multiply ? a * b : a / b, out)) return false;
  }
  return true;
}

bool ItemExists(const std::wstring& ref) {
  return g_items.count(TvxPdf_Payload(ref)) != 0;
}

// "Pdf_StoreItem": the value's kind must match the item's letter; a D item keeps half.
bool StoreItem(const std::wstring& ref, const std::wstring& value) {
  std::wstring name = TvxPdf_Payload(ref);
  wchar_t letter = name.empty() ? 0 : name[0];
  int width = ItemWidth(letter);
  // Filled as a local first, so a value of the wrong kind leaves the stored item untouched.
  Item item;
  if (!TvxPdf_IsKind(value, ItemKind(letter)) || !TvxPdf_ReadNumbers(value, item.v, width))
    return Report(kTypeMismatch);
  // 50 assigned to D3 is kept as 25, and later expressions read 25. LoadHandedOver halves in the
  // same way.
  if (letter == L'D') item.v[0] *= 0.5;
  g_items[name] = item;
  return true;
}

bool Statement() {
  TvxPdfReader& r = Rd();
  std::wstring left;
  if (!Pdf_EvalExpression(left)) return false;
  if (TvxPdf_IsKind(left, L"VIN") && r.look == L'=') {
    // Handed-over values and earlier definitions win: the rest of the line is not read.
    if (ItemExists(left)) return true;
    Pdf_NextChar();
    std::wstring right;
    return Pdf_EvalExpression(right) && StoreItem(left, right);
  }
  if (IsRef(left) && r.look == L'=') {
    Pdf_NextChar();
    std::wstring right;
    return Pdf_EvalExpression(right) && StoreItem(left, right);
  }
  if (TvxPdf_IsKind(left, L"IDF")) {
    static const struct {
      const wchar_t *marker, *banner;
    } kSections[] = {{L"$VAR", L"=== 変数設定ブロック ===\n"},
                     {L"$GEO", L"=== 形状定義ブロック ===\n"},
                     {L"$GIO", L"=== 形状定義ブロック ===\n"},
                     {L"$CON", L"=== 形状描画ブロック ===\n"},
                     {L"$ATR", L"=== 文字、寸法線描画ブロック ===\n"}};
    // A marker shows its heading and sets no mode, so statements are accepted alike in every
    // section. An unknown word falls through to the syntax error below.
    for (const auto& s : kSections)
      if (TvxPdf_Payload(left) == s.marker) {
        Pdf_ShowPanelText(s.banner);
        acutPrintf(L"%s", s.banner);
        return true;
      }
  }
  if (TvxPdf_IsKind(left, L"NUL")) return true;
  return Report(kTvxPdfSyntaxError);
}

// One line of a wide text stream; false at the end of the file (a last line without its line end
// is not a line).
bool ReadLine(FILE* f, std::wstring& line) {
  line.clear();
  for (;;) {
    wint_t c = fgetwc(f);
    if (c == WEOF) return false;
    if (c == L'\n' || c == L'\r') return true;
    line += static_cast<wchar_t>(c);
  }
}

std::wstring TempPrefix() {
  resbuf rb;
  rb.restype = RTNONE;
  std::wstring prefix;
  // The string returned by the host is copied and then released here. On failure the prefix stays
  // empty and pelmar.ret is opened by its bare name.
  if (Tvx_GetVar(L"TEMPPREFIX", &rb) == RTNORM && rb.restype == RTSTR && rb.resval.rstring) {
    prefix = rb.resval.rstring;
    acutDelString(rb.resval.rstring);
  }
  return prefix;
}

// pelmar.ret: a count, then name and value lines. A file shorter than its count keeps what was read.
bool LoadHandedOver() {
  const std::wstring path = TempPrefix() + L"pelmar.ret";
  FILE* f = tvx_wfopen_shared(path.c_str(), L"rt");
  if (!f) {
    Pdf_Message(L"テーブルファイルをオープンできません。");
    return false;
  }
  std::wstring line;
  if (ReadLine(f, line)) {
    long count = std::wcstol(line.c_str(), nullptr, 10);
    std::wstring name, value;
    // A skipped pair still uses up one of the count, so the loop stays in step with the file.
    for (long i = 0; i < count && ReadLine(f, name) && ReadLine(f, value); ++i) {
      if (name.empty() || (name[0] != L'V' && name[0] != L'D')) continue;
      size_t end = 1;
      while (end < name.size() && name[end] >= L'0' && name[end] <= L'9') ++end;
      // The number stops at the first non-digit; one too long for an item name is skipped.
      long number = std::wcstol(name.substr(1, end - 1).c_str(), nullptr, 10);
      double v = std::wcstod(value.c_str(), nullptr);
      // wcstol gives LONG_MAX for digits that overflow, so this one test catches them too.
      if (number > kMaxItemNumber || !std::isfinite(v)) continue;
      Item item;
      item.v[0] = name[0] == L'D' ? v * 0.5 : v;
      g_items[ItemName(name[0], number)] = item;
    }
  }
  fclose(f);
  return true;
}

}  // namespace

PdfRunState& Pdf_State() {
  return g_state;
}

wchar_t Pdf_NextChar() {
  return TvxPdf_NextChar(Rd());
}

bool Pdf_MakeNumber(double value, std::wstring& out) {
  return Pdf_MakeValue(L"NUM", &value, 1, out);
}

// Keeps NaN and infinity out of the value strings. It reports at the reader's current column,
// whereas Pdf_Result points at the built-in's name.
bool Pdf_MakeValue(const wchar_t* kind, const double* numbers, int count, std::wstring& out) {
  for (int i = 0; i < count; ++i)
    if (!std::isfinite(numbers[i])) return Report(kPdfOutOfRange);
  out = TvxPdf_Format(kind, numbers, count);
  return true;
}

// Never returns 0, so DSCL can divide by it: a DIMSCALE of 50 gives DSCL 0.02, and a setting that
// is 0 or unreadable counts as 1.
double Pdf_DimScale() {
  resbuf rb;
  if (acedGetVar(L"DIMSCALE", &rb) == RTNORM && rb.restype == RTREAL && rb.resval.rreal != 0 &&
      std::isfinite(rb.resval.rreal))
    return rb.resval.rreal;
  return 1.0;
}

bool Pdf_ItemValue(const std::wstring& ref, std::wstring& out) {
  // The name is copied out before out is written, so ref and out may be the same string, as they
  // are in Pdf_ReadArgs.
  std::wstring name = TvxPdf_Payload(ref);
  auto it = g_items.find(name);
  if (it == g_items.end()) return Report(kUndefined);
  wchar_t letter = name[0];
  out = TvxPdf_Format(ItemKind(letter), it->second.v, ItemWidth(letter));
  return true;
}

// Adds terms from left to right: 5-2+1 runs through 5 and 3 to 4. A leading sign works because the
// empty term before it adds nothing, and as Power binds first, -2^2 is -4.
bool Pdf_EvalExpression(std::wstring& value) {
  double sum = 0, sign = 1;
  bool numeric = false;
  std::wstring term;
  for (;;) {
    if (!Term(term)) return false;
    if (TvxPdf_IsNumber(term)) {
      sum += sign * NumberOf(term);
      numeric = true;
    }
    wchar_t c = Rd().look;
    if (c != L'+' && c != L'-') break;
    sign = c == L'+' ? 1 : -1;
    Pdf_NextChar();
  }
  if (numeric) return Pdf_MakeNumber(sum, value);
  // Without any number the last term is handed on as it is, which is how points, texts and item
  // references pass through.
  value = term;
  return true;
}

int Pdf_ShowPanelText(const wchar_t* text) {
  resbuf* call = acutBuildList(RTSTR, L"ARXCMD_SETTEXT", RTSTR, L"1", RTSTR, text, RTNONE);
  resbuf* reply = nullptr;
  int rc = call ? acedInvoke(call, &reply) : RTERROR;
  acutRelRb(call);
  acutRelRb(reply);
  if (rc != RTNORM) {
    acutPrintf(L"\nError-lodrane40:TvxDrager.arx の呼び出しに失敗しました.");
    return -1;
  }
  return 0;
}

void Pdf_Message(const wchar_t* text) {
  Pdf_ShowPanelText(text);
  acutPrintf(L"%s", text);
  Pdf_ShowPanelText(kPanelReset);
}

void Pdf_SyntaxError(const wchar_t* message) {
  const TvxPdfReader& r = Rd();
  acedTextScr();
  acutPrintf(L"%s\n", r.line.c_str());
  // The caret goes under errCol, held to at most one place past the text.
  acutPrintf(L"%s^\n", std::wstring(std::min(r.errCol, r.line.size()), L' ').c_str());
  acutPrintf(L"%s\n\n\n", message);
  Pdf_Message(L"エラー発生、処理を中止します。");
}

int Pdf_ParseFile(const wchar_t* path, const wchar_t* mode) {
  g_state.mode = std::wcstol(mode ? mode : L"0", nullptr, 10);
  g_state.path = path ? path : L"";
  g_state.rd = TvxPdfReader();
  FILE* f = _wfopen(g_state.path.c_str(), L"rt");
  if (!f) {
    Pdf_Message(L"読み込みファイルをオープンできません。");
    return RTERROR;
  }
  // The order matters: the last run's items go first, then the handed-over values come in, so that
  // the file's own V and D lines find them defined and leave them alone. Mode 0 takes no values
  // over.
  g_items.clear();
  if (g_state.mode != 0 && !LoadHandedOver()) {
    fclose(f);
    return RTERROR;
  }
  acutPrintf(L"\n");
  std::wstring line;
  int result = RTNORM;
  while (ReadLine(f, line)) {
    if (line.size() > kMaxLine) {
      g_state.rd.line = line;
      // Start has not run for this line, so the reader is filled by hand for the report. The caret
      // lands under the first character over the limit.
      g_state.rd.errCol = kMaxLine;
      Pdf_SyntaxError(kTvxPdfSyntaxError);
      result = RTERROR;
      break;
    }
    g_state.rd.Start(line);
    if (!Statement()) {
      result = RTERROR;
      break;
    }
  }
  Pdf_ShowPanelText(kPanelReset);
  fclose(f);
  return result;
}

// Evaluates count arguments and stops on the closing parenthesis without stepping over it.
// separators may be null or hold one message per argument for a wrong character after it; a null
// entry means kPdfBadArgs.
bool Pdf_ReadArgs(int count, PdfArgs& args, const wchar_t* const* separators) {
  args.value.assign(count, std::wstring());
  args.column.assign(count, 0);
  for (int i = 0; i < count; ++i) {
    // Noted before evaluation moves the reader on, so that a later check can still point at this
    // argument.
    args.column[i] = Rd().lookAt;
    if (!Pdf_EvalExpression(args.value[i])) return false;
    wchar_t wanted = i + 1 < count ? L',' : L')';
    if (Rd().look != wanted) {
      const wchar_t* message = separators && separators[i] ? separators[i] : kPdfBadArgs;
      return Report(message);
    }
    if (IsRef(args.value[i]) && !Pdf_ItemValue(args.value[i], args.value[i])) return false;
    if (i + 1 < count) Pdf_NextChar();
  }
  return true;
}

bool Pdf_ArgError(const PdfArgs& args, int i, const wchar_t* message) {
  Rd().errCol = args.column[i];
  return Report(message);
}

bool Pdf_ArgNumber(const PdfArgs& args, int i, double& value) {
  if (!TvxPdf_IsNumber(args.value[i])) return Pdf_ArgError(args, i, kPdfBadArgKind);
  value = NumberOf(args.value[i]);
  return true;
}

namespace {
bool ArgOf(const PdfArgs& args, int i, const wchar_t* kind, double* v, int n) {
  if (!TvxPdf_IsKind(args.value[i], kind) || !TvxPdf_ReadNumbers(args.value[i], v, n))
    return Pdf_ArgError(args, i, kPdfBadArgKind);
  return true;
}
}  // namespace

bool Pdf_ArgPoint(const PdfArgs& args, int i, double xy[2]) {
  return ArgOf(args, i, L"PNT", xy, 2);
}
bool Pdf_ArgLine(const PdfArgs& args, int i, double abc[3]) {
  return ArgOf(args, i, L"LIN", abc, 3);
}
bool Pdf_ArgCircle(const PdfArgs& args, int i, double xyr[3]) {
  return ArgOf(args, i, L"CIR", xyr, 3);
}
bool Pdf_ArgText(const PdfArgs& args, int i, std::wstring& text) {
  if (!TvxPdf_IsKind(args.value[i], L"TXT")) return Pdf_ArgError(args, i, kPdfBadArgKind);
  text = TvxPdf_Payload(args.value[i]);
  return true;
}

bool Pdf_CallError(const wchar_t* message) {
  Rd().errCol = g_callColumn;
  return Report(message);
}

bool Pdf_Result(const wchar_t* kind, const double* numbers, int count, std::wstring& result) {
  for (int i = 0; i < count; ++i)
    if (!std::isfinite(numbers[i])) return Pdf_CallError(kPdfOutOfRange);
  return Pdf_Finish(TvxPdf_Format(kind, numbers, count), result);
}

bool Pdf_NumberResult(double value, std::wstring& result) {
  return Pdf_Result(L"NUM", &value, 1, result);
}

// Expects the reader on the closing parenthesis, where Pdf_ReadArgs leaves it. Without this step
// the caller would take that ")" for the end of an enclosing group or argument list.
bool Pdf_Finish(const std::wstring& value, std::wstring& result) {
  Pdf_NextChar();
  result = value;
  return true;
}

// The line state PRO swaps out while it reads the user's answer.
TvxPdfReader Pdf_SaveReader() {
  return Rd();
}
// Assigns into the same object, so references to the reader held further up in Primary or
// Statement stay valid. Items and g_callColumn are not part of the copy.
void Pdf_RestoreReader(const TvxPdfReader& saved) {
  Rd() = saved;
}
