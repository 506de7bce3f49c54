// What the settings hub asks of the host, in one place: the profile, the current and open
// documents, the document manager's reactor list and the command line.
#pragma once

#include <vector>

#include "mfc/cstring.h"

class AcApDocument;
class AcApDocManagerReactor;

// CPROFILE, or "TvxStd" when it cannot be read as text or is empty.
CString Tvx_HostProfileName();
AcApDocument* Tvx_HostCurrentDocument();
std::vector<AcApDocument*> Tvx_HostOpenDocuments();
void Tvx_HostAddDocReactor(AcApDocManagerReactor* reactor);
void Tvx_HostRemoveDocReactor(AcApDocManagerReactor* reactor);
void Tvx_HostPrint(const wchar_t* text);
