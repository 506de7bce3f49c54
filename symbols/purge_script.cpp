// The batch purge's script lines for one drawing.
#include "cmd_purge.h"
#include "tvx_runfiles.h"

CString Tvx_PurgeScriptLines(const CString& folder, const CString& name) {
  CString quoted;
  if (!Tvx_QuotedScriptLine(folder + name, &quoted)) return CString();
  return L"_.OPEN\n" + quoted + L"\n" + L"TVX_PURGEM\n" + L"_.SAVE\n\n" + L"_.CLOSE\n";
}
