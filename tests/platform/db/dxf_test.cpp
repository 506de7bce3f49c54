// DXF and native-container files: a drawing with every object kind round-trips exactly, an
// independent reader audits it clean, malformed input is refused with the line named.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "db/dbents.h"
#include "db/dxffile.h"
#include "db_fixture.h"

namespace {
// Everything the writer writes, less the handle seed (a save may allocate handles).
std::string comparable(AcDbDatabase* d) {
  // Writes the drawing at the writer's default version and cuts the seed out of the text. Two
  // drawings compare equal when these strings are equal, so what the writer leaves out is not seen
  // by the tests that rely on this.
  std::string s = tvxWriteDxf(d);
  size_t p = s.find("$HANDSEED");
  if (p != std::string::npos) {
    size_t e = p;
    // The cut runs from the variable's name over the three line ends that follow: the name, its
    // group code, its value. It stops just before the third '\n', so the "  9" line in front and
    // that one character stay. Both sides of a comparison are cut alike, so the remains do no
    // harm.
    for (int lines = 0; lines < 3 && e != std::string::npos; ++lines) e = s.find('\n', e + 1);
    s.erase(p, e - p);
  }
  return s;
}

// Tests start from an empty drawing in db and either add a few entities or call buildEverything. A
// new entity kind belongs in buildEverything: the round trip, the worker comparison, the audit and
// the malformed-input tests then cover it without further change.
class DxfTest : public DbTest {
 protected:
  // Has to stay a void function: the ASSERT macros inside return from it without a value. The
  // order of the blocks matters, since later objects refer to earlier ones by id: the leader needs
  // the line and the note, the group needs both as well.
  void buildEverything() {
    // Extended data is filed under an application name, which DXF keeps in a table of its own.
    // TVXLEADER is the name the leader's data starts with further down, so it is registered before
    // that data is set.
    tvxRegApp(db, L"TVXLEADER");
    tvxRegApp(db, L"TVXLEADERCHILD");
    addLayer(L"Parts", 3);
    // The id is kept because two later objects point at this line: the leader's extended data by
    // handle, and the group by object id. Both references have to survive the round trip.
    AcDbObjectId lineId = add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(100, 50, 0)));
    auto* pt = new AcDbPoint(AcGePoint3d(1, 2, 3));
    pt->setVisibility(AcDb::kInvisible);
    add(pt);
    auto* circle = new AcDbCircle(AcGePoint3d(10, 10, 0), AcGeVector3d::kZAxis, 5);
    circle->setLayer(L"Parts");
    AcCmColor rgb;
    rgb.setRGB(10, 200, 30);
    // A true colour, not an index, so the entity carries a 24-bit value in addition to what a
    // plain colour number would need.
    circle->setColor(rgb);
    circle->setLineWeight(AcDb::kLnWt050);
    add(circle);
    add(new AcDbArc(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, -1), 7, 0.5, 2.5));  // a mirrored arc
    add(new AcDbEllipse(AcGePoint3d(5, 5, 0), AcGeVector3d::kZAxis, AcGeVector3d(10, 0, 0), 0.5, 0.0, 3.0));
    AcGePoint3dArray fit;
    fit.append(AcGePoint3d(0, 0, 0));
    fit.append(AcGePoint3d(10, 5, 0));
    fit.append(AcGePoint3d(20, 0, 0));
    fit.append(AcGePoint3d(30, 8, 0));
    add(new AcDbSpline(fit));
    auto* pl = new AcDbPolyline();
    // A bulge is the tangent of a quarter of the arc's angle: 0.5 gives 4 * atan(0.5), about 106
    // degrees. The next vertex has no bulge but widths from 1 to 2, so the arc and the tapered
    // segment are covered apart from each other.
    pl->addVertexAt(0, AcGePoint2d(0, 0), 0.5);
    pl->addVertexAt(1, AcGePoint2d(10, 0), 0, 1.0, 2.0);
    pl->addVertexAt(2, AcGePoint2d(10, 10));
    pl->setClosed(true);
    pl->setElevation(2.0);
    add(pl);
    AcGePoint3dArray pts;
    pts.append(AcGePoint3d(0, 0, 0));
    pts.append(AcGePoint3d(5, 5, 0));
    pts.append(AcGePoint3d(10, 0, 0));
    AcGeDoubleArray bulges;
    bulges.append(0.0);
    bulges.append(-0.4);
    bulges.append(0.0);
    // Elevation 1.5, closed, with one bulge for each of the three points. The negative bulge turns
    // clockwise, so its sign has to come through the file as well.
    add(new AcDb2dPolyline(AcDb::k2dSimplePoly, pts, 1.5, true, 0, 0, &bulges));
    // The fourth point is appended after the 2D polyline has been built from three, and its z of
    // 10 takes the 3D polyline out of the plane.
    pts.append(AcGePoint3d(10, 10, 10));
    add(new AcDb3dPolyline(AcDb::k3dSimplePoly, pts));
    auto* xl = new AcDbXline();
    xl->setBasePoint(AcGePoint3d(1, 1, 0));
    xl->setUnitDir(AcGeVector3d(1, 1, 0));
    add(xl);
    auto* ray = new AcDbRay();
    ray->setUnitDir(AcGeVector3d(0, 1, 0));
    add(ray);
    add(new AcDbSolid(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d(0, 1, 0),
                      AcGePoint3d(1, 1, 0)));
    auto* text = new AcDbText(AcGePoint3d(3, 4, 0), L"図面 %%c10", AcDbObjectId(), 2.5, 0.3);
    text->setHorizontalMode(AcDb::kTextCenter);
    text->setVerticalMode(AcDb::kTextTop);
    text->setAlignmentPoint(AcGePoint3d(8, 4, 0));
    // The alignment depends on the two modes and the alignment point, so it is adjusted after
    // these are set.
    text->adjustAlignment(db);
    add(text);
    auto* mt = new AcDbMText();
    // The contents come to 432 characters, 32 here and 400 digits, more than the 250 that DXF puts
    // in one MTEXT string group, so the text has to be split and joined again. The stacked
    // fraction also holds a '^', which the writer must escape.
    std::wstring longText = L"{\\H0.7x;\\S+0.1^-0.1;}\\PLine two ";
    for (int i = 0; i < 40; ++i) longText += L"0123456789";
    mt->setContents(longText.c_str());
    mt->setLocation(AcGePoint3d(50, 50, 0));
    mt->setAttachment(AcDbMText::kMiddleCenter);
    mt->setWidth(40);
    add(mt);

    // A block with an attribute definition, referenced with an attribute.
    AcDbBlockTable* bt = nullptr;
    db->getBlockTable(bt, AcDb::kForWrite);
    auto* blk = new AcDbBlockTableRecord();
    blk->setName(L"TAG");
    blk->setOrigin(AcGePoint3d(1, 1, 0));
    AcDbObjectId blkId;
    // Adding the record to the table gives blkId, which the reference below needs. The record
    // itself stays open, so its entities can still be appended after the table is closed.
    bt->add(blkId, blk);
    bt->close();
    blk->appendAcDbEntity(new AcDbCircle(AcGePoint3d(1, 1, 0), AcGeVector3d::kZAxis, 1));
    auto* def = new AcDbAttributeDefinition(AcGePoint3d(1, 1, 0), L"?", L"NO", L"Number");
    def->setHeight(0.5);
    blk->appendAcDbEntity(def);
    def->close();
    blk->close();
    auto* ref = new AcDbBlockReference(AcGePoint3d(20, 20, 0), blkId);
    ref->setScaleFactors(AcGeScale3d(2, 2, 2));
    ref->setRotation(0.25);
    auto* att = new AcDbAttribute();
    att->setAttributeFromBlock(def, ref->blockTransform());
    att->setTextString(L"42");
    ref->appendAttribute(att);
    add(ref);

    auto* hatch = new AcDbHatch();
    hatch->setPattern(AcDbHatch::kPreDefined, L"ANSI31");
    hatch->setPatternScale(2.0);
    AcGePoint2dArray loop;
    loop.append(AcGePoint2d(0, 0));
    loop.append(AcGePoint2d(10, 0));
    loop.append(AcGePoint2d(10, 10));
    AcGeDoubleArray lb;
    lb.append(0);
    lb.append(0.3);
    lb.append(0);
    // The loop has three corners and one bulge for each; 0.3 on the second makes that edge an arc,
    // so the boundary is not just straight lines.
    hatch->appendLoop(AcDbHatch::kExternal, loop, lb);
    add(hatch);
    auto* solidFill = new AcDbHatch();
    solidFill->setPattern(AcDbHatch::kPreDefined, L"SOLID");
    // The same corners with an empty bulge array: a boundary with straight edges, filled solid.
    solidFill->appendLoop(AcDbHatch::kExternal, loop, AcGeDoubleArray());
    add(solidFill);

    auto* note = new AcDbMText();
    note->setContents(L"NOTE");
    note->setLocation(AcGePoint3d(60, 60, 0));
    // The note goes into the drawing before the leader is attached to it, because attachAnnotation
    // takes an object id and a new entity has none.
    AcDbObjectId noteId = add(note);
    auto* leader = new AcDbLeader();
    leader->appendVertex(AcGePoint3d(40, 40, 0));
    leader->appendVertex(AcGePoint3d(55, 55, 0));
    leader->appendVertex(AcGePoint3d(60, 55, 0));
    leader->setDimensionStyle(db->dimstyle());
    leader->setDimasz(3.5);
    AcDbObjectId leaderId = add(leader);
    AcDbLeader* lw = nullptr;
    // Attaching an annotation is done on a leader that is already in the drawing, so it is added
    // first and then opened again for writing.
    acdbOpenObject(lw, leaderId, AcDb::kForWrite);
    lw->attachAnnotation(noteId);
    // Linked extended data: the leader points at the line by handle.
    wchar_t h[17];
    // A handle has 64 bits, at most 16 hexadecimal digits; the buffer's 17th character is for the
    // terminating zero.
    lineId.handle().getIntoAsciiBuffer(h);
    // The list runs as pairs of group code and value up to the closing 0. 70000 goes under 1071,
    // the 32-bit integer, as it would not fit the 16 bits of 1070. The 1002 braces have to
    // balance. The vector holding the point is a temporary that lives until the whole statement
    // ends, long enough for the call.
    resbuf* x =
        acutBuildList(1001, L"TVXLEADER", 1000, L"MYHANDLE", 1005, h, 1040, 2.5, 1070, 3, 1071, 70000L, 1010,
                      std::vector<double>{1, 2, 3}.data(), 1002, L"{", 1000, L"x", 1002, L"}", 0);
    ASSERT_EQ(lw->setXData(x), Acad::eOk);
    // The list belongs to the caller and is released once the leader has taken its data.
    acutRelRb(x);
    lw->close();
    add(new AcDbFcf(L"{\\Fgdt;j}%%v0.1", AcGePoint3d(70, 70, 0), AcGeVector3d::kZAxis, AcGeVector3d::kXAxis));
    auto* table = new AcDbTable();
    table->setDatabaseDefaults(db);
    // The grid gets its size before cells are addressed: (1, 1) exists only once there are two
    // rows and two columns.
    table->setNumColumns(2);
    table->setNumRows(2);
    table->setColumnWidth(20);
    table->setRowHeight(0, 8);
    table->setTextString(0, 0, L"部品");
    table->setCellStyle(0, 0, L"_HEADER");
    table->setAlignment(1, 1, AcDb::kMiddleCenter);
    table->setTextString(1, 1, L"{\\W0.8;M6}");
    table->setPosition(AcGePoint3d(100, 100, 0));
    add(table);
    // The circle lives on the stack and serves just as the boundary to build from. What goes into
    // the drawing is the new region, which createFromCurves hands back as a void pointer and the
    // caller has to place.
    AcDbCircle disc(AcGePoint3d(200, 0, 0), AcGeVector3d::kZAxis, 4);
    AcDbVoidPtrArray curves, regions;
    curves.append(&disc);
    ASSERT_EQ(AcDbRegion::createFromCurves(curves, regions), Acad::eOk);
    add(static_cast<AcDbRegion*>(regions[0]));

    // Group, dictionary with an xrecord, a paper-space entity.
    AcDbDictionary* groups = nullptr;
    db->getGroupDictionary(groups, AcDb::kForWrite);
    auto* g = new AcDbGroup(L"pair");
    AcDbObjectId gid;
    groups->setAt(L"PAIR", g, gid);
    // Members are added by object id, which is why the group comes after the line and the note are
    // in the drawing.
    g->append(lineId);
    g->append(noteId);
    g->close();
    groups->close();
    AcDbDictionary* nod = nullptr;
    db->getNamedObjectsDictionary(nod, AcDb::kForWrite);
    auto* sys = new AcDbDictionary();
    AcDbObjectId sid;
    // A dictionary inside the named objects dictionary, with a record inside that: the ownership
    // chain of two levels has to come back from the file, not just the record's values.
    nod->setAt(L"TVXSYSVAR", sys, sid);
    auto* xr = new AcDbXrecord();
    resbuf* data = acutBuildList(1, L"A4 frame", 70, 2, 40, 0.5, 0);
    xr->setFromRbChain(*data);
    acutRelRb(data);
    AcDbObjectId xid;
    sys->setAt(L"TVXPAPERFRAME", xr, xid);
    xr->close();
    sys->close();
    nod->close();
    AcDbBlockTableRecord* ps = nullptr;
    // This line goes into paper space, so a reader that puts entities into model space regardless
    // of their owner would be found out.
    acdbOpenObject(ps, db->paperSpaceId(), AcDb::kForWrite);
    auto* border = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(420, 0, 0));
    ps->appendAcDbEntity(border);
    border->close();
    ps->close();
    db->setLtscale(2.0);
    db->setUserr5(12.5);
  }
};

