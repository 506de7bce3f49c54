// TVX_PARTSDEFINS driven by a script: dialog 150 answered from the event stream, a point, then the
// dialog cancelled. The placed reference, its attributes, its records and its undo group.
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "parts_module_fixture.h"
#include "tvx_settings.h"

namespace {

using partstest::PartsModule;

constexpr const wchar_t* kBlock = L"Tvx_PartsDeference";

AcDbDatabase* Db() {
  return acDocManager->curDocument()->database();
}

struct Placed {
  AcDbObjectId id;
  AcGePoint3d position;
  AcGeScale3d scale;
  std::map<std::wstring, std::wstring> values;  // tag -> text
  std::map<std::wstring, AcGePoint3d> positions;
  std::map<std::wstring, double> heights;
};

std::vector<AcDbObjectId> ModelSpaceIds() {
  std::vector<AcDbObjectId> ids;
  AcDbBlockTableRecord* ms = nullptr;
  if (acdbOpenObject(ms, Db()->modelSpaceId(), AcDb::kForRead) != Acad::eOk) return ids;
  AcDbBlockTableRecordIterator* it = nullptr;
  ms->newIterator(it);
  for (; !it->done(); it->step()) {
    AcDbObjectId id;
    it->getEntityId(id);
    ids.push_back(id);
  }
  delete it;
  ms->close();
  return ids;
}

std::vector<Placed> PlacedParts() {
  std::vector<Placed> out;
  for (AcDbObjectId id : ModelSpaceIds()) {
    AcDbBlockReference* ref = nullptr;
    if (acdbOpenObject(ref, id, AcDb::kForRead) != Acad::eOk) continue;
    AcDbBlockTableRecord* block = nullptr;
    const ACHAR* name = L"";
    if (acdbOpenObject(block, ref->blockTableRecord(), AcDb::kForRead) == Acad::eOk) block->getName(name);
    if (std::wstring(name) == kBlock) {
      Placed p{id, ref->position(), ref->scaleFactors(), {}, {}, {}};
      AcDbObjectIterator* it = ref->attributeIterator();
      for (; !it->done(); it->step()) {
        AcDbAttribute* attr = nullptr;
        if (acdbOpenObject(attr, it->objectId(), AcDb::kForRead) != Acad::eOk) continue;
        p.values[attr->tagConst()] = attr->textStringConst();
        p.positions[attr->tagConst()] = attr->position();
        p.heights[attr->tagConst()] = attr->height();
        attr->close();
      }
      delete it;
      out.push_back(p);
    }
    if (block) block->close();
    ref->close();
  }
  return out;
}

bool HasBlock() {
  AcDbBlockTable* table = nullptr;
  if (Db()->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return false;
  bool has = table->has(kBlock);
  table->close();
  return has;
}

// The items of the record after its application name, as (code, text) pairs.
std::vector<std::pair<int, std::wstring>> Record(AcDbObjectId id, const wchar_t* app) {
  std::vector<std::pair<int, std::wstring>> out;
  AcDbObject* object = nullptr;
  if (acdbOpenObject(object, id, AcDb::kForRead) != Acad::eOk) return out;
  resbuf* xdata = object->xData(app);
  object->close();
  for (resbuf* rb = xdata ? xdata->rbnext : nullptr; rb; rb = rb->rbnext) {
    if (rb->restype == 1000 || rb->restype == 1005 || rb->restype == 1002)
      out.push_back({rb->restype, rb->resval.rstring});
    else
      out.push_back({rb->restype, L""});
  }
  if (xdata) acutRelRb(xdata);
  return out;
}

std::wstring Transcript() {
  return tvx_transcript();
}

class PartsDefIns : public PartsModule {
 protected:
  void SetUp() override {
    PartsModule::SetUp();
    tvx_transcript_clear();
  }
};

void SetDimScale(double value) {
  Db()->setDimscale(value);
}

// A reference block of the test's own: BOM1 off the insertion point with its own height, and BOM2
// under another prompt than the definition's, so that its item stays unused.
void MakeOwnReferenceBlock() {
  AcDbBlockTable* table = nullptr;
  ASSERT_EQ(Db()->getBlockTable(table, AcDb::kForWrite), Acad::eOk);
  auto* record = new AcDbBlockTableRecord();
  record->setName(kBlock);
  AcDbObjectId blockId;
  ASSERT_EQ(table->add(blockId, record), Acad::eOk);
  table->close();
  record->appendAcDbEntity(new AcDbCircle(AcGePoint3d::kOrigin, AcGeVector3d::kZAxis, 1.0));
  struct Def {
    const wchar_t* tag;
    const wchar_t* prompt;
    const wchar_t* text;
    AcGePoint3d at;
    double height;
  } const kDefs[] = {
      {L"BALLOONNO", L"品番", L"", AcGePoint3d(0, 5, 0), 3.1},
      {L"BOM1", L"図番", L"", AcGePoint3d(5, 0, 0), 2.5},
      {L"BOM2", L"別名", L"DEF", AcGePoint3d(0, -5, 0), 3.1},
  };
  for (const Def& d : kDefs) {
    auto* def = new AcDbAttributeDefinition(d.at, d.text, d.tag, d.prompt);
    def->setHeight(d.height);
    def->setInvisible(true);
    record->appendAcDbEntity(def);
    def->close();
  }
  record->close();
}

bool Shown(const char* caption) {
  return tvx_to_utf8(Transcript()).find(caption) != std::string::npos;
}

TEST_F(PartsDefIns, PlacesOneReferenceWithTheTypedValues) {
  // The parts-number row takes digits only.
  ASSERT_EQ(Run(L"TVX_PARTSDEFINS\n"
                L">> edit 1000 0 1 ab12\n"
                L">> edit 1000 1 1 D-100\n"
                L">> edit 1000 2 1 Shaft\n"
                L">> press 実行\n"
                L"10,20\n"
                L">> cancel\n"),
            RTNORM)
      << tvx_command_loop_error();
  std::vector<Placed> parts = PlacedParts();
  ASSERT_EQ(parts.size(), 1u) << tvx_to_utf8(Transcript());
  EXPECT_TRUE(parts[0].position.isEqualTo(AcGePoint3d(10, 20, 0)));
  EXPECT_EQ(parts[0].values[L"BALLOONNO"], L"12");
  EXPECT_EQ(parts[0].values[L"BOM1"], L"D-100");
  EXPECT_EQ(parts[0].values[L"BOM2"], L"Shaft");
  EXPECT_EQ(parts[0].values[L"BOM3"], L"");
  EXPECT_EQ(parts[0].values.size(), 5u);
  std::vector<std::pair<int, std::wstring>> record = Record(parts[0].id, L"TVX_PARTSINFO");
  ASSERT_EQ(record.size(), 4u);
  EXPECT_EQ(record[1].second, L"1.1.0");
  EXPECT_EQ(record[2].second, L"MYHANDLE");
  AcDbHandle handle;
  handle = parts[0].id.handle();
  ACHAR text[17] = {};
  handle.getIntoAsciiBuffer(text);
  EXPECT_EQ(record[3], (std::pair<int, std::wstring>{1005, text}));
  // Without a current scale the reference is at the drawing scale: no object-scale records.
  EXPECT_TRUE(Record(parts[0].id, L"TVXOBJSC").empty());
}

// With DIMSCALE 2 the reference is scaled, its attributes keep the definition's offsets and
// heights; a definition under another prompt gets its default text and its row takes no text.
TEST_F(PartsDefIns, ScalesTheReferenceButNotItsAttributes) {
  MakeOwnReferenceBlock();
  SetDimScale(2.0);
  Tvx_SetCfgCurStr(L"TvxCurSc", L"1/2");
  ASSERT_EQ(Run(L"TVX_PARTSDEFINS\n"
                L">> edit 1000 1 1 D-7\n"
                L">> edit 1000 2 1 typed\n"
                L">> press 実行\n"
                L"100,50\n"
                L">> cancel\n"),
            RTNORM)
      << tvx_command_loop_error();
  std::vector<Placed> parts = PlacedParts();
  ASSERT_EQ(parts.size(), 1u) << tvx_to_utf8(Transcript());
  EXPECT_DOUBLE_EQ(parts[0].scale.sx, 2.0);
  EXPECT_DOUBLE_EQ(parts[0].scale.sy, 2.0);
  EXPECT_DOUBLE_EQ(parts[0].scale.sz, 2.0);
  EXPECT_TRUE(parts[0].positions[L"BOM1"].isEqualTo(AcGePoint3d(105, 50, 0)));
  EXPECT_TRUE(parts[0].positions[L"BALLOONNO"].isEqualTo(AcGePoint3d(100, 55, 0)));
  EXPECT_DOUBLE_EQ(parts[0].heights[L"BOM1"], 2.5);
  EXPECT_EQ(parts[0].values[L"BOM1"], L"D-7");
  EXPECT_EQ(parts[0].values[L"BOM2"], L"DEF");
  EXPECT_TRUE(Shown("event not applicable")) << tvx_to_utf8(Transcript());
  // The current scale is the reference's object scale, with the drawing scale beside it.
  EXPECT_EQ(Record(parts[0].id, L"TVXOBJSC"), (std::vector<std::pair<int, std::wstring>>{{1000, L"1/2"}}));
  EXPECT_EQ(Record(parts[0].id, L"TVXDWGSC").size(), 1u);
}

// The number is searched once per command: after a placement the next dialog offers that
// number + 1, even though the drawing holds a higher one.
TEST_F(PartsDefIns, PartsNumberIsTheLastPlacedPlusOneWithoutSearchingAgain) {
  ASSERT_EQ(Run(L"TVX_PARTSDEFINS\n>> edit 1000 0 1 9\n>> press 実行\n0,0\n>> cancel\n"), RTNORM);
  ASSERT_EQ(Run(L"TVX_PARTSDEFINS\n"
                L">> press 部品番号取得\n"
                L">> press 部品番号取得\n"
                L">> edit 1000 1 1 kept\n"
                L">> press 実行\n"
                L"20,0\n"
                L">> edit 1000 0 1 5\n"
                L">> press 実行\n"
                L"40,0\n"
                L">> press 部品番号取得\n"
                L">> press 実行\n"
                L"60,0\n"
                L">> cancel\n"),
            RTNORM)
      << tvx_command_loop_error();
  std::vector<Placed> parts = PlacedParts();
  ASSERT_EQ(parts.size(), 4u) << tvx_to_utf8(Transcript());
  std::vector<std::wstring> numbers, bom1;
  for (Placed& p : parts) {
    numbers.push_back(p.values[L"BALLOONNO"]);
    bom1.push_back(p.values[L"BOM1"]);
  }
  // 10 from the drawing; then the command's own highest (10), not the drawing's.
  EXPECT_EQ(numbers, (std::vector<std::wstring>{L"9", L"10", L"5", L"11"}));
  // Values are cleared after each placement.
  EXPECT_EQ(bom1, (std::vector<std::wstring>{L"", L"kept", L"", L""}));
}

TEST_F(PartsDefIns, UndoTakesThePlacementBackWhole) {
  ASSERT_EQ(Run(L"TVX_PARTSDEFINS\n>> edit 1000 1 1 A\n>> press 実行\n0,0\n>> cancel\n"), RTNORM);
  ASSERT_EQ(PlacedParts().size(), 1u);
  ASSERT_EQ(Run(L"U\n"), RTNORM);
  EXPECT_TRUE(ModelSpaceIds().empty());
  EXPECT_FALSE(HasBlock());
}

// Cancelling the point prompt takes back that placement only: earlier ones stay; in a fresh drawing
// not even the imported block is left.
TEST_F(PartsDefIns, CancellingThePointUndoesOnlyThatPlacement) {
  ASSERT_EQ(Run(L"TVX_PARTSDEFINS\n>> press 実行\n5,5\n>> press 実行\n>> esc\n"), RTNORM);
  EXPECT_EQ(PlacedParts().size(), 1u) << tvx_to_utf8(Transcript());
  ASSERT_NE(tvx_doc_new(), nullptr);
  ASSERT_EQ(Run(L"TVX_PARTSDEFINS\n>> press 実行\n\n"), RTNORM);
  EXPECT_TRUE(ModelSpaceIds().empty());
  EXPECT_FALSE(HasBlock());
}

TEST_F(PartsDefIns, TakesTheValuesOfAPickedReference) {
  ASSERT_EQ(Run(L"TVX_PARTSDEFINS\n>> edit 1000 1 1 D-1\n>> edit 1000 3 1 SUS\n>> press 実行\n10,0\n>> cancel\n"),
            RTNORM);
  ASSERT_EQ(Run(L"LINE 0,30 50,30\n\n"), RTNORM);
  tvx_transcript_clear();
  ASSERT_EQ(Run(L"TVX_PARTSDEFINS\n"
                L">> press 図形から取込\n"
                L"25,30\n"
                L"11,0\n"
                L">> edit 1000 2 1 Added\n"
                L">> press 実行\n"
                L"40,0\n"
                L">> press 図形から取込\n"
                L"\n"
                L">> cancel\n"),
            RTNORM)
      << tvx_command_loop_error();
  std::string out = tvx_to_utf8(Transcript());
  EXPECT_NE(out.find("部品情報以外は選択できません"), std::string::npos) << out;
  std::vector<Placed> parts = PlacedParts();
  ASSERT_EQ(parts.size(), 2u) << out;
  EXPECT_EQ(parts[1].values[L"BOM1"], L"D-1");
  EXPECT_EQ(parts[1].values[L"BOM2"], L"Added");
  EXPECT_EQ(parts[1].values[L"BOM3"], L"SUS");
}

// Paper space, the block editor and in-place editing refuse the command before any dialog.
TEST_F(PartsDefIns, RefusalsChangeNothing) {
  struct Case {
    const char* name;
    const wchar_t* before;
    bool refEdit;
    const char* message;
  } const kCases[] = {
      {"paper space", L"TILEMODE 0\n", false, "\n ペーパー空間上では実行できません。"},
      {"block editor", L"BEDIT X\n", false, "\n ブロック編集中は実行できません。"},
      {"in-place editing", L"", true, "\n インプレース編集中は実行できません。"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(tvx_doc_new(), nullptr);
    ASSERT_EQ(Run(c.before), RTNORM);
    if (c.refEdit) {
      resbuf rb{};
      rb.restype = RTSTR;
      rb.resval.rstring = const_cast<ACHAR*>(L"PART1");
      tvx_sysvar_set_internal(L"REFEDITNAME", &rb);
    }
    tvx_transcript_clear();
    ASSERT_EQ(Run(L"TVX_PARTSDEFINS\n>> press 実行\n0,0\n"), RTNORM);
    std::string out = tvx_to_utf8(Transcript());
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
    EXPECT_EQ(out.find("部品情報配置"), std::string::npos) << out;
    EXPECT_FALSE(HasBlock());
    EXPECT_TRUE(PlacedParts().empty());
  }
}

// Two parts-list files in two support folders: dialog 151 opens on the last one chosen, and the row
// taken fills the used items by title.
TEST_F(PartsDefIns, PartsListReferenceFromTheSupportPath) {
  namespace fs = std::filesystem;
  fs::path root = fs::path(tvxtest::SandboxDir()) / "pld";
  for (const char* dir : {"one", "two"}) fs::create_directories(root / dir);
  std::ofstream(root / "one" / "A.pld")
      << "<PartsInfoXML FileVersion=\"1.0.0\"><Group><PartsInfo Item=\"BOM1\">A-1</PartsInfo></Group></PartsInfoXML>";
  std::ofstream(root / "two" / "B.pld")
      << "<PartsInfoXML FileVersion=\"1.0.0\"><Group><PartsInfo Item=\"BOM1\">B-1</PartsInfo></Group>"
         "<Group><PartsInfo Item=\"BOM1\">B-2</PartsInfo><PartsInfo Item=\"bom2\">Pin</PartsInfo></Group>"
         "</PartsInfoXML>";
  ACHAR install[1024] = L"";
  acedGetEnv(L"ACAD", install, 1024);
  CString support;
  support.Format(L"%s;%s;%s", install, tvx_from_utf8((root / "one").string()).c_str(),
                 tvx_from_utf8((root / "two").string()).c_str());
  acedSetEnv(L"ACAD", support);
  CString last = tvx_from_utf8((root / "two").string() + "\\B.pld").c_str();
  Tvx_SetCfgCmnStr(L"PartsTable/LastSelePldFine", last);
  ASSERT_EQ(Run(L"TVX_PARTSDEFINS\n"
                L">> press 部品リスト参照\n"
                L">> select 1005 1\n"
                L">> ok\n"
                L">> press 実行\n"
                L"0,0\n"
                L">> cancel\n"),
            RTNORM)
      << tvx_command_loop_error();
  std::vector<Placed> parts = PlacedParts();
  ASSERT_EQ(parts.size(), 1u) << tvx_to_utf8(Transcript());
  EXPECT_EQ(parts[0].values[L"BOM1"], L"B-2");
  EXPECT_EQ(parts[0].values[L"BOM2"], L"Pin");
  TCHAR stored[256] = {};
  Tvx_GetCfgCmnStr(L"PartsTable/LastSelePldFine", stored, L"");
  EXPECT_EQ(std::wstring(stored), std::wstring(last));
}

// While the point is chosen every cursor move draws the reference once (attributes are not drawn).
TEST_F(PartsDefIns, CursorMovesPreviewTheReference) {
  tvx_draw_trace_clear();
  ASSERT_EQ(Run(L"TVX_PARTSDEFINS\n>> press 実行\n>> move 5,5\n>> move 6,6\n7,7\n>> cancel\n"), RTNORM);
  int entities = 0;
  for (const TvxDrawRecord& r : tvx_draw_trace()) entities += r.kind == L"entity" ? 1 : 0;
  EXPECT_EQ(entities, 2);
  EXPECT_EQ(PlacedParts().size(), 1u);
}

// Keeps the first reference it sees modified open for reading, so that no record can be written on it.
class HoldFirstReference : public AcDbDatabaseReactor {
 public:
  void objectModified(const AcDbDatabase*, const AcDbObject* object) override {
    if (held || !AcDbBlockReference::cast(object)) return;
    acdbOpenObject(held, object->objectId(), AcDb::kForRead);
  }
  AcDbObject* held = nullptr;
};

// A record that cannot be written ends the command: the reference stays and its undo group is
// closed, not left open behind the command.
TEST_F(PartsDefIns, UnwritableRecordEndsTheCommandWithItsGroupClosed) {
  HoldFirstReference reactor;
  Db()->addReactor(&reactor);
  ASSERT_EQ(Run(L"TVX_PARTSDEFINS\n>> edit 1000 1 1 A\n>> press 実行\n0,0\n>> press 実行\n"), RTNORM);
  Db()->removeReactor(&reactor);
  ASSERT_NE(reactor.held, nullptr);
  reactor.held->close();
  std::vector<Placed> parts = PlacedParts();
  ASSERT_EQ(parts.size(), 1u);
  EXPECT_EQ(parts[0].values[L"BOM1"], L"A");
  EXPECT_TRUE(Record(parts[0].id, L"TVX_PARTSINFO").empty());
  // The dialog was not shown again: the second press found no dialog.
  EXPECT_FALSE(Shown("event not applicable")) << tvx_to_utf8(Transcript());
  resbuf rb{};
  ASSERT_EQ(acedGetVar(L"UNDOCTL", &rb), RTNORM);
  EXPECT_FALSE(rb.resval.rint & 8);
}

}  // namespace
