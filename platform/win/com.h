// Object creation by name: ProgID lookup, class factories of local servers and instances, served
// in-process by a registry of fake automation servers keyed by ProgID. Tests register servers
// (and tvxcad loads them from a module with --automation); each step of a creation, and each
// GetIDsOfNames and Invoke of an object it made, can be made to fail. Not in the umbrella header.
//
// A ProgID nobody registered is not found (CO_E_CLASSSTRING), as on a machine without the
// product: "Excel.Application" is absent until tvx_com_register_built_servers (tvxcad calls it)
// or a test registers it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "win/oleauto.h"

using CLSID = GUID;
using REFCLSID = const CLSID&;
using LPCLSID = CLSID*;
extern TVX_PLATFORM_API const IID IID_IUnknown;
extern TVX_PLATFORM_API const IID IID_IClassFactory;
TVX_PLATFORM_API bool IsEqualGUID(const GUID& a, const GUID& b);
#define IsEqualIID IsEqualGUID
#define IsEqualCLSID IsEqualGUID

#define CLSCTX_INPROC_SERVER 0x1
#define CLSCTX_INPROC_HANDLER 0x2
#define CLSCTX_LOCAL_SERVER 0x4
#define CLSCTX_REMOTE_SERVER 0x10
#define CLSCTX_SERVER (CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER)
#define CLSCTX_ALL (CLSCTX_SERVER | CLSCTX_INPROC_HANDLER)
#define COINIT_APARTMENTTHREADED 0x2
#define COINIT_MULTITHREADED 0x0

#define E_NOINTERFACE static_cast<HRESULT>(0x80004002)
#define CO_E_NOTINITIALIZED static_cast<HRESULT>(0x800401F0)
#define CO_E_CLASSSTRING static_cast<HRESULT>(0x800401F3)
#define REGDB_E_CLASSNOTREG static_cast<HRESULT>(0x80040154)
#define CLASS_E_NOAGGREGATION static_cast<HRESULT>(0x80040110)
#define CO_E_SERVER_EXEC_FAILURE static_cast<HRESULT>(0x80080005)
#define RPC_E_CALL_REJECTED static_cast<HRESULT>(0x80010001)

struct IClassFactory : IUnknown {
  virtual HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** out) = 0;
  virtual HRESULT LockServer(BOOL lock) = 0;

 protected:
  ~IClassFactory() = default;
};

// Initialisation is counted per process; S_FALSE when already initialised.
TVX_PLATFORM_API HRESULT CoInitialize(void* reserved);
TVX_PLATFORM_API HRESULT CoInitializeEx(void* reserved, DWORD flags);
TVX_PLATFORM_API void CoUninitialize();
TVX_PLATFORM_API HRESULT CLSIDFromProgID(LPCOLESTR progId, LPCLSID clsid);
// Only local and in-process servers (all fakes are served in-process); CO_E_NOTINITIALIZED before
// CoInitialize, REGDB_E_CLASSNOTREG for an unknown class.
TVX_PLATFORM_API HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, void* serverInfo, REFIID iid, void** out);
TVX_PLATFORM_API HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** out);
// The OLE message filter: the settings are kept and answer S_OK.
TVX_PLATFORM_API HRESULT CoRegisterMessageFilter(void* filter, void** previous);

// The framework's OLE support (AfxEnableControlContainer is afxwin.h's).
TVX_PLATFORM_API BOOL AfxOleInit();
TVX_PLATFORM_API void AfxOleTerm(BOOL justRevoke = FALSE);
class TVX_PLATFORM_API COleMessageFilter {
 public:
  void EnableBusyDialog(BOOL enable = TRUE) { m_busyDialog = enable; }
  void EnableNotRespondingDialog(BOOL enable = TRUE) { m_notRespondingDialog = enable; }
  void SetMessagePendingDelay(DWORD ms = 5000) { m_pendingDelay = ms; }
  void SetRetryReply(DWORD reply = 0) { m_retryReply = reply; }
  BOOL m_busyDialog = TRUE, m_notRespondingDialog = TRUE;
  DWORD m_pendingDelay = 5000, m_retryReply = 0;
};
TVX_PLATFORM_API COleMessageFilter* AfxOleGetMessageFilter();

// ---- The registry of fake servers ----

// Makes a new object with one reference held by the caller.
using TvxServerFactory = std::function<IDispatch*()>;
// Registers (or replaces) the server of a ProgID (names compare without case).
TVX_PLATFORM_API void tvx_com_register_server(const std::wstring& progId, TvxServerFactory create);
TVX_PLATFORM_API bool tvx_com_unregister_server(const std::wstring& progId);
// Unregisters every server and clears every failure switch and the initialisation count.
TVX_PLATFORM_API void tvx_com_reset();

// The steps a creation and a use go through.
enum class TvxComStep { kProgId, kClassObject, kCreateInstance, kGetIDsOfNames, kInvoke };
// From now on that step of that ProgID's server fails with hr (S_OK switches it back on). An
// Invoke failure is raised as the server's exception: DISP_E_EXCEPTION with hr in EXCEPINFO.
TVX_PLATFORM_API void tvx_com_set_failure(const std::wstring& progId, TvxComStep step, HRESULT hr);

// A server from a module (a shared object) that exports
//   IDispatch* TvxCreateAutomationServer(const wchar_t* progId)
// (a new object with one reference, or null to refuse). The option form is "PROGID=MODULE".
TVX_PLATFORM_API bool tvx_com_register_module(const std::wstring& progId, const std::string& path, std::string* why);
TVX_PLATFORM_API bool tvx_com_server_option(const std::string& value, std::string* why);
// Registers the automation servers this project builds that exist in the install folder: the
// spreadsheet's stand-in "Excel.Application" (TvxWorkbook.so), which reads .xls and .xlsx files.
// A ProgID registered already keeps its server; the module is loaded at the first creation.
TVX_PLATFORM_API void tvx_com_register_built_servers();

// A fake server's object: members by name (without case), each with its handler. The handler
// gets the invoke flags and the arguments in call order (the dispatch array holds them last
// first) and fills the result; a failure it returns is raised as the object's exception.
class TVX_PLATFORM_API TvxDispatchObject : public IDispatch {
 public:
  using Handler = std::function<HRESULT(WORD flags, const std::vector<VARIANT>& args, VARIANT* result)>;
  TvxDispatchObject() = default;
  DISPID AddMember(const std::wstring& name, Handler handler);
  HRESULT QueryInterface(REFIID iid, void** out) override;
  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT GetTypeInfoCount(UINT* count) override;
  HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override;
  HRESULT Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* excep, UINT* argErr) override;

 protected:
  virtual ~TvxDispatchObject() = default;

 private:
  ULONG m_refs = 1;
  std::vector<std::pair<std::wstring, Handler>> m_members;  // DISPID = index + 1
};
