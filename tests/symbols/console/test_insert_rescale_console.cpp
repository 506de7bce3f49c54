// A drawing of DIMSCALE 2 inserted with the host's -INSERT into one of DIMSCALE 4: the question after
// the insert, and the saved drawing read back by ezdxf for what the rescale changed.
#include "symbols_console.h"

namespace {

using namespace symcon;

// Every entity the insert brought, one line each, read back through ezdxf.
constexpr char kReport[] = R"PY(
import sys, ezdxf
from ezdxf import recover
doc, auditor = recover.readfile(sys.argv[1])
if auditor.has_errors or doc.audit().has_errors:
    print("audit errors"); sys.exit(1)
def dimscale(e):
    if not e.has_xdata("ACAD"): return None
    items = list(e.get_xdata("ACAD"))
    for i, (code, value) in enumerate(items[:-1]):
        if code == 1070 and value == 40 and items[i + 1][0] == 1040: return round(items[i + 1][1], 6)
    return None
def xd(e, app):
    return [v for c, v in e.get_xdata(app)] if e.has_xdata(app) else None
def p(v): return "(%g,%g)" % (round(v[0], 6), round(v[1], 6))
for e in doc.modelspace():
    t = e.dxftype()
    if t == "INSERT":
        kind = [a for a in ("TVX_WELDSYM", "TVX_BALLOON", "TVXDATUMSYM") if e.has_xdata(a)]
        print("insert", kind[0] if kind else e.dxf.name, "%g,%g,%g" % (e.dxf.xscale, e.dxf.yscale, e.dxf.zscale), dimscale(e))
    elif t == "LEADER":
        kind = "balloon" if e.has_xdata("TVX_BALLOONLEADER") else ("text" if e.has_xdata("TVXLEADER") else "datum")
        print("leader", kind, p(e.vertices[-1]), dimscale(e))
    elif t == "MTEXT":
        print("mtext", e.text, p(e.dxf.insert), "%g" % e.dxf.char_height)
    elif t in ("DIMENSION",):
        print("dimension", dimscale(e))
    elif t == "CIRCLE":
        print("circle", xd(e, "TVXOBJSC"), xd(e, "TVXDWGSC"))
)PY";

// One text linked to a leader. Attachment and location belong together, because the expected new
// position depends on which row of the text is attached and on which side of the leader line it
// lies.
struct LeaderTextCase {
  const wchar_t* text;
  AcDbMText::AttachmentPoint attachment;
  AcGePoint3d location;
  const char* expected;  // after the rescale: position and height
};

