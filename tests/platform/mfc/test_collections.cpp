/*
 * Checks the array, list, map and run-time class support that host.h supplies, including how it
 * treats bad indexes, missing keys and empty containers. Each test builds its own collections and
 * shares nothing with the others, but inside a test the steps build on one another, so an added or
 * moved call shifts the indexes and counts expected further down. CShape and CCircle give the last
 * test a two-level hierarchy to query.
 */
#include <gtest/gtest.h>

#include "host.h"

namespace {

TEST(Collections, StringArrayIndexRules) {
  CStringArray a;
  EXPECT_EQ(a.Add(L"b"), 0);
  a.Add(L"d");
  a.InsertAt(0, L"a");
  a.InsertAt(2, L"c");
  ASSERT_EQ(a.GetSize(), 4);
  EXPECT_EQ(a.GetUpperBound(), 3);
  EXPECT_EQ(a[0] + a[1] + a[2] + a[3], L"abcd");
  // The arguments are a start index and a count: "b" and "c" go, and "d" moves down from index 3
  // to 1.
  a.RemoveAt(1, 2);
  EXPECT_EQ(a.GetCount(), 2);
  EXPECT_EQ(a.GetAt(1), L"d");
  // Out of range reads give an empty element, writes are ignored; nothing crashes.
  EXPECT_EQ(a.GetAt(7), L"");
  a.SetAt(-1, L"x");
  a.RemoveAt(9);
  EXPECT_EQ(a.GetSize(), 2);
  // Writing at index 4 of a two-element array grows it to five; the skipped indexes 2 and 3 become
  // empty strings.
  a.SetAtGrow(4, L"e");
  EXPECT_EQ(a.GetSize(), 5);
  EXPECT_EQ(a[3], L"");
  CStringArray b;
  b.Copy(a);
  b.Append(a);
  EXPECT_EQ(b.GetSize(), 10);
  a.RemoveAll();
  EXPECT_TRUE(a.IsEmpty());
}

TEST(Collections, TypedArrays) {
  CArray<int, int> ints;
  ints.SetSize(3);
  ints[1] = 5;
  EXPECT_EQ(ints.GetAt(1), 5);
  EXPECT_EQ(ints.GetData()[1], 5);
  CDWordArray dw;
  dw.Add(0xFFFFFFFFu);
  EXPECT_EQ(dw[0], 0xFFFFFFFFu);
  CUIntArray ui;
  ui.InsertAt(0, 7u, 3);
  EXPECT_EQ(ui.GetSize(), 3);
  CPtrArray p;
  int x = 0;
  p.Add(&x);
  EXPECT_EQ(p[0], &x);
}

TEST(Collections, StringListPositions) {
  CStringList l;
  POSITION b = l.AddTail(L"b");
  l.AddHead(L"a");
  l.AddTail(L"d");
  // The position b still names its node although a head and a tail were added since, so "c" lands
  // between "b" and "d".
  l.InsertAfter(b, L"c");
  std::wstring all;
  for (POSITION p = l.GetHeadPosition(); p;) all += l.GetNext(p).str();
  EXPECT_EQ(all, L"abcd");
  EXPECT_EQ(l.GetAt(l.Find(L"c")), L"c");
  EXPECT_EQ(l.Find(L"zz"), nullptr);
  EXPECT_EQ(l.GetAt(l.FindIndex(3)), L"d");
  EXPECT_EQ(l.FindIndex(4), nullptr);
  l.RemoveAt(b);
  EXPECT_EQ(l.GetCount(), 3);
  EXPECT_EQ(l.RemoveHead(), L"a");
  EXPECT_EQ(l.RemoveTail(), L"d");
  std::wstring back;
  for (POSITION p = l.GetTailPosition(); p;) back += l.GetPrev(p).str();
  EXPECT_EQ(back, L"c");
  l.RemoveAll();
  EXPECT_EQ(l.RemoveHead(), L"");  // empty list: no crash
}

TEST(Collections, MapsKeepInsertionOrderAndExactKeys) {
  CMapStringToString m;
  m.SetAt(L"b", L"2");
  m[L"a"] = L"1";
  m.SetAt(L"B", L"3");  // keys are case-sensitive
  m.SetAt(L"b", L"4");  // replaces in place
  EXPECT_EQ(m.GetCount(), 3);
  CString v;
  EXPECT_TRUE(m.Lookup(L"b", v));
  EXPECT_EQ(v, L"4");
  EXPECT_FALSE(m.Lookup(L"c", v));
  std::wstring order;
  CString k;
  for (POSITION p = m.GetStartPosition(); p;) {
    m.GetNextAssoc(p, k, v);
    order += k.str() + L"=" + v.str() + L";";
  }
  EXPECT_EQ(order, L"b=4;a=1;B=3;");
  EXPECT_TRUE(m.RemoveKey(L"a"));
  EXPECT_FALSE(m.RemoveKey(L"a"));
  CMap<int, int, CString, const CString&> im;
  im[3] = L"x";
  CString s;
  EXPECT_TRUE(im.Lookup(3, s));
  EXPECT_EQ(s, L"x");
}

class CShape : public CObject {
  DECLARE_DYNCREATE(CShape)
};
IMPLEMENT_DYNCREATE(CShape, CObject)
class CCircle : public CShape {
  DECLARE_DYNCREATE(CCircle)
};
IMPLEMENT_DYNCREATE(CCircle, CShape)

TEST(Collections, RuntimeClasses) {
  CObArray arr;
  CObject* c = RUNTIME_CLASS(CCircle)->CreateObject();
  // The array stores just the pointer, so the object made by CreateObject is deleted by hand at
  // the end.
  arr.Add(c);
  EXPECT_TRUE(arr[0]->IsKindOf(RUNTIME_CLASS(CShape)));
  EXPECT_TRUE(arr[0]->IsKindOf(RUNTIME_CLASS(CObject)));
  CShape shape;
  EXPECT_FALSE(shape.IsKindOf(RUNTIME_CLASS(CCircle)));
  EXPECT_STREQ(c->GetRuntimeClass()->m_lpszClassName, "CCircle");
  EXPECT_NE(DYNAMIC_DOWNCAST(CCircle, c), nullptr);
  delete c;
}

}  // namespace
