// Starting an outside program and waiting for it while the host stays responsive: the program's
// path in double quotes (and the parameters after a blank) as its command line, up to 20000 ms for
// it to be ready for input, then one window message of the host's thread dispatched per turn
// until its exit code is no longer STILL_ACTIVE (between turns the thread sleeps until the program
// ends or a message arrives), its handles released and the document window brought forward.
#pragma once

#include "host.h"

struct TvxRunOptions {
  const TCHAR* parameters = nullptr;  // null: the quoted path alone
  bool pathAsApplication = false;     // also CreateProcessW's application name
  WORD show = SW_SHOWNORMAL;          // the start-up information's show command
  DWORD creationFlags = 0;
};

// -1 when the program cannot be started (nothing is shown); else the result of bringing the
// document window to the foreground.
int Tvx_StartAndWait(const TCHAR* program, const TvxRunOptions& options = {});
