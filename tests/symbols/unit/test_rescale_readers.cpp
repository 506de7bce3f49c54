// The rescale's readers on records of any shape: which inserted objects call for the question, the
// leader's DIMSCALE override in its "ACAD" list, the object-scale text; and the editor reactor's
// records of a watched placement.
#include "rescale.h"
#include "symbols_edreactor.h"
#include "symbols_fixture.h"
#include "symbols_module.h"
#include "tvx_objscale.h"

namespace {

using namespace symtest;

// The fixture gives the tests a drawing to put entities in, and they read that drawing through the
// free functions of the module.
class RescaleReaders : public SymbolsDrawing {
 protected:
  // A set holding only the entity.
  static bool Asks(AcDbObjectId id) {
    // A null source set makes acedSSAdd start a new set with this one entity. AutoCAD keeps only a
    // limited number of sets open at a time, so the set is freed here, after the reader has given
    // its answer.
    ads_name e, ss;
    acdbGetAdsName(e, id);
    acedSSAdd(e, nullptr, ss);
    bool asks = Tvx_HasDimensionObjects(ss);
    acedSSFree(ss);
    return asks;
  }
};

TEST_F(RescaleReaders, DimensionRelatedObjectsAreTheAnnotationsAndTheirLinkedTexts) {
  AcDbObjectId block = AddBlock(L"MARK");
  // The version strings are the same for each application name, so a different answer between
  // TVX_WELDSYM and TVX_PARTSINFO can come only from the name.
  auto ref = [&](const wchar_t* app) {
    AcDbObjectId id = Insert(block);
    if (app) SetXData(id, acutBuildList(1001, app, 1000, L"VERNUM", 1000, L"1.0.0", RTNONE));
    return id;
  };
  // The handle "0" refers to no object, so the linked text has to be recognised by its record
  // alone, without a leader to look up.
  auto mtext = [&](const wchar_t* app) {
    AcDbObjectId id = Append(new AcDbMText());
    if (app) SetXData(id, acutBuildList(1001, app, 1000, L"LEADER", 1005, L"0", RTNONE));
    return id;
  };
  auto leader = new AcDbLeader();
  leader->appendVertex(AcGePoint3d(0, 0, 0));
  leader->appendVertex(AcGePoint3d(1, 1, 0));
  // The whole table is built before the loop runs, so all the entities are in the drawing by the
  // first question. Each one is asked about in a set of its own, so a neighbour that calls for the
  // question cannot colour the answer of a plain one.
  const struct {
    const char* name;
    AcDbObjectId id;
    bool asks;
  } rows[] = {
      {"dimension", Append(new AcDbAlignedDimension(AcGePoint3d(0, 0, 0), AcGePoint3d(5, 0, 0), AcGePoint3d(2, 2, 0))),
       true},
      {"leader", Append(leader), true},
      {"tolerance", Append(new AcDbFcf(L"{\\Fgdt;j}", AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d::kXAxis)),
       true},
      {"weld symbol", ref(L"TVX_WELDSYM"), true},
      {"balloon", ref(L"TVX_BALLOON"), true},
      {"datum symbol", ref(L"TVXDATUMSYM"), true},
      {"plain reference", ref(nullptr), false},
      {"reference with other data", ref(L"TVX_PARTSINFO"), false},
      {"text linked to a leader", mtext(L"TVXLEADERCHILD"), true},
      {"text", mtext(nullptr), false},
      {"line", Append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0))), false},
  };
  for (const auto& r : rows) EXPECT_EQ(Asks(r.id), r.asks) << r.name;
  // A pair of zeros is the null selection set name: the reader has to answer false for it.
  ads_name empty = {0, 0};
  EXPECT_FALSE(Tvx_HasDimensionObjects(empty));
}

