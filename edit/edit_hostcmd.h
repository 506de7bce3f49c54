// Running the host's own commands from the editing commands: token lists, each point preceded by
// "NON" where the caller asks, the document record's host-command marks around every call.
#pragma once

#include <vector>

#include "host.h"
#include "tvx_sysvars.h"

class TvxTokens {
 public:
  TvxTokens() = default;
  ~TvxTokens();
  TvxTokens(const TvxTokens&) = delete;
  TvxTokens& operator=(const TvxTokens&) = delete;

  TvxTokens& Str(const TCHAR* text);
  TvxTokens& Point(const AcGePoint3d& ucsPoint);
  TvxTokens& NonPoint(const AcGePoint3d& ucsPoint) { return Str(L"NON").Point(ucsPoint); }
  TvxTokens& Entity(const ads_name entity);
  TvxTokens& Set(const ads_name ss);
  TvxTokens& Real(double value);
  // An entity with its pick point, as an object pick: (entity point).
  TvxTokens& Pick(const ads_name entity, const AcGePoint3d& ucsPoint);
  // Runs the list with acedCmdS between the record's Begin/EndHostCommand; RTCAN also when the
  // module's reactor saw the host command cancelled.
  int Run();

 private:
  resbuf* Append(resbuf* rb);
  resbuf* m_pHead = nullptr;
  resbuf* m_pTail = nullptr;
};

// The common shapes.
int Tvx_RunUndo(const TCHAR* option);  // "BE", "E"
int Tvx_RunU();
// "_.BREAK" entity "F" "NON" p1 "NON" p2.
int Tvx_RunBreak(const ads_name entity, const AcGePoint3d& p1, const AcGePoint3d& p2);
// Shows a text in the host's status bar.
void Tvx_ShowStatusText(const TCHAR* text);
// World <-> current UCS.
AcGePoint3d Tvx_ToUcs(const AcGePoint3d& wcs);
AcGePoint3d Tvx_ToWcs(const AcGePoint3d& ucs);
// The drawing's last entity (true when there is one).
bool Tvx_LastEntity(ads_name out);
// System variables as reals (a short reads as its value; setting them is common's Tvx_SetRealVar)
// and LASTPROMPT's text.
double Tvx_GetRealVar(const TCHAR* name, double def);
CString Tvx_LastPromptText();
// Ends (cancels) a host command that is still waiting for input.
void Tvx_EndPendingCommand();