// The first line where two texts differ, for a short failure message.
std::string firstDifference(const std::string& a, const std::string& b) {
  // Counts the characters the two texts share at the start; that count is also the position of the
  // first difference.
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  // Equal means both texts ended at the same place. If one is a prefix of the other, this does not
  // hold and the excerpts show where the shorter one stops.
  if (i == a.size() && i == b.size()) return "";
  // Shows up to 60 characters of shared text before the difference: a difference at 100 prints
  // from 40, one at 30 prints from 0. The start cannot lie past the end of either text, so both
  // substr calls stay in range.
  size_t start = i > 60 ? i - 60 : 0;
  return "expected ..." + a.substr(start, 120) + "\n---- got ..." + b.substr(start, 120);
}

}  // namespace

TEST_F(DxfTest, EveryKindRoundTripsThroughDxfAndTheNativeFile) {
  buildEverything();
  // Taken before the first save, so a save that changed the drawing in memory would not go
  // unnoticed in the comparison.
  std::string before = comparable(db);
  for (const char* name : {"all.dxf", "all.dwg"}) {
    std::wstring file = wpath(name);
    ASSERT_EQ(db->saveAs(file.c_str()), Acad::eOk) << name;
    // The first argument says that no default drawing is built: the database starts empty and
    // receives everything from the file.
    AcDbDatabase back(false, true);
    ASSERT_EQ(back.readDwgFile(file.c_str()), Acad::eOk)
        << name << " " << std::string(back.tvxLastError().begin(), back.tvxLastError().end());
    EXPECT_EQ(firstDifference(before, comparable(&back)), "") << name;
    // Spot checks through the API.
    EXPECT_DOUBLE_EQ(back.ltscale(), 2.0);
    EXPECT_DOUBLE_EQ(back.userr5(), 12.5);
    // Compares with the drawing's own count, so the check needs no change when buildEverything
    // grows.
    EXPECT_EQ(modelSpaceCount(&back), modelSpaceCount(db));
  }
}

