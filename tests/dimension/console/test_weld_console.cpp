// The links of a symbol and its leaders through COPY and MOVE of a saved drawing, then
// TVX_WELDSYM and TVX_WELDMOD typed in a script with the welding dialog answered in the script: the
// leader, the symbol's own block, its reference and the three records; further leaders, the
// command dialog's tiles, the short first segment, cancelling, U, an ISO symbol on the dashed line;
// changes in place, the flip, further leaders of a picked symbol and the refused picks.
#include <map>

#include "dimlin_support.h"

namespace {

struct Leader {
  std::string handle;
  std::vector<std::string> vertices;
  std::string parent;  // WELDPARTS of its TVX_WELDCHILD
};

struct Symbol {
  std::string handle, block, position, myHandle, edition;
  double xscale = 0;
  int rightLeft = -1;
  int symItems = 0;  // of its TVX_WELDSYM
  std::vector<std::string> arrows;
  std::vector<std::string> entities;  // of its block, sorted
};

struct WeldDrawing {
  std::vector<Leader> leaders;
  std::vector<Symbol> symbols;
};

std::string HandleOf(AcDbObjectId id) {
  wchar_t h[32] = L"";
  id.handle().getIntoAsciiBuffer(h);
  return tvx_to_utf8(h);
}

std::string Value(const resbuf* rb, const wchar_t* key) {
  for (; rb; rb = rb->rbnext)
    if (rb->restype == 1000 && rb->resval.rstring && std::wstring(rb->resval.rstring) == key && rb->rbnext) {
      const resbuf* v = rb->rbnext;
      if (v->restype == 1070) return std::to_string(v->resval.rint);
      return v->resval.rstring ? tvx_to_utf8(v->resval.rstring) : "";
    }
  return "";
}

std::string Describe(AcDbEntity* e) {
  if (auto* l = AcDbLine::cast(e)) {
    ACHAR* lt = e->linetype();
    std::string s = "LINE " + edittest::Pt(l->startPoint()) + " " + edittest::Pt(l->endPoint());
    if (lt && std::wstring(lt) == L"WELDISOSUBLINE") s += " dashed";
    acutDelString(lt);
    return s;
  }
  if (auto* t = AcDbText::cast(e)) return "TEXT " + tvx_to_utf8(t->textStringConst());
  return tvx_to_utf8(e->isA()->name());
}

WeldDrawing ReadWelds(const std::string& path) {
  WeldDrawing out;
  AcDbDatabase db(false, true);
  if (db.readDwgFile(tvx_from_utf8(path).c_str()) != Acad::eOk) return out;
  AcDbBlockTableRecord* ms = nullptr;
  if (acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForRead) != Acad::eOk) return out;
  AcDbBlockTableRecordIterator* it = nullptr;
  ms->newIterator(it);
  for (; it && !it->done(); it->step()) {
    AcDbEntity* e = nullptr;
    if (it->getEntity(e, AcDb::kForRead) != Acad::eOk) continue;
    if (auto* leader = AcDbLeader::cast(e)) {
      Leader l;
      l.handle = HandleOf(e->objectId());
      for (int i = 0; i < leader->numVertices(); ++i) l.vertices.push_back(edittest::Pt(leader->vertexAt(i)));
      if (resbuf* child = e->xData(L"TVX_WELDCHILD")) {
        l.parent = Value(child, L"WELDPARTS");
        acutRelRb(child);
      }
      out.leaders.push_back(l);
    } else if (auto* ref = AcDbBlockReference::cast(e)) {
      Symbol s;
      s.handle = HandleOf(e->objectId());
      s.position = edittest::Pt(ref->position());
      s.xscale = ref->scaleFactors().sx;
      if (resbuf* sym = e->xData(L"TVX_WELDSYM")) {
        s.myHandle = Value(sym, L"MYHANDLE");
        s.edition = Value(sym, L"WELDTYPE");
        s.rightLeft = std::atoi(Value(sym, L"RIGHTLEFT").c_str());
        for (resbuf* rb = sym; rb; rb = rb->rbnext) ++s.symItems;
        acutRelRb(sym);
      }
      if (resbuf* arrows = e->xData(L"TVX_WELDARROWSLIST")) {
        for (resbuf* rb = arrows; rb; rb = rb->rbnext)
          if (rb->restype == 1005) s.arrows.push_back(tvx_to_utf8(rb->resval.rstring));
        acutRelRb(arrows);
      }
      AcDbBlockTableRecord* block = nullptr;
      if (acdbOpenObject(block, ref->blockTableRecord(), AcDb::kForRead) == Acad::eOk) {
        const ACHAR* name = nullptr;
        block->getName(name);
        s.block = tvx_to_utf8(name);
        AcDbBlockTableRecordIterator* bit = nullptr;
        block->newIterator(bit);
        for (; bit && !bit->done(); bit->step()) {
          AcDbEntity* be = nullptr;
          if (bit->getEntity(be, AcDb::kForRead) != Acad::eOk) continue;
          s.entities.push_back(Describe(be));
          be->close();
        }
        delete bit;
        block->close();
        std::sort(s.entities.begin(), s.entities.end());
      }
      out.symbols.push_back(s);
    }
    e->close();
  }
  delete it;
  ms->close();
  return out;
}

