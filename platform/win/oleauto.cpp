// Automation plumbing (see oleauto.h).
#include "win/oleauto.h"

#include "win/crt.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <limits>
#include <string>

// Implements the automation value types on plain malloc and calloc: counted strings, arrays of
// typed elements, and variants that can hold either. Ownership runs through all three: a variant
// frees its string, destroys its array or releases its object, and an array does the same for its
// elements, so VariantClear and SafeArrayDestroy can call each other for nested values. Copies are
// deep, except that objects gain a reference and by-reference variants go on sharing their target.
// Conversion reads the source into a plain number or string first and builds the wanted type from
// that. A variant must be initialised before it is cleared, copied into or converted into.
const IID IID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
const IID IID_IDispatch = {0x00020400, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

// ---- BSTR ----

namespace {

// Sits directly in front of the characters a BSTR points at. The length is stored, not measured,
// so zero characters inside the text survive copying.
struct BstrHeader {
  UINT length;  // characters, without the terminator
  UINT pad;
};

// Valid only for a pointer made by SysAllocStringLen; for any other wide string this would address
// memory in front of it. Callers rule out null first.
BstrHeader* HeaderOf(BSTR text) {
  return reinterpret_cast<BstrHeader*>(reinterpret_cast<char*>(text) - sizeof(BstrHeader));
}

}  // namespace

// Header, text and terminator share one block: a length of 3 takes the header plus 4 characters.
// Null text gives a zero-filled string of that length for the caller to fill in.
BSTR SysAllocStringLen(const OLECHAR* text, UINT length) {
  void* block = std::malloc(sizeof(BstrHeader) + (static_cast<size_t>(length) + 1) * sizeof(OLECHAR));
  if (!block) return nullptr;
  auto* header = static_cast<BstrHeader*>(block);
  header->length = length;
  header->pad = 0;
  BSTR out = reinterpret_cast<BSTR>(header + 1);
  if (text)
    std::wmemcpy(out, text, length);
  else
    std::wmemset(out, 0, length);
  out[length] = 0;
  return out;
}

// Stops at the first zero character, so text with embedded zeros has to go through
// SysAllocStringLen. Null stays null and does not become an empty string.
BSTR SysAllocString(const OLECHAR* text) {
  if (!text) return nullptr;
  return SysAllocStringLen(text, static_cast<UINT>(std::wcslen(text)));
}

void SysFreeString(BSTR text) {
  // The allocation begins at the header, so that address goes to free, not the text pointer.
  if (text) std::free(HeaderOf(text));
}

UINT SysStringLen(BSTR text) {
  return text ? HeaderOf(text)->length : 0;
}

// ---- SAFEARRAY ----

namespace {

// Zero means the type cannot be an array element, and SafeArrayCreate refuses it. A new type that
// owns something also needs a branch in ClearElements, SafeArrayPutElement, SafeArrayGetElement
// and CopyArray.
ULONG ElementSize(VARTYPE vt) {
  switch (vt) {
    case VT_I2:
    case VT_BOOL:
    case VT_UI2:
      return 2;
    case VT_I4:
    case VT_R4:
    case VT_INT:
    case VT_UINT:
    case VT_UI4:
    case VT_ERROR:
      return 4;
    case VT_R8:
    case VT_DATE:
      return 8;
    case VT_UI1:
      return 1;
    case VT_BSTR:
      return sizeof(BSTR);
    case VT_DISPATCH:
      return sizeof(IDispatch*);
    case VT_VARIANT:
      return sizeof(VARIANT);
    default:
      return 0;
  }
}

// One dimension with no elements makes the whole count 0.
ULONG CountOf(const SAFEARRAY* a) {
  ULONG n = 1;
  for (USHORT d = 0; d < a->cDims; ++d) n *= a->rgsabound[d].cElements;
  return n;
}

// Gives up what the elements own and leaves the slots null or empty; the storage itself stays.
// Other element types own nothing and are passed over.
void ClearElements(SAFEARRAY* a) {
  ULONG n = CountOf(a);
  for (ULONG i = 0; i < n; ++i) {
    if (a->vt == VT_BSTR) {
      BSTR& s = static_cast<BSTR*>(a->pvData)[i];
      SysFreeString(s);
      s = nullptr;
    } else if (a->vt == VT_VARIANT) {
      VariantClear(&static_cast<VARIANT*>(a->pvData)[i]);
    } else if (a->vt == VT_DISPATCH) {
      IDispatch*& d = static_cast<IDispatch**>(a->pvData)[i];
      if (d) d->Release();
      d = nullptr;
    }
  }
}

// The element's offset: dimension 1 varies fastest.
bool Offset(const SAFEARRAY* a, const LONG* indexes, ULONG* out) {
  // With 3 elements from lower bound 1 and then 4 elements from lower bound 0, the indexes (2, 1)
  // give 1 * 1 + 1 * 3 = 4.
  ULONG offset = 0, stride = 1;
  for (USHORT d = 0; d < a->cDims; ++d) {
    LONG k = indexes[d] - a->rgsabound[d].lLbound;
    // Each dimension is checked by itself, because an index too large in one could still land on a
    // slot belonging to another: in a 3 by 4 array, position 3 of the first dimension would hit
    // the slot of (0, 1).
    if (k < 0 || static_cast<ULONG>(k) >= a->rgsabound[d].cElements) return false;
    offset += static_cast<ULONG>(k) * stride;
    stride *= a->rgsabound[d].cElements;
  }
  *out = offset;
  return true;
}

}  // namespace

SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT dims, const SAFEARRAYBOUND* bounds) {
  ULONG size = ElementSize(vt);
  if (!size || dims == 0 || !bounds) return nullptr;
  // SAFEARRAY already contains the first bound, so only dims - 1 more are added.
  size_t header = sizeof(SAFEARRAY) + (dims - 1) * sizeof(SAFEARRAYBOUND);
  auto* a = static_cast<SAFEARRAY*>(std::calloc(1, header));
  if (!a) return nullptr;
  a->cDims = static_cast<USHORT>(dims);
  a->cbElements = size;
  a->vt = vt;
  for (UINT d = 0; d < dims; ++d) a->rgsabound[d] = bounds[d];
  ULONG n = CountOf(a);
  // An array without elements still gets room for one, since calloc may return null for a size of
  // zero and that would look like a failure. The zeroed slots let SafeArrayPutElement free or
  // release the old value even on the first store.
  a->pvData = std::calloc(n ? n : 1, size);
  if (!a->pvData) {
    std::free(a);
    return nullptr;
  }
  if (vt == VT_VARIANT)
    for (ULONG i = 0; i < n; ++i) VariantInit(&static_cast<VARIANT*>(a->pvData)[i]);
  return a;
}

SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lower, ULONG count) {
  // The bound holds the count first and the lower bound second, the reverse of this function's
  // parameters.
  SAFEARRAYBOUND b{count, lower};
  return SafeArrayCreate(vt, 1, &b);
}

HRESULT SafeArrayDestroy(SAFEARRAY* a) {
  if (!a) return S_OK;
  // A locked array is left untouched, as someone still holds a pointer to its data. VariantClear
  // passes this failure on.
  if (a->cLocks) return DISP_E_ARRAYISLOCKED;
  ClearElements(a);
  std::free(a->pvData);
  std::free(a);
  return S_OK;
}

UINT SafeArrayGetDim(SAFEARRAY* a) {
  return a ? a->cDims : 0;
}

HRESULT SafeArrayGetLBound(SAFEARRAY* a, UINT dim, LONG* lower) {
  if (!a || !lower) return E_INVALIDARG;
  // Dimensions are numbered from 1 here, while rgsabound starts at 0.
  if (dim < 1 || dim > a->cDims) return DISP_E_BADINDEX;
  *lower = a->rgsabound[dim - 1].lLbound;
  return S_OK;
}

// The bound is inclusive: 3 elements from 1 give 3. An empty dimension gives one less than its
// lower bound, so a loop from lower to upper does not run.
HRESULT SafeArrayGetUBound(SAFEARRAY* a, UINT dim, LONG* upper) {
  if (!a || !upper) return E_INVALIDARG;
  if (dim < 1 || dim > a->cDims) return DISP_E_BADINDEX;
  *upper = a->rgsabound[dim - 1].lLbound + static_cast<LONG>(a->rgsabound[dim - 1].cElements) - 1;
  return S_OK;
}

