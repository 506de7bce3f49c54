// The automation array converters and the OLE value types under them: the walk into a VARIANT, the
// bounds they accept, element conversion and the errors they raise (with the data unlocked).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tvx_automation.h"

namespace {

// A one-dimensional array of the element type with these values (given as variants) and lower bound.
SAFEARRAY* Vector(VARTYPE vt, const std::vector<CTvxVariant>& values, LONG lower = 0) {
  SAFEARRAY* a = SafeArrayCreateVector(vt, lower, static_cast<ULONG>(values.size()));
  for (size_t i = 0; i < values.size(); ++i) {
    LONG at = lower + static_cast<LONG>(i);
    if (vt == VT_VARIANT) {
      SafeArrayPutElement(a, &at, &values[i]);
      continue;
    }
    CTvxVariant c;
    EXPECT_EQ(VariantChangeType(&c, &values[i], 0, vt), S_OK);
    const void* p = vt == VT_BSTR ? static_cast<const void*>(c.bstrVal) : static_cast<const void*>(&c.lVal);
    SafeArrayPutElement(a, &at, p);
  }
  return a;
}

// A VARIANT that owns the array.
struct ArrayVar {
  CTvxVariant v;
  explicit ArrayVar(SAFEARRAY* a) {
    VARTYPE vt = VT_EMPTY;
    SafeArrayGetVartype(a, &vt);
    v.vt = static_cast<VARTYPE>(VT_ARRAY | vt);
    v.parray = a;
  }
};

HRESULT Raised(const std::function<void()>& f) {
  try {
    f();
  } catch (const _com_error& e) {
    return e.Error();
  }
  return S_OK;
}

}  // namespace

TEST(AutomationConverters, FollowReferenceChainsAndCopyOrConvertElements) {
  ArrayVar shorts(Vector(VT_I2, {3, -4, 5}));
  // A VARIANT referring to a VARIANT referring to the array.
  CTvxVariant inner, outer;
  inner.vt = VT_BYREF | VT_VARIANT;
  inner.pvarVal = &shorts.v;
  outer.vt = VT_BYREF | VT_VARIANT;
  outer.pvarVal = &inner;
  short s[2] = {};
  EXPECT_EQ(Tvx_VariantToShorts(outer, s, 2), 2);
  EXPECT_EQ(s[0], 3);
  EXPECT_EQ(s[1], -4);
  EXPECT_EQ(Tvx_VariantToShorts(outer, nullptr, 0), 3);  // null target: the element count

  // The array itself by reference.
  ArrayVar longs(Vector(VT_VARIANT, {CTvxVariant(L"12"), CTvxVariant(7)}));
  SAFEARRAY* held = longs.v.parray;
  CTvxVariant byRef;
  byRef.vt = VT_BYREF | VT_ARRAY | VT_VARIANT;
  byRef.pparray = &held;
  LONG l[2] = {};
  EXPECT_EQ(Tvx_VariantToLongs(byRef, l, 2), 2);
  EXPECT_EQ(l[0], 12);
  EXPECT_EQ(l[1], 7);
  byRef.vt = VT_EMPTY;

  CTvxVariant x, y;
  x.vt = y.vt = VT_R8;
  x.dblVal = 1.5;
  y.dblVal = -2.25;
  ArrayVar point(Vector(VT_R8, {x, y, x}));
  double xy[2] = {};
  EXPECT_EQ(Tvx_VariantToPoint2d(point.v, xy), 2);
  EXPECT_EQ(xy[0], 1.5);
  EXPECT_EQ(xy[1], -2.25);

  ArrayVar texts(Vector(VT_VARIANT, {CTvxVariant(L"a"), CTvxVariant(42), CTvxVariant(true)}));
  CStringArray arr;
  arr.Add(L"old");
  EXPECT_EQ(Tvx_VariantToStringArray(texts.v, arr), 3);
  ASSERT_EQ(arr.GetSize(), 3);
  EXPECT_EQ(arr[1], L"42");
  EXPECT_EQ(arr[2], L"True");
  CStringList list;
  EXPECT_EQ(Tvx_VariantToStringList(ArrayVar(Vector(VT_BSTR, {L"p", L"q"})).v, list), 2);
  EXPECT_EQ(list.GetTail(), L"q");

  ArrayVar bytes(Vector(VT_UI1, {1, 255}));
  CByteArray b;
  EXPECT_EQ(Tvx_VariantToBytes(bytes.v, b), 2);
  EXPECT_EQ(b[1], 255);
}

