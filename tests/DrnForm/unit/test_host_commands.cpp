// What the frame reading needs of the host: EXPLODE of an attributed reference gives back the
// attribute definitions, a crossing selection shrunk to a point finds a text by its reference
// point, and WRITESTAT follows the drawing's file; the drawing path the hand-off takes from the host.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "drn_module.h"
#include "drn_session.h"
#include "host.h"

namespace {

class HostCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_app_start();
    ASSERT_NE(tvx_doc_new(), nullptr);
  }
  void TearDown() override { tvx_app_quit(); }
  static std::vector<std::string> Kinds() {
    std::vector<std::string> out;
    ads_name e;
    for (int rc = acdbEntNext(nullptr, e); rc == RTNORM;) {
      AcDbObjectId id;
      AcDbEntity* ent = nullptr;
      acdbGetObjectId(id, e);
      if (acdbOpenObject(ent, id, AcDb::kForRead) == Acad::eOk) {
        std::string kind = AcDbAttributeDefinition::cast(ent) ? "ATTDEF" : AcDbText::cast(ent) ? "TEXT" : "OTHER";
        if (auto* t = AcDbText::cast(ent))
          kind += "@" + std::to_string(static_cast<int>(t->position().x)) + "," +
                  std::to_string(static_cast<int>(t->position().y));
        out.push_back(kind);
        ent->close();
      }
      ads_name next;
      rc = acdbEntNext(e, next);
      e[0] = next[0];
      e[1] = next[1];
    }
    return out;
  }
};

TEST_F(HostCommands, ExplodeGivesAnAttributedReferencesDefinitionsPlaced) {
  AcDbObjectId ref = drntest::AddFrame(L"", {{L"NO", L"図番", L"A-001", AcGePoint3d(10, 10, 0)},
                                              {L"TITLE", L"名称", L"Plan", AcGePoint3d(10, 20, 0)}},
                                        AcGePoint3d(100, 50, 0));
  ads_name e;
  acdbGetAdsName(e, ref);
  ASSERT_EQ(acedCommandS(RTSTR, L"_.EXPLODE", RTENAME, e, RTNONE), RTNORM);
  EXPECT_EQ(Kinds(), (std::vector<std::string>{"ATTDEF@110,60", "ATTDEF@110,70"}));
}

TEST_F(HostCommands, ACrossingAtOnePointFindsTheTextWhoseReferencePointIsThere) {
  auto* left = new AcDbAttributeDefinition(AcGePoint3d(10, 10, 0), L"", L"A", L"a");
  drntest::Append(left);
  auto* centred = new AcDbAttributeDefinition(AcGePoint3d(0, 0, 0), L"", L"B", L"b");
  centred->setHorizontalMode(AcDb::kTextCenter);
  centred->setVerticalMode(AcDb::kTextVertMid);
  centred->setAlignmentPoint(AcGePoint3d(50, 50, 0));
  drntest::Append(centred);
  resbuf* filter = acutBuildList(0, L"ATTDEF", RTNONE);
  const struct {
    double x, y;
    int found;
  } rows[] = {{10, 10, 1}, {50, 50, 1}, {30, 30, 0}};
  for (const auto& r : rows) {
    ads_point p = {r.x, r.y, 0};
    ads_name ss;
    int rc = acedSSGet(L"C", p, p, filter, ss);
    Adesk::Int32 n = 0;
    if (rc == RTNORM) {
      acedSSLength(ss, &n);
      acedSSFree(ss);
    }
    EXPECT_EQ(n, r.found) << r.x << "," << r.y;
  }
  acutRelRb(filter);
}

TEST_F(HostCommands, WritestatIsZeroForAFileThatCannotBeWritten) {
  auto writestat = [] {
    resbuf rb;
    acedGetVar(L"WRITESTAT", &rb);
    return rb.resval.rint;
  };
  EXPECT_EQ(writestat(), 1);  // untitled
  std::filesystem::create_directories(drntest::Posix(L"C:\\dwg"));
  ASSERT_EQ(acedCommandS(RTSTR, L"SAVEAS", RTSTR, L"", RTSTR, L"C:\\dwg\\W.dwg", RTNONE), RTNORM);
  EXPECT_EQ(writestat(), 1);
  chmod(drntest::Posix(L"C:\\dwg\\W.dwg").c_str(), 0444);
  EXPECT_EQ(writestat(), 0);
  chmod(drntest::Posix(L"C:\\dwg\\W.dwg").c_str(), 0644);
  EXPECT_EQ(writestat(), 1);
}

TEST_F(HostCommands, TheDrawingPathIsNoneWhenLongerThanTheBuffersHold) {
  const std::wstring folder = L"C:\\dwg\\" + std::wstring(120, L'd') + L"\\" + std::wstring(120, L'e');
  std::filesystem::create_directories(drntest::Posix(L"C:\\dwg"));
  std::filesystem::create_directories(drntest::Posix(L"C:\\dwg") + "/" + std::string(120, 'd') + "/" +
                                      std::string(120, 'e'));
  const struct {
    std::wstring file, path;
  } rows[] = {
      {L"C:\\dwg\\W.dwg", L"C:\\dwg\\W.dwg"},
      {folder + L"\\" + std::wstring(255 - folder.size() - 1 - 4, L'f') + L".dwg", L"fits"},  // 255 exactly
      {folder + L"\\" + std::wstring(255 - folder.size() - 4, L'f') + L".dwg", L""},           // 256
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(tvx_to_utf8(r.file));
    ASSERT_EQ(acedCommandS(RTSTR, L"SAVEAS", RTSTR, L"", RTSTR, r.file.c_str(), RTNONE), RTNORM);
    EXPECT_EQ(std::wstring(Tvx_GetDrawingPath()), r.path == L"fits" ? r.file : r.path);
  }
}

}  // namespace
