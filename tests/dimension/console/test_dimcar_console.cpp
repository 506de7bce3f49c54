// TVX_DIMCAR typed in a script: the end a pick means, the arrow each end gets in both variants,
// the refused picks and the undo group of each pick.
#include "dimlin_support.h"

namespace {

std::string BlockName(AcDbObjectId id) {
  AcDbBlockTableRecord* record = nullptr;
  if (id.isNull() || acdbOpenObject(record, id, AcDb::kForRead) != Acad::eOk) return ".";
  const ACHAR* name = nullptr;
  record->getName(name);
  std::string out = tvx_to_utf8(name ? name : L"");
  record->close();
  return out;
}

// The arrows of the first dimension and of the first leader: "sah blk1 blk2 flip1 flip2" and
// "sah ldrblk".
struct Arrows {
  std::string dim, leader;
  std::vector<std::string> blocks;
};

Arrows ReadArrows(const std::string& path) {
  Arrows a;
  tvxtest::ForEachEntity(path, [&](AcDbEntity* e) {
    if (auto* d = AcDbDimension::cast(e); d && a.dim.empty()) {
      a.dim = std::to_string(d->dimsah()) + " " + BlockName(d->dimblk1()) + " " + BlockName(d->dimblk2()) + " " +
              std::to_string(d->getArrowFirstIsFlipped()) + std::to_string(d->getArrowSecondIsFlipped());
    }
    if (auto* l = AcDbLeader::cast(e); l && a.leader.empty())
      a.leader = std::to_string(l->dimsah()) + " " + BlockName(l->dimldrblk());
  });
  AcDbDatabase db(false, true);
  if (db.readDwgFile(tvx_from_utf8(path).c_str()) == Acad::eOk) {
    AcDbBlockTable* bt = nullptr;
    if (db.getBlockTable(bt, AcDb::kForRead) == Acad::eOk) {
      AcDbBlockTableIterator* it = nullptr;
      bt->newIterator(it);
      for (; it && !it->done(); it->step()) {
        AcDbObjectId id;
        it->getRecordId(id);
        std::string name = BlockName(id);
        if (name[0] != '*') a.blocks.push_back(name);
      }
      delete it;
      bt->close();
    }
  }
  return a;
}

const char* const kHorizontal = "DIMLINEAR 0,0 30,0 15,10\n";
const char* const kLeader =
    "TVX_LEADER\n>> target Tolvexｺﾏﾝﾄﾞ\n>> focus 4109\n>> set 4109 A\n>> focus 4109\n0,60\n20,70\n30,70\n\n>> esc\n";
const char* const kStandard = "(tvx_setcfgcmn \"DimChangeArrow/ChangeType\" \"0\")\n";

edittest::TvxcadRun RunDimCar(const std::string& name, const std::string& before, const std::string& picks) {
  return edittest::RunTvxcad(name, before + "TVX_DIMCAR\n" + dimtest::kPanel + picks + ">> esc\n",
                             {"--registry", tvxtest::SandboxDir() + "/" + name + ".db"});
}

TEST(DimCarConsole, EachPickChangesTheEndItMeans) {
  struct Case {
    const char* name;
    std::string before;  // drawing and settings
    const char* picks;   // dialog events and picks
    const char* dim;     // "sah blk1 blk2 flips"
    const char* leader;
    const char* blocks;  // the named blocks of the drawing afterwards
  } cases[] = {
      // Fresh settings: the product's DOT; DIMSAH was off, so the other end keeps the closed arrow.
      {"product, near extension line 1", kHorizontal, ">> click left 2,10\n", "1 DOT . 00", "", "DOT"},
      {"product, near extension line 2", kHorizontal, ">> click left 28,10\n", "1 . DOT 00", "", "DOT"},
      // "." is the host's closed filled arrow: no drawing is read.
      {"product, the closed filled arrow", kHorizontal, ">> press 4004\n>> click left 2,10\n", "1 . . 00", "", ""},
      {"product, a tile chosen", kHorizontal, ">> press 4002\n>> click left 28,10\n", "1 . ARRI 00", "", "ARRI"},
      // Separate arrows already set: the other end keeps its own block.
      {"product, DIMSAH on with one end unset", "DIMSAH\n1\nDIMBLK\n_OBLIQUE\nDIMBLK1\n_DOT\nDIMBLK2\n.\n"
       "DIMLINEAR 0,0 30,0 15,10\n", ">> press 4003\n>> click left 2,10\n", "1 TRI _Oblique 00", "", "_Oblique _Dot TRI"},
      {"product, a radial dimension", "CIRCLE 0,0 10\nDIMRADIUS 10,0 20,10\n", ">> click left 15,7.5\n",
       "1 . DOT 00", "", "DOT"},
      {"product, a leader", kLeader, ">> press 4006\n>> click left 10,65\n", "", "1 SLASH", "SLASH"},
      {"standard, the dot type", std::string(kStandard) + kHorizontal, ">> click left 2,10\n",
       "1 _Dot . 00", "", "_Dot"},
      {"standard, the list remaps the dot type", std::string(kStandard) + kHorizontal,
       ">> dblclick 4201 開矢印\n>> click left 2,10\n", "1 _Open . 00", "", "_Open"},
      {"standard, flipped once", std::string(kStandard) + kHorizontal,
       ">> press 4007\n>> click left 2,10\n", "1 . . 10", "", ""},
      {"standard, flipped twice", std::string(kStandard) + kHorizontal,
       ">> press 4007\n>> click left 2,10\n>> click left 2,10\n", "1 . . 00", "", ""},
      {"standard, a leader", std::string(kStandard) + kLeader, ">> press 4006\n>> click left 10,65\n",
       "", "1 _Oblique", "_Oblique"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    edittest::TvxcadRun run = RunDimCar("dimcar" + std::to_string(&c - cases), c.before, c.picks);
    ASSERT_EQ(run.status, 0) << run.transcript;
    EXPECT_EQ(edittest::EzdxfAudit(run.dxf), "");
    Arrows a = ReadArrows(run.dxf);
    EXPECT_EQ(a.dim, c.dim) << run.transcript;
    EXPECT_EQ(a.leader, c.leader);
    std::string blocks;
    for (const std::string& b : a.blocks) blocks += (blocks.empty() ? "" : " ") + b;
    EXPECT_EQ(blocks, c.blocks);
  }
}

TEST(DimCarConsole, RefusedPicksAskAgainAndOneUndoTakesBackOnePick) {
  edittest::TvxcadRun run = RunDimCar("dimcarundo", std::string(kHorizontal) + "LINE 0,-20 40,-20\n\n",
                                      ">> click left 50,50\n>> click left 20,-20\n>> click left 2,10\n"
                                      ">> press 4003\n>> click left 28,10\n>> esc\nU\n");
  ASSERT_EQ(run.status, 0) << run.transcript;
  EXPECT_NE(run.transcript.find("[UI] status: 寸法図形を選択してください."), std::string::npos) << run.transcript;
  EXPECT_EQ(ReadArrows(run.dxf).dim, "1 DOT . 00");
}

}  // namespace
