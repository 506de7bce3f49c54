// Automation array converters and the late-bound caller (see tvx_automation.h).
#include "tvx_automation.h"

#include <cstring>

#include "mfc/host_automation.h"

namespace {

void Check(HRESULT hr) {
  if (FAILED(hr)) _com_issue_error(hr);
}

// The array a VARIANT holds, through VT_BYREF|VT_VARIANT chains and a VT_BYREF array.
SAFEARRAY* ArrayOf(const VARIANT& in) {
  const VARIANT* v = &in;
  while (v->vt == (VT_BYREF | VT_VARIANT)) {
    if (!v->pvarVal) _com_issue_error(E_POINTER);
    v = v->pvarVal;
  }
  if (!(v->vt & VT_ARRAY)) _com_issue_error(E_INVALIDARG);
  SAFEARRAY* a = nullptr;
  if (v->vt & VT_BYREF) {
    if (!v->pparray) _com_issue_error(E_POINTER);
    a = *v->pparray;
  } else {
    a = v->parray;
  }
  if (!a) _com_issue_error(E_POINTER);
  return a;
}

// One dimension; false when its lower bound is not 0; the element count in *count.
bool OneDimension(SAFEARRAY* a, LONG* count) {
  if (SafeArrayGetDim(a) != 1) _com_issue_error(E_INVALIDARG);
  LONG lower = 0, upper = -1;
  Check(SafeArrayGetLBound(a, 1, &lower));
  if (lower != 0) return false;
  Check(SafeArrayGetUBound(a, 1, &upper));
  *count = upper + 1;
  return true;
}

// Holds the array's data while it is read; unlocked on every way out, before an error leaves.
class DataLock {
 public:
  explicit DataLock(SAFEARRAY* a) : m_a(a) { Check(SafeArrayAccessData(a, &m_data)); }
  ~DataLock() { SafeArrayUnaccessData(m_a); }
  DataLock(const DataLock&) = delete;
  DataLock& operator=(const DataLock&) = delete;
  template <class T>
  T* As() const {
    return static_cast<T*>(m_data);
  }

 private:
  SAFEARRAY* m_a;
  void* m_data = nullptr;
};

VARTYPE ElementType(SAFEARRAY* a) {
  VARTYPE vt = VT_EMPTY;
  Check(SafeArrayGetVartype(a, &vt));
  return vt;
}

// The element converted to vt in a temporary VARIANT (cleared after use).
class Converted {
 public:
  Converted(const VARIANT& element, VARTYPE vt) {
    VariantInit(&m_v);
    Check(VariantChangeType(&m_v, &element, 0, vt));
  }
  ~Converted() { VariantClear(&m_v); }
  Converted(const Converted&) = delete;
  Converted& operator=(const Converted&) = delete;
  const VARIANT& Value() const { return m_v; }

 private:
  VARIANT m_v;
};

CString StringOf(BSTR s) {
  return CString(s ? s : L"", static_cast<int>(SysStringLen(s)));
}

template <class T>
int ToNumbers(const VARIANT& v, T* out, int wanted, VARTYPE target) {
  SAFEARRAY* a = ArrayOf(v);
  LONG count = 0;
  if (!OneDimension(a, &count)) return 0;
  if (!out) return static_cast<int>(count);
  if (count < wanted) _com_issue_error(E_INVALIDARG);
  VARTYPE vt = ElementType(a);
  DataLock data(a);
  if (vt == target) {
    std::memcpy(out, data.As<T>(), sizeof(T) * static_cast<size_t>(wanted));
  } else if (vt == VT_VARIANT) {
    for (int i = 0; i < wanted; ++i) {
      Converted c(data.As<VARIANT>()[i], target);
      const VARIANT& r = c.Value();
      if constexpr (sizeof(T) == 2)
        out[i] = r.iVal;
      else if constexpr (sizeof(T) == 4)
        out[i] = r.lVal;
      else
        out[i] = r.dblVal;
    }
  } else {
    _com_issue_error(E_INVALIDARG);
  }
  return wanted;
}

// Each element of a one-dimensional string array, in order; false when the lower bound is not 0.
template <class Add>
bool EachString(const VARIANT& v, Add add) {
  SAFEARRAY* a = ArrayOf(v);
  LONG count = 0;
  if (!OneDimension(a, &count)) return false;
  VARTYPE vt = ElementType(a);
  if (vt != VT_BSTR && vt != VT_VARIANT) _com_issue_error(E_INVALIDARG);
  DataLock data(a);
  for (LONG i = 0; i < count; ++i) {
    if (vt == VT_BSTR) {
      add(StringOf(data.As<BSTR>()[i]));
    } else {
      Converted c(data.As<VARIANT>()[i], VT_BSTR);
      add(StringOf(c.Value().bstrVal));
    }
  }
  return true;
}

}  // namespace

int Tvx_VariantToShorts(const VARIANT& v, short* out, int wanted) {
  return ToNumbers<short>(v, out, wanted, VT_I2);
}

int Tvx_VariantToLongs(const VARIANT& v, LONG* out, int wanted) {
  return ToNumbers<LONG>(v, out, wanted, VT_I4);
}

int Tvx_VariantToPoint2d(const VARIANT& v, double* xy) {
  return ToNumbers<double>(v, xy, 2, VT_R8);
}

int Tvx_VariantToStringArray(const VARIANT& v, CStringArray& out) {
  CStringArray read;
  if (!EachString(v, [&](const CString& s) { read.Add(s); })) return 0;
  out.RemoveAll();
  for (INT_PTR i = 0; i < read.GetSize(); ++i) out.Add(read[i]);
  return static_cast<int>(out.GetSize());
}

