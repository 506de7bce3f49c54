// The ADS-level entity functions.
#include "db_fixture.h"
#include "ed/transcript.h"

namespace {
// Returns the first node with the code, so a repeated code gives its earliest value; an empty list
// or a missing code gives null. The node still belongs to the list, and callers that change it
// cast the const away.
const resbuf* find(const resbuf* rb, int code) {
  for (; rb; rb = rb->rbnext)
    if (rb->restype == code) return rb;
  return nullptr;
}
}  // namespace

TEST_F(DbTest, EntGetModMakeDel) {
  AcDbObjectId id = add(new AcDbCircle(AcGePoint3d(1, 2, 0), AcGeVector3d::kZAxis, 3));
  ads_name en;
  // Names and object ids convert both ways; the rest of the test uses the name for the list
  // functions and the id to open the circle itself.
  ASSERT_EQ(acdbGetAdsName(en, id), Acad::eOk);
  AcDbObjectId back;
  acdbGetObjectId(back, en);
  EXPECT_EQ(back, id);
  resbuf* rb = acdbEntGet(en);
  ASSERT_NE(rb, nullptr);
  EXPECT_STREQ(find(rb, 0)->resval.rstring, L"CIRCLE");
  EXPECT_STREQ(find(rb, 8)->resval.rstring, L"0");
  EXPECT_DOUBLE_EQ(find(rb, 40)->resval.rreal, 3.0);
  EXPECT_DOUBLE_EQ(find(rb, 10)->resval.rpoint[1], 2.0);
  // Rewrite the radius and the layer.
  const_cast<resbuf*>(find(rb, 40))->resval.rreal = 7.5;
  addLayer(L"HOLES");
  resbuf* layer = const_cast<resbuf*>(find(rb, 8));
  // The list owns its strings and acutRelRb frees them, so the old text is released here and its
  // replacement has to come from acutNewString, not from a literal.
  acutDelString(layer->resval.rstring);
  layer->resval.rstring = acutNewString(L"HOLES");
  EXPECT_EQ(acdbEntMod(rb), RTNORM);
  acutRelRb(rb);
  AcDbCircle* c = nullptr;
  ASSERT_EQ(acdbOpenObject(c, id, AcDb::kForRead), Acad::eOk);
  EXPECT_DOUBLE_EQ(c->radius(), 7.5);
  // This form of layer() hands over an allocated copy, which the caller frees.
  ACHAR* ln = c->layer();
  EXPECT_STREQ(ln, L"HOLES");
  acutDelString(ln);
  c->close();

  // A plain 0 ends the argument list, so the entity type has to be introduced by RTDXF0. The
  // temporary vectors live until the end of the whole statement, long enough for acutBuildList to
  // read their points.
  resbuf* make = acutBuildList(RTDXF0, L"LINE", 8, L"HOLES", 10, std::vector<double>{0, 0, 0}.data(), 11,
                               std::vector<double>{4, 4, 0}.data(), 0);
  EXPECT_EQ(acdbEntMake(make), RTNORM);
  acutRelRb(make);
  ads_name last;
  ASSERT_EQ(acdbEntLast(last), RTNORM);
  rb = acdbEntGet(last);
  EXPECT_STREQ(find(rb, 0)->resval.rstring, L"LINE");
  EXPECT_DOUBLE_EQ(find(rb, 11)->resval.rpoint[0], 4.0);
  acutRelRb(rb);
  // acdbEntDel toggles: the first call erases the line and the second restores it, and the same
  // name and id serve for both.
  EXPECT_EQ(acdbEntDel(last), RTNORM);
  AcDbObjectId lastId;
  acdbGetObjectId(lastId, last);
  EXPECT_TRUE(lastId.isErased());
  EXPECT_EQ(acdbEntDel(last), RTNORM);  // brought back
  EXPECT_FALSE(lastId.isErased());
  resbuf* bad = acutBuildList(RTDXF0, L"NOSUCH", 0);
  EXPECT_NE(acdbEntMake(bad), RTNORM);
  acutRelRb(bad);
}

