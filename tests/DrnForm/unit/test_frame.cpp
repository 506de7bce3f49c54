// The frame attribute set of a drawing: the frame reference, its attributes matched to the block's
// definitions, the assignment text, the explosion, and the assignment settings.
#include <gtest/gtest.h>

#include "drn_module.h"
#include "drn_session.h"
#include "host.h"
#include "tvx_regkey.h"

namespace {

const std::wstring kText = L"ZUMEN.MDB,NO,TITLE";

class Frame : public ::testing::Test {
 protected:
  void SetUp() override {
    tvxtest::UseFreshRegistry();
    tvx_app_start();
    ASSERT_NE(tvx_doc_new(), nullptr);
    drntest::Install();
  }
  void TearDown() override { tvx_app_quit(); }
  static std::wstring Header() { return std::wstring(Atr_CommentHeader()) + L"\r\n"; }
  static std::vector<drntest::Attr> Attrs() {
    return {{L"NO", L"図番", L"A-001", AcGePoint3d(10, 10, 0)}, {L"TITLE", L"名称", L"Plan", AcGePoint3d(10, 20, 0)}};
  }
  static std::string Tags(const ATR_FRAME& set) {
    std::string out;
    for (const ATR_DT& r : set.attributes)
      out += (out.empty() ? "" : " ") + tvx_to_utf8(static_cast<const wchar_t*>(r.tag)) + "=" +
             tvx_to_utf8(static_cast<const wchar_t*>(r.value)) + "@" + std::to_string(r.slot);
    return out;
  }
};

TEST_F(Frame, ReadsTheFirstFrameItsTagsAndTheAssignText) {
  drntest::AddFrame(Header() + kText, Attrs());
  // A second reference of the same block, further on: never read.
  AcDbBlockTable* table = nullptr;
  acdbCurDwg()->getBlockTable(table, AcDb::kForRead);
  AcDbObjectId block;
  table->getAt(L"TVXATR_BLOCK", block);
  table->close();
  AcDbObjectId second = drntest::Append(new AcDbBlockReference(AcGePoint3d(0, 0, 0), block));
  AcDbBlockReference* ref = nullptr;
  acdbOpenObject(ref, second, AcDb::kForWrite);
  auto* other = new AcDbAttribute(AcGePoint3d(10, 10, 0), L"B-002", L"NO");
  AcDbObjectId otherId;
  ref->appendAttribute(otherId, other);
  other->close();
  ref->close();
  ATR_FRAME set;
  ASSERT_EQ(set.Collect(0), 1);
  EXPECT_EQ(set.state, 1);
  EXPECT_STREQ(set.assignText, kText.c_str());
  EXPECT_EQ(Tags(set), "NO=A-001@0 TITLE=Plan@1");
  EXPECT_STREQ(set.dbName, L"ZUMEN");
  ASSERT_EQ(set.databases.size(), 1u);
}

TEST_F(Frame, CommentsWithoutTheHeaderAreTheWholeText) {
  drntest::AddFrame(kText, Attrs());
  ATR_FRAME set;
  ASSERT_EQ(set.Collect(0), 1);
  EXPECT_STREQ(set.assignText, kText.c_str());
  CString out;
  ASSERT_EQ(Atr_WriteAssignText(L"X.MDB,NO"), 1);
  ASSERT_EQ(Atr_BlockComments(1, nullptr, &out), 1);
  EXPECT_STREQ(out, L"X.MDB,NO");
}

TEST_F(Frame, AttributesWithinTheToleranceKeepTheirTags) {
  // A reference moved by less than 1e-8: its attributes still sit on the definitions' points.
  drntest::AddFrame(Header() + kText, Attrs(), AcGePoint3d(1e-9, 0, 0));
  ATR_FRAME within;
  ASSERT_EQ(within.Collect(0), 1);
  EXPECT_EQ(Tags(within), "NO=A-001@0 TITLE=Plan@1");
}

TEST_F(Frame, AttributesFarFromTheirDefinitionsGetNoTag) {
  // Moved by more: the definitions are in block coordinates, so nothing matches.
  drntest::AddFrame(Header() + kText, Attrs(), AcGePoint3d(1e-7, 0, 0));
  ATR_FRAME set;
  ASSERT_EQ(set.Collect(0), 1);
  EXPECT_EQ(Tags(set), "=A-001@-1 =Plan@-1");
}

TEST_F(Frame, ExplodingGivesEachRecordItsDefinition) {
  drntest::AddFrame(Header() + kText, Attrs(), AcGePoint3d(100, 50, 0));
  // Positions of the records are those of the attributes in the drawing: the definitions come out
  // of the explosion at the same points.
  ATR_FRAME set;
  ASSERT_EQ(set.Collect(1), 1);
  EXPECT_EQ(set.state, 2);
  EXPECT_TRUE(set.frameRef.isNull());
  ASSERT_EQ(set.attributes.size(), 2u);
  for (const ATR_DT& r : set.attributes) {
    AcDbAttributeDefinition* def = nullptr;
    ASSERT_EQ(acdbOpenObject(def, r.entity, AcDb::kForRead), Acad::eOk) << tvx_to_utf8(static_cast<const wchar_t*>(r.value));
    EXPECT_EQ(def->position(), r.refPoint);
    def->close();
  }
  int texts = 0, defs = 0;
  for (AcDbObjectId id : set.exploded) {
    AcDbEntity* e = nullptr;
    ASSERT_EQ(acdbOpenObject(e, id, AcDb::kForRead), Acad::eOk);
    if (AcDbAttributeDefinition::cast(e))
      ++defs;
    else if (AcDbText::cast(e))
      ++texts;
    e->close();
  }
  EXPECT_EQ(defs, 2);
  EXPECT_EQ(texts, 0);
}

// A record made into an attribute definition reads back as the same record: justification and
// its points, height, rotation, style and the record's colour.
TEST_F(Frame, AnAttributeDefinitionMadeFromARecordReadsBackAsTheRecord) {
  struct Case {
    int justify;
    AcGePoint3d ref, second;
    double height, rotation;
    int colour;
  };
  const Case cases[] = {
      {7, AcGePoint3d(10, 20, 0), AcGePoint3d(0, 0, 0), 3.5, 0, 1},
      {4, AcGePoint3d(30, 40, 0), AcGePoint3d(0, 0, 0), 5, 30, 5},
      {12, AcGePoint3d(50, 10, 0), AcGePoint3d(0, 0, 0), 2.5, 90, 256},
      {13, AcGePoint3d(0, 0, 0), AcGePoint3d(40, 0, 0), 4, 0, 3},
      {14, AcGePoint3d(0, 60, 0), AcGePoint3d(30, 60, 0), 0, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.justify);
    ATR_DT record;
    record.tag = L"DWGNO";
    record.prompt = L"図番";
    record.value = L"A-001";
    record.styleName = L"Standard";
    record.justify = c.justify;
    record.refPoint = c.ref;
    record.secondPoint = c.second;
    record.height = c.height;
    record.rotation = c.rotation;
    record.colour = c.colour;
    ASSERT_EQ(Atr_MakeAttDef(record), 1);
    AcDbAttributeDefinition* def = nullptr;
    ASSERT_EQ(acdbOpenObject(def, record.entity, AcDb::kForRead), Acad::eOk);
    EXPECT_STREQ(def->tagConst(), L"DWGNO");
    EXPECT_STREQ(def->promptConst(), L"図番");
    EXPECT_STREQ(def->textStringConst(), L"A-001");
    def->close();
    ATR_DT back;
    ASSERT_EQ(Atr_ReadTextRecord(back, record.entity, kAtrReadText | kAtrReset), 1);
    EXPECT_EQ(back.justify, c.justify);
    EXPECT_TRUE(back.refPoint.isEqualTo(c.ref)) << back.refPoint.x << "," << back.refPoint.y;
    if (c.justify >= 13) EXPECT_TRUE(back.secondPoint.isEqualTo(c.second)) << back.secondPoint.x;
    if (c.justify != 14) EXPECT_NEAR(back.height, c.height, 1e-9);
    EXPECT_NEAR(back.rotation, c.rotation, 1e-9);
    EXPECT_EQ(back.colour, c.colour);
  }
}

TEST_F(Frame, SettingsFailuresAreReportedAndStopTheCollection) {
  const struct {
    const char* what;
    void (*arrange)();
    const char* message;
  } rows[] = {
      {"no Settings key", [] { RegDeleteKeyW(HKEY_CURRENT_USER, drntest::Key(L"Settings").c_str()); },
       "Dornelがｲﾝｽﾄｰﾙされていません."},
      {"TreeDbMax missing", [] {
         HKEY k = nullptr;
         RegOpenKeyExW(HKEY_CURRENT_USER, drntest::Key(L"Settings").c_str(), 0, KEY_ALL_ACCESS, &k);
         RegDeleteValueW(k, L"TreeDbMax");
         RegCloseKey(k);
       },
       "Dornelでﾃﾞｰﾀﾍﾞｰｽが接続されていません."},
      {"database file gone", [] { drntest::SetValue(L"Settings", L"UseDB1", L"C:\\db\\GONE.MDB"); },
       "Dornelでﾃﾞｰﾀﾍﾞｰｽが接続されていません."},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    drntest::Install();
    r.arrange();
    tvx_transcript_clear();
    ATR_FRAME set;
    EXPECT_EQ(set.Collect(0), 0);
    EXPECT_NE(tvx_to_utf8(tvx_transcript()).find(r.message), std::string::npos) << tvx_to_utf8(tvx_transcript());
  }
}

TEST_F(Frame, AssignSettingsRoundTripAndUncheckedTextsStayEmpty) {
  ATR_ASSIGN a;
  a.flags[1] = 1;
  a.flags[3] = 0;
  a.justifyText = L"MC";
  a.colourText = L"RED";
  a.autoBlock = 0;
  ASSERT_EQ(Atr_SaveAssignSettings(a), 1);
  {
    CTvxRegKey key;
    ASSERT_TRUE(key.Open(Tvx_GetProfileRegKey() + L"\\Zuwaku", 0));
    TCHAR v[256];
    ASSERT_TRUE(key.GetString(L"Val0", v));
    EXPECT_STREQ(v, L"");
    EXPECT_EQ(key.GetDword(L"Check1", 9), 1u);
  }
  ATR_FRAME set;
  set.LoadAssignSettings();
  ASSERT_TRUE(set.hasAssign);
  EXPECT_EQ(set.assign.autoBlock, 0);
  EXPECT_EQ(set.assign.flags[1], 1);
  EXPECT_STREQ(set.assign.justifyText, L"MC");
  EXPECT_STREQ(set.assign.colourText, L"");  // Check3 = 0: Val3 is not read
  EXPECT_TRUE(set.assign.blockName.IsEmpty());
}

}  // namespace
