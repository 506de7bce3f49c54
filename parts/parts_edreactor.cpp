#include "parts_docdata.h"
#include "parts_module.h"
#include "parts_settings.h"
#include "tvx_settings.h"

namespace {

bool IsRefClose(const ACHAR* cmdStr) {
  return cmdStr && _wcsicmp(cmdStr, L"REFCLOSE") == 0;
}

// The repair at load leaves Busy set for the start-up LISP; its end, or the first command when no
// start-up LISP runs, lets the drawing's changes be tracked again.
void EndRepairedAtLoad(CDocData* data) {
  if (!data || !data->RepairedAtLoad) return;
  data->Busy = false;
  data->RepairedAtLoad = 0;
}

}  // namespace

void CTvxEditorReactor::commandWillStart(const ACHAR* cmdStr) {
  if (IsRefClose(cmdStr)) Tvx_SetRefCloseCheck(true);
  EndRepairedAtLoad(Tvx_CurDocData());
}

void CTvxEditorReactor::OnCommandDone(const ACHAR* cmdStr) {
  if (IsRefClose(cmdStr)) Tvx_SetRefCloseCheck(false);
  if (CDocData* data = Tvx_CurDocData()) data->ProcessPending();
}

void CTvxEditorReactor::commandEnded(const ACHAR* cmdStr) {
  OnCommandDone(cmdStr);
}

void CTvxEditorReactor::commandCancelled(const ACHAR* cmdStr) {
  OnCommandDone(cmdStr);
}

void CTvxEditorReactor::commandFailed(const ACHAR* cmdStr) {
  OnCommandDone(cmdStr);
}

void CTvxEditorReactor::lispWillStart(const ACHAR* firstLine) {
  m_strLispLine = firstLine ? firstLine : L"";
}

void CTvxEditorReactor::lispEnded() {
  if (m_strLispLine.CompareNoCase(L"s::startup") == 0 && Tvx_IsBalloonRepairRequested())
    EndRepairedAtLoad(Tvx_CurDocData());
  m_strLispLine.Empty();
  if (CDocData* data = Tvx_CurDocData()) data->ProcessPending();
}