// The tests build a source drawing with the database classes in their own process, save it, let
// the host insert it into a drawing of DIMSCALE 4 and compare lines of the ezdxf report.
// MakeSource must come before Insert, which names the saved file in its script.
class InsertRescaleConsole : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_app_start();
    // Kept in Windows form because both saveAs and the host's script take the path that way.
    source_ = tvx_to_windows(tvxtest::SandboxDir() + "/source.dxf");
  }
  void TearDown() override { tvx_app_quit(); }

  // The source drawing: DIMSCALE 2, every kind of object the rescale knows.
  void MakeSource(double dimscale) {
    AcDbDatabase db(true, false);
    // Only the drawing variable follows the argument. The scales, overrides and scale texts below
    // are built for 2 in every test, so a source of 0 still holds objects that would show an
    // unwanted rescale.
    db.setDimscale(dimscale);
    auto* dim = new AcDbAlignedDimension(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), AcGePoint3d(5, 5, 0));
    Append(dim, AcDbObjectId::kNull, &db);
    AcDbObjectId circle = Append(new AcDbCircle(AcGePoint3d(0, -20, 0), AcGeVector3d::kZAxis, 3), AcDbObjectId::kNull, &db);
    // The circle carries its scale twice, as the text 1/2 and as the number 2.0 under a second
    // application name. Both are expected to become 4 together, as 1/4 and 4.0.
    SetXData(circle, acutBuildList(1001, L"TVXOBJSC", 1000, L"1/2", RTNONE));
    SetXData(circle, acutBuildList(1001, L"TVXDWGSC", 1040, 2.0, RTNONE));

    AcDbObjectId block = AddBlock(L"MARK", &db);
    // All references share the empty block MARK, so the application name in the extended data is
    // what tells a weld symbol, a balloon and a datum symbol apart.
    auto ref = [&](const AcGePoint3d& at, const AcGeScale3d& s, const wchar_t* app, const wchar_t* version) {
      auto* r = new AcDbBlockReference(at, block);
      r->setScaleFactors(s);
      AcDbObjectId id = Append(r, AcDbObjectId::kNull, &db);
      SetXData(id, acutBuildList(1001, app, 1000, L"VERNUM", 1000, version, RTNONE));
      return id;
    };
    ref(AcGePoint3d(30, 0, 0), AcGeScale3d(2, 2, 2), L"TVX_WELDSYM", L"1.0.0");
    AcDbObjectId balloon = ref(AcGePoint3d(40, 0, 0), AcGeScale3d(2, 2, 2), L"TVX_BALLOON", L"1.0.0");
    ref(AcGePoint3d(60, 0, 0), AcGeScale3d(2, 2, 2), L"TVXDATUMSYM", L"1.0.0");
    // Unequal scales show that the factor is applied to each axis: 4/2 = 2 turns 2,3,1 into 4,6,2
    // instead of setting all three to 4. This reference also differs in its version text and is
    // the one with a leader attached.
    AcDbObjectId datum = ref(AcGePoint3d(50, 0, 0), AcGeScale3d(2, 3, 1), L"TVXDATUMSYM", L"0.0.0");
    auto* datumLeader = new AcDbLeader();
    datumLeader->appendVertex(AcGePoint3d(50, -10, 0));
    // The end lies 4 right of and 2 above the datum symbol at (50,0). Rescaled by 2 around that
    // point it becomes 8 and 4, which is the (58,4) expected in the yes test.
    datumLeader->appendVertex(AcGePoint3d(54, 2, 0));
    AcDbObjectId datumLeaderId = Append(datumLeader, AcDbObjectId::kNull, &db);
    auto* balloonLeader = new AcDbLeader();
    balloonLeader->appendVertex(AcGePoint3d(40, -10, 0));
    balloonLeader->appendVertex(AcGePoint3d(40, -2, 0));
    AcDbObjectId balloonLeaderId = Append(balloonLeader, AcDbObjectId::kNull, &db);
    // The balloon's leader is tied to it by the handle in this data alone, not by an attached
    // annotation, and has no DIMSCALE override yet. After a yes it gains the override 4.0 while
    // its end stays at (40,-2).
    SetXData(balloonLeaderId, acutBuildList(1001, L"TVX_BALLOONLEADER", 1005, HandleOf(balloon).c_str(), RTNONE));
    AcDbLeader* open = nullptr;
    ASSERT_EQ(acdbOpenObject(open, datumLeaderId, AcDb::kForWrite), Acad::eOk);
    open->setDimscale(2.0);
    // Makes this a real leader annotation, in contrast to the balloon's leader, so the two kinds
    // of link are both covered.
    open->attachAnnotation(datum);
    open->close();

    // Leaders with linked texts: one pointing right, one pointing left (its line is taken reversed).
    AddTextLeader(&db, AcGePoint3d(0, 40, 0), AcGePoint3d(10, 40, 0),
                  {L"R1", AcDbMText::kTopLeft, AcGePoint3d(12, 43, 0)},
                  {L"R2", AcDbMText::kTopLeft, AcGePoint3d(12, 35, 0)});
    // The mirrored case: L1, attached by its middle, goes from 3 to 6 above the line at y 60,
    // while L2, attached by its bottom and 3 below, is expected 3 above, at 63.
    AddTextLeader(&db, AcGePoint3d(0, 60, 0), AcGePoint3d(-10, 60, 0),
                  {L"L1", AcDbMText::kMiddleLeft, AcGePoint3d(-12, 63, 0)},
                  {L"L2", AcDbMText::kBottomLeft, AcGePoint3d(-12, 57, 0)});
    ASSERT_EQ(db.saveAs(source_.c_str()), Acad::eOk);
  }

  // Builds links in both directions: each text names its leader, and the leader names its first
  // and second text. An object has a handle only once it is in the database, so the leader is
  // appended first, then the texts, and the leader's own data is written last.
  void AddTextLeader(AcDbDatabase* db, const AcGePoint3d& from, const AcGePoint3d& to, const LeaderTextCase& first,
                     const LeaderTextCase& second) {
    auto* leader = new AcDbLeader();
    leader->appendVertex(from);
    leader->appendVertex(to);
    AcDbObjectId leaderId = Append(leader, AcDbObjectId::kNull, db);
    AcDbObjectId texts[2];
    const LeaderTextCase* cases[2] = {&first, &second};
    for (int i = 0; i < 2; ++i) {
      auto* text = new AcDbMText();
      text->setContents(cases[i]->text);
      text->setLocation(cases[i]->location);
      text->setAttachment(cases[i]->attachment);
      text->setTextHeight(2.5);
      texts[i] = Append(text, AcDbObjectId::kNull, db);
      // Group 1005 marks the value as a handle. The names LEADER and MYHANDLE before the handles
      // tell the link to the leader from the text's own handle.
      SetXData(texts[i], acutBuildList(1001, L"TVXLEADERCHILD", 1000, L"LEADER", 1005, HandleOf(leaderId).c_str(), 1000,
                                       L"MYHANDLE", 1005, HandleOf(texts[i]).c_str(), RTNONE));
    }
    SetXData(leaderId, acutBuildList(1001, L"TVXLEADER", 1000, L"MYHANDLE", 1005, HandleOf(leaderId).c_str(), 1000,
                                     L"FIRSTTEXT", 1005, HandleOf(texts[0]).c_str(), 1000, L"SECONDTEXT", 1005,
                                     HandleOf(texts[1]).c_str(), RTNONE));
    AcDbLeader* open = nullptr;
    ASSERT_EQ(acdbOpenObject(open, leaderId, AcDb::kForWrite), Acad::eOk);
    // The override matches the source scale, so the yes test can see it change from 2.0 to 4.0.
    open->setDimscale(2.0);
    open->close();
  }

  std::string Insert(const std::string& name, const std::string& answer, std::string* transcript) {
    // The asterisk before the path makes -INSERT bring in the separate entities instead of one
    // block reference, so the report finds them in model space. Point 0,0, scale 1 and rotation 0
    // leave the coordinates alone, and any difference comes from the rescale.
    std::string dxf = tvxtest::SandboxDir() + "/" + name + ".dxf";
    *transcript = symcon::Run(name,
                      "DIMSCALE\n4\n-INSERT\n\"*" + tvx_to_utf8(source_) + "\"\n0,0\n1\n0\n" + answer + "\n",
                      dxf);
    std::string report;
    // In the report a scale of None means that the entity has no DIMSCALE override in its ACAD
    // data, which is different from an override that equals the drawing's value.
    EXPECT_EQ(tvxtest::RunEzdxf(name, kReport, dxf, report), 0) << report << *transcript;
    return report;
  }

  std::wstring source_;
};

