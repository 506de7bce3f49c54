#include "drn_script.h"

#include "tvx_runfiles.h"

CString Drn_OpenScriptLines(const CString& path, bool answerReadOnly) {
  CString quoted;
  if (!Tvx_QuotedScriptLine(path, &quoted)) return CString();
  return L"_.OPEN\n" + quoted + L"\n" + (answerReadOnly ? L"Y\n" : L"");
}
