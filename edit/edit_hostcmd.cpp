/*
 * Builds a resbuf chain token by token and runs it as a host command through acedCmdS, with small
 * helpers for fixed commands, coordinates and system variables. The builder methods return the
 * object itself, so a command is written as one chained expression ending in Run. Run brackets the
 * call in the current drawing's record to learn whether the command was cancelled. The chain
 * belongs to the builder and is released by its destructor.
 */
#include "edit_hostcmd.h"

#include "edit_docdata.h"
#include "tvx_numeric.h"

TvxTokens::~TvxTokens() {
  if (m_pHead) acutRelRb(m_pHead);
}

// Takes ownership of rb. Null, as from a failed acutBuildList, is skipped and leaves the chain as
// it was.
resbuf* TvxTokens::Append(resbuf* rb) {
  if (!rb) return nullptr;
  if (m_pTail)
    m_pTail->rbnext = rb;
  else
    m_pHead = rb;
  // rb may itself be a chain, such as the four nodes from Pick, so the tail moves on to its last
  // node; otherwise the next Append would cut off the rest.
  m_pTail = rb;
  while (m_pTail->rbnext) m_pTail = m_pTail->rbnext;
  return rb;
}

TvxTokens& TvxTokens::Str(const TCHAR* text) {
  Append(acutBuildList(RTSTR, text, 0));
  return *this;
}

TvxTokens& TvxTokens::Point(const AcGePoint3d& p) {
  ads_point pt = {p.x, p.y, p.z};
  Append(acutBuildList(RT3DPOINT, pt, 0));
  return *this;
}

TvxTokens& TvxTokens::Entity(const ads_name entity) {
  Append(acutBuildList(RTENAME, entity, 0));
  return *this;
}

TvxTokens& TvxTokens::Set(const ads_name ss) {
  Append(acutBuildList(RTPICKS, ss, 0));
  return *this;
}

TvxTokens& TvxTokens::Real(double value) {
  Append(acutBuildList(RTREAL, value, 0));
  return *this;
}

// The entity and point go between RTLB and RTLE as one list, the form of an entsel result, so the
// command receives the object together with the place it was picked.
TvxTokens& TvxTokens::Pick(const ads_name entity, const AcGePoint3d& p) {
  ads_point pt = {p.x, p.y, p.z};
  Append(acutBuildList(RTLB, RTENAME, entity, RT3DPOINT, pt, RTLE, 0));
  return *this;
}

// A cancel seen by the editor reactor overrides the status of acedCmdS with RTCAN. Without a
// current drawing the plain status is returned.
int TvxTokens::Run() {
  CDocData* data = Tvx_CurDocData();
  if (data) data->BeginHostCommand();
  int status = acedCmdS(m_pHead);
  if (data) {
    data->EndHostCommand();
    if (data->IsHostCommandCancelled()) status = RTCAN;
  }
  return status;
}

int Tvx_RunUndo(const TCHAR* option) {
  // The temporary lives until the end of the full expression, so its chain is still valid while
  // the command runs.
  return TvxTokens().Str(L"UNDO").Str(option).Run();
}

int Tvx_RunU() {
  return TvxTokens().Str(L"U").Run();
}

int Tvx_RunBreak(const ads_name entity, const AcGePoint3d& p1, const AcGePoint3d& p2) {
  return TvxTokens().Str(L"_.BREAK").Entity(entity).Str(L"F").NonPoint(p1).NonPoint(p2).Run();
}

void Tvx_ShowStatusText(const TCHAR* text) {
  if (CMDIFrameWnd* frame = acedGetAcadFrame()) frame->SetMessageText(text);
}

AcGePoint3d Tvx_ToUcs(const AcGePoint3d& wcs) {
  ads_point in = {wcs.x, wcs.y, wcs.z}, out;
  Tvx_WcsToUcs(out, in);
  return AcGePoint3d(out[0], out[1], out[2]);
}

AcGePoint3d Tvx_ToWcs(const AcGePoint3d& ucs) {
  ads_point in = {ucs.x, ucs.y, ucs.z}, out;
  Tvx_UcsToWcs(out, in);
  return AcGePoint3d(out[0], out[1], out[2]);
}

bool Tvx_LastEntity(ads_name out) {
  return acdbEntLast(out) == RTNORM;
}

// Integer values are widened, so a short 3 comes back as 3.0. Strings, points and unreadable
// variables give def.
double Tvx_GetRealVar(const TCHAR* name, double def) {
  resbuf rb{};
  if (acedGetVar(name, &rb) != RTNORM) return def;
  if (rb.restype == RTREAL) return rb.resval.rreal;
  if (rb.restype == RTSHORT) return rb.resval.rint;
  if (rb.restype == RTLONG) return static_cast<double>(rb.resval.rlong);
  // acedGetVar allocates the string, so it has to be freed even though it is not used.
  if (rb.restype == RTSTR) acutDelString(rb.resval.rstring);
  return def;
}

CString Tvx_LastPromptText() {
  resbuf rb{};
  CString text;
  if (acedGetVar(L"LASTPROMPT", &rb) == RTNORM && rb.restype == RTSTR) {
    // The text is copied before the buffer is freed. On failure the result stays empty.
    text = rb.resval.rstring;
    acutDelString(rb.resval.rstring);
  }
  return text;
}

// Sends a single RTNONE node from the stack, so there is nothing to release. It bypasses
// TvxTokens::Run and leaves the record's cancel state unchanged.
void Tvx_EndPendingCommand() {
  resbuf none{};
  none.restype = RTNONE;
  acedCmdS(&none);
}
