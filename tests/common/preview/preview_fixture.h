// A drawing (settings hub not loaded unless a case loads it) and helpers to read vector lists.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common.h"
#include "test_support.h"
#include "tvx_draginput.h"
#include "tvx_preview.h"

namespace previewtest {

// Turns result-buffer chains into plain line segments and gives each test a running application
// with a new drawing. A vector list is one RTSHORT colour node followed by RT3DPOINT nodes in
// pairs, start then end, of which only x and y are kept. Reading does not release the chain, so
// the caller still has to.
struct Vec {
  double x1, y1, x2, y2;
};

// The colour and the vectors of a list; fails the test on a malformed list.
inline std::vector<Vec> Vectors(const resbuf* list, int* colour = nullptr) {
  std::vector<Vec> out;
  EXPECT_NE(list, nullptr);
  // EXPECT_NE records a failure but does not stop, so the null list must be left here before it is
  // dereferenced.
  if (!list) return out;
  EXPECT_EQ(list->restype, RTSHORT);
  if (colour) *colour = list->resval.rint;
  for (const resbuf* rb = list->rbnext; rb; rb = rb->rbnext) {
    EXPECT_EQ(rb->restype, RT3DPOINT);
    EXPECT_NE(rb->rbnext, nullptr) << "odd number of points";
    if (!rb->rbnext) break;
    out.push_back({rb->resval.rpoint[0], rb->resval.rpoint[1], rb->rbnext->resval.rpoint[0],
                   rb->rbnext->resval.rpoint[1]});
    // Steps onto the end point; the loop header then moves to the next pair.
    rb = rb->rbnext;
  }
  return out;
}

inline double Len(const Vec& v) {
  return std::hypot(v.x2 - v.x1, v.y2 - v.y1);
}

class PreviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_app_start();
    ASSERT_NE(tvx_doc_new(), nullptr);
    tvx_transcript_clear();
  }
  void TearDown() override {
    // Switches off a simulated allocation failure that a test may have left on, for example by
    // leaving early through an ASSERT.
    tvx_rb_fail_allocation_after(-1);
    tvx_app_quit();
  }
  static void SetShort(const wchar_t* name, int value) {
    resbuf rb{};
    rb.restype = RTSHORT;
    rb.resval.rint = static_cast<short>(value);
    ASSERT_EQ(acedSetVar(name, &rb), RTNORM) << tvx_to_utf8(name);
  }
  static void SetReal(const wchar_t* name, double value) {
    resbuf rb{};
    rb.restype = RTREAL;
    rb.resval.rreal = value;
    ASSERT_EQ(acedSetVar(name, &rb), RTNORM) << tvx_to_utf8(name);
  }
  // The circle is not added to the drawing, so the caller must delete it.
  static AcDbEntity* Circle(double x, double y, double r) {
    return new AcDbCircle(AcGePoint3d(x, y, 0), AcGeVector3d::kZAxis, r);
  }
};

}  // namespace previewtest
