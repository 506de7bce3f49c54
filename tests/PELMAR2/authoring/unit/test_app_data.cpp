// The application data the definition leaves on the figure: saved colours (1070) on marked
// entities, and dimension texts as 1000 runs and 160 references, which survive a DXF round trip.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/db.h"
#include "def_host.h"
#include "def_model.h"
#include "test_support.h"

namespace {

// Runs the definition's marking and text binding on real entities: SetUp installs the drawing
// hooks over fresh lists, and TearDown puts default hooks back so that later cases do not inherit
// them. The cases draw with Run, then read entities back through Data.
class AppData : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(tvx_doc_new(), nullptr);
    tvx_events_clear();
    Def_FreeLists();
    ASSERT_EQ(Def_InitLists(), kDefOk);
    Def_InstallHooks();
  }
  void TearDown() override {
    Def_FreeLists();
    Def_Hooks() = DefHostHooks();
  }
  static void Run(const wchar_t* script) {
    tvx_events_clear();
    tvx_events_push(script);
    tvx_command_loop(false);
  }
  static void Last(ads_name ent) { ASSERT_EQ(acdbEntLast(ent), RTNORM); }
  // The entity's data of the application as "code:value" words.
  static std::string Data(const ads_name ent, int* colour = nullptr) {
    // Naming the application limits the extended data returned to its own.
    resbuf* apps = acutBuildList(RTSTR, kDefAppName, RTNONE);
    resbuf* list = acdbEntGetX(ent, apps);
    acutRelRb(apps);
    std::string out;
    // Set at the -3 group, where extended data begins; the entity's ordinary groups before it stay
    // out of the text.
    bool in = false;
    // An entity coloured by layer has no 62 group in its list, so 256 is the value when none is
    // found.
    if (colour) *colour = 256;
    for (resbuf* rb = list; rb; rb = rb->rbnext) {
      if (rb->restype == 62 && colour) *colour = rb->resval.rint;
      if (rb->restype == -3) in = true;
      if (!in || rb->restype == -3) continue;
      // Stays empty for a code not handled below, which then shows as the code and a bare colon.
      std::string v;
      if (rb->restype == 1000 || rb->restype == 1001) v = tvx_to_utf8(rb->resval.rstring);
      if (rb->restype == 1070) v = std::to_string(rb->resval.rint);
      if (rb->restype == 160) v = std::to_string(rb->resval.mnInt64);
      out += (out.empty() ? "" : " ") + std::to_string(rb->restype) + ":" + v;
    }
    acutRelRb(list);
    return out;
  }
};

TEST_F(AppData, ColourSavedOnceAndGivenBack) {
  Run(L"LINE 0,0 10,0 \n(setvar \"CECOLOR\" \"1\")\nLINE 0,5 10,5 \n");
  ads_name byLayer, red;
  ASSERT_EQ(acdbEntNext(nullptr, byLayer), RTNORM);
  Last(red);
  // The items carry their entity names, which lets the marking reach the lines in the drawing.
  StraightItem* a = Def_AddStraightItem(Def_FindOrAddPoint(0, 0), Def_FindOrAddPoint(10, 0), byLayer);
  StraightItem* b = Def_AddStraightItem(Def_FindOrAddPoint(0, 5), Def_FindOrAddPoint(10, 5), red);
  PieceList group = {{L'S', a, std::wstring()}, {L'S', b, std::wstring()}};
  ASSERT_EQ(PelmarDef_MarkGroup(group, 6), kDefOk);
  int colour = 0;
  EXPECT_EQ(Data(byLayer, &colour), "1001:Auto_Tolvex_PELMAR_Ver2 1070:256");
  EXPECT_EQ(colour, 6);
  EXPECT_EQ(Data(red, &colour), "1001:Auto_Tolvex_PELMAR_Ver2 1070:1");
  EXPECT_EQ(colour, 6);
  // Marked again (cancelled and defined again, shown missing): the first saved colour stays.
  ASSERT_EQ(PelmarDef_MarkGroup(group, 2), kDefOk);
  // Saving again at the second marking would have stored 6 here, the colour of the first marking.
  EXPECT_EQ(Data(byLayer, &colour), "1001:Auto_Tolvex_PELMAR_Ver2 1070:256");
  EXPECT_EQ(colour, 2);
  Def_RestoreFigureColours();
  // Restoring changes the colour but leaves the saved value on the entity.
  EXPECT_EQ(Data(byLayer, &colour), "1001:Auto_Tolvex_PELMAR_Ver2 1070:256");
  EXPECT_EQ(colour, 256);
  Data(red, &colour);
  EXPECT_EQ(colour, 1);
  // A second definition on the same figure gives back the same colours.
  ASSERT_EQ(PelmarDef_MarkGroup(group, 6), kDefOk);
  Def_RestoreFigureColours();
  Data(red, &colour);
  EXPECT_EQ(colour, 1);
}

