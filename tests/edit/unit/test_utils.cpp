// The editing module's shared helpers.
#include <cmath>

#include "edit_unit_fixture.h"
#include "edit_docdata.h"
#include "edit_utils.h"

namespace {

using edittest::EditUnit;

class EditUtils : public EditUnit {
 protected:
  static AcDbObjectId Line() { return Add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0))); }
  // Leaves the id valid but its object erased. The object is closed again, so that the code under
  // test meets the erased state and not an object still open for write.
  static void Erase(AcDbObjectId id) {
    AcDbEntity* e = nullptr;
    ASSERT_EQ(acdbOpenObject(e, id, AcDb::kForWrite), Acad::eOk);
    e->erase();
    e->close();
  }
};

// An object without scale data reports the text DwgScale and still counts as a success. Only an
// object that cannot be opened gives 0.
TEST_F(EditUtils, ObjectScaleTextAndItsFailure) {
  AcDbObjectId plain = Line(), scaled = Line(), gone = Line();
  SetXdata(scaled, acutBuildList(1001, L"TVXOBJSC", 1000, L"1:2", 0));
  TCHAR text[256] = L"";
  EXPECT_EQ(Tvx_GetObjScText(plain, text), 1);
  EXPECT_STREQ(text, L"DwgScale");
  EXPECT_EQ(Tvx_GetObjScText(scaled, text), 1);
  EXPECT_STREQ(text, L"1:2");
  Erase(gone);
  // Preset to show that a failed call leaves the caller's buffer alone.
  wcscpy(text, L"kept");
  EXPECT_EQ(Tvx_GetObjScText(gone, text), 0);
  EXPECT_STREQ(text, L"kept");
  EXPECT_NE(tvx_transcript().find(L"\nacdbOpenEntity failed"), std::wstring::npos);
}

TEST_F(EditUtils, FirstExtendedDataString) {
  AcDbObjectId with = Line(), without = Line();
  // The integer stands in front of the strings, so the search must go by type and not take the
  // first value after the application name.
  SetXdata(with, acutBuildList(1001, L"TVXAPP", 1070, 3, 1000, L"first", 1000, L"second", 0));
  ads_name a, b;
  acdbGetAdsName(a, with);
  acdbGetAdsName(b, without);
  EXPECT_EQ(Tvx_GetFirstXDataString(a, L"TVXAPP"), L"first");
  EXPECT_EQ(Tvx_GetFirstXDataString(b, L"TVXAPP"), L"");
}

TEST_F(EditUtils, MergedSetHoldsTheFirstSetThenTheSecond) {
  AcDbObjectId a = Line(), b = Line();
  ads_name first, second, merged, none1 = {0, 0}, none2 = {0, 0};
  ASSERT_TRUE(MakeSet({a}, first));
  ASSERT_TRUE(MakeSet({b}, second));
  // Names of two zeros stand for no set. Merging two of them gives 0 and leaves the merged name
  // zero as well, so there is nothing to release.
  EXPECT_EQ(Tvx_MergeSelectionSets(none1, none2, merged), 0);
  EXPECT_EQ(merged[0], 0);
  ASSERT_EQ(Tvx_MergeSelectionSets(first, second, merged), 1);
  AcDbObjectIdArray ids;
  Tvx_SsToIds(merged, ids);
  ASSERT_EQ(ids.length(), 2);
  EXPECT_EQ(ids[0], a);
  EXPECT_EQ(ids[1], b);
  // The result is a position counted from 0, and -1 for an id that is not in the array.
  EXPECT_EQ(Tvx_FindIdInArray(ids, b), 1);
  EXPECT_EQ(Tvx_FindIdInArray(ids, AcDbObjectId()), -1);
  // The merged set is separate from its two sources, so all three have to be released.
  for (LONG_PTR* set : {first, second, merged}) acedSSFree(set);
}

