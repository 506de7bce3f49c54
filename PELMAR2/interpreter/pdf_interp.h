// The definition-file interpreter: one run at a time on the host's main thread, with module-wide
// state (the line being read, the item tables, the run's layer and insertion base point).
#pragma once

#include <string>
#include <vector>

#include "host.h"
#include "tvx_pdflex.h"

constexpr double kPdfPi = 3.141592653589793;

// Messages of the interpreter and its statements.
extern const wchar_t kPdfBadArgs[];      // "ERR:引き数が不正です。"
extern const wchar_t kPdfBadArgKind[];   // "ERR:引き数のタイプが違います。"
extern const wchar_t kPdfBadInput[];     // "ERR:入力式が不正です。"
extern const wchar_t kPdfOutOfRange[];   // "ERR:引き数の値が範囲外です。"

struct PdfRunState {
  TvxPdfReader rd;
  long mode = 0;
  std::wstring path;
  std::wstring layer;
  double ins[3] = {0, 0, 0};
};
PdfRunState& Pdf_State();

// Runs one definition file: 5100, or -5001 on any failure (reported).
int Pdf_ParseFile(const wchar_t* path, const wchar_t* mode);

// Evaluator and reports. A false result means the failure was reported (or the user cancelled)
// and the statement and the run fail.
bool Pdf_EvalExpression(std::wstring& value);
wchar_t Pdf_NextChar();
void Pdf_SyntaxError(const wchar_t* message);
void Pdf_Message(const wchar_t* text);
int Pdf_ShowPanelText(const wchar_t* text);
// The value as a number; a non-finite one is reported as out of range.
bool Pdf_MakeNumber(double value, std::wstring& out);
bool Pdf_MakeValue(const wchar_t* kind, const double* numbers, int count, std::wstring& out);
// 1/DIMSCALE for DSCL; DIMSCALE itself for the statements that scale by it (1 when unset or 0).
double Pdf_DimScale();
// The value text of a referenced item ("VIN:V00001"...), or a report of an undefined item.
bool Pdf_ItemValue(const std::wstring& ref, std::wstring& out);
// The line state that PRO swaps out while it reads the user's answer.
TvxPdfReader Pdf_SaveReader();
void Pdf_RestoreReader(const TvxPdfReader& saved);

// Built-in statements. A handler runs after its name and "(" were read.
using PdfHandler = bool (*)(std::wstring& result);
struct PdfBuiltin {
  const wchar_t* name;
  PdfHandler handler;
};
// Each family's table, ended by a null name.
extern const PdfBuiltin* const kPdfGeometryBuiltins;
extern const PdfBuiltin kPdfDrawingBuiltins[];
extern const PdfBuiltin kPdfFunctionBuiltins[];

// Arguments of a built-in: each value with the column where it began.
struct PdfArgs {
  std::vector<std::wstring> value;
  std::vector<size_t> column;
};
// Reads `count` arguments, "," after each but the last and ")" after the last; a wrong separator
// after argument i reports separators[i] (null or missing: kPdfBadArgs).
bool Pdf_ReadArgs(int count, PdfArgs& args, const wchar_t* const* separators = nullptr);
bool Pdf_ArgNumber(const PdfArgs& args, int i, double& value);
bool Pdf_ArgPoint(const PdfArgs& args, int i, double xy[2]);
bool Pdf_ArgLine(const PdfArgs& args, int i, double abc[3]);
bool Pdf_ArgCircle(const PdfArgs& args, int i, double xyr[3]);
bool Pdf_ArgText(const PdfArgs& args, int i, std::wstring& text);
// Ends a handler: reads the character after ")" and gives the result.
bool Pdf_Finish(const std::wstring& value, std::wstring& result);
// Ends a handler with a computed value; a coordinate or number that is not finite fails the
// statement as out of range.
bool Pdf_Result(const wchar_t* kind, const double* numbers, int count, std::wstring& result);
bool Pdf_NumberResult(double value, std::wstring& result);
// Reports a failure of the built-in being run with the caret under its name.
bool Pdf_CallError(const wchar_t* message);
// Reports `message` with the caret under argument i.
bool Pdf_ArgError(const PdfArgs& args, int i, const wchar_t* message);