TEST_F(AppData, DimensionTextAsRunsAndReferencesThroughDxf) {
  Run(L"DIMLINEAR 0,0 30,0 15,10\n");
  ads_name dim;
  Last(dim);
  VariableItem v;
  v.kind = L'H';
  // Numbers 12 and 3 go to positions 1 and 2, so the expected data shows whether a reference holds
  // the position or the number.
  v.number = 12;
  Def_AddVariableItem(v);  // position 1
  v.number = 3;
  Def_AddVariableItem(v);  // position 2
  v.number = 0;
  ads_name_set(dim, v.entity);
  Def_AddVariableItem(v);
  ASSERT_EQ(Def_BindDimensionText(dim, L"L=v12+V3+V9"), kDefOk);
  // v12 becomes position 1, in spite of the small letter, and V3 becomes position 2. No item has
  // number 9, so V9 stays text and joins the plus sign before it.
  const std::string expected = "1001:Auto_Tolvex_PELMAR_Ver2 1000:L= 160:1 1000:+ 160:2 1000:+V9";
  EXPECT_EQ(Data(dim), expected);
  // Binding again replaces the earlier data.
  ASSERT_EQ(Def_BindDimensionText(dim, L"<>"), kDefOk);
  EXPECT_EQ(Data(dim), "1001:Auto_Tolvex_PELMAR_Ver2 1000:<>");
  ASSERT_EQ(Def_BindDimensionText(dim, L"L=v12+V3+V9"), kDefOk);

  // The references are kept as 1071 in the file and read back as 160.
  std::string file = tvxtest::SandboxDir() + "/bound.dxf";
  AcDbDatabase* db = acDocManager->curDocument()->database();
  ASSERT_EQ(db->saveAs(tvx_from_utf8(file).c_str()), Acad::eOk);
  std::string text = tvxtest::ReadFile(file);
  EXPECT_NE(text.find("1071"), std::string::npos);
  // Built without default contents, as a database that is to be filled by readDwgFile must be.
  AcDbDatabase back(false, true);
  ASSERT_EQ(back.readDwgFile(tvx_from_utf8(file).c_str()), Acad::eOk);
  AcDbObjectId id;
  AcDbObjectId original;
  ASSERT_EQ(acdbGetObjectId(original, dim), Acad::eOk);
  // Entity names and object ids belong to one database; the handle is kept in the file, so it
  // finds the same dimension in the copy.
  ASSERT_EQ(back.getAcDbObjectId(id, false, original.handle()), Acad::eOk);
  AcDbObject* o = nullptr;
  ASSERT_EQ(acdbOpenObject(o, id, AcDb::kForRead), Acad::eOk);
  // The returned list belongs to the caller: it outlives the close and is released below.
  resbuf* x = o->xData(kDefAppName);
  o->close();
  std::string got;
  for (resbuf* rb = x; rb; rb = rb->rbnext)
    if (rb->restype == 160) got += std::to_string(rb->resval.mnInt64) + " ";
  acutRelRb(x);
  // Just the references are collected, so this checks their values and their order.
  EXPECT_EQ(got, "1 2 ");
}

}  // namespace
