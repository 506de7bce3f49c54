// The rows of the two-element distance's result dialog: the measuring scale first, then each valid
// result with its start and end point, then the angle.
#include <gtest/gtest.h>

#include "edist.h"
#include "weld_fixture.h"

namespace {

class EdistRows : public WeldDrawingTest {};

std::string Joined(const std::vector<std::pair<CString, CString>>& rows) {
  std::string out;
  for (const auto& [a, b] : rows)
    out += tvx_to_utf8(static_cast<const TCHAR*>(a)) + " | " + tvx_to_utf8(static_cast<const TCHAR*>(b)) + "\n";
  return out;
}

TEST_F(EdistRows, ScaleResultsAndAngle) {
  CDrag* slot = nullptr;
  CFuncEDist cmd(&slot, 0);
  cmd.m_first.scale = 0.5;
  cmd.m_results[0] = {100.0, AcGePoint3d(0, 0, 0), AcGePoint3d(30, 40, 0), 1};
  cmd.m_results[2] = {12.5, AcGePoint3d(1.25, -2, 0), AcGePoint3d(3, 4, 0), 1};
  EXPECT_EQ(Joined(Edist_DialogRows(cmd)),
            "計測尺度 | 1/2\n"
            " | \n"
            "最短距離 (赤) | 100.00000000\n"
            "　　　始点 | ( 0.00000000 , 0.00000000 )\n"
            "　　　終点 | ( 30.00000000 , 40.00000000 )\n"
            " | \n"
            "中心距離 (黄) | 12.50000000\n"
            "　　　始点 | ( 1.25000000 , -2.00000000 )\n"
            "　　　終点 | ( 3.00000000 , 4.00000000 )\n");
  cmd.ResetResults();
  cmd.m_angle.valid = 1;
  cmd.m_angle.value = M_PI / 4;
  EXPECT_EQ(Joined(Edist_DialogRows(cmd)), "計測尺度 | 1/2\n | \n角度 | 45.00000000\n");
}

}  // namespace