// The group-selection tool's set: copied while it has live members, dropped (symbol nil) when
// every member has been erased.
TEST_F(EditUtils, GroupSelectionIsPrunedOfErasedObjects) {
  AcDbObjectId live = Line(), gone = Line();
  ads_name set;
  ASSERT_TRUE(MakeSet({live, gone}, set));
  resbuf value{};
  value.restype = RTPICKS;
  value.resval.rlname[0] = set[0];
  value.resval.rlname[1] = set[1];
  ASSERT_EQ(acedPutSym(L"TvxGlobalSs2002", &value), RTNORM);
  // Erased only after the set is stored in the symbol, so the stored set still lists it and the
  // pruning has something to drop.
  Erase(gone);
  ads_name copy;
  ASSERT_EQ(Tvx_GetGroupSelection(copy), 1);
  AcDbObjectIdArray ids;
  Tvx_SsToIds(copy, ids);
  EXPECT_EQ(ids.length(), 1);
  // Releasing the copy must not touch the set behind the symbol, which the second call below still
  // needs.
  acedSSFree(copy);

  Erase(live);
  EXPECT_EQ(Tvx_GetGroupSelection(copy), 0);
  resbuf* now = nullptr;
  acedGetSym(L"TvxGlobalSs2002", &now);
  // A symbol set to nil can come back either as no list or as a nil entry; both mean that the set
  // was dropped.
  EXPECT_TRUE(!now || now->restype == RTNIL);
  if (now) acutRelRb(now);
}

TEST_F(EditUtils, SignedAngleFold) {
  const double pi = 3.14159265358979323846;
  // Folds by whole turns into the range from -pi to pi: 4.0 becomes about -2.283 and 7.0 about
  // 0.717. The value -pi stays as it is and is not turned into +pi.
  const struct {
    double in, out;
  } cases[] = {{0.5, 0.5}, {-pi, -pi}, {4.0, 4.0 - 2 * pi}, {-4.0, -4.0 + 2 * pi}, {7.0, 7.0 - 2 * pi}};
  for (const auto& c : cases) EXPECT_NEAR(Tvx_FoldAngleSigned(c.in), c.out, 1e-12) << c.in;
}

// The corner record: each element's handle and flag; a second write goes behind the first; an
// element that is gone writes nothing.
TEST_F(EditUtils, CornerRecord) {
  AcDbObjectId corner = Line(), first = Line(), second = Line();
  ASSERT_TRUE(Tvx_SetMenXData(corner, first, 1, second, 0));
  std::vector<std::wstring> once = {L"1001:TVX_MEN_XD", L"1005:" + Handle(first), L"1070:1",
                                    L"1005:" + Handle(second), L"1070:0"};
  EXPECT_EQ(Xdata(corner, L"TVX_MEN_XD"), once);
  // The same elements in the other order are added again rather than merged, so the record then
  // holds four pairs under a single application name.
  ASSERT_TRUE(Tvx_SetMenXData(corner, second, 0, first, 1));
  std::vector<std::wstring> twice = once;
  twice.insert(twice.end(), {L"1005:" + Handle(second), L"1070:0", L"1005:" + Handle(first), L"1070:1"});
  EXPECT_EQ(Xdata(corner, L"TVX_MEN_XD"), twice);
  AcDbObjectId other = Line(), gone = Line();
  Erase(gone);
  // The first element is alive, yet nothing is stored for it either: the record is written with
  // both elements or not at all.
  EXPECT_FALSE(Tvx_SetMenXData(other, first, 1, gone, 1));
  EXPECT_TRUE(Xdata(other, L"TVX_MEN_XD").empty());
}

}  // namespace

