/*
 * Checks picks that reach inside block references and dimensions: which entity is hit, through
 * which containers and with what transform. The fixture builds one scene in a new drawing: block
 * B, a line and a circle, is inserted at double size and also inside OUTER, which is inserted with
 * a quarter turn. Tests then pick at known world points, passed directly or queued as input
 * events, and compare the entities by their ads names. The helpers close what they create, so
 * steps share ids and not open pointers. Later tests look at the same nesting through an
 * input-point filter and under hidden layers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "db/dbads.h"
#include "db/dbdim.h"
#include "db/dbents.h"
#include "db/dbsymtb.h"
#include "ed/ed.h"
#include "ed/nested_aperture.h"

namespace {

// Takes a new entity that is not yet in a database, appends it and closes it. The caller must not
// use e afterwards, only the returned id.
AcDbObjectId Append(AcDbObjectId ownerId, AcDbEntity* e) {
  AcDbBlockTableRecord* owner = nullptr;
  AcDbObjectId id;
  EXPECT_EQ(acdbOpenObject(owner, ownerId, AcDb::kForWrite), Acad::eOk);
  e->setDatabaseDefaults(curDoc()->database());
  EXPECT_EQ(owner->appendAcDbEntity(id, e), Acad::eOk);
  owner->close();
  e->close();
  return id;
}

AcDbObjectId NewBlock(const wchar_t* name) {
  AcDbBlockTable* table = nullptr;
  EXPECT_EQ(curDoc()->database()->getBlockTable(table, AcDb::kForWrite), Acad::eOk);
  auto* rec = new AcDbBlockTableRecord();
  rec->setName(name);
  AcDbObjectId id;
  EXPECT_EQ(table->add(id, rec), Acad::eOk);
  rec->close();
  table->close();
  return id;
}

// The scale is the same on the three axes and the rotation is in radians.
AcDbObjectId Insert(AcDbObjectId ownerId, AcDbObjectId blockId, AcGePoint3d at, double scale,
                    double rotation) {
  auto* ref = new AcDbBlockReference(at, blockId);
  ref->setScaleFactors(AcGeScale3d(scale, scale, scale));
  ref->setRotation(rotation);
  return Append(ownerId, ref);
}

std::vector<LONG_PTR> Name(AcDbObjectId id) {
  ads_name n = {0, 0};
  acdbGetAdsName(n, id);
  return {n[0], n[1]};
}

// Keeps only the first half of each name, so results are compared with Name(id)[0]. A null list
// gives an empty vector.
std::vector<LONG_PTR> Names(const resbuf* list) {
  std::vector<LONG_PTR> out;
  for (; list; list = list->rbnext) {
    EXPECT_EQ(list->restype, RTENAME);
    out.push_back(list->resval.rlname[0]);
  }
  return out;
}

AcGePoint3d Apply(const ads_matrix m, AcGePoint3d p) {
  double v[3];
  // The matrix acts on column vectors, with the translation in column 3. The bottom row is not
  // used here; the test checks its last element separately.
  for (int i = 0; i < 3; ++i) v[i] = m[i][0] * p.x + m[i][1] * p.y + m[i][2] * p.z + m[i][3];
  return {v[0], v[1], v[2]};
}

class NestedPick : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_doc_new();
    tvx_events_clear();
    AcDbObjectId ms = curDoc()->database()->currentSpaceId();
    block_ = NewBlock(L"B");
    blockLine_ = Append(block_, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)));
    Append(block_, new AcDbCircle(AcGePoint3d(5, 5, 0), AcGeVector3d::kZAxis, 1));
    outer_ = NewBlock(L"OUTER");
    // The shift by 5 along x makes the block's line run from 5 to 15 inside OUTER.
    inner_ = Insert(outer_, block_, AcGePoint3d(5, 0, 0), 1, 0);
    scaled_ = Insert(ms, block_, AcGePoint3d(100, 50, 0), 2, 0);
    rotated_ = Insert(ms, outer_, AcGePoint3d(200, 0, 0), 1, M_PI / 2);
    plain_ = Append(ms, new AcDbLine(AcGePoint3d(0, -50, 0), AcGePoint3d(10, -50, 0)));
  }

 public:
  AcDbObjectId block_, blockLine_, outer_, inner_, scaled_, rotated_, plain_;
};

}  // namespace

TEST_F(NestedPick, InnermostEntityTransformAndContainersAtAPoint) {
  struct Case {
    AcGePoint3d pick;
    AcDbObjectId NestedPick::*entity;
    std::vector<AcDbObjectId NestedPick::*> containers;  // innermost first
    AcGePoint3d start, end;                              // where the block line's (0,0) and (10,0) land
  };
  // In the second case the line spans x = 5 to 15 in OUTER; the quarter turn and the insertion at
  // (200, 0) put it at x = 200, y = 5 to 15, where (200, 10) hits its middle. The last case is a
  // top-level line: its matrix is the identity, so the two points map to themselves and not to the
  // line's ends.
  const Case cases[] = {
      {{110, 50, 0}, &NestedPick::blockLine_, {&NestedPick::scaled_}, {100, 50, 0}, {120, 50, 0}},
      {{200, 10, 0},
       &NestedPick::blockLine_,
       {&NestedPick::inner_, &NestedPick::rotated_},
       {200, 5, 0},
       {200, 15, 0}},
      {{5, -50, 0}, &NestedPick::plain_, {}, {0, 0, 0}, {10, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pick.x);
    ads_name ent;
    ads_point pt = {c.pick.x, c.pick.y, 0};
    ads_matrix m;
    // Starts as junk so that the top-level case proves the call stores null when there are no
    // containers.
    resbuf* refs = reinterpret_cast<resbuf*>(1);
    // The 1 makes the call use pt as the pick point instead of prompting for one.
    ASSERT_EQ(acedNEntSelP(nullptr, ent, pt, 1, m, &refs), RTNORM);
    EXPECT_EQ(std::vector<LONG_PTR>({ent[0], ent[1]}), Name(this->*c.entity));
    std::vector<LONG_PTR> expected;
    for (auto member : c.containers) expected.push_back(Name(this->*member)[0]);
    EXPECT_EQ(Names(refs), expected);
    acutRelRb(refs);
    EXPECT_TRUE(Apply(m, {0, 0, 0}).isEqualTo(c.start));
    EXPECT_TRUE(Apply(m, {10, 0, 0}).isEqualTo(c.end));
    EXPECT_DOUBLE_EQ(m[3][3], 1.0);
  }
  ads_name ent;
  ads_point far = {500, 500, 0};
  ads_matrix m;
  resbuf* refs = nullptr;
  // A miss returns RTERROR, sets ERRNO to 7 and gives no container list.
  EXPECT_EQ(acedNEntSelP(nullptr, ent, far, 1, m, &refs), RTERROR);
  EXPECT_EQ(tvx_sysvar_int(L"ERRNO"), 7);
  EXPECT_EQ(refs, nullptr);
}

TEST_F(NestedPick, InteractiveFourByThreeFormAndTopLevelPickByBlockGeometry) {
  tvx_events_push(L">> click left 110,50\n");
  ads_name ent;
  ads_point pt;
  ads_point xf[4];
  resbuf* refs = nullptr;
  ASSERT_EQ(acedNEntSel(L"\n選択: ", ent, pt, xf, &refs), RTNORM);
  EXPECT_EQ(ent[0], Name(blockLine_)[0]);
  // Rows are the block's axes in the world, then the insertion point.
  const double expected[4][3] = {{2, 0, 0}, {0, 2, 0}, {0, 0, 2}, {100, 50, 0}};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(xf[r][c], expected[r][c], 1e-12) << r << "," << c;
  EXPECT_EQ(Names(refs), std::vector<LONG_PTR>({Name(scaled_)[0]}));
  acutRelRb(refs);

  // acedEntSel takes the reference by its block's geometry: a point inside its extents but away
  // from every piece misses.
  tvx_events_push(L"110,50\n102,58\n");
  ASSERT_EQ(acedEntSel(nullptr, ent, pt), RTNORM);
  EXPECT_EQ(ent[0], Name(scaled_)[0]);
  // (102, 58) is (1, 4) in the block's own coordinates, ((102 - 100) / 2, (58 - 50) / 2): within
  // the extents, but 4 above the line and over 3 from the circle of radius 1 around (5, 5).
  EXPECT_EQ(acedEntSel(nullptr, ent, pt), RTERROR);
  EXPECT_EQ(tvx_sysvar_int(L"ERRNO"), 7);
}

TEST_F(NestedPick, AttributesAsThemselvesAndDimensionBlocks) {
  AcDbObjectId ms = curDoc()->database()->currentSpaceId();
  // An empty block leaves the attribute as the only thing to hit at this reference.
  AcDbObjectId empty = NewBlock(L"EMPTY");
  AcDbObjectId refId = Insert(ms, empty, AcGePoint3d(300, 0, 0), 1, 0);
  AcDbBlockReference* ref = nullptr;
  ASSERT_EQ(acdbOpenObject(ref, refId, AcDb::kForWrite), Acad::eOk);
  auto* attr = new AcDbAttribute(AcGePoint3d(300, 0, 0), L"VALUE", L"TAG");
  attr->setHeight(2.5);
  AcDbObjectId attrId;
  ASSERT_EQ(ref->appendAttribute(attrId, attr), Acad::eOk);
  attr->close();
  ref->close();

  ads_name ent;
  ads_point pt = {300.5, 1, 0};
  ads_matrix m;
  resbuf* refs = nullptr;
  ASSERT_EQ(acedNEntSelP(nullptr, ent, pt, 1, m, &refs), RTNORM);
  EXPECT_EQ(ent[0], Name(attrId)[0]);
  // The attribute belongs to the reference but is not nested geometry: there are no containers,
  // and no translation either, although the reference sits at x = 300.
  EXPECT_EQ(refs, nullptr);
  EXPECT_DOUBLE_EQ(m[0][3], 0.0);

  auto* dim =
      new AcDbAlignedDimension(AcGePoint3d(0, 100, 0), AcGePoint3d(40, 100, 0), AcGePoint3d(20, 110, 0));
  AcDbObjectId dimId = Append(ms, dim);
  AcDbDimension* open = nullptr;
  ASSERT_EQ(acdbOpenObject(open, dimId, AcDb::kForWrite), Acad::eOk);
  // Builds the block that holds the dimension's lines and text; the nested pick below goes into
  // that block.
  open->recomputeDimBlock();
  bool hasBlock = !open->dimBlockId().isNull();
  open->close();
  ASSERT_TRUE(hasBlock);
  // The extension line at x = 0 runs up to the dimension line.
  ads_point onExtension = {0, 104, 0};
  ASSERT_EQ(acedNEntSelP(nullptr, ent, onExtension, 1, m, &refs), RTNORM);
  // The hit is a piece of the dimension's block, and the dimension itself appears as its
  // container.
  EXPECT_NE(ent[0], Name(dimId)[0]);
  resbuf* dxf = acdbEntGet(ent);
  ASSERT_NE(dxf, nullptr);
  // The list starts with the entity name under code -1, and the type name is in the node after it.
  EXPECT_STREQ(dxf->restype == -1 ? dxf->rbnext->resval.rstring : L"", L"LINE");
  acutRelRb(dxf);
  EXPECT_EQ(Names(refs), std::vector<LONG_PTR>({Name(dimId)[0]}));
  acutRelRb(refs);
}

namespace {
// What the filter is told of the nesting under the cursor.
struct NestedFilter : AcEdInputPointFilter {
  // One path per reported entity, from the outermost reference down to the leaf. Each call
  // replaces the content, so after the input ends this holds the answer to the last call.
  std::vector<std::vector<AcDbObjectId>> paths;
  Acad::ErrorStatus processInputPoint(bool& changedPoint, AcGePoint3d&, bool&, bool&, ACHAR*&, bool&,
                                      AcGiViewportDraw*, AcApDocument*, bool, int, const AcGePoint3d&,
                                      const AcGePoint3d&, const AcGePoint3d&, const AcGePoint3d&,
                                      const AcGePoint3d&, AcDb::OsnapMask, const TvxCustomOsnaps&,
                                      AcDb::OsnapMask, const TvxCustomOsnaps&, const AcDbObjectIdArray&,
                                      const TvxNestedIds& nested, const TvxGsMarkers&, const AcDbObjectIdArray&,
                                      const TvxNestedIds&, const TvxGsMarkers&, const TvxCurves&,
                                      const AcGePoint3d&, const ACHAR*) override {
    changedPoint = false;
    paths.clear();
    for (int i = 0; i < nested.length(); ++i) {
      std::vector<AcDbObjectId> p;
      for (int k = 0; k < nested[i].length(); ++k) p.push_back(nested[i][k]);
      paths.push_back(p);
    }
    return Acad::eOk;
  }
};

// Append closes the dimension, so it is opened again to build its block once it is in the
// database.
AcDbObjectId AppendDimension(AcDbObjectId ownerId, AcDbDimension* dim) {
  AcDbObjectId id = Append(ownerId, dim);
  AcDbDimension* open = nullptr;
  EXPECT_EQ(acdbOpenObject(open, id, AcDb::kForWrite), Acad::eOk);
  open->recomputeDimBlock();
  open->close();
  return id;
}
}  // namespace

// A forced pick or a running snap reports to the input-point filter, for each block reference under
// the pick box, the path from the reference down to the nearest entity inside it, through nested
// references and dimensions; top-level entities and dimensions are picked as themselves.
TEST_F(NestedPick, NestedApertureEntitiesGiveThePathIntoBlockReferences) {
  AcDbObjectId ms = curDoc()->database()->currentSpaceId();
  AcDbObjectId dimBlock = NewBlock(L"D");
  AcDbObjectId dim = AppendDimension(
      dimBlock, new AcDbRotatedDimension(0, AcGePoint3d(0, 0, 0), AcGePoint3d(50, 0, 0), AcGePoint3d(25, 20, 0)));
  // The reference shifts the dimension by 300, so its extension line at x = 50, from y = 0 to 20,
  // stands at x = 350 and is hit by the cursor at (350, 10).
  AcDbObjectId dimRef = Insert(ms, dimBlock, AcGePoint3d(300, 0, 0), 1, 0);
  AppendDimension(ms, new AcDbRotatedDimension(0, AcGePoint3d(0, -100, 0), AcGePoint3d(50, -100, 0),
                                               AcGePoint3d(25, -80, 0)));
  NestedFilter filter;
  AcEdInputPointManager* m = curDoc()->inputPointManager();
  ASSERT_EQ(m->registerPointFilter(&filter), Acad::eOk);
  struct Case {
    const char* name;
    const wchar_t* cursor;
    bool forced;
    int osmode;
    std::vector<AcDbObjectId> path;  // empty: no path; kNull: a line of the dimension's own block
  };
  const Case cases[] = {
      {"a line of a scaled reference", L"110,50", true, 0, {scaled_, blockLine_}},
      {"a reference inside a turned reference", L"200,10", true, 0, {rotated_, inner_, blockLine_}},
      {"a dimension inside a reference", L"350,10", true, 0, {dimRef, dim, AcDbObjectId::kNull}},
      {"a running snap asks for it too", L"200,10", false, 1, {rotated_, inner_, blockLine_}},
      {"neither: nothing", L"200,10", false, 0, {}},
      {"a top-level line", L"5,-50", true, 0, {}},
      {"a top-level dimension", L"50,-90", true, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    resbuf rb{};
    rb.restype = RTSHORT;
    rb.resval.rint = static_cast<short>(c.osmode);
    acedSetVar(L"OSMODE", &rb);
    // Switched per case and turned off again below; left on, it would make the case with neither
    // forced pick nor snap report a path.
    if (c.forced) m->turnOnForcedPick();
    tvx_events_clear();
    // The move brings the filter its input point, and the escape then ends acedGetPoint without a
    // point, so its result is not looked at.
    tvx_events_push((std::wstring(L">> move ") + c.cursor + L"\n>> esc\n").c_str());
    ads_point p;
    acedGetPoint(nullptr, L"P", p);
    if (c.forced) m->turnOffForcedPick();
    if (c.path.empty()) {
      EXPECT_TRUE(filter.paths.empty());
      continue;
    }
    ASSERT_EQ(filter.paths.size(), 1u);
    std::vector<AcDbObjectId> seen = filter.paths[0];
    ASSERT_EQ(seen.size(), c.path.size());
    // The id of a line generated in the dimension's block is not known in advance. The leaf is
    // checked to be a line and then replaced by null, so that the rest of the path can be compared
    // as a whole.
    if (c.path.back().isNull()) {
      AcDbEntity* leaf = nullptr;
      ASSERT_EQ(acdbOpenAcDbEntity(leaf, seen.back(), AcDb::kForRead), Acad::eOk);
      EXPECT_NE(AcDbLine::cast(leaf), nullptr);
      leaf->close();
      seen.back() = AcDbObjectId::kNull;
    }
    EXPECT_EQ(seen, c.path);
  }
  // The filter is a local object, so the manager must let go of it before the function returns.
  m->revokePointFilter();
}

// What is on a layer that is off or frozen neither snaps nor is picked, at the top level or inside
// a block; a block's part on layer "0" shows with its reference's layer.
TEST_F(NestedPick, LayersOffOrFrozenAreOutOfReachOfSnapsAndNestedPicks) {
  AcDbDatabase* db = curDoc()->database();
  AcDbLayerTable* layers = nullptr;
  ASSERT_EQ(db->getLayerTable(layers, AcDb::kForWrite), Acad::eOk);
  for (const wchar_t* name : {L"OFF", L"FROZEN", L"SHOWN"}) {
    auto* rec = new AcDbLayerTableRecord();
    rec->setName(name);
    rec->setIsOff(name == std::wstring(L"OFF"));
    rec->setIsFrozen(name == std::wstring(L"FROZEN"));
    ASSERT_EQ(layers->add(rec), Acad::eOk);
    rec->close();
  }
  layers->close();
  auto setLayer = [](AcDbObjectId id, const wchar_t* layer) {
    AcDbEntity* e = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(e, id, AcDb::kForWrite), Acad::eOk);
    e->setLayer(layer);
    e->close();
  };
  auto setZeroOff = [&](bool off) {
    AcDbLayerTableRecord* zero = nullptr;
    ASSERT_EQ(acdbOpenObject(zero, db->layerZero(), AcDb::kForWrite), Acad::eOk);
    zero->setIsOff(off);
    zero->close();
  };
  // lineSnaps is about the top-level line alone; nestedPick is about the line inside the scaled
  // reference, which depends on the reference's layer and on its own.
  struct Case {
    const char* name;
    const wchar_t *plain, *reference, *blockLine;  // layers of the top-level line, the reference, its line
    bool zeroOff;
    bool lineSnaps, nestedPick;
  };
  // In the last case layer 0 is off: the top-level line on it is lost to snaps, while the block's
  // line on it takes the reference's layer SHOWN and can still be picked.
  const Case cases[] = {
      {"all shown", L"0", L"0", L"0", false, true, true},
      {"line on an off layer", L"OFF", L"0", L"0", false, false, true},
      {"line on a frozen layer", L"FROZEN", L"0", L"0", false, false, true},
      {"reference on a frozen layer", L"0", L"FROZEN", L"0", false, true, false},
      {"reference on an off layer", L"0", L"OFF", L"0", false, true, false},
      {"block's line on an off layer", L"0", L"SHOWN", L"OFF", false, true, false},
      {"layer 0 off: the block's line shows with its reference", L"0", L"SHOWN", L"0", true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The three layers and the state of layer 0 are set anew in each case, so nothing carries over
    // from the one before.
    setLayer(plain_, c.plain);
    setLayer(scaled_, c.reference);
    setLayer(blockLine_, c.blockLine);
    setZeroOff(c.zeroOff);
    // Lies close to the plain line's end at (10, -50), so only its layer decides whether the snap
    // succeeds.
    ads_point end = {10.2, -50.1, 0}, snapped;
    EXPECT_EQ(acedOsnap(end, L"END", snapped), c.lineSnaps ? RTNORM : RTERROR);
    ads_name ent;
    // Lies 0.2 from the block's line, which the scaled reference puts at y = 50.
    ads_point pt = {110, 50.2, 0};
    ads_matrix m;
    resbuf* refs = nullptr;
    int rc = acedNEntSelP(nullptr, ent, pt, 1, m, &refs);
    acutRelRb(refs);
    EXPECT_EQ(rc, c.nestedPick ? RTNORM : RTERROR);
    // ent is compared only after a hit, because a miss gives no entity to check.
    if (rc == RTNORM) {
      EXPECT_EQ(ent[0], Name(blockLine_)[0]);
    }
    // The aperture search and the top-level pick below must agree with the nested pick on what can
    // be reached.
    EXPECT_EQ(tvx_nested_aperture(110, 50.2).size(), c.nestedPick ? 1u : 0u);
    tvx_events_push(L"110,50.2\n");
    EXPECT_EQ(acedEntSel(nullptr, ent, pt), c.nestedPick ? RTNORM : RTERROR);
  }
  // The last case left layer 0 off.
  setZeroOff(false);
}
