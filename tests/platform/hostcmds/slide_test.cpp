#include <fstream>
#include <iterator>

#include "hostcmds_fixture.h"

using namespace hctest;

namespace {

class SlideTest : public HostCmdTest {
 protected:
  static void AddLine(const AcGePoint3d& a, const AcGePoint3d& b, int color) {
    AcDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(acdbOpenObject(ms, Db()->currentSpaceId(), AcDb::kForWrite), Acad::eOk);
    auto* l = new AcDbLine(a, b);
    l->setDatabaseDefaults(Db());
    if (color) l->setColorIndex(static_cast<Adesk::UInt16>(color));
    AcDbObjectId id;
    EXPECT_EQ(ms->appendAcDbEntity(id, l), Acad::eOk);
    l->close();
    ms->close();
  }
  static std::vector<std::string> Trace() {
    std::vector<std::string> out;
    for (const auto& v : tvx_graphics_trace())
      out.push_back(N(v.from[0]) + "," + N(v.from[1]) + " " + N(v.to[0]) + "," + N(v.to[1]) + " c" +
                    std::to_string(v.color));
    return out;
  }
  static std::string Base(const char* name) { return tvxtest::SandboxDir() + "/" + name; }
};

}  // namespace

TEST_F(SlideTest, WrittenVectorsReadBack) {
  AddLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 5, 0), 1);
  AddLine(AcGePoint3d(0, 5, 0), AcGePoint3d(10, 0, 0), 0);
  Run(L"MSLIDE\n" + tvx_from_utf8(Base("view")) + L"\n");
  std::ifstream in(Base("view.sld"), std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GE(bytes.size(), 34u) << Transcript();
  EXPECT_EQ(bytes.substr(0, 13), "AutoCAD Slide");
  EXPECT_EQ(static_cast<unsigned char>(bytes[29]), 0x34);  // words stored low byte first
  EXPECT_EQ((static_cast<unsigned char>(bytes[19]) | static_cast<unsigned char>(bytes[20]) << 8), 2000);
  EXPECT_EQ((static_cast<unsigned char>(bytes[21]) | static_cast<unsigned char>(bytes[22]) << 8), 1000);

  acedRedraw(nullptr, 0);
  Run(L"VSLIDE\n" + tvx_from_utf8(Base("view.sld")) + L"\n");
  EXPECT_EQ(Trace(), (std::vector<std::string>{"0,0 2000,1000 c1", "0,1000 2000,0 c7"})) << Transcript();
}

TEST_F(SlideTest, BadFilesAreRefusedWithAMessage) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* message;
  } cases[] = {
      {"other identification", "AutoCAD slide\r\n\x1a" + std::string(30, '\0'), "ｽﾗｲﾄﾞﾌｧｲﾙ ではありません。"},
      {"too short", "AutoCAD Slide\r\n\x1a" + std::string(17, '\0'), "何か ﾌｧｲﾙｻｲｽﾞ小さくない？"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    tvx_transcript_clear();
    acedRedraw(nullptr, 0);
    std::ofstream(Base("bad.sld"), std::ios::binary) << c.bytes;
    Run(L"VSLIDE\n" + tvx_from_utf8(Base("bad")) + L"\n");
    EXPECT_NE(Transcript().find(c.message), std::string::npos) << Transcript();
    EXPECT_TRUE(Trace().empty());
  }
  Run(L"VSLIDE\n" + tvx_from_utf8(Base("missing")) + L"\n");
  EXPECT_NE(Transcript().find("ｵｰﾌﾟﾝ に失敗しました"), std::string::npos);
}
