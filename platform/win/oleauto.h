// Automation plumbing: BSTR, VARIANT, SAFEARRAY, the late-bound IDispatch interface and the COM
// error exception, as the product code spells them. Not in the umbrella header: include it where
// automation objects are used.
//
// Arrays keep their bounds in dimension order (index 0 is dimension 1); SafeArrayAccessData locks
// an array, and SafeArrayDestroy refuses a locked one (DISP_E_ARRAYISLOCKED). VariantChangeType
// converts between the numeric types, VT_BSTR and VT_BOOL; an unconvertible value gives
// DISP_E_TYPEMISMATCH, a number out of the target's range DISP_E_OVERFLOW.
#pragma once

#include <cstdint>

#include "win/wintypes.h"

using OLECHAR = wchar_t;
using LPOLESTR = OLECHAR*;
using LPCOLESTR = const OLECHAR*;
using BSTR = OLECHAR*;
using VARTYPE = std::uint16_t;
using VARIANT_BOOL = std::int16_t;
using DISPID = LONG;
using DATE = double;

#define VARIANT_TRUE static_cast<VARIANT_BOOL>(-1)
#define VARIANT_FALSE static_cast<VARIANT_BOOL>(0)

enum : VARTYPE {
  VT_EMPTY = 0,
  VT_NULL = 1,
  VT_I2 = 2,
  VT_I4 = 3,
  VT_R4 = 4,
  VT_R8 = 5,
  VT_DATE = 7,
  VT_BSTR = 8,
  VT_DISPATCH = 9,
  VT_ERROR = 10,
  VT_BOOL = 11,
  VT_VARIANT = 12,
  VT_UI1 = 17,
  VT_UI2 = 18,
  VT_UI4 = 19,
  VT_INT = 22,
  VT_UINT = 23,
  VT_ARRAY = 0x2000,
  VT_BYREF = 0x4000,
  VT_TYPEMASK = 0x0FFF,
};

#define DISP_E_UNKNOWNINTERFACE static_cast<HRESULT>(0x80020001)
#define DISP_E_MEMBERNOTFOUND static_cast<HRESULT>(0x80020003)
#define DISP_E_PARAMNOTFOUND static_cast<HRESULT>(0x80020004)
#define DISP_E_TYPEMISMATCH static_cast<HRESULT>(0x80020005)
#define DISP_E_UNKNOWNNAME static_cast<HRESULT>(0x80020006)
#define DISP_E_EXCEPTION static_cast<HRESULT>(0x80020009)
#define DISP_E_OVERFLOW static_cast<HRESULT>(0x8002000A)
#define DISP_E_BADINDEX static_cast<HRESULT>(0x8002000B)
#define DISP_E_BADVARTYPE static_cast<HRESULT>(0x80020008)
#define DISP_E_ARRAYISLOCKED static_cast<HRESULT>(0x8002000D)
#define DISP_E_BADPARAMCOUNT static_cast<HRESULT>(0x8002000E)
#define E_UNEXPECTED static_cast<HRESULT>(0x8000FFFF)

struct SAFEARRAY;
struct IDispatch;

struct VARIANT {
  VARTYPE vt;
  WORD wReserved1, wReserved2, wReserved3;
  union {
    LONG lVal;
    SHORT iVal;
    BYTE bVal;
    float fltVal;
    double dblVal;
    VARIANT_BOOL boolVal;
    HRESULT scode;
    DATE date;
    BSTR bstrVal;
    IDispatch* pdispVal;
    SAFEARRAY* parray;
    SAFEARRAY** pparray;
    BSTR* pbstrVal;
    LONG* plVal;
    VARIANT* pvarVal;
    void* byref;
    INT intVal;
    UINT uintVal;
    USHORT uiVal;
    ULONG ulVal;
  };
};
using VARIANTARG = VARIANT;
using LPVARIANT = VARIANT*;

struct SAFEARRAYBOUND {
  ULONG cElements;
  LONG lLbound;
};

struct SAFEARRAY {
  USHORT cDims;
  USHORT fFeatures;
  ULONG cbElements;
  ULONG cLocks;
  void* pvData;
  VARTYPE vt;  // element type (the stand-in keeps it here instead of before the descriptor)
  SAFEARRAYBOUND rgsabound[1];  // cDims entries, dimension 1 first
};

// BSTR: length-prefixed, null-terminated; a null BSTR is the empty string.
TVX_PLATFORM_API BSTR SysAllocString(const OLECHAR* text);
TVX_PLATFORM_API BSTR SysAllocStringLen(const OLECHAR* text, UINT length);
TVX_PLATFORM_API void SysFreeString(BSTR text);
TVX_PLATFORM_API UINT SysStringLen(BSTR text);

