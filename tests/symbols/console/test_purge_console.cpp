// TVX_PURGEM on drawings made by ezdxf: what each "PurgeSelect" value takes out of a drawing with an
// unused and a used record of every kind, the invalid entities every run removes, the arrow blocks
// of dimensions, and U taking the purge back. The saved drawings are read back by ezdxf.
#include "symbols_console.h"

namespace {

// Writes the fixture "purge_<kind>.dxf" its name asks for.
constexpr char kMake[] = R"PY(
import sys, ezdxf
path = sys.argv[1]
kind = path[path.rindex("purge_") + 6:-4]
doc = ezdxf.new("R2018", setup=False)
msp = doc.modelspace()
if kind == "tables":
    doc.blocks.new("UNUSEDBLK").add_line((0, 0), (1, 0))
    doc.blocks.new("USEDBLK").add_line((0, 0), (1, 1))
    msp.add_blockref("USEDBLK", (50, 50))
    doc.layers.add("UNUSEDLAY"); doc.layers.add("USEDLAY")
    msp.add_line((0, 10), (5, 10), dxfattribs={"layer": "USEDLAY"})
    for name in ("UNUSEDST", "USEDST", "DIMTXST", "LTTEXTST"): doc.styles.add(name, font="txt.shx")
    msp.add_text("KEEP", dxfattribs={"style": "USEDST", "insert": (0, 20)})
    doc.styles.add_shx("unused.shx")
    doc.linetypes.add("UNUSEDLT", pattern=[0.5, 0.25, -0.25], description="unused")
    doc.linetypes.add("USEDLT", pattern=[0.5, 0.25, -0.25], description="used")
    msp.add_line((0, 30), (5, 30), dxfattribs={"linetype": "USEDLT"})
    doc.linetypes.add("TEXTLT", pattern='A,.5,-.2,["GAS",LTTEXTST,S=.1,U=0.0,X=-0.1,Y=-.05],-.25',
                      description="gas", length=0.95)
    msp.add_line((0, 35), (5, 35), dxfattribs={"linetype": "TEXTLT"})
    doc.dimstyles.new("UNUSEDDIM")
    doc.dimstyles.new("USEDDIM").dxf.dimtxsty = "DIMTXST"
    msp.add_linear_dim(base=(0, 45), p1=(0, 40), p2=(10, 40), dimstyle="USEDDIM").render()
    doc.mline_styles.new("UNUSEDML").elements.append(0.5)
    doc.mline_styles.new("USEDML").elements.append(0.5)
    msp.add_mline([(0, 60), (10, 60)], dxfattribs={"style_name": "USEDML"})
    doc.header["$CMLSTYLE"] = "Standard"
elif kind == "invalid":
    msp.add_text("   ", dxfattribs={"insert": (0, 0)})
    msp.add_text("KEPT", dxfattribs={"insert": (0, 5)})
    msp.add_mtext("")
    # Longer than one group: its contents run over group 3 and end with blanks in group 1.
    msp.add_mtext("M" * 250 + "   ", dxfattribs={"insert": (0, 10)})
    msp.add_lwpolyline([(0, 20)])
    msp.add_lwpolyline([(0, 25), (5, 25)])
    msp.add_polyline2d([(0, 30)])
    msp.add_polyline2d([(0, 35), (5, 35)])
    msp.add_leader([(0, 40), (5, 45)])
    msp.add_point((10, 10), dxfattribs={"layer": "HIDDEN"})
    msp.add_point((0.0005, 0, 0))
    msp.add_point((0.002, 0, 0))
    msp.add_point((20, 20))
elif kind == "arrow":
    arrow = doc.blocks.new("MYARROW", dxfattribs={"layer": "ARROWS"})
    doc.layers.add("ARROWS")
    arrow.add_line((0, 0), (-1, 0.3)); arrow.add_line((0, 0), (-1, -0.3))
    doc.blocks.new("UNUSEDBLK").add_line((0, 0), (1, 0))
    msp.add_linear_dim(base=(0, 10), p1=(0, 0), p2=(20, 0), override={"dimblk": "MYARROW"}).render()
elif kind == "plain":
    doc.blocks.new("UNUSEDBLK").add_line((0, 0), (1, 0))
    msp.add_line((0, 0), (1, 1))
doc.saveas(path)
if kind == "invalid":
    # ezdxf leaves group 60 out of points: the hidden one gets it after its layer.
    text = open(path).read().replace("  8\nHIDDEN\n", "  8\nHIDDEN\n 60\n1\n", 1)
    open(path, "w").write(text)
)PY";