TEST_F(DbTest, EntNextWalksIntoVerticesAndAttributes) {
  AcGePoint3dArray pts;
  pts.append(AcGePoint3d(0, 0, 0));
  pts.append(AcGePoint3d(1, 0, 0));
  AcDbObjectId first = add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0)));
  add(new AcDb2dPolyline(AcDb::k2dSimplePoly, pts));
  add(new AcDbPoint(AcGePoint3d(5, 5, 0)));
  std::vector<std::wstring> types;
  ads_name cur, next;
  ads_name_clear(cur);
  // A null name starts at the first entity, so the cleared name is passed as nullptr on the first
  // round only. Six entities are expected; the limit of 20 keeps a walk that fails to advance from
  // running forever.
  for (int guard = 0; guard < 20 && acdbEntNext(ads_name_nil(cur) ? nullptr : cur, next) == RTNORM; ++guard) {
    resbuf* rb = acdbEntGet(next);
    types.push_back(find(rb, 0)->resval.rstring);
    acutRelRb(rb);
    // The source comes first in ads_name_set: the entity just read becomes the one to continue
    // from.
    ads_name_set(next, cur);
  }
  // The polyline with two points yields four steps, its header, two vertices and the closing
  // SEQEND, before the walk returns to the point at the top level.
  EXPECT_EQ(types,
            (std::vector<std::wstring>{L"LINE", L"POLYLINE", L"VERTEX", L"VERTEX", L"SEQEND", L"POINT"}));
  ads_name h;
  // Sixteen hexadecimal digits of a 64-bit handle and the terminator.
  wchar_t buf[17];
  first.handle().getIntoAsciiBuffer(buf);
  ASSERT_EQ(acdbHandEnt(buf, h), RTNORM);
  AcDbObjectId hid;
  acdbGetObjectId(hid, h);
  EXPECT_EQ(hid, first);
  // Z is not a hexadecimal digit, so the text cannot be a handle.
  EXPECT_EQ(acdbHandEnt(L"ZZZ", h), RTERROR);
}

TEST_F(DbTest, EntGetXGivesTheApplicationsData) {
  // The application name is registered before any extended data is attached under it.
  tvxRegApp(db, L"TVX_PAR_XD");
  auto* l = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  resbuf* x = acutBuildList(1001, L"TVX_PAR_XD", 1070, 12, 0);
  l->setXData(x);
  acutRelRb(x);
  AcDbObjectId id = add(l);
  ads_name en;
  acdbGetAdsName(en, id);
  resbuf* apps = acutBuildList(RTSTR, L"TVX_PAR_XD", 0);
  resbuf* rb = acdbEntGetX(en, apps);
  acutRelRb(apps);
  // The -3 node only marks the start of the extended data; the application's name (1001) follows
  // it, then the value 12 stored under 1070.
  const resbuf* m = find(rb, -3);
  ASSERT_NE(m, nullptr);
  ASSERT_NE(m->rbnext, nullptr);
  EXPECT_EQ(m->rbnext->restype, 1001);
  EXPECT_EQ(m->rbnext->rbnext->resval.rint, 12);
  acutRelRb(rb);
}

TEST_F(DbTest, TableSearchAndAnonymousBlocksByEntMake) {
  resbuf* rb = acdbTblSearch(L"LAYER", L"0", 0);
  ASSERT_NE(rb, nullptr);
  EXPECT_STREQ(find(rb, 0)->resval.rstring, L"LAYER");
  EXPECT_EQ(find(rb, 70)->resval.rint, 0);
  EXPECT_EQ(find(rb, 62)->resval.rint, 7);
  acutRelRb(rb);
  EXPECT_EQ(acdbTblSearch(L"LAYER", L"NOPE", 0), nullptr);
  ads_name n;
  EXPECT_EQ(acdbTblObjName(L"LAYER", L"0", n), RTNORM);
  int count = 0;
  // The 1 rewinds to the first record and the 0 in the loop step continues from there; each
  // returned list is the caller's to release.
  for (resbuf* r = acdbTblNext(L"LTYPE", 1); r; r = acdbTblNext(L"LTYPE", 0)) {
    ++count;
    acutRelRb(r);
  }
  EXPECT_EQ(count, 3);

  // A block is made by a sequence of calls: BLOCK opens it, the entities made next go into it, and
  // ENDBLK completes it. The name *U asks for an anonymous block, so the final name is known only
  // afterwards, from tvxEntMakeBlockName.
  resbuf* blk = acutBuildList(RTDXF0, L"BLOCK", 2, L"*U", 70, 1, 10, std::vector<double>{0, 0, 0}.data(), 0);
  ASSERT_EQ(acdbEntMake(blk), RTNORM);
  acutRelRb(blk);
  resbuf* ln = acutBuildList(RTDXF0, L"LINE", 10, std::vector<double>{0, 0, 0}.data(), 11,
                             std::vector<double>{1, 0, 0}.data(), 0);
  ASSERT_EQ(acdbEntMake(ln), RTNORM);
  acutRelRb(ln);
  resbuf* end = acutBuildList(RTDXF0, L"ENDBLK", 0);
  ASSERT_EQ(acdbEntMake(end), RTNORM);
  acutRelRb(end);
  std::wstring name = tvxEntMakeBlockName();
  EXPECT_EQ(name.substr(0, 2), L"*U");
  rb = acdbTblSearch(L"BLOCK", name.c_str(), 0);
  ASSERT_NE(rb, nullptr);
  EXPECT_NE(find(rb, -2), nullptr);  // its first entity
  acutRelRb(rb);
  EXPECT_EQ(modelSpaceCount(db), 0);  // the line went into the block
}

