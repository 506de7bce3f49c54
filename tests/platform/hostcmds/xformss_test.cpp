// acedXformSS: one matrix on every entity of a selection set.
#include "ed/xformss.h"
#include "hostcmds_fixture.h"

using namespace hctest;

TEST_F(HostCmdTest, XformSSTransformsEveryEntityOfTheSet) {
  Run(L"LINE 1,0 3,0\n\nCIRCLE 2,0 1\n");
  ads_name ss;
  ASSERT_EQ(acedSSGet(L"X", nullptr, nullptr, nullptr, ss), RTNORM);
  // A quarter turn about the origin, then 10 along x: column vectors, translation in column four.
  ads_matrix m = {{0, -1, 0, 10}, {1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  EXPECT_EQ(acedXformSS(ss, m), RTNORM);
  acedSSFree(ss);
  EXPECT_EQ(Drawing(), (std::vector<std::string>{E("LINE 10,1,0 10,3,0"), E("CIRCLE 10,2,0 r=1")}));
  ads_name none = {0, 0};
  EXPECT_EQ(acedXformSS(none, m), RTERROR);
}
