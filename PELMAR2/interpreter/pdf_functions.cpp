// Maths functions, the prompt PRO and the trace PRN.
#include <cmath>
#include <cwchar>

#include "pdf_interp.h"

namespace {

double Rad(double degrees) {
  return degrees * kPdfPi / 180.0;
}
double Deg(double radians) {
  return radians * 180.0 / kPdfPi;
}

struct Unary {
  const wchar_t* name;
  double (*apply)(double);
  bool (*inRange)(double);
};

bool Any(double) {
  return true;
}

const Unary kUnary[] = {
    {L"ABS", [](double x) { return std::fabs(x); }, Any},
    {L"CEIL", [](double x) { return std::ceil(x); }, Any},
    {L"FLOOR", [](double x) { return std::floor(x); }, Any},
    {L"SQRT", [](double x) { return std::sqrt(x); }, [](double x) { return x >= 0; }},
    {L"EXP", [](double x) { return std::exp(x); }, Any},
    {L"LOG", [](double x) { return std::log(x); }, Any},
    {L"LOG10", [](double x) { return std::log10(x); }, Any},
    {L"SIN", [](double x) { return std::sin(Rad(x)); }, Any},
    {L"COS", [](double x) { return std::cos(Rad(x)); }, Any},
    {L"TAN", [](double x) { return std::tan(Rad(x)); }, Any},
    {L"SINH", [](double x) { return std::sinh(Rad(x)); }, Any},
    {L"COSH", [](double x) { return std::cosh(Rad(x)); }, Any},
    {L"TANH", [](double x) { return std::tanh(Rad(x)); }, Any},
    {L"ASIN", [](double x) { return Deg(std::asin(x)); }, [](double x) { return std::fabs(x) <= 1; }},
    {L"ACOS", [](double x) { return Deg(std::acos(x)); }, [](double x) { return std::fabs(x) <= 1; }},
    {L"ATAN", [](double x) { return Deg(std::atan(x)); }, Any},
    {L"DTR", [](double x) { return x / 180.0 * kPdfPi; }, Any},
    {L"RTD", [](double x) { return x / kPdfPi * 180.0; }, Any},
};


bool RunUnary(const Unary& f, std::wstring& result) {
  PdfArgs a;
  double x;
  if (!Pdf_ReadArgs(1, a) || !Pdf_ArgNumber(a, 0, x)) return false;
  if (!f.inRange(x)) return Pdf_ArgError(a, 0, kPdfOutOfRange);
  // A non-finite result (LOG(0), an overflow) is out of range as well.
  return Pdf_NumberResult(f.apply(x), result);
}

template <int I>
bool UnaryAt(std::wstring& result) {
  return RunUnary(kUnary[I], result);
}

bool Atan2(std::wstring& result) {
  PdfArgs a;
  double y, x;
  if (!Pdf_ReadArgs(2, a) || !Pdf_ArgNumber(a, 0, y) || !Pdf_ArgNumber(a, 1, x)) return false;
  if (std::fabs(y) < 1e-6 && std::fabs(x) < 1e-6) return Pdf_ArgError(a, 0, kPdfOutOfRange);
  return Pdf_NumberResult(Deg(std::atan2(y, x)), result);
}

bool Fmod(std::wstring& result) {
  PdfArgs a;
  double x, y;
  if (!Pdf_ReadArgs(2, a) || !Pdf_ArgNumber(a, 0, x) || !Pdf_ArgNumber(a, 1, y)) return false;
  return Pdf_NumberResult(std::fmod(x, y), result);
}

// PRO(prompt, default): the user's answer is an expression of its own, read in the line buffer.
bool Pro(std::wstring& result) {
  PdfArgs a;
  std::wstring prompt;
  double def;
  if (!Pdf_ReadArgs(2, a) || !Pdf_ArgText(a, 0, prompt) || !Pdf_ArgNumber(a, 1, def)) return false;
  TvxPdfReader saved = Pdf_SaveReader();
  wchar_t text[64];
  std::swprintf(text, 64, L"%g", def);
  std::wstring shown = prompt + L"<" + text + L">";
  wchar_t answer[133] = L"";
  int rc = acedGetString(0, shown.c_str(), answer, 133);
  if (rc == RTCAN) return false;  // Esc ends the run without a report
  if (rc != RTNORM && rc != RTINPUTTRUNCATED) answer[0] = 0;
  Pdf_State().rd.Start(answer);
  std::wstring value;
  if (!Pdf_EvalExpression(value)) return false;
  double number = def;
  if (TvxPdf_IsNumber(value)) {
    TvxPdf_ReadNumbers(value, &number, 1);
  } else if (!TvxPdf_IsKind(value, L"NUL")) {
    Pdf_SyntaxError(kPdfBadInput);
    return false;
  }
  Pdf_RestoreReader(saved);
  if (!Pdf_MakeNumber(number, result)) return false;
  // PRO stands last on its line: what follows its ")" is not read.
  Pdf_State().rd.pos = Pdf_State().rd.line.size();
  Pdf_NextChar();
  return true;
}

bool Prn(std::wstring& result) {
  std::wstring value;
  if (!Pdf_EvalExpression(value)) return false;
  acutPrintf(L"%s\n", Pdf_State().rd.line.c_str());
  acutPrintf(L"%s\n", value.c_str());
  return Pdf_Finish(L"NULL", result);
}

}  // namespace

const PdfBuiltin kPdfFunctionBuiltins[] = {
    {L"ABS", UnaryAt<0>},    {L"CEIL", UnaryAt<1>},  {L"FLOOR", UnaryAt<2>}, {L"SQRT", UnaryAt<3>},
    {L"EXP", UnaryAt<4>},    {L"LOG", UnaryAt<5>},   {L"LOG10", UnaryAt<6>}, {L"SIN", UnaryAt<7>},
    {L"COS", UnaryAt<8>},    {L"TAN", UnaryAt<9>},   {L"SINH", UnaryAt<10>}, {L"COSH", UnaryAt<11>},
    {L"TANH", UnaryAt<12>},  {L"ASIN", UnaryAt<13>}, {L"ACOS", UnaryAt<14>}, {L"ATAN", UnaryAt<15>},
    {L"DTR", UnaryAt<16>},   {L"RTD", UnaryAt<17>},  {L"ATAN2", Atan2},      {L"FMOD", Fmod},
    {L"PRO", Pro},           {L"PRN", Prn},          {nullptr, nullptr}};