TEST_F(RescaleReaders, LeaderDimscaleIsTheRealAfterCode40OfTheDstyleList) {
  // The fallback 7.0 occurs in none of the lists, so a result of 7.0 can only mean that nothing
  // was taken from the data. In the third row the pair 41, 3.0 is passed over and the pair 40, 0.5
  // is found behind it. An integer 3 after code 40 is not taken as 3.0, and the 9.0 is ignored
  // because no DSTYLE key comes before it.
  const struct {
    const char* name;
    resbuf* data;  // null: no "ACAD" data
    double expected;
  } rows[] = {
      {"no data", nullptr, 7.0},
      {"override", acutBuildList(1001, L"ACAD", 1000, L"DSTYLE", 1002, L"{", 1070, 40, 1040, 2.5, 1002, L"}", RTNONE), 2.5},
      {"key in other case, other codes first",
       acutBuildList(1001, L"ACAD", 1000, L"dstyle", 1002, L"{", 1070, 41, 1040, 3.0, 1070, 40, 1040, 0.5, 1002, L"}",
                     RTNONE),
       0.5},
      {"code 40 without its value", acutBuildList(1001, L"ACAD", 1000, L"DSTYLE", 1002, L"{", 1070, 40, 1002, L"}", RTNONE),
       7.0},
      {"value of another kind", acutBuildList(1001, L"ACAD", 1000, L"DSTYLE", 1070, 40, 1070, 3, RTNONE), 7.0},
      {"no DSTYLE key", acutBuildList(1001, L"ACAD", 1070, 40, 1040, 9.0, RTNONE), 7.0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    auto* leader = new AcDbLeader();
    leader->appendVertex(AcGePoint3d(0, 0, 0));
    leader->appendVertex(AcGePoint3d(1, 1, 0));
    AcDbObjectId id = Append(leader);
    if (r.data) SetXData(id, r.data);
    AcDbEntity* e = nullptr;
    // The leader is opened again by its id, and the assertion stops the test before a null pointer
    // could reach the reader.
    ASSERT_EQ(acdbOpenObject(e, id, AcDb::kForRead), Acad::eOk);
    EXPECT_DOUBLE_EQ(Tvx_GetLeaderDimscale(e, 7.0), r.expected);
    e->close();
  }
}

TEST_F(RescaleReaders, ObjectScaleTextIsTheFirstTextOfItsRecordOrDwgScale) {
  // The call returns 1 for all four rows: "DwgScale" is a regular answer for an object without a
  // scale text, while 0 is the result for an id that cannot be opened.
  const struct {
    const char* name;
    resbuf* data;
    const wchar_t* expected;
  } rows[] = {
      {"text", acutBuildList(1001, L"TVXOBJSC", 1000, L"1/2", RTNONE), L"1/2"},
      {"text and drawing scale", acutBuildList(1001, L"TVXOBJSC", 1000, L"2/1", 1040, 4.0, RTNONE), L"2/1"},
      {"a real first", acutBuildList(1001, L"TVXOBJSC", 1040, 4.0, RTNONE), L"DwgScale"},
      {"no record", nullptr, L"DwgScale"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    AcDbObjectId id = Append(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1));
    if (r.data) SetXData(id, r.data);
    // The buffer starts empty for each row, so the text of the row before cannot pass for the
    // answer.
    TCHAR text[256] = L"";
    ASSERT_EQ(Tvx_GetObjScText(id, text), 1);
    EXPECT_STREQ(text, r.expected);
  }
  TCHAR text[256] = L"kept";
  // The transcript is compared as a whole below, so output from earlier calls has to go first.
  tvx_transcript_clear();
  EXPECT_EQ(Tvx_GetObjScText(AcDbObjectId(), text), 0);
  EXPECT_EQ(tvx_to_utf8(tvx_transcript()), "\nacdbOpenEntity failed");
}

// Into a drawing of DIMSCALE 0 an object scale has no ratio to follow: its text stays as it came.
TEST_F(RescaleReaders, ObjectScalesStayInADrawingOfDimscaleZero) {
  Db()->setDimscale(0.0);
  AcDbObjectId id = Append(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1));
  SetXData(id, acutBuildList(1001, L"TVXOBJSC", 1000, L"1/2", RTNONE));
  ads_name e, ss;
  acdbGetAdsName(e, id);
  acedSSAdd(e, nullptr, ss);
  Tvx_RescaleDimObjects(ss, 2.0, true, false);
  acedSSFree(ss);
  TCHAR text[256] = L"";
  // A return of 1 does not tell a stored text from the "DwgScale" default, so the text itself is
  // compared as well: "1/2" shows that the record is still there and unchanged.
  ASSERT_EQ(Tvx_GetObjScText(id, text), 1);
  EXPECT_STREQ(text, L"1/2");
}

// A cancel or failure while the module's own placement watches an insert is kept for it.
TEST_F(RescaleReaders, ReactorRecordsCancelAndFailureOfAWatchedPlacement) {
  CfuncEdReactor reactor;
  CDocInsertState* state = Tvx_GetCurDocInsertState();
  ASSERT_NE(state, nullptr);
  // This cancel comes before m_watching is set, so it must leave no mark. The same call after the
  // flag is set is recorded, and a failure sets a flag of its own beside it.
  reactor.commandCancelled(L"-INSERT");
  EXPECT_FALSE(state->m_cancelled);
  state->m_watching = true;
  reactor.commandCancelled(L"-INSERT");
  reactor.commandFailed(L"-INSERT");
  EXPECT_TRUE(state->m_cancelled);
  EXPECT_TRUE(state->m_failed);
  // The state belongs to the document and not to the reactor, so it is cleared here. The pointer
  // taken above is not used after this call.
  Tvx_ClearDocInsertStates();
}

}  // namespace