// Model space's text and extents made by worker threads, in runs of any length, are what one
// thread makes: every kind, a region whose body goes to a section of its own from R2013, Japanese text in a
// drawing of a Western page (the writer finds it and writes the file again in the Japanese one), and
// enough entities for the streamed text to go in several pieces.
TEST_F(DxfTest, TextMadeByWorkersIsTheTextOneThreadMakes) {
  buildEverything();
  // This one is built with the default contents, since it is filled by hand and not read from a
  // file.
  AcDbDatabase western(true, true);
  ASSERT_EQ(western.tvxSetHeaderVar(L"$DWGCODEPAGE", TvxDxfItem::S(3, L"ANSI_1252")), Acad::eOk);
  for (AcDbDatabase* d : {db, &western}) {
    AcDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(acdbOpenObject(ms, d->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    // The extents keep the first of equal values: -0.0 from a point (measured apart from lines and
    // texts) before the zeros of the others, 0.0 before a line's -0.0 at the end.
    auto* first = new AcDbPoint(AcGePoint3d(-0.0, -0.0, -0.0));
    ASSERT_EQ(ms->appendAcDbEntity(first), Acad::eOk);
    first->close();
    for (int i = 0; i < 3000; ++i) {
      // Odd numbers give lines, even ones texts, so neighbouring entities differ in kind and runs
      // of different lengths cut the sequence at different places. Number 2000 is even and so is
      // the one text with Japanese in it. i / 7.0 gives coordinates with many digits.
      AcDbEntity* e = i % 2 ? static_cast<AcDbEntity*>(new AcDbLine(AcGePoint3d(i * 0.1, i / 7.0, 0), AcGePoint3d(i, 1e-3 * i, 0)))
                            : new AcDbText(AcGePoint3d(i, 0, 0), i == 2000 ? L"\u56F3\u9762 45\u00B0" : L"part",
                                           AcDbObjectId(), 2.5, i * 0.01);
      ASSERT_EQ(ms->appendAcDbEntity(e), Acad::eOk);
      e->close();
    }
    auto* last = new AcDbLine(AcGePoint3d(-0.0, -0.0, -0.0), AcGePoint3d(0.0, 2.0, 0.0));
    ASSERT_EQ(ms->appendAcDbEntity(last), Acad::eOk);
    last->close();
    ms->close();
  }
  // Receives the text in pieces and joins them, so that it can be compared with the string the
  // other writing function returns.
  struct Collect : TvxDxfSink {
    std::string text;
    bool write(const char* data, size_t size) override {
      text.append(data, size);
      return true;
    }
    // The writer calls this when it has to begin the file again. Without the clearing, the pieces
    // of the abandoned attempt would stand in front of the final text.
    bool restart() override {
      text.clear();
      return true;
    }
  };
  // Runs of one entity make the most joins between workers' pieces; 128 leaves few. Lengths such
  // as 5 and 7 do not divide the 3000 entities or match their alternation of two, so the joins
  // fall on either kind.
  const struct {
    int workers;
    size_t perRun;
  } settings[] = {{1, 1}, {3, 1}, {2, 2}, {3, 7}, {3, 128}, {6, 1}, {6, 5}};
  // AC1015 comes before DXF went over to UTF-8, so the drawing's code page decides its bytes
  // there, and the restart for the Japanese text matters. AC1027 is R2013 and AC1032 a later
  // format, where the region's body is kept apart.
  for (AcDbDatabase* d : {db, &western})
    for (AcDb::AcDbDwgVersion version : {AcDb::kDHL_AC1032, AcDb::kDHL_AC1027, AcDb::kDHL_AC1015}) {
      // With no workers, the text is made by the calling thread. That text is the reference for
      // the settings that follow.
      tvxSetDxfWriteWorkers(0);
      tvxWriteDxf(d, version);  // a first save may give the blocks' BLOCK records handles
      std::string one = tvxWriteDxf(d, version);
      for (const auto& s : settings) {
        SCOPED_TRACE(std::string(d == db ? "every kind" : "western page") + ", version " + std::to_string(version) +
                     ": " + std::to_string(s.workers) + " workers, runs of " + std::to_string(s.perRun));
        tvxSetDxfWriteWorkers(s.workers, s.perRun);
        EXPECT_EQ(firstDifference(one, tvxWriteDxf(d, version)), "");
        Collect streamed;
        ASSERT_TRUE(tvxWriteDxfTo(d, version, streamed));
        EXPECT_EQ(firstDifference(one, streamed.text), "");
      }
    }
  // The setting is not tied to a database but outlasts this test, so it is not left at the last
  // round's 6 workers in runs of 5.
  tvxSetDxfWriteWorkers(-1);
}

TEST_F(DxfTest, NativeFileHeaderHasTheBytesProductCodeReads) {
  buildEverything();
  ASSERT_EQ(db->saveAs(wpath("head.dwg").c_str()), Acad::eOk);
  std::string b = tvxtest::ReadFile(path("head.dwg"));
  ASSERT_GE(b.size(), 128u);
  // The length is passed explicitly because the literal holds a zero byte, where a plain C string
  // would end.
  EXPECT_EQ(b.substr(0, 7), std::string("AC1032\0", 7));
  // Puts four bytes together with the lowest first: 28 00 00 00 in hexadecimal gives 40. The casts
  // to unsigned char matter, since a byte from 80 up could otherwise be negative as a char and
  // fill the higher bits with ones.
  auto u32 = [&](size_t at) {
    return std::uint32_t(static_cast<unsigned char>(b[at])) |
           std::uint32_t(static_cast<unsigned char>(b[at + 1])) << 8 |
           std::uint32_t(static_cast<unsigned char>(b[at + 2])) << 16 |
           std::uint32_t(static_cast<unsigned char>(b[at + 3])) << 24;
  };
  // The four bytes at 13 hold the position of the preview's directory. Its entry count is at 20
  // from there and the entries begin at 21, nine bytes each: a kind byte, a 4-byte start and a
  // 4-byte size. The second entry is therefore at 30, with its start at 31 and its size at 35.
  std::uint32_t dir = u32(13);
  EXPECT_GE(static_cast<unsigned char>(b[dir + 20]), 2);
  EXPECT_EQ(b[dir + 21], 1);  // header entry first
  EXPECT_EQ(b[dir + 30], 2);  // then the BMP
  std::uint32_t start = u32(dir + 31), size = u32(dir + 35);
  EXPECT_GE(start, 13u);
  EXPECT_GE(size, 40u);
  EXPECT_EQ(u32(start), 40u);  // a BITMAPINFOHEADER
  // In a BITMAPINFOHEADER, width and height follow the 4-byte header size. Both are signed, and a
  // negative height would mean rows stored from the top down, which the lower limit of 8 refuses
  // too.
  int w = static_cast<int>(u32(start + 4)), h = static_cast<int>(u32(start + 8));
  EXPECT_TRUE(w >= 8 && w <= 800 && h >= 8 && h <= 600);
  EXPECT_TRUE(acdbGetPreviewBitmapFromDwg(wpath("head.dwg").c_str()));
  // A DXF file starts with the header and $ACADVER within its first 128 bytes.
  db->dxfOut(wpath("head.dxf").c_str());
  std::string d = tvxtest::ReadFile(path("head.dxf"));
  // The 55 characters are four group code lines of 5 and value lines of 9, 8, 10 and 8, line ends
  // included. Comparing them as a block fixes the padding of the codes and the CRLF line ends, not
  // just the values.
  EXPECT_EQ(d.substr(0, 55), "  0\r\nSECTION\r\n  2\r\nHEADER\r\n  9\r\n$ACADVER\r\n  1\r\nAC1032\r\n");
  // Older versions write their identification.
  ASSERT_EQ(db->saveAs(wpath("old.dwg").c_str(), true, AcDb::kDHL_AC1015), Acad::eOk);
  EXPECT_EQ(tvxtest::ReadFile(path("old.dwg")).substr(0, 6), "AC1015");
}

TEST_F(DxfTest, SavingKeepsThePreviousFileAsBak) {
  std::wstring file = wpath("keep.dwg");
  add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0)));
  ASSERT_EQ(db->saveAs(file.c_str()), Acad::eOk);
  // Read before the second save, because that save replaces the file; the backup is then compared
  // byte for byte with this copy.
  std::string first = tvxtest::ReadFile(path("keep.dwg"));
  add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(2, 2, 0)));
  ASSERT_EQ(db->saveAs(file.c_str()), Acad::eOk);
  // The backup's name has the extension replaced, not added to: keep.bak, not keep.dwg.bak.
  EXPECT_EQ(tvxtest::ReadFile(path("keep.bak")), first);
  EXPECT_NE(tvxtest::ReadFile(path("keep.dwg")), first);
  EXPECT_EQ(db->saveAs(L"/no/such/folder/x.dwg"), Acad::eFileAccessErr);
}

