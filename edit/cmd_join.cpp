/*
 * Joins a base element and further elements into one polyline by driving the host's PEDIT. The run
 * takes the base from an implied selection of one element or asks for it; Join then checks its
 * entity data, has the other elements selected if the set holds fewer than two, and feeds
 * everything to PEDIT. The command echo and PICKFIRST are changed for the length of the run and
 * put back near its end, after the pending command has been closed.
 */
#include "cmd_join.h"

#include "detail_clip.h"
#include "edit_commands.h"
#include "edit_hostcmd.h"
#include "tvx_dlgdriver.h"
#include "tvx_numeric.h"

namespace {

CDrag* g_pCurrent = nullptr;

const TCHAR kBasePrompt[] = L"\n基準になる図形を指示 :";

void EndPendingCommand() {
  resbuf none{};
  // A list with RTNONE alone carries no answer, so it closes a command that is still waiting
  // instead of replying to it.
  none.restype = RTNONE;
  acedCmdS(&none);
}

}  // namespace

CFuncJOIN::CFuncJOIN() {
  BeginJob(&g_pCurrent, kDragUsePrompt);
}

int CFuncJOIN::Join(ads_name ss) {
  resbuf* data = acdbEntGet(m_base);
  if (!data) return 0;
  bool polyline = false, refused = false;
  int flags = 0;
  for (resbuf* rb = data; rb; rb = rb->rbnext) {
    if (rb->restype == 0 && rb->resval.rstring) {
      CString type = rb->resval.rstring;
      if (type == L"POLYLINE" || type == L"LWPOLYLINE") {
        polyline = true;
      } else if (type == L"CIRCLE") {
        acutPrintf(L"\n円は選択できません.");
        refused = true;
      } else if (type == L"INSERT") {
        acutPrintf(L"\nこの図形は複合図形なので分解する必要があります.");
        refused = true;
      }
    } else if (rb->restype == 70) {
      flags = rb->resval.rint;
    }
  }
  // Only a plain closed polyline is refused: other flags (line-type generation...) let PEDIT decide.
  if (polyline && flags == 1) {
    acutPrintf(L"\nこの図形は閉じたポリラインなので分解する必要があります.");
    refused = true;
  }
  acutRelRb(data);
  if (refused) return 0;
  // A single implied element is already the base, so a set of one or none is dropped and the
  // elements to join are asked for. A cancelled selection returns 0 before PEDIT starts.
  if (Tvx_SsCount(ss) < 2) {
    if (ss[0] || ss[1]) acedSSFree(ss);
    ss[0] = ss[1] = 0;
    ArxCmdSetText(L"\n第1要素に結合する要素を指示 :");
    ArxCmdNotifyNULL(1);
    int rc = acedSSGet(nullptr, nullptr, nullptr, nullptr, ss);
    ArxCmdNotifyNULL(0);
    if (rc != RTNORM) return 0;
  }
  TvxTokens pedit;
  pedit.Str(L".PEDIT").Entity(m_base);
  // PEDIT asks whether a line or arc should become a polyline and takes Y for it; a polyline base
  // gets no such question.
  if (!polyline) pedit.Str(L"Y");
  int rc = pedit.Str(L"J").Set(ss).Str(L"").Str(L"X").Run();
  acedSSFree(ss);
  ss[0] = ss[1] = 0;
  return rc == RTNORM ? 1 : 0;
}

int CFuncJOIN::Run() {
  g_pCurrent = this;
  int echo = 1;
  Tvx_SetCmdEcho(&echo, 0);
  ads_name implied = {0, 0};
  bool hasImplied = acedSSGet(L"I", nullptr, nullptr, nullptr, implied) == RTNORM;
  bool hasBase = false;
  // -1 marks PICKFIRST as untouched; any other value is set back after the joining.
  int pickfirst = -1;
  if (hasImplied && Tvx_SsCount(implied) == 1) {
    hasBase = acedSSName(implied, 0, m_base) == RTNORM;
    if (Tvx_GetShortVar(L"PICKFIRST", 0) != 0) {
      pickfirst = Tvx_GetShortVar(L"PICKFIRST", 1);
      Tvx_SetShortVar(L"PICKFIRST", 0);
    }
  } else if (hasImplied) {
    acedSSFree(implied);
    implied[0] = implied[1] = 0;
    hasImplied = false;
  }
  if (!hasBase) {
    ArxCmdSetText(kBasePrompt);
    ArxCmdNotifyNULL(1);
    ads_point picked;
    hasBase = acedEntSel(kBasePrompt, m_base, picked) == RTNORM;
    ArxCmdNotifyNULL(0);
  }
  if (hasBase) {
    acedRedraw(m_base, 3);
    // Join frees the set it was given (the implied selection, or the one it makes itself).
    if (Join(implied) > 0) acedPrompt(L"\nポリラインとして結合完了");
    hasImplied = false;
  }
  EndPendingCommand();
  if (pickfirst >= 0) Tvx_SetShortVar(L"PICKFIRST", pickfirst);
  if (hasImplied) acedSSFree(implied);
  if (hasBase) acedRedraw(m_base, 4);
  acedRestoreStatusBar();
  Tvx_RestoreCmdEcho(echo);
  g_pCurrent = nullptr;
  return RTNORM;
}

void Tvx_CmdJoin() {
  auto* work = new CFuncJOIN();
  work->Run();
  delete work;
}