// The leading line break and the default N are part of the compared text, so the prompt's wording
// and its default are checked together.
constexpr char kQuestion[] = "\n寸法関連図形の大きさを図面尺度に合わせて調整しますか? <N>: ";

TEST_F(InsertRescaleConsole, AnsweredYesEveryAnnotationTakesTheDrawingsScale) {
  if (tvxtest::EzdxfPython().empty()) GTEST_SKIP() << "no ezdxf";
  MakeSource(2.0);
  std::string transcript;
  std::string report = Insert("yes", "Y", &transcript);
  EXPECT_NE(transcript.find(kQuestion), std::string::npos) << transcript;
  // The balloon leader gets its override from the typed (TVXADS_RescaleSape); DIMOVERRIDE leaves
  // the balloon block itself as it is.
  const char* lines[] = {
      "dimension 4.0",
      "circle ['1/4'] [4.0]",
      "insert TVX_WELDSYM 4,4,4 None",
      "insert TVX_BALLOON 4,4,4 None",
      "insert TVXDATUMSYM 4,4,4 None",
      "insert TVXDATUMSYM 4,6,2 None",
      "leader datum (58,4) 4.0",
      "leader balloon (40,-2) 4.0",
      "leader text (10,40) 4.0",
      "leader text (-10,60) 4.0",
      // Pointing right: the base is the segment's start; top-row texts above the line go below it.
      "mtext R1 (12,37) 5",
      "mtext R2 (12,30) 5",
      // Pointing left: the line is taken from its end, so (-10,60) is the base.
      "mtext L1 (-12,66) 5",
      "mtext L2 (-12,63) 5",
  };
  // The lines are searched one by one, so the order of entities in the saved drawing does not
  // matter. Text heights double from 2.5 to 5 along with the block scales.
  for (const char* line : lines) EXPECT_NE(report.find(line), std::string::npos) << line << "\n" << report;
  EXPECT_NE(transcript.find("(TVXADS_RescaleSape)"), std::string::npos) << transcript;
}

TEST_F(InsertRescaleConsole, AnsweredNoOnlyObjectScaleTextsChange) {
  if (tvxtest::EzdxfPython().empty()) GTEST_SKIP() << "no ezdxf";
  MakeSource(2.0);
  std::string transcript;
  // The circle's scale data is brought to the drawing's 4 whatever the answer is; symbols, leaders
  // and linked texts must keep the values MakeSource gave them.
  std::string report = Insert("no", "N", &transcript);
  EXPECT_NE(transcript.find(kQuestion), std::string::npos) << transcript;
  const char* lines[] = {
      "dimension None",          "circle ['1/4'] [4.0]",    "insert TVX_WELDSYM 2,2,2 None",
      "insert TVX_BALLOON 2,2,2 None", "insert TVXDATUMSYM 2,3,1 None", "leader datum (54,2) 2.0",
      "leader balloon (40,-2) None",  "mtext R1 (12,43) 2.5",   "mtext L2 (-12,57) 2.5",
  };
  for (const char* line : lines) EXPECT_NE(report.find(line), std::string::npos) << line << "\n" << report;
  // The typed command belongs to the yes answer, where it gives the leaders their override, so it
  // must not show up here.
  EXPECT_EQ(transcript.find("(TVXADS_RescaleSape)"), std::string::npos) << transcript;
}

TEST_F(InsertRescaleConsole, ASourceOfDimscaleZeroAsksNothing) {
  if (tvxtest::EzdxfPython().empty()) GTEST_SKIP() << "no ezdxf";
  MakeSource(0.0);
  std::string transcript;
  // A source scale of 0 gives no usable factor for a drawing of 4. The question is left out, and
  // the circle keeps 1/2 and 2.0, although the no answer would still have changed them.
  std::string report = Insert("zero", "", &transcript);
  EXPECT_EQ(transcript.find(kQuestion), std::string::npos) << transcript;
  EXPECT_NE(report.find("circle ['1/2'] [2.0]"), std::string::npos) << report;
}

}  // namespace