struct WeldRun {
  edittest::TvxcadRun run;
  WeldDrawing drawing;
};

WeldRun RunWeld(const std::string& name, const std::string& script, const std::vector<std::string>& extra = {}) {
  WeldRun r;
  r.run = edittest::RunTvxcad(name, script, extra);
  EXPECT_EQ(r.run.status, 0) << r.run.transcript;
  EXPECT_EQ(edittest::EzdxfAudit(r.run.dxf), "") << name;
  r.drawing = ReadWelds(r.run.dxf);
  return r;
}

bool Has(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

// A V groove above the line (JIS 2010, the default edition), chosen from the palette.
const std::string kVGroove = ">> press 20119\n>> press 20182\n";

TEST(WeldSymConsole, SymbolLeadersTilesAndCancel) {
  WeldRun r = RunWeld("weldsym",
                  "TVX_WELDSYM\n" + std::string(dimtest::kPanel) + kVGroove +
                      ">> set 20125 6\n>> ok\n"
                      // too short a first segment: the alert, then the point is asked again
                      "0,0\n3,3\n10,10\n"
                      // step back removes (10,10); left turns the symbol towards -X
                      ">> press 4003\n12,10\n>> press 4001\n30,10\n\n"
                      // a further leader, then Enter with the start point alone
                      "0,20\n30,20\n\n\n"
                      // the second symbol: reset takes back its leader and reopens the dialog
                      ">> press 20080\n>> press 20189\n>> ok\n50,0\n50,20\n>> press 4004\n>> ok\n50,0\n60,20\n\n\n"
                      // Esc at the third symbol's leader keeps the first two
                      ">> ok\n70,0\n>> esc\n");
  EXPECT_NE(r.run.transcript.find("引出線の始点と2点目までの距離が短すぎます.\\n2点目を再指示してください."),
            std::string::npos)
      << r.run.transcript;
  ASSERT_EQ(r.drawing.symbols.size(), 2u) << r.run.transcript;
  ASSERT_EQ(r.drawing.leaders.size(), 3u);
  const Symbol& first = r.drawing.symbols[0];
  EXPECT_EQ(first.position, "30,10");
  EXPECT_EQ(first.myHandle, first.handle);
  EXPECT_EQ(first.edition, "JIS Z3021:2010");
  EXPECT_EQ(first.rightLeft, 0);
  EXPECT_EQ(first.block.rfind("*D", 0), 0u);
  EXPECT_DOUBLE_EQ(first.xscale, 1);
  EXPECT_TRUE(Has(first.entities, "TEXT (6)")) << first.entities.size();
  EXPECT_TRUE(Has(first.entities, "LINE 0,0 -19.5,0"));
  const Leader& leader = r.drawing.leaders[0];
  EXPECT_EQ(leader.vertices, (std::vector<std::string>{"0,0", "12,10", "30,10"}));
  EXPECT_EQ(leader.parent, first.handle);
  const Leader& further = r.drawing.leaders[1];
  EXPECT_EQ(further.vertices, (std::vector<std::string>{"30,20", "0,20", "30,10"}));
  EXPECT_EQ(first.arrows, (std::vector<std::string>{leader.handle, further.handle}));
  // The second symbol: only the leader picked after the reset, a fillet below the line.
  const Symbol& second = r.drawing.symbols[1];
  EXPECT_EQ(second.position, "60,20");
  EXPECT_EQ(r.drawing.leaders[2].vertices, (std::vector<std::string>{"50,0", "60,20"}));
  EXPECT_TRUE(Has(second.entities, "AcDbPolyline"));
}

TEST(WeldSymConsole, EnterAfterTheFirstPointMakesNothing) {
  WeldRun r = RunWeld("weldsym_enter", "TVX_WELDSYM\n" + kVGroove + ">> ok\n0,0\n\n");
  EXPECT_TRUE(r.drawing.symbols.empty());
  EXPECT_TRUE(r.drawing.leaders.empty());
}

TEST(WeldSymConsole, CmdEchoComesBackAfterACancel) {
  WeldRun r = RunWeld("weld_echo", "TVX_WELDSYM\n>> ok\n0,0\n>> esc\n(getvar \"CMDECHO\")\n"
                                   "TVX_WELDMOD\n>> esc\n(getvar \"CMDECHO\")\n");
  EXPECT_EQ(dimtest::Count(r.run.transcript, "(getvar \"CMDECHO\")\n1\n"), 2u) << r.run.transcript;
  EXPECT_TRUE(r.drawing.leaders.empty());
}

TEST(WeldSymConsole, UndoAfterTheCommandAndTheISODashedLine) {
  WeldRun r = RunWeld("weldsym_iso",
                  // an ISO V groove below the line, on the identification line
                  "TVX_WELDSYM\n>> select 20161 3\n>> press 20080\n>> press 20182\n>> check 20081 1\n>> ok\n"
                  "0,0\n10,10\n30,10\n\n\n>> cancel\n"
                  // a second command, taken back whole by U
                  "TVX_WELDSYM\n>> press 20119\n>> press 20189\n>> ok\n0,-30\n10,-20\n\n\n>> cancel\nU\n");
  ASSERT_EQ(r.drawing.symbols.size(), 1u) << r.run.transcript;
  const Symbol& iso = r.drawing.symbols[0];
  EXPECT_EQ(iso.edition, "ISO  2553:1992");
  EXPECT_TRUE(Has(iso.entities, "LINE 0,-1 14,-1 dashed")) << r.run.transcript;
  EXPECT_TRUE(Has(iso.entities, "LINE 3,-6 8,-1"));
  EXPECT_EQ(r.drawing.leaders.size(), 1u);
}

TEST(WeldModConsole, ChangeFlipFurtherLeadersAndRefusals) {
  const std::string place =
      "LINE 0,-50 20,-50\n\nTVX_WELDSYM\n" + kVGroove + ">> ok\n0,0\n10,10\n30,10\n\n\n>> cancel\n";
  // A line is refused and the pick asked again; the symbol changes in place, flipped.
  WeldRun r = RunWeld("weldmod", place + "TVX_WELDMOD\n10,-50\n40,10\n>> press 20119\n>> press 20189\n"
                                     ">> check 20176 1\n>> ok\n"
                                     // further leaders start at the insertion point
                                     "TVX_WELDMOD\n25,10\n>> press 20175\n60,30\n\n\n");
  EXPECT_NE(r.run.transcript.find("溶接記号以外は選択できません"), std::string::npos) << r.run.transcript;
  EXPECT_EQ(r.run.transcript.find("Error:"), std::string::npos) << r.run.transcript;
  ASSERT_EQ(r.drawing.symbols.size(), 1u) << r.run.transcript;
  const Symbol& s = r.drawing.symbols[0];
  EXPECT_EQ(s.position, "30,10");
  EXPECT_EQ(s.rightLeft, 0);
  EXPECT_TRUE(Has(s.entities, "LINE 0,0 -9,0")) << r.run.transcript;
  EXPECT_TRUE(Has(s.entities, "AcDbPolyline"));
  ASSERT_EQ(r.drawing.leaders.size(), 2u);
  EXPECT_EQ(r.drawing.leaders[1].vertices, (std::vector<std::string>{"60,30", "30,10"}));
  EXPECT_EQ(r.drawing.leaders[1].parent, s.handle);
  EXPECT_EQ(s.arrows, (std::vector<std::string>{r.drawing.leaders[0].handle, r.drawing.leaders[1].handle}));
}

TEST(WeldModConsole, ABlockSharedWithACopyIsReplaced) {
  // COPY shares the block until the association gives the copy its own: changing the source never
  // edits the copy's picture.
  WeldRun r = RunWeld("weldmod_copy", "TVX_WELDSYM\n" + kVGroove +
                                      ">> ok\n0,0\n10,10\n30,10\n\n\n>> cancel\n"
                                      "COPY 40,10\n\n0,0 0,40\n\n"
                                      "TVX_WELDMOD\n40,10\n>> press 20119\n>> press 20189\n>> ok\n");
  ASSERT_EQ(r.drawing.symbols.size(), 2u) << r.run.transcript;
  EXPECT_NE(r.drawing.symbols[0].block, r.drawing.symbols[1].block) << r.run.transcript;
  EXPECT_TRUE(Has(r.drawing.symbols[0].entities, "AcDbPolyline")) << r.run.transcript;
  EXPECT_FALSE(Has(r.drawing.symbols[1].entities, "AcDbPolyline")) << r.run.transcript;
}

// A JIS 1981 symbol at (20, 10) with the leaders 34 from (0, 0) and 3E from (10, 30).
std::vector<std::string> Fixture() {
  return {tvxtest::SourceDir() + "/tests/dimension/console/fixtures/weld_two_leaders.dxf"};
}

const Leader* LeaderWith(const WeldDrawing& d, const std::string& handle) {
  for (const Leader& l : d.leaders)
    if (l.handle == handle) return &l;
  return nullptr;
}

TEST(WeldLinksConsole, CopyOfTheSymbolWithBothLeaders) {
  // The symbol may be copied before or after its leaders; a copy made first is still open for
  // write when the database reports it.
  for (const char* picks : {"10,5 15,20 30,10", "30,10 10,5 15,20", "15,20 30,10 10,5"}) {
    SCOPED_TRACE(picks);
    WeldRun r = RunWeld("weld_copy_all", std::string("COPY ") + picks + "\n\n0,0 100,0\n\n", Fixture());
    ASSERT_EQ(r.drawing.symbols.size(), 2u) << r.run.transcript;
    ASSERT_EQ(r.drawing.leaders.size(), 4u);
    const Symbol& source = r.drawing.symbols[0].handle == "3A" ? r.drawing.symbols[0] : r.drawing.symbols[1];
    const Symbol& copy = &source == &r.drawing.symbols[0] ? r.drawing.symbols[1] : r.drawing.symbols[0];
    EXPECT_EQ(source.myHandle, "3A");
    EXPECT_EQ(source.arrows, (std::vector<std::string>{"34", "3E"}));
    EXPECT_EQ(copy.position, "120,10");
    EXPECT_EQ(copy.myHandle, copy.handle);
    EXPECT_EQ(copy.edition, source.edition);
    EXPECT_EQ(copy.rightLeft, source.rightLeft);
    EXPECT_EQ(copy.symItems, source.symItems);
    EXPECT_NE(copy.block, source.block);
    EXPECT_EQ(copy.entities, source.entities);
    ASSERT_EQ(copy.arrows.size(), 2u);
    for (const std::string& h : copy.arrows) {
      const Leader* l = LeaderWith(r.drawing, h);
      ASSERT_NE(l, nullptr) << h;
      EXPECT_NE(h, "34");
      EXPECT_NE(h, "3E");
      EXPECT_EQ(l->parent, copy.handle);
      EXPECT_EQ(l->vertices.back(), "120,10");
    }
    EXPECT_EQ(LeaderWith(r.drawing, "34")->parent, "3A");
    EXPECT_EQ(LeaderWith(r.drawing, "3E")->parent, "3A");
  }
}

TEST(WeldLinksConsole, CopyOfOneLeaderUnlinksTheCopy) {
  WeldRun r = RunWeld("weld_copy_leader", "COPY 10,5\n\n0,0 100,0\n\n", Fixture());
  ASSERT_EQ(r.drawing.leaders.size(), 3u) << r.run.transcript;
  EXPECT_EQ(r.drawing.leaders[2].vertices, (std::vector<std::string>{"100,0", "120,10"}));
  EXPECT_EQ(r.drawing.leaders[2].parent, "");
  ASSERT_EQ(r.drawing.symbols.size(), 1u);
  EXPECT_EQ(r.drawing.symbols[0].arrows, (std::vector<std::string>{"34", "3E"}));
}

TEST(WeldLinksConsole, LeadersFollowAMovedSymbolAndTheSymbolAMovedLeader) {
  WeldRun r = RunWeld("weld_move_symbol", "MOVE 30,10\n\n0,0 0,20\n", Fixture());
  ASSERT_EQ(r.drawing.symbols.size(), 1u) << r.run.transcript;
  EXPECT_EQ(r.drawing.symbols[0].position, "20,30");
  EXPECT_EQ(LeaderWith(r.drawing, "34")->vertices, (std::vector<std::string>{"0,0", "20,30"}));
  EXPECT_EQ(LeaderWith(r.drawing, "3E")->vertices, (std::vector<std::string>{"10,30", "20,30"}));

  r = RunWeld("weld_move_leader", "MOVE 10,5\n\n0,0 5,5\n", Fixture());
  ASSERT_EQ(r.drawing.symbols.size(), 1u) << r.run.transcript;
  EXPECT_EQ(r.drawing.symbols[0].position, "25,15");
  EXPECT_EQ(LeaderWith(r.drawing, "34")->vertices, (std::vector<std::string>{"5,5", "25,15"}));
  EXPECT_EQ(LeaderWith(r.drawing, "3E")->vertices, (std::vector<std::string>{"10,30", "25,15"}));
}

}  // namespace