// Entity lists carry angles in radians (files carry degrees): an arc read, changed and written
// back through the list keeps its angles, and the same arc saved as DXF still says degrees.
TEST_F(DbTest, EntityListAnglesAreRadians) {
  AcDbObjectId id = add(new AcDbArc(AcGePoint3d(0, 0, 0), 5, 0.5, 2.0));
  ads_name en;
  ASSERT_EQ(acdbGetAdsName(en, id), Acad::eOk);
  resbuf* rb = acdbEntGet(en);
  ASSERT_NE(rb, nullptr);
  EXPECT_DOUBLE_EQ(find(rb, 50)->resval.rreal, 0.5);
  EXPECT_DOUBLE_EQ(find(rb, 51)->resval.rreal, 2.0);
  // Only the end angle is changed, so the start angle checked below has to survive the round trip
  // through the list untouched.
  const_cast<resbuf*>(find(rb, 51))->resval.rreal = 3.0;
  EXPECT_EQ(acdbEntMod(rb), RTNORM);
  acutRelRb(rb);
  AcDbArc* a = nullptr;
  ASSERT_EQ(acdbOpenObject(a, id, AcDb::kForRead), Acad::eOk);
  EXPECT_DOUBLE_EQ(a->startAngle(), 0.5);
  EXPECT_DOUBLE_EQ(a->endAngle(), 3.0);
  TvxDxfItems items;
  a->tvxDxfOut(items);
  a->close();
  // The start angle of 0.5 radians comes out as about 28.648 degrees.
  for (const TvxDxfItem& it : items)
    if (it.code == 50) EXPECT_NEAR(it.v[0], 0.5 * 180 / 3.14159265358979323846, 1e-9);
}

// A line type the drawing lacks refuses the make; ByLayer, ByBlock and loaded ones (any case) work.
TEST_F(DbTest, EntMakeRefusesALineTypeTheDrawingLacks) {
  ads_point a = {0, 0, 0}, b = {1, 0, 0};
  const struct {
    const wchar_t* ltype;
    int rc;
  } rows[] = {{L"NOSUCHTYPE", RTREJ}, {L"BYLAYER", RTNORM}, {L"byblock", RTNORM}, {L"continuous", RTNORM}};
  // Counts the rows expected to succeed, three of the four. Comparing it with the entities found
  // afterwards shows that the refused make left nothing in the drawing.
  size_t made = 0;
  for (const auto& r : rows) {
    SCOPED_TRACE(tvx_to_utf8(r.ltype));
    resbuf* list = acutBuildList(RTDXF0, L"LINE", 8, L"0", 6, r.ltype, 10, a, 11, b, RTNONE);
    EXPECT_EQ(acdbEntMake(list), r.rc);
    acutRelRb(list);
    if (r.rc == RTNORM) ++made;
  }
  size_t count = 0;
  ads_name e;
  // The same name is input and output, so each call replaces the entity with its successor.
  for (int rc = acdbEntNext(nullptr, e); rc == RTNORM; rc = acdbEntNext(e, e)) ++count;
  EXPECT_EQ(count, made);
}