namespace {

using edittest::EditUnit;

class SelectionDrag : public EditUnit {
 protected:
  static void SetOrtho(int on) {
    resbuf rb{};
    rb.restype = RTSHORT;
    rb.resval.rint = static_cast<short>(on);
    acedSetVar(L"ORTHOMODE", &rb);
  }
};

// The larger offset from the base decides the direction and the other coordinate is taken from the
// base: 10,3 becomes 10,0. The sizes are compared without sign, so -5,5 is a tie like 5,5. The z
// value passes through.
TEST_F(SelectionDrag, OrthogonalProjection) {
  struct Case {
    ads_point point, expected;
  } cases[] = {
      {{10, 3, 2}, {10, 0, 2}},
      {{3, 10, 0}, {0, 10, 0}},
      {{5, 5, 0}, {0, 5, 0}},    // equal offsets: vertical
      {{-5, 5, 0}, {0, 5, 0}},
  };
  const ads_point base = {0, 0, 0};
  for (const Case& c : cases) {
    ads_point out;
    Tvx_OrthoPoint(out, base, c.point);
    EXPECT_EQ(AcGePoint3d(out[0], out[1], out[2]), AcGePoint3d(c.expected[0], c.expected[1], c.expected[2]))
        << c.point[0] << "," << c.point[1];
  }
}

// The dragged point, projected under ORTHOMODE 1; Esc gives -1 and leaves the point and the screen
// as they were; LASTPOINT is the base point.
TEST_F(SelectionDrag, DraggedPointAndEsc) {
  AcDbObjectId id = Add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
  ads_name ss;
  ASSERT_TRUE(MakeSet({id}, ss));
  const ads_point base = {0, 0, 0};
  struct Case {
    int ortho;
    const wchar_t* events;
    int result;
    AcGePoint3d point;
  } cases[] = {
      {1, L">> move 10,3\n10,3\n", 0, {10, 0, 0}},
      {0, L"10,3\n", 0, {10, 3, 0}},
      {1, L">> move 4,9\n>> esc\n", -1, {7, 7, 7}},
  };
  for (const Case& c : cases) {
    SetOrtho(c.ortho);
    tvx_events_push(c.events);
    // Preset to a point that no case produces, so an untouched result can be recognised.
    ads_point out = {7, 7, 7};
    EXPECT_EQ(Tvx_DragSelection(ss, base, L"\n目的点を指示 :", out), c.result);
    EXPECT_EQ(AcGePoint3d(out[0], out[1], out[2]), c.point);
    // Checked after success and after Esc: the document data must not keep preview vectors once
    // the drag is over.
    EXPECT_EQ(Tvx_CurDocData()->GetPreviewVectors(), nullptr);
    resbuf last{};
    acedGetVar(L"LASTPOINT", &last);
    EXPECT_EQ(AcGePoint3d(last.resval.rpoint[0], last.resval.rpoint[1], 0), AcGePoint3d::kOrigin);
  }
}

}  // namespace

namespace {

// One member of a three-member group written alone: the new drawing has group "1XX" with it.
TEST_F(EditUtils, WriteSelectionKeepsTheGroupOfACopiedMember) {
  AcDbObjectIdArray lines;
  for (int i = 0; i < 3; ++i) lines.append(Add(new AcDbLine(AcGePoint3d(0, i, 0), AcGePoint3d(10, i, 0))));
  AcDbDictionary* groups = nullptr;
  ASSERT_EQ(Db()->getGroupDictionary(groups, AcDb::kForWrite), Acad::eOk);
  auto* group = new AcDbGroup(L"", true);
  AcDbObjectId groupId;
  ASSERT_EQ(groups->setAt(L"PARTS", group, groupId), Acad::eOk);
  group->append(lines);
  // Group and dictionary are closed before the writing starts, so that it can open them itself.
  group->close();
  groups->close();
  ads_name first, ss;
  acdbGetAdsName(first, lines[0]);
  // Only the first of the three members goes into the set; the group has to be found from that
  // member.
  ASSERT_EQ(acedSSAdd(first, nullptr, ss), RTNORM);
  std::string path = tvxtest::SandboxDir() + "/work.dwg";
  std::wstring wpath = tvx_from_utf8(path);
  EXPECT_EQ(Tvx_WriteSelectionToDrawing(wpath.c_str(), AcGePoint3d(5, 5, 0), ss), 1);
  acedSSFree(ss);

  // Built without the default contents, because readDwgFile fills the database, and without a link
  // to the current document.
  AcDbDatabase written(false, true);
  ASSERT_EQ(written.readDwgFile(wpath.c_str()), Acad::eOk);
  EXPECT_EQ(written.insbase(), AcGePoint3d(5, 5, 0));
  AcDbDictionary* copied = nullptr;
  ASSERT_EQ(written.getGroupDictionary(copied, AcDb::kForRead), Acad::eOk);
  AcDbObjectId copiedId;
  EXPECT_EQ(copied->getAt(L"1XX", copiedId), Acad::eOk);
  copied->close();
  AcDbGroup* one = nullptr;
  ASSERT_EQ(acdbOpenObject(one, copiedId, AcDb::kForRead), Acad::eOk);
  // The two members that were not selected must not be carried over or leave entries in the copied
  // group.
  EXPECT_EQ(one->numEntities(), 1u);
  // Closed while the local database still exists; it is destroyed at the end of the test.
  one->close();
}

}  // namespace