// The drawing's records and entities, one line each.
constexpr char kReport[] = R"PY(
import sys, ezdxf
from ezdxf import recover
doc, auditor = recover.readfile(sys.argv[1])
if auditor.has_errors or doc.audit().has_errors:
    print("audit errors"); sys.exit(1)
for b in doc.blocks:
    if not b.name.startswith("*"): print("block", b.name)
for l in doc.layers: print("layer", l.dxf.name)
for s in doc.styles:
    if s.dxf.flags & 1: print("shx", s.dxf.font)
    else: print("style", s.dxf.name)
for d in doc.dimstyles: print("dimstyle", d.dxf.name)
for t in doc.linetypes: print("ltype", t.dxf.name)
for name in doc.objects.rootdict["ACAD_MLINESTYLE"].keys(): print("mlstyle", name)
for e in doc.modelspace():
    t = e.dxftype()
    if t == "TEXT": print("text", e.dxf.text)
    elif t == "MTEXT": print("mtext", len(e.text))
    elif t == "LWPOLYLINE": print("lwpolyline", len(e))
    elif t == "POLYLINE": print("polyline", len(e.vertices))
    elif t == "POINT": print("point %g,%g" % (e.dxf.location.x, e.dxf.location.y))
    elif t == "INSERT": print("insert", e.dxf.name)
    else: print("entity", t)
for b in doc.blocks:
    if b.name.startswith("*D"):
        for e in b:
            if e.dxftype() == "INSERT": print("arrow insert", e.dxf.name)
)PY";

// Fixture of the purge tests: Make writes a drawing with ezdxf, Purge runs a script on it in the
// console host, saves the result under another name and returns ezdxf's listing of that result.
// The source drawing is not the save target, so one Make can serve several runs, as in
// EachBitTakesOnlyItsOwnUnusedRecords. A run named "purge_<kind>" would save over its own source,
// so run names must not take that form.
class PurgeConsole : public ::testing::Test {
 protected:
  void SetUp() override {
    // GTEST_SKIP in SetUp also keeps the test body from running; without ezdxf it could neither
    // make its drawing nor read the result back.
    if (tvxtest::EzdxfPython().empty()) GTEST_SKIP() << "no ezdxf";
  }

  std::string Make(const std::string& kind) {
    // The kind travels in the file name: kMake cuts it out between the last "purge_" and the four
    // characters of the extension, so "purge_tables.dxf" gives "tables". A kind that kMake has no
    // branch for yields a drawing without content and no error.
    std::string path = tvxtest::SandboxDir() + "/purge_" + kind + ".dxf", out;
    // EXPECT and not ASSERT, because ASSERT returns without a value and so does not compile in a
    // function that returns a string. After a failure the path is still returned and the test goes
    // on.
    EXPECT_EQ(tvxtest::RunEzdxf("make_" + kind, kMake, path, out), 0) << out;
    return path;
  }

  // Runs the script on the drawing and saves it; the report of the saved drawing.
  std::string Purge(const std::string& name, const std::string& drawing, const std::string& script,
                    std::string* transcript) {
    std::string dxf = tvxtest::SandboxDir() + "/" + name + ".dxf";
    *transcript = symcon::Run(name, script, dxf, "'" + drawing + "'");
    std::string report;
    // kReport exits with 1 when reading or auditing the drawing finds errors, so a run also checks
    // that the purge left no broken references behind, whatever the test itself looks for.
    EXPECT_EQ(tvxtest::RunEzdxf(name, kReport, dxf, report), 0) << report << *transcript;
    return report;
  }