TEST_F(DxfTest, IndependentReaderAuditsTheFileClean) {
  std::string py = tvxtest::EzdxfPython();
  // The audit needs an outside program, so a machine without it skips the test instead of failing
  // it.
  if (py.empty()) GTEST_SKIP() << "python3 with ezdxf is not installed";
  buildEverything();
  ASSERT_EQ(db->saveAs(wpath("audit.dxf").c_str()), Acad::eOk);
  std::string script = path("audit.py");
  // The script exits with 1 when the audit lists errors. An exception while reading also ends
  // Python with a non-zero status, so both kinds of trouble show in the return code.
  tvxtest::WriteFile(script,
                     "import sys, ezdxf\n"
                     "doc = ezdxf.readfile(sys.argv[1])\n"
                     "a = doc.audit()\n"
                     "for e in a.errors: print('ERROR', e.message)\n"
                     "print('COUNT', len(doc.modelspace()))\n"
                     "sys.exit(1 if a.has_errors else 0)\n");
  // Error output goes to the same file as the normal output, so a Python traceback appears in the
  // failure message.
  std::string cmd = py + " " + script + " " + path("audit.dxf") + " > " + path("audit.txt") + " 2>&1";
  int rc = std::system(cmd.c_str());
  std::string out = tvxtest::ReadFile(path("audit.txt"));
  EXPECT_EQ(rc, 0) << out;
  // The count is printed after the audit, so finding it shows that the script got through the file
  // and did not merely end with 0.
  EXPECT_NE(out.find("COUNT"), std::string::npos) << out;
}

TEST_F(DxfTest, MalformedInputIsRefusedWithTheLine) {
  buildEverything();
  std::string good = tvxWriteDxf(db);
  std::string before = comparable(db);
  auto lineOf = [&](const std::string& text, const std::string& needle) {
    size_t p = text.find(needle);
    return static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(p), '\n')) + 1;
  };
  struct Case {
    std::string name;
    std::string text;
    std::wstring expect;
  };
  std::string badCode = good;
  // Five characters replace five and the line end is kept, so the lines after it keep their
  // numbers.
  badCode.replace(badCode.find(" 10\r\n"), 5, " 1x\r\n");
  std::string badValue = good;
  // Starts from the LINE's subclass marker, so that the group 10 found is that line's start point
  // and not an earlier one, such as a point in the header. The value begins 5 characters after the
  // code: a blank, two digits and the line end.
  size_t lineAt = badValue.find("AcDbLine\r\n");
  size_t ten = badValue.find(" 10\r\n", lineAt);
  size_t valStart = ten + 5;
  badValue.replace(valStart, badValue.find("\r\n", valStart) - valStart, "abc");
  std::string notFinite = good;
  size_t nanAt = notFinite.find(" 10\r\n", notFinite.find("AcDbLine\r\n")) + 5;
  notFinite.replace(nanAt, notFinite.find("\r\n", nanAt) - nanAt, "nan");
  std::vector<Case> cases = {
      {"truncated", good.substr(0, good.size() / 2), L"unexpected end of file"},
      {"bad group code", badCode,
       L"line " + std::to_wstring(lineOf(badCode, " 1x\r\n")) + L": bad group code '1x'"},
      {"wrong value type", badValue,
       L"line " + std::to_wstring(lineOf(badValue, "abc\r\n")) + L": bad value for group 10"},
      {"not a finite number", notFinite,
       L"line " + std::to_wstring(lineOf(notFinite, "nan\r\n")) + L": value of group 10 is not a finite number"},
      {"empty", "", L"unexpected end of file"},
      {"odd line count", "  0\r\nSECTION\r\n  2\r\n", L"line 3: unexpected end of file"},
  };
  // The cases all read into the same db. Checking after each one that it is unchanged also means
  // that the next case starts from the same drawing.
  for (const auto& c : cases) {
    std::wstring err;
    EXPECT_NE(tvxReadDxf(db, c.text, err), Acad::eOk) << c.name;
    EXPECT_NE(err.find(c.expect), std::wstring::npos)
        << c.name << ": " << std::string(err.begin(), err.end());
    EXPECT_EQ(firstDifference(before, comparable(db)), "") << c.name << ": the drawing was touched";
  }
  // A host DWG is refused with its own message.
  tvxtest::WriteFile(path("host.dwg"), std::string("AC1032") + std::string(200, '\x01'));
  AcDbDatabase other(false, true);
  // Files saved by this library start with AC1032 as well, so the version letters cannot decide
  // the matter. The refusal has to come from what follows them.
  EXPECT_EQ(other.readDwgFile(wpath("host.dwg").c_str()), Acad::eUnsupportedDrawingFormat);
  EXPECT_EQ(other.tvxLastError(), L"unsupported drawing format");
  EXPECT_EQ(other.readDwgFile(wpath("missing.dwg").c_str()), Acad::eFileNotFound);
}

