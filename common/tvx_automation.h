// Automation values: the array converters (a VARIANT holding a SAFEARRAY into plain arrays and
// collections) and a small late-bound caller for the host's automation objects.
//
// Converters follow VT_BYREF|VT_VARIANT chains and a VT_BYREF array, want one dimension and (except
// the dimension-2 string reader) lower bound 0; elements are of the target type or VT_VARIANT
// (converted one by one). Failures are thrown as _com_error after the data is unlocked:
// E_INVALIDARG for an input they do not take, the failing call's code otherwise.
#pragma once

#include "host.h"
#include "win/oleauto.h"

// n values (n >= wanted); with a null target the element count. 0 when the lower bound is not 0.
int Tvx_VariantToShorts(const VARIANT& v, short* out, int wanted);
int Tvx_VariantToLongs(const VARIANT& v, LONG* out, int wanted);
// x and y: 2; with a null target the element count; 0 when the lower bound is not 0.
int Tvx_VariantToPoint2d(const VARIANT& v, double* xy);
// Every element as a string (the target is emptied first); 0 and the target untouched when the lower
// bound is not 0.
int Tvx_VariantToStringArray(const VARIANT& v, CStringArray& out);
int Tvx_VariantToStringList(const VARIANT& v, CStringList& out);
// As many elements as the upper bound of dimension 2, from the start of the data; the target is
// emptied first.
int Tvx_VariantToStringArray2(const VARIANT& v, CStringArray& out);
// The VT_UI1 data; 0 when the lower bound is not 0.
int Tvx_VariantToBytes(const VARIANT& v, CByteArray& out);

// A VARIANT that clears itself.
class CTvxVariant : public VARIANT {
 public:
  CTvxVariant() { VariantInit(this); }
  CTvxVariant(long n) {  // NOLINT(google-explicit-constructor): arguments read naturally
    VariantInit(this);
    vt = VT_I4;
    lVal = static_cast<LONG>(n);
  }
  CTvxVariant(int n) : CTvxVariant(static_cast<long>(n)) {}  // NOLINT(google-explicit-constructor)
  CTvxVariant(bool b) {  // NOLINT(google-explicit-constructor)
    VariantInit(this);
    vt = VT_BOOL;
    boolVal = b ? VARIANT_TRUE : VARIANT_FALSE;
  }
  CTvxVariant(const wchar_t* s) {  // NOLINT(google-explicit-constructor)
    VariantInit(this);
    vt = VT_BSTR;
    bstrVal = SysAllocString(s ? s : L"");
  }
  CTvxVariant(const CTvxVariant& o) {
    VariantInit(this);
    VariantCopy(this, &o);
  }
  CTvxVariant& operator=(const CTvxVariant& o) {
    if (this != &o) VariantCopy(this, &o);
    return *this;
  }
  ~CTvxVariant() { VariantClear(this); }
  // Converted values; a value that does not convert throws its _com_error.
  long Long() const;
  bool Bool() const;
  CString String() const;
};

// A late-bound object reference (held with a reference of its own). Every call throws _com_error
// when the object is null, the member is unknown or the call raises an error.
class CTvxDispatch {
 public:
  CTvxDispatch() = default;
  // Takes over a reference that the caller owns.
  explicit CTvxDispatch(IDispatch* owned) : m_p(owned) {}
  CTvxDispatch(const CTvxDispatch& o);
  CTvxDispatch& operator=(const CTvxDispatch& o);
  ~CTvxDispatch();
  IDispatch* Get() const { return m_p; }
  explicit operator bool() const { return m_p != nullptr; }

  // A property read, or a method call with up to four arguments (in their natural order).
  CTvxVariant Call(const wchar_t* member, const CTvxVariant* args = nullptr, int count = 0) const;
  CTvxVariant Call(const wchar_t* member, const CTvxVariant& a) const { return Call(member, &a, 1); }
  void Put(const wchar_t* member, const CTvxVariant& value) const;
  // A property or method result that is an object.
  CTvxDispatch Object(const wchar_t* member) const;
  CTvxDispatch Object(const wchar_t* member, const CTvxVariant& a) const;

 private:
  CTvxVariant Invoke(const wchar_t* member, WORD flags, const CTvxVariant* args, int count) const;
  IDispatch* m_p = nullptr;
};

// The host application's automation object.
CTvxDispatch Tvx_HostApplication();