TEST(AutomationConverters, BoundsAndElementTypesDecideBetweenZeroAndAnError) {
  struct Case {
    const char* name;
    std::function<int()> call;
    int result;
    HRESULT error;
  };
  auto lower1 = [] { return new ArrayVar(Vector(VT_I4, {1, 2, 3}, 1)); };
  std::vector<std::unique_ptr<ArrayVar>> keep;
  auto hold = [&](ArrayVar* a) -> const VARIANT& {
    keep.emplace_back(a);
    return a->v;
  };
  CStringArray out;
  out.Add(L"kept");
  const Case cases[] = {
      {"lower bound 1: integers give 0",
       [&] {
         LONG l[3];
         return Tvx_VariantToLongs(hold(lower1()), l, 3);
       },
       0, S_OK},
      {"lower bound 1: the point gives 0",
       [&] {
         double p[2];
         return Tvx_VariantToPoint2d(hold(lower1()), p);
       },
       0, S_OK},
      {"lower bound 1: strings untouched", [&] { return Tvx_VariantToStringArray(hold(lower1()), out); }, 0, S_OK},
      {"a one-element point",
       [&] {
         double p[2];
         return Tvx_VariantToPoint2d(hold(new ArrayVar(Vector(VT_R8, {CTvxVariant(1)}))), p);
       },
       0, E_INVALIDARG},
      {"fewer elements than wanted",
       [&] {
         short s[4];
         return Tvx_VariantToShorts(hold(new ArrayVar(Vector(VT_I2, {1, 2}))), s, 4);
       },
       0, E_INVALIDARG},
      {"not an array",
       [&] {
         short s[1];
         return Tvx_VariantToShorts(CTvxVariant(5), s, 1);
       },
       0, E_INVALIDARG},
      {"an element type that is neither the target nor VARIANT",
       [&] {
         short s[1];
         return Tvx_VariantToShorts(hold(new ArrayVar(Vector(VT_I4, {1}))), s, 1);
       },
       0, E_INVALIDARG},
      {"a VARIANT element that does not convert",
       [&] {
         LONG l[2];
         return Tvx_VariantToLongs(hold(new ArrayVar(Vector(VT_VARIANT, {CTvxVariant(1), CTvxVariant(L"x")}))), l, 2);
       },
       0, DISP_E_TYPEMISMATCH},
      {"bytes need VT_UI1",
       [&] {
         CByteArray b;
         return Tvx_VariantToBytes(hold(new ArrayVar(Vector(VT_I2, {1}))), b);
       },
       0, E_INVALIDARG},
  };
  for (const Case& c : cases) {
    int result = -1;
    HRESULT hr = Raised([&] { result = c.call(); });
    EXPECT_EQ(hr, c.error) << c.name;
    if (hr == S_OK) {
      EXPECT_EQ(result, c.result) << c.name;
    }
  }
  EXPECT_EQ(out.GetSize(), 1);
  // Every array was unlocked again, also where the conversion raised.
  for (const auto& a : keep) EXPECT_EQ(a->v.parray->cLocks, 0u);

  // Two dimensions are refused by the one-dimensional readers.
  SAFEARRAYBOUND two[2] = {{2, 0}, {3, 0}};
  ArrayVar grid(SafeArrayCreate(VT_VARIANT, 2, two));
  CStringArray s;
  EXPECT_EQ(Raised([&] { Tvx_VariantToStringArray(grid.v, s); }), E_INVALIDARG);
}

TEST(AutomationConverters, TheDimensionTwoReaderTakesItsUpperBoundFromTheStart) {
  // A 1 x 4 range of values (lower bounds 1, as a spreadsheet gives them): the upper bound of
  // dimension 2 is 4, so four elements are read.
  SAFEARRAYBOUND b[2] = {{1, 1}, {4, 1}};
  ArrayVar range(SafeArrayCreate(VT_VARIANT, 2, b));
  const CTvxVariant values[] = {CTvxVariant(L"品名"), CTvxVariant(3), CTvxVariant(L""), CTvxVariant(L"z")};
  for (LONG j = 1; j <= 4; ++j) {
    LONG at[2] = {1, j};
    SafeArrayPutElement(range.v.parray, at, &values[j - 1]);
  }
  CStringArray out;
  out.Add(L"stale");
  EXPECT_EQ(Tvx_VariantToStringArray2(range.v, out), 4);
  ASSERT_EQ(out.GetSize(), 4);
  EXPECT_EQ(out[0], L"品名");
  EXPECT_EQ(out[1], L"3");
  EXPECT_EQ(out[3], L"z");
  // A one-dimensional array has no dimension 2.
  EXPECT_EQ(Raised([&] { Tvx_VariantToStringArray2(ArrayVar(Vector(VT_BSTR, {L"a"})).v, out); }),
            DISP_E_BADINDEX);
}

TEST(OleValues, ChangeTypeConvertsRoundsAndRefuses) {
  struct Case {
    CTvxVariant in;
    VARTYPE to;
    HRESULT hr;
    std::wstring text;  // the result converted to text when it succeeded
  };
  CTvxVariant half, big;
  half.vt = big.vt = VT_R8;
  half.dblVal = 2.5;
  big.dblVal = 1e12;
  const Case cases[] = {
      {CTvxVariant(L" 17 "), VT_I4, S_OK, L"17"}, {half, VT_I4, S_OK, L"2"},  // half to even
      {CTvxVariant(L"abc"), VT_I2, DISP_E_TYPEMISMATCH, L""}, {big, VT_I4, DISP_E_OVERFLOW, L""},
      {CTvxVariant(40000), VT_I2, DISP_E_OVERFLOW, L""},       {CTvxVariant(true), VT_I4, S_OK, L"-1"},
      {CTvxVariant(L"False"), VT_BOOL, S_OK, L"False"},          {half, VT_BSTR, S_OK, L"2.5"},
      {CTvxVariant(), VT_BSTR, S_OK, L""},
  };
  for (const Case& c : cases) {
    CTvxVariant out;
    HRESULT hr = VariantChangeType(&out, &c.in, 0, c.to);
    EXPECT_EQ(hr, c.hr) << tvx_to_utf8(c.text);
    if (hr == S_OK) {
      EXPECT_EQ(std::wstring(out.String()), c.text);
    }
  }
  // A locked array is not destroyed.
  SAFEARRAY* a = SafeArrayCreateVector(VT_I4, 0, 1);
  void* data = nullptr;
  ASSERT_EQ(SafeArrayAccessData(a, &data), S_OK);
  EXPECT_EQ(SafeArrayDestroy(a), DISP_E_ARRAYISLOCKED);
  SafeArrayUnaccessData(a);
  EXPECT_EQ(SafeArrayDestroy(a), S_OK);
  BSTR s = SysAllocStringLen(L"ab\0c", 4);
  EXPECT_EQ(SysStringLen(s), 4u);
  SysFreeString(s);
}