// A text broken in two places reports the fault the whole-text check finds (a group code, the end
// of the text) before any fault of the reading, wherever the two lie; through a file as through
// text, and the drawing read into stays as it was.
TEST_F(DxfTest, OfTwoFaultsTheTextsOwnIsReported) {
  buildEverything();
  const std::string good = tvxWriteDxf(db);
  const std::string before = comparable(db);
  auto lineOf = [](const std::string& text, size_t at) {
    return static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n')) + 1;
  };
  // Each fault changes the text at one place and gives the message it is reported with.
  using Fault = std::function<std::wstring(std::string&)>;
  // The message is made after the change, with the line counted up to the changed place. The
  // replacement holds no line end, so faults elsewhere in the text keep their numbers.
  const Fault badValue = [&](std::string& t) {
    size_t at = t.find(" 10\r\n", t.find("AcDbLine\r\n")) + 5;
    t.replace(at, t.find("\r\n", at) - at, "abc");
    return L"line " + std::to_wstring(lineOf(t, at)) + L": bad value for group 10";
  };
  // The search includes the line end in front, so that it matches a line that is just TABLE; the 2
  // then steps over that line end to the word.
  const Fault badRecord = [&](std::string& t) {
    size_t at = t.find("\r\nTABLE\r\n") + 2;
    t.replace(at, 5, "TABLX");
    return L"line " + std::to_wstring(lineOf(t, at)) + L": TABLE expected";
  };
  // Makes a fault for the first group 10 of the text or for the last. late is captured by value
  // because the parameter is gone by the time the fault is applied.
  auto badCode = [&](bool late) -> Fault {
    return [&, late](std::string& t) {
      size_t at = late ? t.rfind(" 10\r\n") : t.find(" 10\r\n");
      t.replace(at, 5, " 1x\r\n");
      return L"line " + std::to_wstring(lineOf(t, at)) + L": bad group code '1x'";
    };
  };
  // After the cut the text still ends with a line end, so lineOf at its end gives one more than
  // the last line. With 10 whole lines left it counts 11, and the 1 taken off gives 10.
  const Fault noEof = [&](std::string& t) {
    t.erase(t.rfind("  0\r\nEOF\r\n"));
    return L"line " + std::to_wstring(lineOf(t, t.size()) - 1) + L": unexpected end of file (no EOF)";
  };
  // "EOF " with a blank is not the end marker, so the reader runs on to the real end of the text
  // and reports the marker as absent.
  const Fault blankAfterEof = [&](std::string& t) {
    t.insert(t.rfind("EOF\r\n") + 3, " ");
    return L"line " + std::to_wstring(lineOf(t, t.size()) - 1) + L": unexpected end of file (no EOF)";
  };
  // Leaves the code 0 with its line end but no value, which has a message of its own, different
  // from that of a text ending between two groups.
  const Fault codeWithoutValue = [&](std::string& t) {
    t.erase(t.rfind("EOF\r\n"));
    return L"line " + std::to_wstring(lineOf(t, t.size()) - 1) + L": unexpected end of file after group code 0";
  };
  // Leaves two blanks of the last group code and no line end. The last line is unfinished here, so
  // lineOf already gives its number and nothing is taken off. The remains count as a missing EOF,
  // not as a bad group code.
  const Fault cutInLastLine = [&](std::string& t) {
    t.erase(t.rfind("  0\r\nEOF\r\n") + 2);
    return L"line " + std::to_wstring(lineOf(t, t.size())) + L": unexpected end of file (no EOF)";
  };
  struct Case {
    const char* name;
    std::vector<Fault> faults;  // applied last first, so that earlier places keep their lines
    int reported;               // which fault's message is the error
  };
  // Faults are listed in the order of their places in the text. A bad group code or a bad end wins
  // over a bad value or record in front of it, as the index 1 says; between two bad group codes
  // the earlier one wins.
  const Case cases[] = {
      {"a bad value alone", {badValue}, 0},
      {"a bad value, then a bad group code", {badValue, badCode(true)}, 1},
      {"a bad record, then a bad group code", {badRecord, badCode(true)}, 1},
      {"a bad value, then no EOF", {badValue, noEof}, 1},
      {"a bad record, then no EOF", {badRecord, noEof}, 1},
      {"a bad value, then a blank after the EOF", {badValue, blankAfterEof}, 1},
      {"a bad value, then a code without its value", {badValue, codeWithoutValue}, 1},
      {"a bad value, then the last line cut", {badValue, cutInLastLine}, 1},
      {"a bad group code, then a bad value", {badCode(false), badValue}, 0},
      {"two bad group codes", {badCode(false), badCode(true)}, 0},
  };
  for (const auto& c : cases) {
    std::string text = good;
    std::vector<std::wstring> messages(c.faults.size());
    // Counts an unsigned index down to 0: the test comes before the decrement, so two faults are
    // applied as 1, then 0, and the loop ends without wrapping round.
    for (size_t k = c.faults.size(); k-- > 0;) messages[k] = c.faults[k](text);
    const std::wstring& expect = messages[static_cast<size_t>(c.reported)];
    std::wstring err;
    int line = 0;
    EXPECT_EQ(tvxReadDxf(db, text, err, &line), Acad::eDwgNeedsRecovery) << c.name;
    EXPECT_EQ(err, expect) << c.name;
    EXPECT_EQ(L"line " + std::to_wstring(line) + L":", expect.substr(0, expect.find(L':') + 1)) << c.name;
    tvxtest::WriteFile(path("broken.dxf"), text);
    EXPECT_EQ(db->readDwgFile(wpath("broken.dxf").c_str()), Acad::eDwgNeedsRecovery) << c.name;
    EXPECT_EQ(db->tvxLastError(), expect) << c.name;
    EXPECT_EQ(db->tvxLastErrorLine(), line) << c.name;
    EXPECT_EQ(firstDifference(before, comparable(db)), "") << c.name << ": the drawing was touched";
  }
  // What follows the EOF is not read.
  std::wstring err;
  AcDbDatabase after(false, true);
  // The added text holds a bad group code and a line without an end, both of which would be faults
  // before the EOF.
  EXPECT_EQ(tvxReadDxf(&after, good + " 1x\r\nrest", err), Acad::eOk) << std::string(err.begin(), err.end());
  EXPECT_EQ(firstDifference(before, comparable(&after)), "");
}

