/*
 * Calls the host's automation objects by numeric dispatch id, with no lookup by name. InvokeById
 * makes the raw call for both the property and the document methods, and Tvx_AuditActiveDocument
 * chains application, document and audit, giving up each reference as soon as the next step no
 * longer needs it.
 */
#include "host_automation_calls.h"

#include "tvx_numeric.h"
#include "tvx_settings.h"

namespace {

HRESULT InvokeById(IDispatch* target, DISPID id, WORD flags, VARIANT* args, UINT count, VARIANT* result) {
  if (!target) return E_POINTER;
  DISPPARAMS params{count ? args : nullptr, nullptr, count, 0};
  EXCEPINFO excep{};
  HRESULT hr = target->Invoke(id, IID_NULL, LOCALE_SYSTEM_DEFAULT, flags, &params, result, &excep, nullptr);
  // A raised exception may fill these strings, and they are then the caller's to free.
  // SysFreeString accepts null, so the zeroed structure needs no tests.
  SysFreeString(excep.bstrSource);
  SysFreeString(excep.bstrDescription);
  SysFreeString(excep.bstrHelpFile);
  return hr;
}

}  // namespace

IDispatch* Tvx_AttachAcadApplication() {
  return acedGetIDispatch(true);
}

IDispatch* Tvx_GetActiveDocumentProperty(IDispatch* app) {
  VARIANT result;
  VariantInit(&result);
  if (FAILED(InvokeById(app, 5, DISPATCH_PROPERTYGET, nullptr, 0, &result))) return nullptr;
  // A successful call that yields no object counts as a failure, and whatever the variant holds is
  // freed.
  if (result.vt != VT_DISPATCH || !result.pdispVal) {
    VariantClear(&result);
    return nullptr;
  }
  return result.pdispVal;  // the result's reference goes to the caller
}

HRESULT Tvx_DocInvoke43(IDispatch* doc, bool fix) {
  VARIANT arg;
  VariantInit(&arg);
  arg.vt = VT_BOOL;
  arg.boolVal = fix ? VARIANT_TRUE : VARIANT_FALSE;
  return InvokeById(doc, 43, DISPATCH_METHOD, &arg, 1, nullptr);
}

HRESULT Tvx_DocInvoke58(IDispatch* doc, const VARIANT& save, const VARIANT& name) {
  VARIANT args[2];  // in reverse order
  // These are shallow copies: the caller's variants still own their contents, so the copies must
  // not be cleared here.
  args[0] = name;
  args[1] = save;
  return InvokeById(doc, 58, DISPATCH_METHOD, args, 2, nullptr);
}

void Tvx_AppInvoke24() {
  Tvx_InvokeAcadAppMethod();
}

int Tvx_AuditActiveDocument() {
  IDispatch* app = Tvx_AttachAcadApplication();
  if (!app) return 0;
  IDispatch* doc = Tvx_GetActiveDocumentProperty(app);
  app->Release();
  if (!doc) return 0;
  Tvx_DocInvoke43(doc, true);
  doc->Release();
  return 1;
}

void Tvx_BalloonRepairOff() {
  Tvx_SetCfgCmnStr(L"BalloonRepair", L"0");
}