  static std::string Select(int bits) {
    // The text ends with a newline, so a caller can append the next command directly, as
    // Select(127) + "U\n" does.
    return "(tvx_setcfgcmn \"PurgeSelect\" " + std::to_string(bits) + ")\nTVX_PURGEM\n";
  }
};

// A whole line of the report.
bool Has(const std::string& report, const std::string& line) {
  // The newlines on both sides force a whole-line match: "mtext 25" is not found in "mtext 253",
  // nor "insert X" in "arrow insert X". The one put before the report lets its first line match
  // too; the last line already ends with the newline of Python's print.
  return ("\n" + report).find("\n" + line + "\n") != std::string::npos;
}

// The order is that of the "PurgeSelect" bits: entry i belongs to bit 1 << i, so entry 2, the text
// style, goes with 4 and entry 5, the shape file, with 32. The loop over kinds in the first test
// relies on this, so a new entry must go in at its bit's place.
constexpr const char* kUnused[] = {"block UNUSEDBLK", "layer UNUSEDLAY",  "style UNUSEDST",   "dimstyle UNUSEDDIM",
                                   "ltype UNUSEDLT",  "shx unused.shx",   "mlstyle UNUSEDML"};
// What stays whatever is chosen: used directly, or through another record or the header.
constexpr const char* kUsed[] = {"block USEDBLK",  "layer USEDLAY",   "layer 0",          "style USEDST",
                                 "style DIMTXST",  "style LTTEXTST",  "style Standard",   "dimstyle USEDDIM",
                                 "dimstyle Standard", "ltype USEDLT", "ltype TEXTLT",     "ltype Continuous",
                                 "mlstyle USEDML", "mlstyle Standard"};

TEST_F(PurgeConsole, EachBitTakesOnlyItsOwnUnusedRecords) {
  std::string drawing = Make("tables");
  // The runs cover no bit and then one bit at a time, so a kind that is purged under a bit other
  // than its own shows up as a missing line in that run's report.
  const struct {
    int bits;
    const char* lines;  // in the transcript, in order
  } cases[] = {
      {0, ""},
      // The dimension's arrow block is taken out of its dimension, purged and made again.
      {1, "\nﾌﾞﾛｯｸ \"UNUSEDBLK\" 削除中\nﾌﾞﾛｯｸ \"_CLOSEDFILLED\" 削除中\n 2 ﾌﾞﾛｯｸ が名前削除されました"},
      {2, "\n画層 \"UNUSEDLAY\" 削除中\n 1 画層 が名前削除されました"},
      {4, "\n文字ｽﾀｲﾙ \"UNUSEDST\" 削除中\n 1 文字ｽﾀｲﾙ が名前削除されました"},
      {8, "\n寸法ｽﾀｲﾙ \"UNUSEDDIM\" 削除中\n 1 寸法ｽﾀｲﾙ が名前削除されました"},
      {16, "\n線種 \"UNUSEDLT\" 削除中\n 1 線種 が名前削除されました"},
      {32, "\nｼｪｲﾌﾟ \"unused.shx\" 削除中\n 1 ｼｪｲﾌﾟ が名前削除されました"},
      {64, "\nﾏﾙﾁﾗｲﾝ ｽﾀｲﾙ \"UNUSEDML\" 削除中\n 1 ﾏﾙﾁﾗｲﾝ ｽﾀｲﾙ が名前削除されました"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bits);
    std::string transcript;
    std::string report = Purge("bits" + std::to_string(c.bits), drawing, Select(c.bits), &transcript);
    // Seven is the length of kUnused. With bits 4, the style entry (kind 2) gives 4 & 4, not zero,
    // and must be gone; the layer entry (kind 1) gives 4 & 2, zero, and must still be there.
    for (int kind = 0; kind < 7; ++kind)
      EXPECT_EQ(Has(report, kUnused[kind]), (c.bits & (1 << kind)) == 0) << kUnused[kind] << "\n" << report;
    for (const char* used : kUsed) EXPECT_TRUE(Has(report, used)) << used << "\n" << report;
    EXPECT_NE(transcript.find(c.lines), std::string::npos) << transcript;
    // "名前削除する" opens the message for a kind with nothing to purge. A chosen kind has an unused
    // record here, and a kind that was not chosen must not be reported at all, so the message may
    // not appear.
    EXPECT_EQ(transcript.find("名前削除する"), std::string::npos) << transcript;
    // This comparison works both ways: with 0 no removal may be announced, and with another value
    // at least one must be.
    EXPECT_EQ(transcript.find("削除中") == std::string::npos, c.bits == 0) << transcript;
  }
}

