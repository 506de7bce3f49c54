// BREAK keeps the first remaining piece under the picked object's id and handle, also when the
// piece is of another class; U puts the object back as it was.
#include "hostcmds_fixture.h"

namespace {

using hctest::HostCmdTest;

std::wstring LastHandle() {
  ads_name last;
  acdbEntLast(last);
  AcDbObjectId id;
  acdbGetObjectId(id, last);
  wchar_t text[32] = L"";
  id.handle().getIntoAsciiBuffer(text);
  return text;
}

std::string DescribeHandle(const std::wstring& handle) {
  AcDbObjectId id;
  if (hctest::Db()->getAcDbObjectId(id, false, AcDbHandle(handle.c_str())) != Acad::eOk) return "<none>";
  AcDbEntity* e = nullptr;
  if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) return "<unopenable>";
  std::string text = std::string(tvx_to_utf8(e->isA()->name())) + " " + hctest::Describe(e);
  e->close();
  return text;
}

TEST_F(HostCmdTest, BreakKeepsThePieceBeforeThePointUnderTheObjectsHandle) {
  struct Case {
    const char* name;
    const wchar_t* draw;
    const wchar_t* breakScript;
    const char* className;  // of the object under the handle after the break
    size_t entities;        // in the drawing after the break
  };
  const Case cases[] = {
      {"line", L"LINE 0,0 10,0\n\n", L"BREAK 5,0 F NON 4,0 NON 4,0\n", "AcDbLine", 2},
      {"xline", L"XLINE 0,0 10,0\n\n", L"BREAK 5,0 F NON 4,0 NON 4,0\n", "AcDbRay", 2},
      {"ray", L"RAY 0,0 10,0\n\n", L"BREAK 5,0 F NON 4,0 NON 4,0\n", "AcDbLine", 2},
      {"circle", L"CIRCLE 0,0 5\n", L"BREAK 5,0 F NON 5,0 NON -5,0\n", "AcDbArc", 1},
      {"closed ellipse", L"ELLIPSE -6,0 6,0 3\n", L"BREAK 6,0 F NON 6,0 NON -6,0\n", "AcDbEllipse", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hctest::FreshDrawing();
    ASSERT_EQ(Run(c.draw), RTNORM);
    std::wstring handle = LastHandle();
    std::string before = DescribeHandle(handle);
    ASSERT_EQ(Run(c.breakScript), RTNORM) << Transcript();
    EXPECT_EQ(DescribeHandle(handle).rfind(c.className, 0), 0u) << DescribeHandle(handle);
    EXPECT_EQ(hctest::Drawing().size(), c.entities);
    ASSERT_EQ(Run(L"U\n"), RTNORM);
    EXPECT_EQ(DescribeHandle(handle), before);
    EXPECT_EQ(hctest::Drawing().size(), 1u);
    ASSERT_EQ(Run(L"REDO\n"), RTNORM);
    EXPECT_EQ(DescribeHandle(handle).rfind(c.className, 0), 0u) << DescribeHandle(handle);
  }
}

}  // namespace
