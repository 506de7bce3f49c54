/*
 * Builds the command lines that open one drawing and run the conversion on it.
 */
#include "cnv_script.h"

#include "tvx_runfiles.h"

CString Cnv_BatchScriptLines(const CString& path, bool answerReadOnly) {
  CString quoted;
  if (!Tvx_QuotedScriptLine(path, &quoted)) return CString();
  return L"_.OPEN\n" + quoted + L"\n" + (answerReadOnly ? L"Y\n" : L"") + L"TVX_TOACAD2\n";
}
