// DWGSCALE on scripts: limits, line-type scale, DIMSCALE and dimension styles follow the new scale,
// the frame layers are scaled about the origin, object-scale stamps keep their ratio, and in text
// mode 1 the annotations keep their size on paper.
#include "frame_run.h"

namespace frametest {
namespace {

// Runs TVX_DWGSCALE by script, on drawings built here at DIMSCALE 2 or on a new one, and compares
// the saved result with figures worked out by hand. Going from 1/2 to 1/5 multiplies what follows
// the scale by 5 / 2 = 2.5. BuildScaled makes the general drawing, whose state Look gathers in a
// ScaledDrawing; BuildAnnotations makes symbols, leaders and their texts. Other tests work on the
// dialog and its scale list file. SetXdata registers the applications named in its list before
// attaching it, then frees the list, so callers pass a fresh one each time.
void SetXdata(AcDbDatabase* db, AcDbObjectId id, resbuf* xdata) {
  for (resbuf* rb = xdata; rb; rb = rb->rbnext)
    if (rb->restype == 1001) RegApp(db, rb->resval.rstring);
  AcDbObject* obj = nullptr;
  acdbOpenObject(obj, id, AcDb::kForWrite);
  obj->setXData(xdata);
  obj->close();
  acutRelRb(xdata);
}

std::wstring HandleOf(AcDbObjectId id) {
  // Room for the 16 hex digits of a 64-bit handle and the terminator.
  ACHAR h[17];
  id.handle().getIntoAsciiBuffer(h);
  return h;
}

AcDbObjectId AddLine(AcDbDatabase* db, double x0, double y0, double x1, double y1, const wchar_t* layer = L"0") {
  auto* line = new AcDbLine(AcGePoint3d(x0, y0, 0), AcGePoint3d(x1, y1, 0));
  line->setDatabaseDefaults(db);
  line->setLayer(LayerId(db, layer));
  return Append(db, line);
}

AcDbObjectId AddText(AcDbDatabase* db, double x, double y, const wchar_t* layer) {
  auto* text = new AcDbText(AcGePoint3d(x, y, 0), L"文字");
  text->setDatabaseDefaults(db);
  // A height in drawing units: 2.5 stays 2.5 if the text is left alone and becomes 6.25 if it
  // follows the scale to 1/5.
  text->setHeight(2.5);
  text->setLayer(LayerId(db, layer));
  return Append(db, text);
}

// A drawing at 1/2 with a locked frame layer, a stamped line and texts on and off the frame.
std::string BuildScaled(const std::string& path, bool withFcf = false) {
  AcDbDatabase db(true, false);
  db.setDimscale(2.0);
  // A sheet of 420 x 297 at 1/2, so the limits agree with DIMSCALE 2.
  db.setLimmax(AcGePoint2d(840, 594));
  // Locked from the start, so the command has to scale the frame in spite of the lock and leave
  // the layer locked.
  AddLayer(&db, L"TVXPAPERFRAME", true);
  AddLine(&db, 20, 20, 40, 20, L"TVXPAPERFRAME");
  // Both texts start at the same point with the same height, so any difference afterwards comes
  // from the layer alone.
  AddText(&db, 100, 100, L"TVXPAPERFRAME");
  AddText(&db, 100, 100, L"0");
  AcDbObjectId stamped = AddLine(&db, 0, 0, 10, 0);
  // One list carries the data of two applications, each opened by its 1001 group: the object's own
  // scale as text and the drawing scale it was stamped at as a real.
  SetXdata(&db, stamped, acutBuildList(1001, L"TVXOBJSC", 1000, L"1/1", 1001, L"TVXDWGSC", 1040, 2.0, RTNONE));
  AddLine(&db, 0, 10, 10, 10);
  // Only the text mode 0 test asks for the tolerance frame; elsewhere fcfScales stays empty.
  if (withFcf) {
    auto* fcf = new AcDbFcf(L"{\\Fgdt;j}%%v0.05%%vA", AcGePoint3d(200, 200, 0), AcGeVector3d::kZAxis,
                            AcGeVector3d::kXAxis);
    fcf->setDatabaseDefaults(&db);
    Append(&db, fcf);
  }
  return Save(&db, path);
}

// Holds plain copies, so the checks can run after the entities are closed. A field left at zero,
// empty or false may mean that nothing of its kind was found.
struct ScaledDrawing {
  double limx = 0, limy = 0, ltscale = 0, dimscale = 0;
  std::vector<double> styleScales, dimScales, fcfScales;
  std::string frameLine, stamp;
  double stampScale = 0, frameTextHeight = 0, frameTextX = 0, textHeight = 0, textX = 0;
  bool frameLocked = false, view = false;
};

ScaledDrawing Look(AcDbDatabase* db) {
  ScaledDrawing d;
  d.limx = db->limmax().x;
  d.limy = db->limmax().y;
  d.ltscale = db->ltscale();
  d.dimscale = db->dimscale();
  d.frameLocked = LayerLocked(db, L"TVXPAPERFRAME");
  AcDbViewTable* views = nullptr;
  db->getViewTable(views, AcDb::kForRead);
  // V0 is there after a change of scale and absent when the command changed nothing, so it shows
  // whether the command did its work.
  d.view = views->has(L"V0");
  views->close();
  AcDbDimStyleTable* styles = nullptr;
  db->getDimStyleTable(styles, AcDb::kForRead);
  AcDbDimStyleTableIterator* it = nullptr;
  styles->newIterator(it);
  for (; !it->done(); it->step()) {
    AcDbDimStyleTableRecord* s = nullptr;
    it->getRecord(s, AcDb::kForRead);
    // Each style is recorded, since the scale must reach them all and not just the current one.
    d.styleScales.push_back(s->dimscale());
    s->close();
  }
  delete it;
  styles->close();
  auto all = OpenAll(db, AcDbEntity::desc());
  for (AcDbEntity* e : all) {
    ACHAR* raw = e->layer();
    CString layer = raw;
    // layer() hands out a string that the caller frees, hence the copy in CString first.
    acutDelString(raw);
    const bool frame = layer.CompareNoCase(L"TVXPAPERFRAME") == 0;
    if (auto* l = AcDbLine::cast(e)) {
      if (frame) d.frameLine = edittest::Pt(l->startPoint()) + " " + edittest::Pt(l->endPoint());
      // The chain starts with the 1001 group holding the application name, so the value is in the
      // next node. The stamp's scale is read only when the object scale is there.
      if (resbuf* x = l->xData(L"TVXOBJSC")) {
        d.stamp = tvx_to_utf8(x->rbnext->resval.rstring);
        acutRelRb(x);
        if (resbuf* s = l->xData(L"TVXDWGSC")) {
          d.stampScale = s->rbnext->resval.rreal;
          acutRelRb(s);
        }
      }
    } else if (auto* t = AcDbText::cast(e)) {
      (frame ? d.frameTextHeight : d.textHeight) = t->height();
      (frame ? d.frameTextX : d.textX) = t->position().x;
    } else if (auto* dim = AcDbDimension::cast(e)) {
      d.dimScales.push_back(dim->dimscale());
    } else if (auto* fcf = AcDbFcf::cast(e)) {
      // A tolerance frame isn't derived from AcDbDimension, so the branch above doesn't catch it.
      d.fcfScales.push_back(fcf->dimscale());
    }
  }
  CloseAll(all);
  return d;
}

class DwgScaleCommand : public FrameCommandTest {};

// Enters 1/5 and leaves the dialog open, so each test adds its own further steps and the closing
// OK.
const char kTo15[] = "TVX_DWGSCALE\n>> set 1001 1\n>> set 1002 5\n";

TEST_F(DwgScaleCommand, HalfToOneFifthFollowsWithEverythingThatHangsOnTheScale) {
  const std::string drawing = BuildScaled(tvxtest::SandboxDir() + "/half.dxf");
  // The dimension is drawn by the script, before the command, so it exists at the old scale. The
  // ratio is set first too, because the line-type scale comes from it: 5 x 0.5 = 2.5.
  TvxcadRun run = Run("to5", std::string("(tvx_setcfgcmn \"LTScaleRatio\" \"0.5\")\nDIMLINEAR 0,50 100,50 50,70\n") +
                                 kTo15 + ">> ok\nU\n",
                      {drawing});
  Read(run, [](AcDbDatabase* db) {
    ScaledDrawing d = Look(db);
    // 840 x 2.5 = 2100 and 594 x 2.5 = 1485.
    EXPECT_DOUBLE_EQ(d.limx, 2100);
    EXPECT_DOUBLE_EQ(d.limy, 1485);
    EXPECT_DOUBLE_EQ(d.dimscale, 5);
    EXPECT_DOUBLE_EQ(d.ltscale, 2.5);  // LTScaleRatio 0.5
    // Scaled about the origin, the line's position changes with its length: 20,20 goes to 50,50
    // and 40,20 to 100,50.
    EXPECT_EQ(d.frameLine, "50,50 100,50");
    EXPECT_TRUE(d.frameLocked);
    EXPECT_TRUE(d.view);
    for (double s : d.styleScales) EXPECT_DOUBLE_EQ(s, 5);
    // The stamp said 1/1 at drawing scale 2; at 5 the same ratio is 1 / (5 / 2).
    EXPECT_EQ(d.stamp, "1/2.5");
    EXPECT_DOUBLE_EQ(d.stampScale, 5);
    // Text mode 1: texts off the frame keep their paper size; the frame's text goes with the frame.
    EXPECT_DOUBLE_EQ(d.textHeight, 6.25);
    // Only the height changes off the frame, so x stays 100, while the frame's text moves to 100 x
    // 2.5 = 250.
    EXPECT_DOUBLE_EQ(d.textX, 100);
    EXPECT_DOUBLE_EQ(d.frameTextHeight, 6.25);
    EXPECT_DOUBLE_EQ(d.frameTextX, 250);
    ASSERT_EQ(d.dimScales.size(), 1u);
    EXPECT_DOUBLE_EQ(d.dimScales[0], 5);
  });
  // U afterwards finds no history to take back.
  EXPECT_NE(run.transcript.find("[すべて(A)/なし(N)/1 回(O)/レイヤ(L)] <すべて>: A"), std::string::npos);
}

TEST_F(DwgScaleCommand, TextModeZeroPinsDimensionsAndKeepsTextSizes) {
  const std::string drawing = BuildScaled(tvxtest::SandboxDir() + "/half.dxf", true);
  // The press of 1021 comes before OK, so it counts for this run. The dimension then stays at 2
  // and the text at 2.5, where the test above gets 5 and 6.25.
  TvxcadRun run = Run("mode0", std::string("(tvx_setcfgcmn \"LTScaleRatio\" \"1.0\")\nDIMLINEAR 0,50 100,50 50,70\n") + kTo15 + ">> press 1021\n>> ok\n",
                      {drawing});
  Read(run, [](AcDbDatabase* db) {
    ScaledDrawing d = Look(db);
    EXPECT_DOUBLE_EQ(d.dimscale, 5);
    EXPECT_DOUBLE_EQ(d.ltscale, 5);
    ASSERT_EQ(d.dimScales.size(), 1u);
    EXPECT_DOUBLE_EQ(d.dimScales[0], 2);
    // A tolerance frame is pinned like the dimensions: it keeps its style's former 1 while every
    // style goes to 5.
    ASSERT_EQ(d.fcfScales.size(), 1u);
    EXPECT_DOUBLE_EQ(d.fcfScales[0], 1);
    EXPECT_DOUBLE_EQ(d.textHeight, 2.5);
  });
}

TEST_F(DwgScaleCommand, CancelOrTheSameScaleChangesNothing) {
  const std::string drawing = BuildScaled(tvxtest::SandboxDir() + "/half.dxf");
  // The second answer confirms 1/2, the scale the drawing already has, and must leave it as
  // untouched as a cancel does.
  for (const char* answers : {">> cancel\n", ">> set 1001 1\n>> set 1002 2\n>> ok\n"}) {
    TvxcadRun run = Run("same", std::string("TVX_DWGSCALE\n") + answers, {drawing});
    Read(run, [](AcDbDatabase* db) {
      ScaledDrawing d = Look(db);
      EXPECT_DOUBLE_EQ(d.limx, 840);
      EXPECT_DOUBLE_EQ(d.dimscale, 2);
      EXPECT_EQ(d.frameLine, "20,20 40,20");
      EXPECT_FALSE(d.view);
    });
  }
}

TEST_F(DwgScaleCommand, DialogRegistersNormalisedScalesAndRefusesBadOnes) {
  // 2/4 is reduced to 1/2 before it is looked up, so the message names 1/2, which is already
  // listed. The later entries bring in zero and a negative number. DIMZIN 8 drops trailing zeros
  // from decimals.
  TvxcadRun run = Run("dialog",
                      "DIMZIN 8\nTVX_DWGSCALE\n>> set 1001 2\n>> set 1002 4\n>> press 1041\n>> press 1041\n"
                      ">> set 1001 3\n>> set 1002 3\n>> press 1041\n>> set 1001 0\n>> press 1041\n>> set 1002 -1\n"
                      ">> ok\n>> set 1001 1\n>> set 1002 2\n>> cancel\n");
  EXPECT_NE(run.transcript.find("[1/2] は既に登録されています -> OK"), std::string::npos) << run.transcript;
  EXPECT_NE(run.transcript.find("入力された値が不正です -> OK"), std::string::npos);
  // Cancel writes nothing: the shipped list stays.
  EXPECT_EQ(tvxtest::ReadFile(support_ + "/cfg/TX_SCALE.DAT"), tvxtest::ReadFile(tvxtest::BinDir() + "/CFG/TX_SCALE.DAT"));
  // 8/2 is reduced to 4/1, which is new and goes to the end of the list once OK is given.
  run = Run("register", "DIMZIN 8\nTVX_DWGSCALE\n>> set 1001 8\n>> set 1002 2\n>> press 1041\n>> ok\n");
  EXPECT_EQ(tvxtest::ReadFile(support_ + "/cfg/TX_SCALE.DAT"),
            "1 1\r\n1 2\r\n1 5\r\n1 10\r\n1 20\r\n1 50\r\n1 100\r\n2 1\r\n5 1\r\n4 1\r\n");
  // DIMSCALE is the second number over the first: 2 / 8 = 0.25.
  Read(run, [](AcDbDatabase* db) { EXPECT_DOUBLE_EQ(db->dimscale(), 0.25); });
}

// Entries of the scale file that are no scale are refused as typed ones are; the drawing keeps its
// scale and limits and reads back.
TEST_F(DwgScaleCommand, ScaleFileEntriesThatAreNoScaleAreRefused) {
  const std::string drawing = BuildScaled(tvxtest::SandboxDir() + "/listed.dxf");
  // Replaces the sandbox's list before the run. Unlike inf and nan, 1e308 is a finite number, so
  // testing an entry for being finite would not be enough to refuse it.
  tvxtest::WriteFile(support_ + "/cfg/TX_SCALE.DAT", "1 inf\r\n1e308 1\r\n1 nan\r\n1 5\r\n");
  TvxcadRun run = Run("listed",
                      "TVX_DWGSCALE\n>> select 1061 1/inf\n>> ok\n>> select 1061 1e308/1\n>> ok\n"
                      ">> select 1061 1/nan\n>> ok\n>> cancel\n",
                      {drawing});
  size_t refusals = 0;
  // Each search starts one past the last hit, so every refusal is counted once; the three OKs on
  // bad entries must give three.
  for (size_t at = run.transcript.find("入力された値が不正です -> OK"); at != std::string::npos;
       at = run.transcript.find("入力された値が不正です -> OK", at + 1))
    ++refusals;
  EXPECT_EQ(refusals, 3u) << run.transcript;
  Read(run, [](AcDbDatabase* db) {
    EXPECT_DOUBLE_EQ(db->dimscale(), 2);
    EXPECT_DOUBLE_EQ(db->limmax().x, 840);
    EXPECT_DOUBLE_EQ(db->limmax().y, 594);
  });
}

// Welding symbol, balloon, an older datum symbol with its leader and a leader text, at 1/2.
std::string BuildAnnotations(const std::string& path) {
  AcDbDatabase db(true, false);
  db.setDimscale(2.0);
  AcDbObjectId sym = AddBlock(&db, L"SYM", {});
  // Insert places the reference at the origin, so it is reopened and moved. The xdata list passes
  // to SetXdata, which frees it.
  auto insert = [&](double x, double scale, resbuf* xdata) {
    AcDbObjectId id = Insert(&db, sym, L"0", scale);
    AcDbBlockReference* ref = nullptr;
    acdbOpenObject(ref, id, AcDb::kForWrite);
    ref->setPosition(AcGePoint3d(x, 100, 0));
    ref->close();
    SetXdata(&db, id, xdata);
    return id;
  };
  // 1.3 doesn't match DIMSCALE 2 on purpose of the check: the result must be 5, the new scale
  // itself, and not 1.3 x 2.5 = 3.25.
  insert(0, 1.3, acutBuildList(1001, L"TVX_WELDSYM", 1000, L"W", RTNONE));
  insert(50, 2, acutBuildList(1001, L"TVX_BALLOON", 1000, L"B", RTNONE));
  AcDbObjectId datum = insert(200, 2, acutBuildList(1001, L"TVXDATUMSYM", 1000, L"VERNUM", 1000, L"0.0.0", RTNONE));
  auto* leader = new AcDbLeader();
  leader->setDatabaseDefaults(&db);
  leader->appendVertex(AcGePoint3d(100, 50, 0));
  leader->appendVertex(AcGePoint3d(200, 90, 0));
  leader->setDimscale(2.0);
  // The leader has to be in the database before an annotation can be attached, so it is appended,
  // reopened and only then linked to the datum symbol.
  AcDbObjectId leaderId = Append(&db, leader);
  acdbOpenObject(leader, leaderId, AcDb::kForWrite);
  leader->attachAnnotation(datum);
  leader->close();

  auto* textLeader = new AcDbLeader();
  textLeader->setDatabaseDefaults(&db);
  textLeader->appendVertex(AcGePoint3d(0, 200, 0));
  textLeader->appendVertex(AcGePoint3d(100, 200, 0));
  textLeader->setDimscale(2.0);
  // A handle exists only once the entity is in the database. The leader therefore goes in first,
  // since its own data and the text's data both name it.
  AcDbObjectId textLeaderId = Append(&db, textLeader);
  SetXdata(&db, textLeaderId, acutBuildList(1001, L"TVXLEADER", 1000, L"MYHANDLE", 1000, HandleOf(textLeaderId).c_str(), RTNONE));
  auto* text = new AcDbMText();
  text->setDatabaseDefaults(&db);
  text->setLocation(AcGePoint3d(50, 203, 0));
  text->setTextHeight(5);
  text->setContents(L"注記");
  AcDbObjectId textId = Append(&db, text);
  SetXdata(&db, textId,
           acutBuildList(1001, L"TVXLEADERCHILD", 1000, L"MYHANDLE", 1000, HandleOf(textId).c_str(), 1000, L"LEADER",
                         1000, HandleOf(textLeaderId).c_str(), RTNONE));
  return Save(&db, path);
}

TEST_F(DwgScaleCommand, TextModeOneBringsSymbolsAndLeaderTextsToThePaperSize) {
  const std::string drawing = BuildAnnotations(tvxtest::SandboxDir() + "/notes.dxf");
  TvxcadRun run = Run("notes", std::string(kTo15) + ">> ok\n", {drawing});
  Read(run, [](AcDbDatabase* db) {
    std::vector<std::string> scales;
    auto refs = OpenAll(db, AcDbBlockReference::desc());
    for (AcDbEntity* e : refs) scales.push_back(edittest::Num(AcDbBlockReference::cast(e)->scaleFactors().sx));
    CloseAll(refs);
    // All three end at 5, whether they began at 2 or at 1.3.
    EXPECT_EQ(scales, (std::vector<std::string>{"5", "5", "5"}));
    // The datum symbol's leader was appended first, so it is leaders[0]. Its end lay 10 below the
    // symbol's point at 200,100; 10 x 2.5 = 25 puts it at y 75.
    auto leaders = OpenAll(db, AcDbLeader::desc());
    ASSERT_EQ(leaders.size(), 2u);
    // The datum symbol's leader end moves out by the symbol's factor 2.5 (its leader's DIMSCALE 2).
    EXPECT_EQ(edittest::Pt(AcDbLeader::cast(leaders[0])->lastVertex()), "200,75");
    CloseAll(leaders);
    auto texts = OpenAll(db, AcDbMText::desc());
    ASSERT_EQ(texts.size(), 1u);
    auto* t = AcDbMText::cast(texts[0]);
    // The text stood 3 above its leader line at y 200; the gap grows to 7.5 and x stays.
    EXPECT_EQ(edittest::Pt(t->location()), "50,207.5");
    // 5 x 2.5 = 12.5; a second scaling would give 31.25.
    EXPECT_DOUBLE_EQ(t->textHeight(), 12.5);  // not a second time by the text pass
    CloseAll(texts);
  });
}

}  // namespace
}  // namespace frametest