HRESULT SafeArrayGetVartype(SAFEARRAY* a, VARTYPE* vt) {
  if (!a || !vt) return E_INVALIDARG;
  *vt = a->vt;
  return S_OK;
}

// Hands out the array's own storage, not a copy. Each successful call needs its
// SafeArrayUnaccessData, or the array can no longer be destroyed.
HRESULT SafeArrayAccessData(SAFEARRAY* a, void** data) {
  if (!a || !data) return E_INVALIDARG;
  ++a->cLocks;
  *data = a->pvData;
  return S_OK;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* a) {
  if (!a) return E_INVALIDARG;
  if (!a->cLocks) return E_UNEXPECTED;
  --a->cLocks;
  return S_OK;
}

// For strings and objects, value is the BSTR or IDispatch pointer itself; for other types it
// points to the value. The array stores its own copy or reference, so the caller keeps what it
// passed.
HRESULT SafeArrayPutElement(SAFEARRAY* a, const LONG* indexes, const void* value) {
  if (!a || !indexes) return E_INVALIDARG;
  ULONG k = 0;
  if (!Offset(a, indexes, &k)) return DISP_E_BADINDEX;
  char* slot = static_cast<char*>(a->pvData) + static_cast<size_t>(k) * a->cbElements;
  if (a->vt == VT_BSTR) {
    BSTR& s = *reinterpret_cast<BSTR*>(slot);
    BSTR src = static_cast<BSTR>(const_cast<void*>(value));
    // Copied before the old string is freed, so an element's own string can be stored back into
    // it.
    BSTR copy = src ? SysAllocStringLen(src, SysStringLen(src)) : nullptr;
    SysFreeString(s);
    s = copy;
  } else if (a->vt == VT_VARIANT) {
    return VariantCopy(reinterpret_cast<VARIANT*>(slot), static_cast<const VARIANT*>(value));
  } else if (a->vt == VT_DISPATCH) {
    IDispatch*& d = *reinterpret_cast<IDispatch**>(slot);
    auto* src = static_cast<IDispatch*>(const_cast<void*>(value));
    // The new reference is taken first: if the slot holds the last reference to the same object,
    // releasing first would destroy it.
    if (src) src->AddRef();
    if (d) d->Release();
    d = src;
  } else {
    std::memcpy(slot, value, a->cbElements);
  }
  return S_OK;
}

// Here value points to the place for the result for every type, strings and objects included. The
// caller owns what it receives; what that place held before is overwritten without being freed.
HRESULT SafeArrayGetElement(SAFEARRAY* a, const LONG* indexes, void* value) {
  if (!a || !indexes || !value) return E_INVALIDARG;
  ULONG k = 0;
  if (!Offset(a, indexes, &k)) return DISP_E_BADINDEX;
  char* slot = static_cast<char*>(a->pvData) + static_cast<size_t>(k) * a->cbElements;
  if (a->vt == VT_BSTR) {
    BSTR s = *reinterpret_cast<BSTR*>(slot);
    *static_cast<BSTR*>(value) = s ? SysAllocStringLen(s, SysStringLen(s)) : nullptr;
  } else if (a->vt == VT_VARIANT) {
    // VariantCopy clears its destination, so a caller's uninitialised variant must be made empty
    // first.
    VariantInit(static_cast<VARIANT*>(value));
    return VariantCopy(static_cast<VARIANT*>(value), reinterpret_cast<VARIANT*>(slot));
  } else if (a->vt == VT_DISPATCH) {
    IDispatch* d = *reinterpret_cast<IDispatch**>(slot);
    if (d) d->AddRef();
    *static_cast<IDispatch**>(value) = d;
  } else {
    std::memcpy(value, slot, a->cbElements);
  }
  return S_OK;
}

// ---- VARIANT ----

void VariantInit(VARIANT* v) {
  if (!v) return;
  // Overwrites without freeing; a variant that already holds something needs VariantClear.
  std::memset(v, 0, sizeof(VARIANT));
  v->vt = VT_EMPTY;
}

