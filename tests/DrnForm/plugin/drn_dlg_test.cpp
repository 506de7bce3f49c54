// A test plug-in that opens the frame attribute dialogs, which no command of the product opens:
// DRNTEST_ATTDLG runs the detail dialog, DRNTEST_AFDLG the assignment dialog, each on the current
// drawing's frame attribute set with the frame items typed at the prompt. When the session ends it
// lists every open document's register values, which a fetch's script gives documents after the
// session's own script has been replaced by it.
#include "drn_atrdlg.h"
#include "drn_frame_items.h"
#include "tvx_bind.h"

namespace {

const TCHAR kGroup[] = L"DRNTEST_COMMANDS";

bool Prepare(ATR_FRAME& frame) {
  frame.Collect(0);
  TCHAR items[512] = L"";
  if (acedGetString(1, L"\n項目: ", items) != RTNORM) return false;
  Drn_ReadFrameItems(items, frame.list1, frame.list2);
  return true;
}

CWnd* Parent() {
  return acedGetAcadFrame();
}

void CmdAttDlg() {
  ATR_FRAME frame;
  if (!Prepare(frame)) return;
  CAttDlg dlg(Parent(), &frame);
  dlg.DoModal();
  acutPrintf(L"\nresult=%d", dlg.m_nResult);
  if (dlg.m_nResult != 1) return;
  for (const ATR_DT& r : frame.attributes)
    acutPrintf(L"\n%s=%s", static_cast<const TCHAR*>(r.tag), static_cast<const TCHAR*>(r.value));
}

void CmdAfDlg() {
  ATR_FRAME frame;
  if (!Prepare(frame)) return;
  CAfDlg dlg(&frame, Parent());
  dlg.DoModal();
  acutPrintf(L"\nresult=%d", dlg.m_nResult);
  acutPrintf(L"\nassign=%s", static_cast<const TCHAR*>(frame.assignText));
  if (frame.hasAssign) {
    int n = 0;
    for (CString row : frame.assign.list) {
      row.Replace(L"\n", L"|");
      acutPrintf(L"\nrow%02d=%s", n++, static_cast<const TCHAR*>(row));
    }
  }
  if (dlg.m_nResult != -1 && frame.hasAssign) Atr_SaveAssignSettings(frame.assign);
}

// "[doc NAME id=.. mdb=.. fn=..]" of each open document ("-" for a value it does not have).
void ListDocuments() {
  AcApDocumentIterator* it = acDocManager->newAcApDocumentIterator();
  for (; it && !it->done(); it->step()) {
    CString line = L"\n[doc " + Tvx_GetFileTitle(it->document()->fileName());
    for (const TCHAR* key : {L"DrnID", L"DrnMDB", L"DrnFN"}) {
      TCHAR value[256] = L"";
      if (thunk_tvx_getcfgLoc(it->document(), key, value, L"") != 1 || !value[0]) wcscpy(value, L"-");
      line += CString(L" ") + (key + 3) + L"=" + value;
    }
    acutPrintf(L"%s]", static_cast<const TCHAR*>(line));
  }
  delete it;
}

}  // namespace

TVX_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  auto* stack = AcEdCommandStack::cast(acrxSysRegistry()->at(ACRX_COMMAND_DOCK_NAME));
  switch (msg) {
    case AcRx::kInitAppMsg:
      acrxDynamicLinker->unlockApplication(appId);
      acrxDynamicLinker->registerAppMDIAware(appId);
      if (stack) {
        stack->addCommand(kGroup, L"DRNTEST_ATTDLG", L"DRNTEST_ATTDLG", 0, reinterpret_cast<AcRxFunctionPtr>(&CmdAttDlg),
                          nullptr, -1, nullptr, nullptr);
        stack->addCommand(kGroup, L"DRNTEST_AFDLG", L"DRNTEST_AFDLG", 0, reinterpret_cast<AcRxFunctionPtr>(&CmdAfDlg),
                          nullptr, -1, nullptr, nullptr);
      }
      break;
    case AcRx::kPreQuitMsg:
      ListDocuments();
      break;
    case AcRx::kUnloadAppMsg:
    case AcRx::kQuitMsg:
      if (stack) stack->removeGroup(kGroup);
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}
