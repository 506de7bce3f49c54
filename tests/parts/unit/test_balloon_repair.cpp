// The balloon repair: shared "*D" blocks unshared, copies recognised by MYHANDLE, leaders relinked
// by version, and the message pair only when something had to be fixed.
#include "balloon_builder.h"
#include "balloon_xdata.h"
#include "parts_docdata.h"
#include "parts_module.h"
#include "records_fixture.h"
#include "tvx_xdata.h"

namespace partstest {
namespace {

using Strings = std::vector<std::wstring>;

// Supplies one part reference with its parts-info record, balloons committed through
// CBalloonBuilder, and raw copies of them. A test breaks a link or shares a block, runs the repair
// or the unsharing, and compares the xdata with expected lists whose handles come from H(), so
// nothing depends on fixed handle values.
class RepairUnit : public RecordsUnit {
 protected:
  void SetUp() override {
    RecordsUnit::SetUp();
    Db()->setDimscale(1.0);
    partsBlock_ = MakeBlock(L"Tvx_PartsDeference", {L"BALLOONNO"});
    part_ = Insert(partsBlock_, -40);
    CBalloonXDataCtrl().SetPartsInfoXData(part_);
  }

  // A committed balloon of the part with a leader from it.
  AcDbObjectId Balloon(double x, AcDbObjectId* leader = nullptr) {
    // The leader starts at x = -40, the value the part is inserted with, and ends at the given x;
    // Balloon(0) yields the points (-40, 0, 0) and (0, 0, 0).
    CBalloonBuilder b;
    AcCmColor colour;
    b.SetOutline(10, colour, AcDbObjectId::kNull, AcDbObjectId::kNull, AcDb::kLnWtByLwDefault, false);
    b.SetText(2.5, AcDbObjectId::kNull, colour, AcDbObjectId::kNull, AcDb::kLnWtByBlock);
    b.SetPart(part_);
    AcGePoint3dArray pts;
    pts.append(AcGePoint3d(-40, 0, 0));
    pts.append(AcGePoint3d(x, 0, 0));
    // EXPECT is used here because ASSERT_* returns without a value, which does not compile in a
    // function returning an id.
    EXPECT_TRUE(b.BuildWithLeader(pts, L"1", 1));
    EXPECT_TRUE(b.Commit());
    if (leader) *leader = b.LeaderId();
    return b.BalloonId();
  }

  static AcDbObjectId BlockOf(AcDbObjectId ref) {
    // Gives the null id when the reference can't be opened. The reference is closed again before
    // returning, since an object left open for read can't be opened for write by the repair.
    AcDbBlockReference* r = nullptr;
    if (acdbOpenObject(r, ref, AcDb::kForRead) != Acad::eOk) return AcDbObjectId::kNull;
    AcDbObjectId block = r->blockTableRecord();
    r->close();
    return block;
  }

  // A copy as the host's COPY leaves it: same block, the source's records.
  AcDbObjectId CopyOf(AcDbObjectId ref) {
    AcDbEntity* e = nullptr;
    EXPECT_EQ(acdbOpenObject(e, ref, AcDb::kForRead), Acad::eOk);
    // The clone is not in the database yet, but it keeps the source's block id, so after Add two
    // references share one block.
    auto* copy = AcDbBlockReference::cast(e->clone());
    e->close();
    copy->setPosition(AcGePoint3d(100, 100, 0));
    AcDbObjectId id = Add(copy);
    // The source's record goes onto the copy unchanged, so its MYHANDLE still names the source.
    // That mismatch with the copy's own handle is what marks it as a copy.
    resbuf* rec = Record(ref, L"TVX_BALLOON");
    SetXdata(id, rec);
    return id;
  }

  static std::wstring Transcript() { return tvx_transcript(); }

