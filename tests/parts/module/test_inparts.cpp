// TVX_INPARTS driven by a script: the chooser answered, the three information types, the attribute
// editor after an insertion, the refusal of an external reference's name, the purge of blocks
// loaded but never placed, and the values kept for the next run.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "mfc/ui_events.h"
#include "entity_walk.h"
#include "parts_module_fixture.h"
#include "tvx_settings.h"

namespace {

namespace fs = std::filesystem;
using partstest::PartsModule;

AcDbDatabase* Db() {
  return acDocManager->curDocument()->database();
}

struct Insert {
  std::wstring block;
  AcGePoint3d position;
  double xscale = 0, yscale = 0, rotation = 0;
  std::map<std::wstring, std::wstring> attributes;
  bool partsRecord = false;
};

std::vector<Insert> Inserts() {
  std::vector<Insert> out;
  tvxtest::ForEachEntity([&](AcDbEntity* e) {
    if (auto* ref = AcDbBlockReference::cast(e)) {
      Insert insert;
      AcDbBlockTableRecord* block = nullptr;
      if (acdbOpenObject(block, ref->blockTableRecord(), AcDb::kForRead) == Acad::eOk) {
        const ACHAR* name = nullptr;
        block->getName(name);
        insert.block = name ? name : L"";
        block->close();
      }
      insert.position = ref->position();
      insert.xscale = ref->scaleFactors().sx;
      insert.yscale = ref->scaleFactors().sy;
      insert.rotation = ref->rotation();
      AcDbObjectIterator* ai = ref->attributeIterator();
      for (; !ai->done(); ai->step()) {
        AcDbAttribute* a = nullptr;
        if (acdbOpenObject(a, ai->objectId(), AcDb::kForRead) != Acad::eOk) continue;
        insert.attributes[a->tagConst()] = a->textStringConst();
        a->close();
      }
      delete ai;
      if (resbuf* xd = ref->xData(L"TVX_PARTSINFO")) {
        insert.partsRecord = true;
        acutRelRb(xd);
      }
      out.push_back(insert);
    }
  });
  return out;
}

bool HasBlock(const wchar_t* name) {
  AcDbBlockTable* table = nullptr;
  if (Db()->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return false;
  bool has = table->has(name);
  table->close();
  return has;
}

class InParts : public PartsModule {
 protected:
  void SetUp() override {
    PartsModule::SetUp();
    std::wstring file = tvx_from_utf8(tvxtest::TestBinDir() + "/common_entities/TvxFile.arx");
    ASSERT_EQ(acedArxLoad(file.c_str()), RTNORM) << tvx_app_last_error();
    lib = fs::path(tvxtest::SandboxDir()) / "PL";
    fs::remove_all(lib);
    fs::create_directories(lib);
    SaveDrawing("Bolt.dwg", false, {{L"BOM1", L"B-1"}, {L"BOM2", L"Bolt"}});
    SaveDrawing("Nut.dwg", false, {});
    SaveDrawing("Pin.dwg", true, {});
    base = tvx_to_windows(lib.string());
    root = L"PL(" + base + L")";
    ASSERT_EQ(Run(L"(TVX_SETCFGCMN \"TvxParts/DefLot\" \"1\")\n(TVX_SETCFGCMN \"TvxParts/DefDir01\" \"" +
                  Escaped(base) + L"\")\n(TVX_SETCFGCMN \"PartsInsInfoType\" \"1\")\n"
                  L"(TVX_SETCFGCMN \"TvxParts/SelFile\" \"\")\n"),
              RTNORM);
    tvx_msgbox_clear_log();
    tvx_transcript_clear();
  }

  static std::wstring Escaped(const std::wstring& path) {
    std::wstring out;
    for (wchar_t c : path) {
      if (c == L'\\') out += L'\\';
      out += c;
    }
    return out;
  }

  // A library drawing: a circle, optionally an attribute definition "MAT", and embedded values.
  void SaveDrawing(const char* name, bool attribute, const std::vector<std::pair<std::wstring, std::wstring>>& info) {
    AcDbDatabase db(true, true);
    AcDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    auto* circle = new AcDbCircle(AcGePoint3d::kOrigin, AcGeVector3d::kZAxis, 5.0);
    ms->appendAcDbEntity(circle);
    circle->close();
    if (attribute) {
      auto* def = new AcDbAttributeDefinition(AcGePoint3d(0, 0, 0), L"S45C", L"MAT", L"材質", AcDbObjectId());
      ms->appendAcDbEntity(def);
      def->close();
    }
    ms->close();
    if (!info.empty()) {
      AcDbDictionary* nod = nullptr;
      ASSERT_EQ(db.getNamedObjectsDictionary(nod, AcDb::kForWrite), Acad::eOk);
      auto* dict = new AcDbDictionary();
      AcDbObjectId id;
      nod->setAt(L"TVXPARTSINFO", dict, id);
      auto* list = new AcDbXrecord();
      dict->setAt(L"TVX_PARTSINFXLIST", list, id);
      resbuf head{};
      resbuf* tail = &head;
      for (const auto& [key, value] : info)
        for (const std::wstring* text : {&key, &value}) {
          tail->rbnext = acutNewRb(1000);
          tail = tail->rbnext;
          tail->resval.rstring = acutNewString(text->c_str());
        }
      list->setFromRbChain(*head.rbnext);
      acutRelRb(head.rbnext);
      list->close();
      dict->close();
      nod->close();
    }
    ASSERT_EQ(db.saveAs(tvx_to_windows((lib / name).string()).c_str()), Acad::eOk);
  }

  std::wstring Choose(const std::wstring& file) const {
    return L">> select 1028 \"" + root + L"/" + file + L"\"\n>> press 1038\n";
  }

  fs::path lib;
  std::wstring base, root;
};

constexpr const wchar_t* kPanel = L">> target Tolvexｺﾏﾝﾄﾞ\n";

// Each information type places what it names; the parts number is typed in full-width digits. The
// list starts on the stored type (the last case chooses nothing).
TEST_F(InParts, TheInformationTypesPlaceTheDrawingTheInformationOrBoth) {
  struct Case {
    const wchar_t* type;
    bool drawing, marker;
  } const cases[] = {{L"あり", true, true}, {L"なし", true, false}, {L"部品情報のみ", false, true}, {nullptr, false, true}};
  for (const Case& c : cases) {
    std::wstring choice = c.type ? L">> dblclick 4201 " + std::wstring(c.type) + L"\n" : L"";
    ASSERT_EQ(Run(L"ERASE ALL \nDIMSCALE\n2\nTVX_INPARTS\n" + Choose(L"Bolt.dwg") + kPanel + choice +
                  L">> focus 4114\n>> set 4114 １２\n>> focus 4105\n10,20\n\n"),
              RTNORM)
        << tvx_command_loop_error();
    std::vector<Insert> inserts = Inserts();
    bool drawing = false, marker = false;
    for (Insert& i : inserts) {
      if (i.block == L"Bolt") {
        drawing = true;
        EXPECT_EQ(i.position, AcGePoint3d(10, 20, 0));
        EXPECT_DOUBLE_EQ(i.xscale, 2.0);
        EXPECT_FALSE(i.partsRecord);
      } else if (i.block == L"Tvx_PartsDeference") {
        marker = true;
        EXPECT_EQ(i.attributes[L"BALLOONNO"], L"12");
        EXPECT_EQ(i.attributes[L"BOM1"], L"B-1");
        EXPECT_EQ(i.attributes[L"BOM2"], L"Bolt");
        EXPECT_TRUE(i.partsRecord);
        EXPECT_DOUBLE_EQ(i.xscale, 2.0);
      }
    }
    const std::string name = c.type ? tvx_to_utf8(c.type) : "stored";
    EXPECT_EQ(drawing, c.drawing) << name;
    EXPECT_EQ(marker, c.marker) << name;
    EXPECT_EQ(inserts.size(), static_cast<size_t>(c.drawing) + c.marker) << tvx_to_utf8(tvx_transcript());
  }
}

// The next-number tile counts from the drawing's highest number once, then from the placed ones.
TEST_F(InParts, TheNextNumberFollowsTheDrawingThenThePlacements) {
  ASSERT_EQ(Run(L"TVX_INPARTS\n" + Choose(L"Bolt.dwg") + kPanel +
                L">> dblclick 4201 部品情報のみ\n>> focus 4114\n>> set 4114 4\n>> focus 4105\n0,0\n\n"),
            RTNORM);
  ASSERT_EQ(Run(L"TVX_INPARTS\n" + std::wstring(kPanel) + L">> press 4007\n>> press 4007\n10,0\n>> press 4007\n20,0\n\n"),
            RTNORM);
  std::vector<std::wstring> numbers;
  for (Insert& i : Inserts()) numbers.push_back(i.attributes[L"BALLOONNO"]);
  EXPECT_EQ(numbers, (std::vector<std::wstring>{L"4", L"5", L"6"}));
}

// The rotation from two points ("RR") and the number of a picked parts reference; a line is no
// parts reference; a rotation that is no number falls back to 0.
TEST_F(InParts, RotationFromTwoPointsAndTheNumberOfAPickedReference) {
  ASSERT_EQ(Run(L"TVX_INPARTS\n" + Choose(L"Bolt.dwg") + kPanel +
                L">> dblclick 4201 部品情報のみ\n>> focus 4114\n>> set 4114 7\n>> focus 4105\n10,0\n\n"),
            RTNORM);
  ASSERT_EQ(Run(L"LINE 0,30 50,30\n\n"), RTNORM);
  tvx_transcript_clear();
  ASSERT_EQ(Run(L"TVX_INPARTS\n" + std::wstring(kPanel) + L">> dblclick 4201 あり\n>> press 4004\n0,0\n0,10\n" +
                L">> press 4006\n25,30\n11,0\n60,0\n>> focus 4109\n>> set 4109 abc\n>> focus 4105\n90,0\n\n"),
            RTNORM)
      << tvx_command_loop_error();
  const std::wstring out = tvx_transcript();
  EXPECT_NE(out.find(L"(角度参照中)2点目を指示 :"), std::wstring::npos) << tvx_to_utf8(out);
  EXPECT_NE(out.find(L"部品情報以外は選択できません"), std::wstring::npos) << tvx_to_utf8(out);
  std::vector<std::pair<double, std::wstring>> placed;  // rotation of each drawing, number of each marker
  for (Insert& i : Inserts()) {
    if (i.block == L"Bolt") placed.emplace_back(i.rotation, L"");
    if (i.block == L"Tvx_PartsDeference" && i.position.x > 50) placed.emplace_back(-1, i.attributes[L"BALLOONNO"]);
  }
  ASSERT_EQ(placed.size(), 4u) << tvx_to_utf8(out);
  EXPECT_NEAR(placed[1].first, 3.14159265358979 / 2, 1e-9);
  EXPECT_EQ(placed[0].second, L"7");
  EXPECT_NEAR(placed[3].first, 0.0, 1e-12);
  EXPECT_EQ(placed[2].second, L"7");
}

// A drawing with attributes opens the attribute editor: OK keeps the insertion with the edited
// value, Cancel takes the placement back and ends the command.
TEST_F(InParts, TheAttributeEditorConfirmsOrCancelsTheInsertion) {
  ASSERT_EQ(Run(L"TVX_INPARTS\n" + Choose(L"Pin.dwg") + L"0,0\n>> set 1001 SUS304\n>> ok\n\n"), RTNORM);
  std::vector<Insert> inserts = Inserts();
  ASSERT_EQ(inserts.size(), 1u);
  EXPECT_EQ(inserts[0].block, L"Pin");
  EXPECT_EQ(inserts[0].attributes[L"MAT"], L"SUS304");

  ASSERT_EQ(Run(L"TVX_INPARTS\n30,0\n>> cancel\n"), RTNORM);
  EXPECT_EQ(Inserts().size(), 1u);
  EXPECT_NE(tvx_transcript().find(L"位置を指定:30,0"), std::wstring::npos);
}

TEST_F(InParts, ADrawingNamedLikeAnExternalReferenceIsRefused) {
  AcDbBlockTable* table = nullptr;
  ASSERT_EQ(Db()->getBlockTable(table, AcDb::kForWrite), Acad::eOk);
  auto* xref = new AcDbBlockTableRecord();
  xref->setName(L"Nut");
  xref->tvxSetFlags(4);
  AcDbObjectId id;
  ASSERT_EQ(table->add(id, xref), Acad::eOk);
  xref->close();
  table->close();
  ASSERT_EQ(Run(L"TVX_INPARTS\n" + Choose(L"Nut.dwg") + L">> cancel\n"), RTNORM);
  ASSERT_EQ(tvx_msgbox_log().size(), 1u);
  EXPECT_EQ(tvx_msgbox_log()[0].text, L"外部参照と同じ名前の部品は配置できません。");
  EXPECT_TRUE(Inserts().empty());
  EXPECT_EQ(tvx_transcript().find(L"位置を指定:"), std::wstring::npos) << tvx_to_utf8(tvx_transcript());
}

// A drawing loaded for a placement that never came (another one was chosen at the point) is
// purged when the command ends; the placed one stays.
TEST_F(InParts, BlocksLoadedButNeverPlacedArePurged) {
  ASSERT_EQ(Run(L"TVX_INPARTS\n" + Choose(L"Nut.dwg") + kPanel + L">> press 4001\n" + Choose(L"Bolt.dwg") +
                L"5,5\n\n"),
            RTNORM);
  std::vector<Insert> inserts = Inserts();
  ASSERT_EQ(inserts.size(), 1u);
  EXPECT_EQ(inserts[0].block, L"Bolt");
  EXPECT_TRUE(HasBlock(L"Bolt"));
  EXPECT_FALSE(HasBlock(L"Nut"));
}

// Scales, rotation and the information type of one run start the next; invalid fields fall back.
TEST_F(InParts, TheSecondRunStartsWithTheValuesOfTheFirst) {
  ASSERT_EQ(Run(L"TVX_INPARTS\n" + Choose(L"Bolt.dwg") + kPanel +
                L">> focus 4105\n>> set 4105 3\n>> focus 4107\n>> set 4107 -2\n>> focus 4109\n>> set 4109 90\n"
                L">> focus 4105\n0,0\n\n"),
            RTNORM);
  ASSERT_EQ(Run(L"TVX_INPARTS\n40,0\n\n"), RTNORM);
  std::vector<Insert> inserts = Inserts();
  ASSERT_EQ(inserts.size(), 2u);
  for (const Insert& i : inserts) {
    EXPECT_DOUBLE_EQ(i.xscale, 3.0);
    EXPECT_DOUBLE_EQ(i.yscale, 1.0);  // "-2" reads as 1
    EXPECT_NEAR(i.rotation, 3.14159265358979 / 2, 1e-9);
  }
  EXPECT_EQ(inserts[1].position, AcGePoint3d(40, 0, 0));
  // The values typed back are the ones kept: the next test starts from the defaults again.
  ASSERT_EQ(Run(L"TVX_INPARTS\n" + std::wstring(kPanel) +
                L">> focus 4105\n>> set 4105 1\n>> focus 4107\n>> set 4107 1\n>> focus 4109\n>> set 4109 0\n"
                L">> focus 4105\n\n"),
            RTNORM);
}

// The configuration module's way in: the editor opens on the stored folder (a missing one is
// forgotten), and closing it stores the folder of the selection; the answer is always 1.
TEST_F(InParts, TheEditorExportOpensOnTheStoredFolder) {
  fs::create_directories(lib / "sub");
  auto editor = reinterpret_cast<int (*)(HWND)>(GetProcAddress(GetModuleHandleW(L"TvxUtil02.arx"), "dll_tvx_emps_info"));
  ASSERT_NE(editor, nullptr);
  const std::pair<std::wstring, std::wstring> cases[] = {
      {base + L"\\sub", base + L"\\sub\\"}, {base + L"\\gone", base + L"\\"}};
  for (const auto& [stored, after] : cases) {
    Tvx_SetCfgCmnStr(L"TvxParts/DefPath", stored.c_str());
    tvx_ui_clear_events();
    tvx_ui_queue_event(L"cancel");
    EXPECT_EQ(editor(nullptr), 1);
    wchar_t value[512] = L"";
    Tvx_GetCfgCmnStr(L"TvxParts/DefPath", value, L"");
    EXPECT_EQ(std::wstring(value), after);
  }
}

}  // namespace