TEST_F(PurgeConsole, AllKindsInOrderThenNothingLeftToPurge) {
  std::string drawing = Make("tables");
  std::string transcript;
  // 127 is 1 + 2 + 4 + 8 + 16 + 32 + 64, so the seven kinds are chosen together. The appended
  // TVX_PURGEM is a second purge under the same setting, and the report shows the drawing after
  // both.
  std::string report = Purge("all", drawing, Select(127) + "TVX_PURGEM\n", &transcript);
  for (const char* unused : kUnused) EXPECT_FALSE(Has(report, unused)) << unused << "\n" << report;
  for (const char* used : kUsed) EXPECT_TRUE(Has(report, used)) << used << "\n" << report;
  // From here on `at` carries the place of the last match into the next search, so the messages
  // must come in this order, blocks first. The two blocks are UNUSEDBLK and the dimension's arrow
  // block. Once a message is missing, `at` is npos and the searches after it fail as well.
  size_t at = transcript.find(" 2 ﾌﾞﾛｯｸ が名前削除されました");
  EXPECT_NE(at, std::string::npos) << transcript;
  for (const char* kind : {"画層", "文字ｽﾀｲﾙ", "寸法ｽﾀｲﾙ", "線種", "ｼｪｲﾌﾟ", "ﾏﾙﾁﾗｲﾝ ｽﾀｲﾙ"}) {
    at = transcript.find(std::string(" 1 ") + kind + " が名前削除されました", at);
    EXPECT_NE(at, std::string::npos) << kind << "\n" << transcript;
  }
  // The second run finds nothing of any kind but the arrow block it takes out itself.
  at = transcript.find("\nﾌﾞﾛｯｸ \"_CLOSEDFILLED\" 削除中\n 1 ﾌﾞﾛｯｸ が名前削除されました", at);
  // The search started at the last message of the first run, so this match can come from the
  // second run alone.
  EXPECT_NE(at, std::string::npos) << transcript;
  for (const char* kind : {"画層", "文字ｽﾀｲﾙ", "寸法ｽﾀｲﾙ", "線種", "ｼｪｲﾌﾟ", "ﾏﾙﾁﾗｲﾝ ｽﾀｲﾙ"}) {
    // The second run must go through the remaining kinds in the same order as the first.
    at = transcript.find(std::string("\n名前削除する ") + kind + " はありません", at);
    EXPECT_NE(at, std::string::npos) << kind << "\n" << transcript;
  }
}

TEST_F(PurgeConsole, UndoBringsEverythingBack) {
  std::string drawing = Make("tables");
  std::string transcript;
  // A single U has to undo the whole command: if the kinds were purged in separate undo steps,
  // some of the unused records would still be missing from the report.
  std::string report = Purge("undo", drawing, Select(127) + "U\n", &transcript);
  for (const char* unused : kUnused) EXPECT_TRUE(Has(report, unused)) << unused << "\n" << report;
  for (const char* used : kUsed) EXPECT_TRUE(Has(report, used)) << used << "\n" << report;
}