HRESULT VariantClear(VARIANT* v) {
  if (!v) return E_INVALIDARG;
  // A by-reference variant only borrows its target, so nothing is freed for it.
  if (!(v->vt & VT_BYREF)) {
    if (v->vt & VT_ARRAY) {
      HRESULT hr = SafeArrayDestroy(v->parray);
      // The variant stays as it was, so the caller still has the locked array and can try again.
      if (FAILED(hr)) return hr;
    } else if (v->vt == VT_BSTR) {
      SysFreeString(v->bstrVal);
    } else if (v->vt == VT_DISPATCH && v->pdispVal) {
      v->pdispVal->Release();
    }
  }
  VariantInit(v);
  return S_OK;
}

namespace {

// Equal bounds put each element at the same flat position in both arrays, so no indexes are
// needed. The copy starts unlocked, whatever the source's lock count.
SAFEARRAY* CopyArray(SAFEARRAY* a) {
  if (!a) return nullptr;
  SAFEARRAY* b = SafeArrayCreate(a->vt, a->cDims, a->rgsabound);
  if (!b) return nullptr;
  ULONG n = CountOf(a);
  for (ULONG i = 0; i < n; ++i) {
    char* from = static_cast<char*>(a->pvData) + static_cast<size_t>(i) * a->cbElements;
    char* to = static_cast<char*>(b->pvData) + static_cast<size_t>(i) * a->cbElements;
    if (a->vt == VT_BSTR) {
      BSTR s = *reinterpret_cast<BSTR*>(from);
      *reinterpret_cast<BSTR*>(to) = s ? SysAllocStringLen(s, SysStringLen(s)) : nullptr;
    } else if (a->vt == VT_VARIANT) {
      VariantCopy(reinterpret_cast<VARIANT*>(to), reinterpret_cast<VARIANT*>(from));
    } else if (a->vt == VT_DISPATCH) {
      IDispatch* d = *reinterpret_cast<IDispatch**>(from);
      if (d) d->AddRef();
      *reinterpret_cast<IDispatch**>(to) = d;
    } else {
      std::memcpy(to, from, a->cbElements);
    }
  }
  return b;
}

}  // namespace

HRESULT VariantCopy(VARIANT* dest, const VARIANT* src) {
  if (!dest || !src) return E_INVALIDARG;
  if (dest == src) return S_OK;
  // The copy is completed before dest is cleared. A failed array copy therefore leaves dest
  // intact, and src may lie inside something dest owns, such as an element of its array.
  VARIANT copy = *src;
  if (!(src->vt & VT_BYREF)) {
    if (src->vt & VT_ARRAY) {
      copy.parray = CopyArray(src->parray);
      if (src->parray && !copy.parray) return E_OUTOFMEMORY;
    } else if (src->vt == VT_BSTR) {
      copy.bstrVal = src->bstrVal ? SysAllocStringLen(src->bstrVal, SysStringLen(src->bstrVal)) : nullptr;
    } else if (src->vt == VT_DISPATCH && src->pdispVal) {
      src->pdispVal->AddRef();
    }
  }
  VariantClear(dest);
  *dest = copy;
  return S_OK;
}

