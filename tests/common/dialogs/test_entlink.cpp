// The entity link record (matching an entity's "MYHANDLE", resolving a handle, stripping the parts
// records) and the extended-data helpers it stands on.
#include "dialogs_fixture.h"
#include "tvx_entlink.h"
#include "tvx_partsxdata.h"

namespace {

class EntityLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_app_start();
    ASSERT_NE(tvx_doc_new(), nullptr);
    for (const wchar_t* app : {L"TVX_BALLOON", L"TVX_PARTSINFO", L"TVX_BALLOONLEADER", L"OTHER"})
      acdbRegApp(app);
  }
  void TearDown() override { tvx_app_quit(); }

  static AcDbDatabase* Db() { return acDocManager->curDocument()->database(); }
  static AcDbObjectId AddLine(resbuf* xdata = nullptr) {
    AcDbBlockTableRecord* ms = nullptr;
    EXPECT_EQ(acdbOpenObject(ms, Db()->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
    AcDbObjectId id;
    EXPECT_EQ(ms->appendAcDbEntity(id, line), Acad::eOk);
    if (xdata) {
      EXPECT_EQ(line->setXData(xdata), Acad::eOk);
    }
    line->close();
    ms->close();
    acutRelRb(xdata);
    return id;
  }
  static std::wstring Handle(AcDbObjectId id) {
    wchar_t buf[32] = {};
    id.handle().getIntoAsciiBuffer(buf);
    return buf;
  }
  static void Erase(AcDbObjectId id) {
    AcDbEntity* e = nullptr;
    ASSERT_EQ(acdbOpenObject(e, id, AcDb::kForWrite), Acad::eOk);
    e->erase();
    e->close();
  }
  static bool HasXData(AcDbObjectId id, const wchar_t* app) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) return false;
    resbuf* rb = e->xData(app);
    e->close();
    bool has = rb != nullptr;
    acutRelRb(rb);
    return has;
  }
};

TEST(TvxXDataText, ReadsTheValueAfterTheKey) {
  resbuf* xd = acutBuildList(1001, L"TVX_BALLOON", 1000, L"VERNUM", 1000, L"2.0", 1000, L"COUNT", 1070, 12,
                             1000, L"SIZE", 1040, 2.5, 1000, L"OWNER", 1005, L"1F", 1000, L"LAST", 0);
  struct Row {
    const wchar_t* key;
    int found;
    const wchar_t* text;
  };
  const Row rows[] = {{L"VERNUM", 1, L"2.0"}, {L"COUNT", 1, L"12"}, {L"SIZE", 1, L"2.500"},
                      {L"OWNER", 1, L"1F"},   {L"LAST", 0, L"def"}, {L"vernum", 0, L"def"},
                      {L"NONE", 0, L"def"}};
  for (const Row& r : rows) {
    CString out;
    EXPECT_EQ(Tvx_GetXDataText(out, xd, r.key, L"def"), r.found) << tvx_to_utf8(r.key);
    EXPECT_EQ(std::wstring(out), r.text) << tvx_to_utf8(r.key);
  }
  CString out = L"x";
  Tvx_GetXDataText(out, nullptr, L"VERNUM", nullptr);
  EXPECT_TRUE(out.IsEmpty());
  acutRelRb(xd);
}

TEST(TvxHalfWidth, MapsFullWidthFormsToHalfWidth) {
  EXPECT_EQ(std::wstring(Tvx_ToHalfWidth(L"ＡＢｃ１２３　－")), L"ABc123 -");
  EXPECT_EQ(std::wstring(Tvx_ToHalfWidth(L"abc")), L"abc");
  EXPECT_TRUE(Tvx_ToHalfWidth(L"").IsEmpty());
  EXPECT_TRUE(Tvx_ToHalfWidth(nullptr).IsEmpty());
}

TEST_F(EntityLinkTest, MatchesTheEntityHandleWithoutRegardToCase) {
  resbuf* withHandle =
      acutBuildList(1001, L"TVX_BALLOON", 1000, L"VERNUM", 1000, L"3.1", 1000, L"MYHANDLE", 1000, L"1A", 0);
  resbuf* without = acutBuildList(1001, L"TVX_BALLOON", 1000, L"VERNUM", 1000, L"3.1", 0);
  AcDbObjectId id = AddLine();
  struct Row {
    const wchar_t* handle;
    const resbuf* xdata;
    bool matches;
  };
  const Row rows[] = {{L"", withHandle, false},
                      {L"", without, false},
                      {L"0", without, true},
                      {L"1a", withHandle, true},
                      {L"1B", withHandle, false}};
  for (const Row& r : rows) {
    TvxEntityLink* link = Tvx_NewEntityLink();
    EXPECT_TRUE(link->m_strHandle.IsEmpty());
    EXPECT_TRUE(link->GetId().isNull());
    link->m_strHandle = r.handle;
    EXPECT_EQ(link->Match(nullptr, r.xdata, id), r.matches) << tvx_to_utf8(r.handle);
    EXPECT_EQ(link->GetId() == id, r.matches);
    EXPECT_EQ(std::wstring(link->m_strVersion), r.matches ? L"3.1" : L"");
    Tvx_FreeEntityLink(link);
  }
  acutRelRb(withHandle);
  acutRelRb(without);
}

TEST_F(EntityLinkTest, ResolvesLiveHandlesOnlyAndStripsThePartsRecords) {
  AcDbObjectId live = AddLine(acutBuildList(1001, L"TVX_BALLOON", 1000, L"MYHANDLE", 1000, L"0", 1001,
                                            L"TVX_PARTSINFO", 1000, L"x", 1001, L"OTHER", 1000, L"keep", 0));
  AcDbObjectId erased = AddLine();
  Erase(erased);
  struct Row {
    std::wstring handle;
    AcDbObjectId held;
    AcDbObjectId resolved;
  };
  const Row rows[] = {{Handle(live), AcDbObjectId::kNull, live},
                      {Handle(erased), AcDbObjectId::kNull, AcDbObjectId::kNull},
                      {L"FFFFF", AcDbObjectId::kNull, AcDbObjectId::kNull},
                      {L"not a handle", live, live},  // a held live id needs no look-up
                      {Handle(live), erased, AcDbObjectId::kNull}};
  for (const Row& r : rows) {
    TvxEntityLink link;
    link.m_strHandle = r.handle.c_str();
    link.m_id = r.held;
    EXPECT_TRUE(link.Resolve());
    EXPECT_EQ(link.GetId(), r.resolved) << tvx_to_utf8(r.handle);
  }
  EXPECT_FALSE(HasXData(live, L"TVX_BALLOON"));
  EXPECT_FALSE(HasXData(live, L"TVX_PARTSINFO"));
  EXPECT_TRUE(HasXData(live, L"OTHER"));
}

}  // namespace