// Another program cutting a drawing file short while it is read: a read error that says so, the
// drawing read into kept as it was; a file that only grows is read as it was when opened.
namespace {
// The hook is a plain function pointer that gets nothing but the number of bytes read, so what a
// case wants done is handed over in static members. They have to be set before the reading starts.
struct CutUnderTheReader {
  static inline std::string file;
  static inline std::uint64_t when = 0;  // the bytes read before the change
  static inline long long past = 0;      // the new size, past what was read; -1 grows the file
  static inline long long size = -1;     // the size it was given (-1: none yet)
  static void hook(std::uint64_t readSoFar) {
    // Acts once for each setting: a size of 0 or more marks the change as done, and later calls
    // return here. size has to go back to -1 before another reading is to be disturbed.
    if (size >= 0 || readSoFar < when) return;
    if (past < 0) {
      std::ofstream(file, std::ios::app) << std::string(1 << 20, 'x');
      // Marks the growth as done. The 0 is not the file's size in this case, and the test does not
      // use it as such.
      size = 0;
      return;
    }
    // The new size is counted from what has really been read, which may be more than when asked
    // for. With 1000000 asked for, 1048576 read and past at 1000, the file is cut to 1049576
    // bytes.
    size = static_cast<long long>(readSoFar) + past;
    std::filesystem::resize_file(file, static_cast<std::uintmax_t>(size));
  }
};
}  // namespace

TEST_F(DxfTest, AFileCutShortWhileItIsReadIsAReadError) {
  // Enough lines for a text of several megabytes, so that the file is read in more than one piece
  // and there is still something left to cut at the halfway mark.
  for (int i = 0; i < 30000; ++i) add(new AcDbLine(AcGePoint3d(i, i % 97, 0), AcGePoint3d(i + 1.5, i % 89, 2)));
  const std::string good = tvxWriteDxf(db);
  const std::string before = comparable(db);
  const std::uint64_t half = good.size() / 2;
  struct Case {
    const char* name;
    std::uint64_t when;
    long long past;
  };
  const Case cases[] = {
      {"emptied before the text is read", 0, 0},
      {"cut where the next piece begins", half, 0},
      {"cut inside the next piece", half, 1000},
      {"cut inside a line", half, 3},
      {"grown while it is read", half, -1},
  };
  // The hook is global to the reader and stays in place for all the cases; it is taken out at the
  // end so that later tests read their files undisturbed.
  tvxDxfFileReadHook = &CutUnderTheReader::hook;
  for (const auto& c : cases) {
    CutUnderTheReader::file = path("cut.dxf");
    CutUnderTheReader::when = c.when;
    CutUnderTheReader::past = c.past;
    CutUnderTheReader::size = -1;
    tvxtest::WriteFile(CutUnderTheReader::file, good);
    AcDbDatabase other(false, true);
    Acad::ErrorStatus es = other.readDwgFile(wpath("cut.dxf").c_str());
    // Without this check, a hook that did not fire would leave the file whole, and the failures
    // below would point at the reader instead.
    ASSERT_GE(CutUnderTheReader::size, 0) << c.name << ": the file was not changed under the reader";
    if (c.past < 0) {
      EXPECT_EQ(es, Acad::eOk) << c.name;
      EXPECT_EQ(firstDifference(before, comparable(&other)), "") << c.name;
      continue;
    }
    EXPECT_EQ(es, Acad::eDwgNeedsRecovery) << c.name;
    const std::wstring& err = other.tvxLastError();
    // The text ends where the file now does: the error names its last line.
    int lines = static_cast<int>(std::count(good.begin(), good.begin() + CutUnderTheReader::size, '\n'));
    // An unfinished last line counts as a line too. A cut after the fifth line end gives 5, one
    // some characters further gives 6. For the emptied file the size test comes first, so nothing
    // before the text's start is looked at, and the line is 0.
    int lastLine = lines + (CutUnderTheReader::size > 0 && good[static_cast<size_t>(CutUnderTheReader::size) - 1] != '\n');
    EXPECT_EQ(err, L"line " + std::to_wstring(lastLine) + L": the file became shorter while it was read")
        << c.name << ": " << std::string(err.begin(), err.end());
    EXPECT_EQ(other.tvxLastErrorLine(), lastLine) << c.name;
    // A drawing read before stays whole.
    CutUnderTheReader::size = -1;
    // The file was cut by the first reading, so it is written whole again before the second one,
    // which goes into a drawing that already has contents.
    tvxtest::WriteFile(CutUnderTheReader::file, good);
    EXPECT_EQ(db->readDwgFile(wpath("cut.dxf").c_str()), Acad::eDwgNeedsRecovery) << c.name;
    EXPECT_EQ(firstDifference(before, comparable(db)), "") << c.name << ": the drawing was touched";
  }
  tvxDxfFileReadHook = nullptr;
}

// A header longer than the text the reader keeps in memory: the reading goes back to the file's
// start after finding the version, and reads what the same text in memory reads.
TEST_F(DxfTest, AHeaderLongerThanTheReadersWindowReadsAsInMemory) {
  // The version is put behind 400 variables of 5000 characters, some 2 MB, so the reader has
  // passed far more than a short header by the time it finds it.
  std::string text = "  0\r\nSECTION\r\n  2\r\nHEADER\r\n";
  for (int k = 0; k < 400; ++k)
    text += "  9\r\n$TVXLONG" + std::to_string(k) + "\r\n  1\r\n" + std::string(5000, static_cast<char>('a' + k % 26)) +
            "\r\n";
  text += "  9\r\n$ACADVER\r\n  1\r\nAC1032\r\n  0\r\nENDSEC\r\n  0\r\nSECTION\r\n  2\r\nENTITIES\r\n"
          "  0\r\nLINE\r\n  8\r\n0\r\n 10\r\n1\r\n 20\r\n2\r\n 30\r\n0\r\n 11\r\n3\r\n 21\r\n4\r\n 31\r\n0\r\n"
          "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
  AcDbDatabase fromText(false, true);
  std::wstring err;
  ASSERT_EQ(tvxReadDxf(&fromText, text, err), Acad::eOk) << std::string(err.begin(), err.end());
  tvxtest::WriteFile(path("long_header.dxf"), text);
  AcDbDatabase fromFile(false, true);
  ASSERT_EQ(fromFile.readDwgFile(wpath("long_header.dxf").c_str()), Acad::eOk)
      << std::string(fromFile.tvxLastError().begin(), fromFile.tvxLastError().end());
  std::string back = comparable(&fromFile);
  EXPECT_EQ(firstDifference(comparable(&fromText), back), "");
  // The first and last of the long values show that the start was read again and nothing was lost
  // behind it. The letters follow k % 26: 0 gives 'a', and 399 leaves 9, which is 'j'.
  EXPECT_NE(back.find("$TVXLONG0\r\n  1\r\n" + std::string(5000, 'a') + "\r\n"), std::string::npos);
  EXPECT_NE(back.find("$TVXLONG399\r\n  1\r\n" + std::string(5000, 'j') + "\r\n"), std::string::npos);
  EXPECT_EQ(modelSpaceCount(&fromFile), 1);
}

