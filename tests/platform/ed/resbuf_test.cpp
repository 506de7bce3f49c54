/*
 * Checks the result buffer lists that acutBuildList makes from type codes and values: their order
 * and contents, the failure path, and deep copies. The type code decides which member of resval
 * holds the value, so the tests read the member that fits the code they passed. A list belongs to
 * the caller and goes back through acutRelRb, which frees the whole chain.
 */
#include <gtest/gtest.h>

#include "ed/ed.h"

TEST(Resbuf, BuildListKeepsTypesAndValuesInOrder) {
  ads_point p = {1.5, 2.5, 3.5};
  ads_name n = {11, 22};
  resbuf* list = acutBuildList(RTSTR, L"text", RTSHORT, 7, RTLONG, 70000, RTREAL, 2.25, RTPOINT, p, RT3DPOINT,
                               p, RTENAME, n, RTLB, RTT, RTNIL, RTLE, 0);
  ASSERT_NE(list, nullptr);
  resbuf* rb = list;
  EXPECT_EQ(rb->restype, RTSTR);
  EXPECT_STREQ(rb->resval.rstring, L"text");
  rb = rb->rbnext;
  EXPECT_EQ(rb->restype, RTSHORT);
  EXPECT_EQ(rb->resval.rint, 7);
  rb = rb->rbnext;
  EXPECT_EQ(rb->resval.rlong, 70000);
  rb = rb->rbnext;
  EXPECT_DOUBLE_EQ(rb->resval.rreal, 2.25);
  rb = rb->rbnext;
  EXPECT_EQ(rb->restype, RTPOINT);
  EXPECT_DOUBLE_EQ(rb->resval.rpoint[1], 2.5);
  EXPECT_DOUBLE_EQ(rb->resval.rpoint[2], 0.0);  // a 2D point drops Z
  rb = rb->rbnext;
  EXPECT_DOUBLE_EQ(rb->resval.rpoint[2], 3.5);
  rb = rb->rbnext;
  EXPECT_EQ(rb->resval.rlname[0], 11);
  EXPECT_EQ(rb->resval.rlname[1], 22);
  // These four codes take no value, so they follow one another directly in the argument list.
  int types[] = {RTLB, RTT, RTNIL, RTLE};
  for (int t : types) {
    rb = rb->rbnext;
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->restype, t);
  }
  EXPECT_EQ(rb->rbnext, nullptr);
  EXPECT_EQ(acutRelRb(list), RTNORM);
}

TEST(Resbuf, StatusCodesHaveTheHostValues) {
  EXPECT_EQ(RTNORM, 5100);
  EXPECT_EQ(RTNONE, 5000);
  EXPECT_EQ(RTERROR, -5001);
  EXPECT_EQ(RTCAN, -5002);
  EXPECT_EQ(RTREJ, -5003);
  EXPECT_EQ(RTKWORD, -5005);
  EXPECT_EQ(RTLB, 5016);
  EXPECT_EQ(RTNIL, 5019);
  EXPECT_EQ(RTT, 5021);
  EXPECT_EQ(RSRSLT, 1);
  EXPECT_EQ(RSERR, 3);
}

TEST(Resbuf, DxfGroupCodesCarryTheirValueKinds) {
  ads_point p = {1, 2, 3};
  // Here the codes are DXF groups, and the number alone picks the kind of value: 10 takes a point,
  // 40 a real, 62 a short integer.
  resbuf* list =
      acutBuildList(RTDXF0, L"LINE", 8, L"0", 10, p, 40, 2.5, 62, 3, 1000, L"x", 1071, 99, -4, L"<or", 0);
  ASSERT_NE(list, nullptr);
  EXPECT_STREQ(list->resval.rstring, L"LINE");
  EXPECT_STREQ(list->rbnext->resval.rstring, L"0");
  EXPECT_DOUBLE_EQ(list->rbnext->rbnext->resval.rpoint[2], 3.0);
  EXPECT_DOUBLE_EQ(list->rbnext->rbnext->rbnext->resval.rreal, 2.5);
  EXPECT_EQ(list->rbnext->rbnext->rbnext->rbnext->resval.rint, 3);
  acutRelRb(list);
}

TEST(Resbuf, AllocationFailureGivesNullAndLeaksNothing) {
  // The list needs three buffers, so a limit of two fails it partway; the caller gets null, not
  // the items already built.
  tvx_rb_fail_allocation_after(2);
  resbuf* list = acutBuildList(RTSHORT, 1, RTSHORT, 2, RTSHORT, 3, 0);
  EXPECT_EQ(list, nullptr);
  // -1 lifts the limit, so the same call now succeeds.
  tvx_rb_fail_allocation_after(-1);
  list = acutBuildList(RTSHORT, 1, RTSHORT, 2, RTSHORT, 3, 0);
  EXPECT_NE(list, nullptr);
  acutRelRb(list);
}

TEST(Resbuf, NewStringAndCopiesAreDeep) {
  ACHAR* s = acutNewString(L"図面");
  ASSERT_NE(s, nullptr);
  EXPECT_STREQ(s, L"図面");
  acutDelString(s);
  EXPECT_EQ(s, nullptr);
  resbuf* list = acutBuildList(RTSTR, L"a", RTSTR, L"b", 0);
  resbuf* copy = tvx_rb_copy_list(list);
  // The source is released first, so a copy that shared its strings would be reading freed memory
  // below.
  acutRelRb(list);
  ASSERT_NE(copy, nullptr);
  EXPECT_STREQ(copy->rbnext->resval.rstring, L"b");
  acutRelRb(copy);
  EXPECT_EQ(acutNewString(nullptr), nullptr);
}