  AcDbObjectId partsBlock_, part_;
};

TEST_F(RepairUnit, DrawingWithoutBalloonsChangesNothingAndPrintsNothing) {
  Strings before = Xdata(part_, L"TVX_PARTSINFO");
  tvx_transcript_clear();
  Tvx_RepairBalloons();
  // Both repair messages contain this word, so one search rules out the pair.
  EXPECT_EQ(Transcript().find(L"修正"), std::wstring::npos) << Transcript();
  EXPECT_EQ(Xdata(part_, L"TVX_PARTSINFO"), before);
  CDocData* data = Tvx_CurDocData();
  ASSERT_NE(data, nullptr);
  // Busy is left for the start-up LISP (or the first command) to clear.
  EXPECT_TRUE(data->Busy);
  // The flag is set even though the run found nothing to repair.
  EXPECT_EQ(data->RepairedAtLoad, 1);
}

TEST_F(RepairUnit, CopiedBalloonGetsItsOwnBlockAndRecordAndTheSourceKeepsItsLinks) {
  AcDbObjectId leader;
  AcDbObjectId balloon = Balloon(0, &leader);
  AcDbObjectId copy = CopyOf(balloon);
  // The shared block is the precondition; without it the inequality after the repair would prove
  // nothing.
  ASSERT_EQ(BlockOf(copy), BlockOf(balloon));
  tvx_transcript_clear();
  Tvx_RepairBalloons();
  EXPECT_NE(Transcript().find(L"ﾊﾞﾙｰﾝの内部情報を修正中です!!"), std::wstring::npos) << Transcript();
  EXPECT_NE(Transcript().find(L"修正が完了しました!!"), std::wstring::npos) << Transcript();
  EXPECT_NE(BlockOf(copy), BlockOf(balloon));
  // The whole record is compared: MYHANDLE now names the copy itself, and the part handle is 0
  // because the link stays with the source.
  EXPECT_EQ(Xdata(copy, L"TVX_BALLOON"),
            (Strings{L"1001:TVX_BALLOON", L"1000:VERNUM", L"1000:1.1.0", L"1000:MYHANDLE", L"1005:" + H(copy),
                     L"1000:PARTSINF", L"1005:0"}));
  // The part handle is the last entry of the record, so back() reads the link to the part.
  EXPECT_EQ(Xdata(balloon, L"TVX_BALLOON").back(), L"1005:" + H(part_));
  EXPECT_EQ(Xdata(balloon, L"TVX_BALLOONARROWLIST"), List(L"TVX_BALLOONARROWLIST", {H(leader)}));
  EXPECT_EQ(Xdata(part_, L"TVX_PARTSBALLOONLIST"), List(L"TVX_PARTSBALLOONLIST", {H(balloon)}));
  // The copy is no longer linked: its number texts are editable attributes again.
  EXPECT_EQ(AttributeTags(copy), Strings{L"BALLOONTEXT"});
}

TEST_F(RepairUnit, OldLeaderIsRelinkedByItsBalloonHandle) {
  AcDbObjectId leader;
  AcDbObjectId balloon = Balloon(0, &leader);
  // A 1.0.0 leader record naming the balloon, with no annotation.
  SetXdata(leader, acutBuildList(1001, L"TVX_BALLOONLEADER", 1000, L"VERNUM", 1000, L"1.0.0", 1000, L"MYHANDLE", 1005,
                                 H(leader).c_str(), 1000, L"BALLOON", 1005, H(balloon).c_str(), 1000, L"PARTSINF",
                                 1005, H(part_).c_str(), 0));
  AcDbLeader* l = nullptr;
  ASSERT_EQ(acdbOpenObject(l, leader, AcDb::kForWrite), Acad::eOk);
  l->detachAnnotation();
  l->close();
  // With the annotation detached and this list gone, the BALLOON handle in the leader's record is
  // what still ties the leader to the balloon.
  Tvx_RemoveXdata(balloon, L"TVX_BALLOONARROWLIST");
  Tvx_RepairBalloons();
  EXPECT_EQ(Xdata(balloon, L"TVX_BALLOONARROWLIST"), List(L"TVX_BALLOONARROWLIST", {H(leader)}));
  Strings rec = Xdata(leader, L"TVX_BALLOONLEADER");
  // Guards rec[2]: entry 0 is the application name, 1 the VERNUM label and 2 the version, which
  // must have risen from 1.0.0.
  ASSERT_GE(rec.size(), 3u);
  EXPECT_EQ(rec[2], L"1000:1.1.0");
  ASSERT_EQ(acdbOpenObject(l, leader, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(l->annotationObjId(), balloon);
  l->close();
}

TEST_F(RepairUnit, SharedBlockIsUnsharedByTheExport) {
  AcDbObjectId balloon = Balloon(0);
  EXPECT_TRUE(Tvx_UnshareBalloonBlock(balloon));  // alone: nothing to do
  AcDbObjectId block = BlockOf(balloon);
  auto* second = new AcDbBlockReference(AcGePoint3d(50, 0, 0), block);
  AcDbObjectId other = Add(second);
  // The reference passed in is the one that moves to a new block; the other keeps the original.
  ASSERT_TRUE(Tvx_UnshareBalloonBlock(other));
  EXPECT_NE(BlockOf(other), block);
  EXPECT_EQ(BlockOf(balloon), block);
}

}  // namespace
}  // namespace partstest