TEST_F(DxfTest, ReadsADrawingOfAnIndependentWriter) {
  std::string py = tvxtest::EzdxfPython();
  if (py.empty()) GTEST_SKIP() << "python3 with ezdxf is not installed";
  std::string script = path("make.py");
  tvxtest::WriteFile(script,
                     "import sys, ezdxf\n"
                     "doc = ezdxf.new('R2018')\n"
                     "doc.layers.add('WALLS', color=2)\n"
                     "msp = doc.modelspace()\n"
                     "msp.add_line((0, 0), (10, 5), dxfattribs={'layer': 'WALLS'})\n"
                     "msp.add_circle((1, 1), 2)\n"
                     "msp.add_lwpolyline([(0, 0, 0, 0, 0.5), (5, 0), (5, 5)], close=True)\n"
                     "msp.add_text('HELLO', dxfattribs={'height': 2.5})\n"
                     "doc.saveas(sys.argv[1])\n");
  ASSERT_EQ(std::system((py + " " + script + " " + path("ez.dxf")).c_str()), 0);
  AcDbDatabase other(false, true);
  ASSERT_EQ(other.readDwgFile(wpath("ez.dxf").c_str()), Acad::eOk)
      << std::string(other.tvxLastError().begin(), other.tvxLastError().end());
  // The script adds a line, a circle, a polyline and a text.
  EXPECT_EQ(modelSpaceCount(&other), 4);
  AcDbLayerTable* lt = nullptr;
  other.getLayerTable(lt);
  // The layer was made as WALLS; asking for it in small letters also checks that names are found
  // whatever their case.
  EXPECT_TRUE(lt->has(L"walls"));
  lt->close();
}

// How a DXF text file may begin: group codes padded to any width, a UTF-8 byte-order mark. A binary
// DXF is refused with what it is, and the drawing stays as it was.
TEST_F(DxfTest, FileStartsOtherWritersUse) {
  add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0)));
  std::string good = tvxWriteDxf(db);
  std::string padded;
  // Walks the text line by line; the 2 steps over the line end. The writer ends its last line too,
  // so the search finds an end for each line.
  for (size_t at = 0, next; at < good.size(); at = next + 2) {
    next = good.find("\r\n", at);
    std::string line = good.substr(at, next - at);
    padded += (line == "  0" ? std::string("   0") : line) + "\r\n";
  }
  // The tab case drops the two blanks of the opening "  0" and puts a tab in their place.
  const std::pair<const char*, std::string> starts[] = {
      {"codes four wide", padded}, {"byte-order mark", "\xEF\xBB\xBF" + good}, {"tab before the code", "\t" + good.substr(2)}};
  for (const auto& [name, text] : starts) {
    tvxtest::WriteFile(path("start.dxf"), text);
    AcDbDatabase other(false, true);
    EXPECT_EQ(other.readDwgFile(wpath("start.dxf").c_str()), Acad::eOk)
        << name << ": " << std::string(other.tvxLastError().begin(), other.tvxLastError().end());
    EXPECT_EQ(modelSpaceCount(&other), 1) << name;
  }
  tvxtest::WriteFile(path("binary.dxf"), std::string("AutoCAD Binary DXF\r\n\x1a", 21) + std::string(1, '\0') + "\x00\x00");
  // start.dxf still holds the last of the texts above, with its one line. Reading it first gives
  // db known contents, so the count at the end shows whether the refused file disturbed them.
  ASSERT_EQ(db->readDwgFile(wpath("start.dxf").c_str()), Acad::eOk);
  EXPECT_EQ(db->readDwgFile(wpath("binary.dxf").c_str()), Acad::eUnsupportedDrawingFormat);
  EXPECT_NE(db->tvxLastError().find(L"binary DXF"), std::wstring::npos);
  EXPECT_EQ(modelSpaceCount(db), 1);
}

// Numbers in their shortest form that reads back exactly, with ".0" where the text would read as an
// integer, and text in the format's caret notation: what the writer makes of the values it is given.
TEST_F(DxfTest, ValuesAreWrittenInTheFormOtherReadersTake) {
  // The shorter of plain and exponent form is taken: 100000 has six characters and 1e+05 five,
  // while 99999 is shorter as it stands and gets its ".0". A form with an exponent needs no ".0".
  // Negative zero keeps its sign.
  const std::pair<double, const char*> reals[] = {
      {0, "0.0"},          {-0.0, "-0.0"},       {5, "5.0"},           {-7, "-7.0"},
      {99999, "99999.0"},  {-99999, "-99999.0"}, {100000, "1e+05"},    {-100000, "-1e+05"},
      {12345.5, "12345.5"}, {0.1, "0.1"},        {1e-7, "1e-07"},      {123456789, "123456789.0"},
      {2.5e15, "2.5e+15"}, {1.0 / 3, "0.3333333333333333"},
      {0.5, "0.5"},        {-0.25, "-0.25"},     {12345.0625, "12345.0625"}, {0.0625, "0.0625"},
      {0.03125, "0.03125"}, {-99999.9375, "-99999.9375"}, {100000.5, "100000.5"}, {1.75, "1.75"},
  };
  for (const auto& [value, text] : reals) {
    AcDbObjectId id = add(new AcDbLine(AcGePoint3d(value, 1, 2), AcGePoint3d(3, 4, 5)));
    std::string dxf = tvxWriteDxf(db);
    size_t at = dxf.find("AcDbLine\r\n 10\r\n");
    ASSERT_NE(at, std::string::npos) << value;
    at += 15;
    EXPECT_EQ(dxf.substr(at, dxf.find("\r\n", at) - at), text) << value;
    AcDbEntity* e = nullptr;
    ASSERT_EQ(acdbOpenObject(e, id, AcDb::kForWrite), Acad::eOk);
    // The search takes the first LINE in the text, so this one is erased before the next value is
    // tried; otherwise the old value would be found again.
    e->erase();
    e->close();
  }
  // A control character becomes '^' and the character 64 above it: tab is 9, and 73 is 'I'. For
  // that reason a real '^' has to be written as '^' and a blank, or "^b" would read as a control
  // code.
  const std::pair<const wchar_t*, const char*> texts[] = {
      {L"plain", "plain"}, {L"a^b", "a^ b"}, {L"tab\there", "tab^Ihere"}, {L"", ""}, {L"\u00E9", "\xC3\xA9"},
  };
  for (const auto& [value, text] : texts) {
    AcDbObjectId id = add(new AcDbText(AcGePoint3d(0, 0, 0), value, AcDbObjectId(), 1.0));
    std::string dxf = tvxWriteDxf(db);
    size_t at = dxf.find("AcDbText\r\n");
    ASSERT_NE(at, std::string::npos);
    at = dxf.find("\r\n  1\r\n", at);
    ASSERT_NE(at, std::string::npos);
    // Steps over the 7 characters of the match: a line end, the three-wide code and its own line
    // end.
    at += 7;
    EXPECT_EQ(dxf.substr(at, dxf.find("\r\n", at) - at), text);
    AcDbEntity* e = nullptr;
    ASSERT_EQ(acdbOpenObject(e, id, AcDb::kForWrite), Acad::eOk);
    e->erase();
    e->close();
  }
}