int Tvx_VariantToStringList(const VARIANT& v, CStringList& out) {
  CStringArray read;
  if (!EachString(v, [&](const CString& s) { read.Add(s); })) return 0;
  out.RemoveAll();
  for (INT_PTR i = 0; i < read.GetSize(); ++i) out.AddTail(read[i]);
  return static_cast<int>(read.GetSize());
}

int Tvx_VariantToStringArray2(const VARIANT& v, CStringArray& out) {
  SAFEARRAY* a = ArrayOf(v);
  LONG upper = 0;
  Check(SafeArrayGetUBound(a, 2, &upper));
  VARTYPE vt = ElementType(a);
  out.RemoveAll();
  DataLock data(a);
  if (!data.As<void>()) _com_issue_error(E_POINTER);
  for (LONG i = 0; i < upper; ++i) {
    if (vt == VT_BSTR) {
      out.Add(StringOf(data.As<BSTR>()[i]));
    } else if (vt == VT_VARIANT) {
      Converted c(data.As<VARIANT>()[i], VT_BSTR);
      out.Add(StringOf(c.Value().bstrVal));
    } else {
      _com_issue_error(E_INVALIDARG);
    }
  }
  return static_cast<int>(out.GetSize());
}

int Tvx_VariantToBytes(const VARIANT& v, CByteArray& out) {
  SAFEARRAY* a = ArrayOf(v);
  LONG count = 0;
  if (!OneDimension(a, &count)) return 0;
  if (ElementType(a) != VT_UI1) _com_issue_error(E_INVALIDARG);
  out.SetSize(count);
  DataLock data(a);
  if (count) std::memcpy(out.GetData(), data.As<BYTE>(), static_cast<size_t>(count));
  return static_cast<int>(count);
}

// ---- Values and late-bound calls ----

long CTvxVariant::Long() const {
  Converted c(*this, VT_I4);
  return c.Value().lVal;
}

bool CTvxVariant::Bool() const {
  Converted c(*this, VT_BOOL);
  return c.Value().boolVal != VARIANT_FALSE;
}

CString CTvxVariant::String() const {
  Converted c(*this, VT_BSTR);
  return StringOf(c.Value().bstrVal);
}

CTvxDispatch::CTvxDispatch(const CTvxDispatch& o) : m_p(o.m_p) {
  if (m_p) m_p->AddRef();
}

CTvxDispatch& CTvxDispatch::operator=(const CTvxDispatch& o) {
  if (o.m_p) o.m_p->AddRef();
  if (m_p) m_p->Release();
  m_p = o.m_p;
  return *this;
}

CTvxDispatch::~CTvxDispatch() {
  if (m_p) m_p->Release();
}

CTvxVariant CTvxDispatch::Invoke(const wchar_t* member, WORD flags, const CTvxVariant* args, int count) const {
  if (!m_p) _com_issue_error(E_POINTER);
  DISPID id = DISPID_UNKNOWN;
  LPOLESTR name = const_cast<LPOLESTR>(member);
  Check(m_p->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_SYSTEM_DEFAULT, &id));
  // The arguments go in reverse order.
  VARIANT reversed[8];
  if (count > 8) _com_issue_error(E_INVALIDARG);
  for (int i = 0; i < count; ++i) reversed[count - 1 - i] = args[i];
  DISPID named = -3;  // DISPID_PROPERTYPUT
  DISPPARAMS params{count ? reversed : nullptr, nullptr, static_cast<UINT>(count), 0};
  if (flags & DISPATCH_PROPERTYPUT) {
    params.rgdispidNamedArgs = &named;
    params.cNamedArgs = 1;
  }
  CTvxVariant result;
  EXCEPINFO excep{};
  HRESULT hr = m_p->Invoke(id, IID_NULL, LOCALE_SYSTEM_DEFAULT, flags, &params, &result, &excep, nullptr);
  SysFreeString(excep.bstrSource);
  SysFreeString(excep.bstrDescription);
  SysFreeString(excep.bstrHelpFile);
  if (hr == DISP_E_EXCEPTION && FAILED(excep.scode)) _com_issue_error(excep.scode);
  Check(hr);
  return result;
}

CTvxVariant CTvxDispatch::Call(const wchar_t* member, const CTvxVariant* args, int count) const {
  return Invoke(member, DISPATCH_METHOD | DISPATCH_PROPERTYGET, args, count);
}

void CTvxDispatch::Put(const wchar_t* member, const CTvxVariant& value) const {
  Invoke(member, DISPATCH_PROPERTYPUT, &value, 1);
}

CTvxDispatch CTvxDispatch::Object(const wchar_t* member) const {
  CTvxVariant r = Call(member);
  if (r.vt != VT_DISPATCH || !r.pdispVal) _com_issue_error(DISP_E_TYPEMISMATCH);
  r.pdispVal->AddRef();
  return CTvxDispatch(r.pdispVal);
}

CTvxDispatch CTvxDispatch::Object(const wchar_t* member, const CTvxVariant& a) const {
  CTvxVariant r = Call(member, a);
  if (r.vt != VT_DISPATCH || !r.pdispVal) _com_issue_error(DISP_E_TYPEMISMATCH);
  r.pdispVal->AddRef();
  return CTvxDispatch(r.pdispVal);
}

CTvxDispatch Tvx_HostApplication() {
  return CTvxDispatch(acedGetIDispatch(true));
}
