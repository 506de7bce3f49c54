// The module's calls into the host application's automation object, by dispatch id. Each one takes
// its own reference and releases it before it returns; a failing call does nothing more.
#pragma once

#include "host.h"
#include "mfc/host_automation.h"
#include "win/oleauto.h"

// The application's dispatch interface with a reference of the caller's; null when there is none.
IDispatch* Tvx_AttachAcadApplication();
// The application's active document (property 5), a reference of the caller's; null on failure.
IDispatch* Tvx_GetActiveDocumentProperty(IDispatch* app);
// Document method 43 (audit) with one boolean.
HRESULT Tvx_DocInvoke43(IDispatch* doc, bool fix);
// Document method 58 (close) with its two arguments.
HRESULT Tvx_DocInvoke58(IDispatch* doc, const VARIANT& save, const VARIANT& name);
// Application method 24, no arguments: the common library's call of it.
void Tvx_AppInvoke24();
// Audits the active document with error fixing; 1 when the document was reached.
int Tvx_AuditActiveDocument();
// The common setting "BalloonRepair" to "0".
void Tvx_BalloonRepairOff();