// A value read is the double nearest its decimal text, as the standard conversion gives it, on
// either side of the shortest forms that have few digits; a text that is no number is refused.
TEST_F(DxfTest, ValuesAreReadAsTheNearestDouble) {
  add(new AcDbLine(AcGePoint3d(7777, 1, 2), AcGePoint3d(3, 4, 5)));
  const std::string written = tvxWriteDxf(db);
  // 7777 stands out from the other coordinates, so the match confirms the place where the tests
  // below put their own texts.
  const size_t at = written.find("AcDbLine\r\n 10\r\n7777.0\r\n");
  ASSERT_NE(at, std::string::npos);
  // The list goes round the limits of exact arithmetic: 15 digits fit a double, 16 may not.
  // 9007199254740993 is 2^53 + 1, halfway between two doubles, and goes to the even one,
  // 9007199254740992.
  const char* good[] = {"0.1", "0.3", "-0.0", "0", "5.", "-12.75", "123456789012345", "12345678901234.7",
                        "0.00000000000001", "0.000000000000001", "999999999999999", "1234567890123456",
                        "95.74890682883607", "0.30000000000000004", "9007199254740993", "1e5", "-2.5E-3",
                        "000000000000000001.25", "  42.125  ", "1.7976931348623157e308"};
  for (const char* text : good) {
    std::string dxf = written;
    // Replaces the six characters of "7777.0"; the text put in may be of another length, as
    // nothing in DXF depends on positions.
    dxf.replace(at + 15, 6, text);
    AcDbDatabase read(false, true);
    std::wstring error;
    ASSERT_EQ(tvxReadDxf(&read, dxf, error), Acad::eOk) << text;
    AcDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(acdbOpenObject(ms, read.modelSpaceId(), AcDb::kForRead), Acad::eOk);
    ASSERT_EQ(ms->tvxEntities().size(), 1u);
    AcDbLine* line = nullptr;
    ASSERT_EQ(acdbOpenObject(line, ms->tvxEntities()[0], AcDb::kForRead), Acad::eOk);
    ms->close();
    // from_chars takes no leading blanks, so they are removed for the reference value; the reader
    // under test gets the text with them.
    std::string_view t = text;
    while (t.front() == ' ') t.remove_prefix(1);
    while (t.back() == ' ') t.remove_suffix(1);
    double want = 0;
    std::from_chars(t.data(), t.data() + t.size(), want);
    double got = line->startPoint().x;
    line->close();
    // Compares the bits, not the values: 0.0 and -0.0 are equal with ==, and a result one step off
    // the nearest double must not pass.
    EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << text << ": " << got;
  }
  // Several of these begin like a number: "1e", "1.2.3" and "0x10" would give a value if the
  // reader stopped at the first character it cannot use, so the whole text has to be taken up.
  // "inf" is a form from_chars itself accepts.
  for (const char* text : {"+1.0", "1.2.3", "-", ".", "1e", "0x10", "1,5", "inf"}) {
    std::string dxf = written;
    dxf.replace(at + 15, 6, text);
    AcDbDatabase read(false, true);
    std::wstring error;
    EXPECT_EQ(tvxReadDxf(&read, dxf, error), Acad::eDwgNeedsRecovery) << text;
  }
}

// A file of some megabytes is read as it goes, its pages let go behind the reading and read again
// when the reader comes back to them: what comes of the file is what comes of the same text in
// memory, errors far into the file included (text not at the file's first byte too).
TEST_F(DxfTest, LargeFileReadsAsItsTextInMemory) {
  for (int i = 0; i < 30000; ++i) {
    auto* line = new AcDbLine(AcGePoint3d(i, i % 97, 0), AcGePoint3d(i + 1.5, i % 89, 2));
    if (i % 3 == 0) line->setLayer(L"0");
    add(line);
  }
  std::string good = tvxWriteDxf(db);
  ASSERT_GT(good.size(), 4u << 20);
  std::string lateBad = good;
  // Searches backwards from the last LINE's marker, so the group 10 found lies before that marker
  // and belongs to an earlier entity. It is still close enough to the end for the error to come
  // after megabytes of good text.
  size_t at = lateBad.rfind(" 10\r\n", lateBad.rfind("AcDbLine\r\n")) + 5;
  lateBad.replace(at, lateBad.find("\r\n", at) - at, "abc");
  const std::pair<const char*, std::string> files[] = {
      {"as written", good}, {"byte-order mark", "\xEF\xBB\xBF" + good}, {"bad value near the end", lateBad}};
  for (const auto& [name, text] : files) {
    AcDbDatabase fromText(false, true);
    std::wstring textError;
    int textLine = -1;
    // The reading from memory gets the text behind the byte-order mark's three bytes. A text from
    // the writer begins with a blank, which tells the two apart.
    Acad::ErrorStatus textStatus =
        tvxReadDxf(&fromText, std::string_view(text).substr(text[0] == ' ' ? 0 : 3), textError, &textLine);
    tvxtest::WriteFile(path("large.dxf"), text);
    AcDbDatabase fromFile(false, true);
    EXPECT_EQ(fromFile.readDwgFile(wpath("large.dxf").c_str()), textStatus) << name;
    EXPECT_EQ(fromFile.tvxLastError(), textError) << name;
    if (textStatus != Acad::eOk) {
      EXPECT_EQ(fromFile.tvxLastErrorLine(), textLine) << name;
      // A line number this high shows that the count went on through the pieces of the file and
      // did not start again with one of them.
      EXPECT_GT(textLine, 400000) << name;
      continue;
    }
    EXPECT_EQ(modelSpaceCount(&fromFile), 30000) << name;
    EXPECT_EQ(firstDifference(comparable(&fromText), comparable(&fromFile)), "") << name;
    // The check above would pass if both ways of reading made the same mistake; this one compares
    // with the drawing the text was written from.
    EXPECT_EQ(firstDifference(comparable(db), comparable(&fromFile)), "") << name;
  }
}