TEST_F(PurgeConsole, InvalidEntitiesGoWhateverIsChosen) {
  std::string drawing = Make("invalid");
  std::string transcript;
  std::string report = Purge("invalid", drawing, Select(0), &transcript);
  // The counts follow from the fixture. Empty texts: the TEXT of three blanks and the MTEXT
  // without contents. Polylines: the LWPOLYLINE and the POLYLINE with one vertex each. Points: the
  // hidden one and the one at 0.0005 from the origin. The leader has two vertices and is not
  // counted.
  EXPECT_NE(transcript.find("\n2 件の空文字ﾃﾞｰﾀを削除しました。\n2 件の無効ﾎﾟﾘﾗｲﾝを削除しました。\n"
                            "0 件の無効引出し線を削除しました。\n2 件の無効な点を削除しました。"),
            std::string::npos)
      << transcript;
  // The lines are compared whole, so "text    " is the separating blank plus the three blanks of
  // the text. "mtext 253" is 250 letters and 3 trailing blanks: blanks at the end of a long text
  // do not make it empty. The points at 0.0005 and 0.002 lie on either side of the distance that
  // counts as the origin.
  const struct {
    const char* line;
    bool kept;
  } entities[] = {
      {"text    ", false},  {"text KEPT", true},          {"mtext 0", false},       {"mtext 253", true},
      {"lwpolyline 1", false}, {"lwpolyline 2", true},    {"polyline 1", false},    {"polyline 2", true},
      {"entity LEADER", true}, {"point 10,10", false},    {"point 0.0005,0", false}, {"point 0.002,0", true},
      {"point 20,20", true},
  };
  for (const auto& e : entities) EXPECT_EQ(Has(report, e.line), e.kept) << e.line << "\n" << report;
  // The temporary arrow block may not stay behind in the saved drawing, even when no block purge
  // was asked for.
  EXPECT_FALSE(Has(report, "block TempArrw")) << report;
}

TEST_F(PurgeConsole, ADimensionKeepsItsUserArrowThroughABlockPurge) {
  std::string drawing = Make("arrow");
  std::string transcript;
  // With the block bit alone, MYARROW is at risk in the same pass that removes UNUSEDBLK: it has
  // no insert in model space and is held by the dimension alone.
  std::string report = Purge("arrow", drawing, Select(1), &transcript);
  EXPECT_TRUE(Has(report, "block MYARROW")) << report << transcript;
  EXPECT_FALSE(Has(report, "block UNUSEDBLK")) << report;
  // "arrow insert" lines come from the inserts inside the "*D" blocks, so this shows that the
  // dimension's own graphics draw the user's arrow again, not just that its block record survived.
  EXPECT_TRUE(Has(report, "arrow insert MYARROW")) << report;
  EXPECT_FALSE(Has(report, "arrow insert TempArrw")) << report;
  // Neither the stand-in's nor the re-inserted arrow's reference is left in the drawing.
  EXPECT_FALSE(Has(report, "insert TempArrw")) << report;
  // Plain "insert" lines come from model space. Has matches whole lines, so the "arrow insert
  // MYARROW" line expected above does not trip this check.
  EXPECT_FALSE(Has(report, "insert MYARROW")) << report;
}

TEST_F(PurgeConsole, ADrawingWithoutDimensionsGetsNoStandIn) {
  std::string drawing = Make("plain");
  std::string transcript;
  std::string report = Purge("plain", drawing, Select(1), &transcript);
  EXPECT_FALSE(Has(report, "block UNUSEDBLK")) << report;
  EXPECT_FALSE(Has(report, "block TempArrw")) << report;
  // The saved drawing could not show a temporary block that was made and purged again within the
  // command; the transcript would name it in a removal message.
  EXPECT_EQ(transcript.find("TempArrw"), std::string::npos) << transcript;
}

}  // namespace