namespace {

// A plain value read out of a variant: a number (with its integer flag), a string, or neither.
struct Plain {
  enum Kind { kNumber, kString, kOther } kind = kOther;
  double number = 0;
  std::wstring text;
};

HRESULT Read(const VARIANT* v, Plain* out) {
  int guard = 0;
  // By-reference variants can form a chain or even a loop, so more than 64 steps count as an
  // invalid argument.
  while (v->vt == (VT_BYREF | VT_VARIANT)) {
    if (!v->pvarVal || ++guard > 64) return E_INVALIDARG;
    v = v->pvarVal;
  }
  VARTYPE t = v->vt & ~VT_BYREF;
  bool ref = (v->vt & VT_BYREF) != 0;
  if (ref && !v->byref) return E_INVALIDARG;
  // Every numeric type passes through double, which holds all integers of up to 32 bits exactly.
  auto num = [&](double d) {
    out->kind = Plain::kNumber;
    out->number = d;
    return S_OK;
  };
  if (v->vt & VT_ARRAY) return DISP_E_TYPEMISMATCH;
  switch (t) {
    case VT_EMPTY:
      return num(0);
    case VT_I2:
      return num(ref ? *static_cast<SHORT*>(v->byref) : v->iVal);
    case VT_I4:
    case VT_INT:
      return num(ref ? *static_cast<LONG*>(v->byref) : v->lVal);
    case VT_UI1:
      return num(ref ? *static_cast<BYTE*>(v->byref) : v->bVal);
    case VT_UI2:
      return num(ref ? *static_cast<USHORT*>(v->byref) : v->uiVal);
    case VT_UI4:
    case VT_UINT:
      return num(ref ? *static_cast<ULONG*>(v->byref) : v->ulVal);
    case VT_R4:
      return num(ref ? *static_cast<float*>(v->byref) : v->fltVal);
    case VT_R8:
    case VT_DATE:
      return num(ref ? *static_cast<double*>(v->byref) : v->dblVal);
    case VT_BOOL:
      // True reads as -1, the value of VARIANT_TRUE, not 1.
      return num((ref ? *static_cast<VARIANT_BOOL*>(v->byref) : v->boolVal) ? -1 : 0);
    case VT_BSTR: {
      BSTR s = ref ? *v->pbstrVal : v->bstrVal;
      out->kind = Plain::kString;
      out->text.assign(s ? s : L"", SysStringLen(s));
      return S_OK;
    }
    default:
      return DISP_E_TYPEMISMATCH;
  }
}

// Apart from outer white space the whole text must be a number: " 12 " gives 12, "12x" fails. On
// failure the output is left alone.
bool ParseNumber(const std::wstring& s, double* out) {
  std::wstring t = s;
  while (!t.empty() && std::iswspace(t.back())) t.pop_back();
  size_t b = 0;
  while (b < t.size() && std::iswspace(t[b])) ++b;
  t = t.substr(b);
  if (t.empty()) return false;
  if (_wcsicmp(t.c_str(), L"True") == 0) {
    *out = -1;
    return true;
  }
  if (_wcsicmp(t.c_str(), L"False") == 0) {
    *out = 0;
    return true;
  }
  wchar_t* end = nullptr;
  double d = std::wcstod(t.c_str(), &end);
  // The finite test turns away "inf", "nan" and texts too large for a double, such as "1e999",
  // which wcstod itself accepts.
  if (!end || *end || !std::isfinite(d)) return false;
  *out = d;
  return true;
}

std::wstring FormatNumber(double d) {
  // Whole numbers below 1e15 are written out in full; 1e15 itself goes to the loop below and
  // becomes "1e+15".
  if (d == std::floor(d) && std::fabs(d) < 1e15) {
    wchar_t buf[32];
    std::swprintf(buf, 32, L"%.0f", d);
    return buf;
  }
  wchar_t buf[40];
  // Takes the fewest digits that read back as the same value: 0.1 stops at one digit, while 0.1 +
  // 0.2 needs 17 and gives "0.30000000000000004". Seventeen are enough for any finite double.
  for (int precision = 1; precision <= 17; ++precision) {
    std::swprintf(buf, 40, L"%.*g", precision, d);
    if (std::wcstod(buf, nullptr) == d) break;
  }
  return buf;
}

// Automation rounds half to even when a real becomes an integer (the default rounding mode).
bool ToInteger(double d, double lo, double hi, double* out) {
  // 2.5 becomes 2 and 3.5 becomes 4. The range is tested after rounding, so for VT_I2 32767.4 fits
  // but 32767.5 overflows.
  double r = std::nearbyint(d);
  if (r < lo || r > hi) return false;
  *out = r;
  return true;
}

}  // namespace