TVX_PLATFORM_API void VariantInit(VARIANT* v);
// Frees what the variant owns (BSTR, array, dispatch reference) and makes it VT_EMPTY.
TVX_PLATFORM_API HRESULT VariantClear(VARIANT* v);
TVX_PLATFORM_API HRESULT VariantCopy(VARIANT* dest, const VARIANT* src);
// Converts src (followed through VT_BYREF) into dest, which is cleared first; dest may be src.
TVX_PLATFORM_API HRESULT VariantChangeType(VARIANT* dest, const VARIANT* src, USHORT flags, VARTYPE vt);

// Element types VT_I2, VT_I4, VT_R8, VT_BSTR, VT_VARIANT, VT_UI1, VT_BOOL, VT_DISPATCH.
TVX_PLATFORM_API SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT dims, const SAFEARRAYBOUND* bounds);
TVX_PLATFORM_API SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lower, ULONG count);
TVX_PLATFORM_API HRESULT SafeArrayDestroy(SAFEARRAY* array);
TVX_PLATFORM_API UINT SafeArrayGetDim(SAFEARRAY* array);
TVX_PLATFORM_API HRESULT SafeArrayGetLBound(SAFEARRAY* array, UINT dim, LONG* lower);
TVX_PLATFORM_API HRESULT SafeArrayGetUBound(SAFEARRAY* array, UINT dim, LONG* upper);
TVX_PLATFORM_API HRESULT SafeArrayGetVartype(SAFEARRAY* array, VARTYPE* vt);
TVX_PLATFORM_API HRESULT SafeArrayAccessData(SAFEARRAY* array, void** data);
TVX_PLATFORM_API HRESULT SafeArrayUnaccessData(SAFEARRAY* array);
// One element by its indexes (one per dimension, dimension 1 first); a copy is stored or returned.
TVX_PLATFORM_API HRESULT SafeArrayPutElement(SAFEARRAY* array, const LONG* indexes, const void* value);
TVX_PLATFORM_API HRESULT SafeArrayGetElement(SAFEARRAY* array, const LONG* indexes, void* value);

// ---- Late-bound dispatch ----

#define DISPATCH_METHOD 0x1
#define DISPATCH_PROPERTYGET 0x2
#define DISPATCH_PROPERTYPUT 0x4
#define DISPID_UNKNOWN (-1)
#define LOCALE_SYSTEM_DEFAULT 0x0800
#define LOCALE_USER_DEFAULT 0x0400

struct GUID {
  DWORD Data1;
  WORD Data2, Data3;
  BYTE Data4[8];
};
using IID = GUID;
using REFIID = const IID&;
extern TVX_PLATFORM_API const IID IID_NULL;
extern TVX_PLATFORM_API const IID IID_IDispatch;

struct DISPPARAMS {
  VARIANTARG* rgvarg;  // the arguments in reverse order
  DISPID* rgdispidNamedArgs;
  UINT cArgs;
  UINT cNamedArgs;
};

struct EXCEPINFO {
  WORD wCode;
  WORD wReserved;
  BSTR bstrSource;
  BSTR bstrDescription;
  BSTR bstrHelpFile;
  DWORD dwHelpContext;
  void* pvReserved;
  void* pfnDeferredFillIn;
  HRESULT scode;
};

struct IUnknown {
  virtual HRESULT QueryInterface(REFIID iid, void** out) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

 protected:
  ~IUnknown() = default;
};

struct IDispatch : IUnknown {
  virtual HRESULT GetTypeInfoCount(UINT* count) = 0;
  virtual HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) = 0;
  virtual HRESULT Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                         EXCEPINFO* excep, UINT* argErr) = 0;

 protected:
  ~IDispatch() = default;
};
using LPDISPATCH = IDispatch*;

// ---- COM error exception ----

class TVX_PLATFORM_API _com_error {
 public:
  explicit _com_error(HRESULT hr) : m_hr(hr) {}
  HRESULT Error() const { return m_hr; }
  // The system's text for the code ("Invalid argument." and the like; "Unknown error 0x%08X").
  const TCHAR* ErrorMessage() const;

 private:
  HRESULT m_hr;
  mutable TCHAR m_text[64] = {};
};

// Throws _com_error(hr).
[[noreturn]] TVX_PLATFORM_API void _com_issue_error(HRESULT hr);