HRESULT VariantChangeType(VARIANT* dest, const VARIANT* src, USHORT, VARTYPE vt) {
  if (!dest || !src) return E_INVALIDARG;
  if (vt & (VT_ARRAY | VT_BYREF)) return DISP_E_BADVARTYPE;
  // A by-reference source of the same type goes on to Read, because a copy would still point at
  // the source's value.
  if (src->vt == vt && !(src->vt & VT_BYREF)) return dest == src ? S_OK : VariantCopy(dest, src);
  if (src->vt == VT_DISPATCH && vt == VT_DISPATCH) return VariantCopy(dest, src);
  Plain p;
  HRESULT hr = Read(src, &p);
  if (FAILED(hr)) return hr;
  // The result is built apart from dest, so a failed conversion leaves dest unchanged and dest may
  // be the same variant as src.
  VARIANT r;
  VariantInit(&r);
  r.vt = vt;
  if (vt == VT_BSTR) {
    std::wstring text = p.kind == Plain::kString ? p.text : FormatNumber(p.number);
    VARTYPE from = src->vt & VT_TYPEMASK;
    // Read has turned booleans and empty into numbers; without these two steps they would come out
    // as "-1" and "0".
    if (from == VT_BOOL) text = p.number ? L"True" : L"False";
    if (from == VT_EMPTY) text.clear();
    r.bstrVal = SysAllocStringLen(text.c_str(), static_cast<UINT>(text.size()));
  } else {
    double d = p.number;
    if (p.kind == Plain::kString && !ParseNumber(p.text, &d)) return DISP_E_TYPEMISMATCH;
    double n = 0;
    switch (vt) {
      case VT_EMPTY:
        break;
      case VT_I2:
        if (!ToInteger(d, -32768.0, 32767.0, &n)) return DISP_E_OVERFLOW;
        r.iVal = static_cast<SHORT>(n);
        break;
      case VT_I4:
      case VT_INT:
        if (!ToInteger(d, -2147483648.0, 2147483647.0, &n)) return DISP_E_OVERFLOW;
        r.lVal = static_cast<LONG>(n);
        break;
      case VT_UI1:
        if (!ToInteger(d, 0, 255, &n)) return DISP_E_OVERFLOW;
        r.bVal = static_cast<BYTE>(n);
        break;
      case VT_UI2:
        if (!ToInteger(d, 0, 65535.0, &n)) return DISP_E_OVERFLOW;
        r.uiVal = static_cast<USHORT>(n);
        break;
      case VT_UI4:
      case VT_UINT:
        if (!ToInteger(d, 0, 4294967295.0, &n)) return DISP_E_OVERFLOW;
        r.ulVal = static_cast<ULONG>(n);
        break;
      case VT_R4:
        // Tested before narrowing, since converting a double beyond the float range is undefined.
        if (std::fabs(d) > std::numeric_limits<float>::max()) return DISP_E_OVERFLOW;
        r.fltVal = static_cast<float>(d);
        break;
      case VT_R8:
      case VT_DATE:
        r.dblVal = d;
        break;
      case VT_BOOL:
        // No rounding happens here, so 0.5 is true.
        r.boolVal = d != 0 ? VARIANT_TRUE : VARIANT_FALSE;
        break;
      default:
        return DISP_E_TYPEMISMATCH;
    }
  }
  VariantClear(dest);
  *dest = r;
  return S_OK;
}

// ---- COM error ----

const TCHAR* _com_error::ErrorMessage() const {
  const TCHAR* known = nullptr;
  switch (m_hr) {
    case E_INVALIDARG:
      known = L"The parameter is incorrect.";
      break;
    case E_POINTER:
      known = L"Invalid pointer";
      break;
    case E_FAIL:
      known = L"Unspecified error";
      break;
    case DISP_E_TYPEMISMATCH:
      known = L"Type mismatch.";
      break;
    case DISP_E_OVERFLOW:
      known = L"Out of present range.";
      break;
    case DISP_E_BADINDEX:
      known = L"Invalid index.";
      break;
    case DISP_E_EXCEPTION:
      known = L"Exception occurred.";
      break;
    case DISP_E_UNKNOWNNAME:
      known = L"Unknown name.";
      break;
    default:
      break;
  }
  if (known) return known;
  // This text lives in the error object and lasts only as long as it does; the known messages are
  // literals.
  std::swprintf(m_text, 64, L"Unknown error 0x%08X", static_cast<unsigned>(m_hr));
  return m_text;
}

void _com_issue_error(HRESULT hr) {
  throw _com_error(hr);
}
