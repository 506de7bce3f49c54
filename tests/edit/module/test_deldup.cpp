// TVX_DELDUP: the options kept in DDupMode, the pick-first rules and a whole run through the console
// host (locked layer, results dialog, undo, audit).
#include "edit_module_fixture.h"
#include "tvx_settings.h"
#include "tvxcad_run.h"

namespace {

using edittest::EditModule;

class DelDupCommand : public EditModule {
 protected:
  static int LineCount() { return edittest::CountOfType(L"LINE"); }
  static void PickAll() {
    ads_name ss;
    ASSERT_EQ(acedSSGet(L"X", nullptr, nullptr, nullptr, ss), RTNORM);
    acedSSSetFirst(ss, nullptr);
    acedSSFree(ss);
  }
};

const char kThreeLines[] = "LINE 0,0 10,0\n\nLINE 2,0 5,0\n\nLINE 0,0 10,0\n\n";

struct PickFirstCase {
  const char* name;
  int storedMode;
  const wchar_t* answers;  // dialog and selection, when asked
  int linesLeft;
  int modeAfter;
  bool resultPrinted;
};

const PickFirstCase kPickFirstCases[] = {
    // Exact lines only: no dialog, the short line stays.
    {"stored options apply", 1, L"", 2, 1, true},
    // No scan option stored: the dialog comes, and what it ends with is stored.
    {"dialog despite pick-first", 192, L">> check 1003 1\n>> check 1007 0\n>> check 1006 0\n>> press 1\nALL\n\n", 1, 8,
     true},
    {"dialog cancelled", 192, L">> cancel\n", 3, 192, false},
};

TEST_F(DelDupCommand, PickFirstSelectionAndStoredOptions) {
  for (const PickFirstCase& c : kPickFirstCases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(tvx_doc_new(), nullptr);
    Run(tvx_from_utf8(kThreeLines));
    Tvx_SetCfgCmnInt(L"DDupMode", c.storedMode);
    PickAll();
    tvx_transcript_clear();
    Run(std::wstring(L"TVX_DELDUP\n") + c.answers);
    EXPECT_EQ(LineCount(), c.linesLeft);
    EXPECT_EQ(Tvx_GetCfgCmnInt(L"DDupMode", -1), c.modeAfter);
    EXPECT_EQ(tvx_transcript().find(L"削除された線分　\t ... ") != std::wstring::npos, c.resultPrinted)
        << tvx_to_utf8(tvx_transcript());
  }
}

TEST_F(DelDupCommand, EmptySelectionEndsWithoutAResult) {
  Tvx_SetCfgCmnInt(L"DDupMode", 47);
  acedSSSetFirst(nullptr, nullptr);
  tvx_transcript_clear();
  Run(L"TVX_DELDUP\n>> press 1\n\n");
  EXPECT_EQ(tvx_transcript().find(L"削除された線分"), std::wstring::npos);
  EXPECT_EQ(Tvx_GetCfgCmnInt(L"DDupMode", -1), 47);
}

// Through the console host: lines on a locked layer are handled with the results dialog, the layer
// is locked again, the file passes the audit, and U takes the whole run back.
class DelDupScript : public ::testing::Test {};

bool LayerLocked(const std::string& dxf, const wchar_t* name) {
  AcDbDatabase db(false, true);
  if (db.readDwgFile(tvx_from_utf8(dxf).c_str()) != Acad::eOk) return false;
  AcDbLayerTable* table = nullptr;
  if (db.getLayerTable(table, AcDb::kForRead) != Acad::eOk) return false;
  AcDbLayerTableRecord* layer = nullptr;
  bool locked = false;
  if (table->getAt(name, layer, AcDb::kForRead) == Acad::eOk) {
    locked = layer->isLocked();
    layer->close();
  }
  table->close();
  return locked;
}

const char kLockedLayerLines[] =
    "-LAYER\nM\nL1\n\nLINE 0,0 10,0\n\nLINE 0,0 10,0\n\nLINE 5,0 15,0\n\nCIRCLE 30,0 4\nCIRCLE 30,0 4\n"
    "-LAYER\nLO\nL1\n\n"
    "TVX_DELDUP\n>> check 1007 1\n>> press 1\nC -1,-5 40,5\n\n>> press 1\n";

TEST_F(DelDupScript, LockedLayerHandledAndLockedAgain) {
  tvx_app_start();
  edittest::TvxcadRun run = edittest::RunTvxcad("deldup", kLockedLayerLines);
  EXPECT_EQ(run.status, 0) << run.transcript;
  EXPECT_EQ(edittest::EzdxfAudit(run.dxf), "");
  EXPECT_EQ(edittest::ReadDrawing(run.dxf),
            (std::vector<std::string>{"CIRCLE 30,0 r4", "LINE 0,0 10,0", "LINE 10,0 15,0"}));
  EXPECT_TRUE(LayerLocked(run.dxf, L"L1"));
  // The results went to the dialog, not to the command line.
  EXPECT_EQ(run.transcript.find("トリムされた線分"), std::string::npos) << run.transcript;
  tvx_app_quit();
}

TEST_F(DelDupScript, UTakesTheRunBack) {
  tvx_app_start();
  edittest::TvxcadRun run = edittest::RunTvxcad("deldup-u", std::string(kLockedLayerLines) + "U\n");
  EXPECT_EQ(run.status, 0) << run.transcript;
  EXPECT_EQ(edittest::EzdxfAudit(run.dxf), "");
  EXPECT_EQ(edittest::ReadDrawing(run.dxf),
            (std::vector<std::string>{"CIRCLE 30,0 r4", "CIRCLE 30,0 r4", "LINE 0,0 10,0", "LINE 0,0 10,0",
                                      "LINE 5,0 15,0"}));
  EXPECT_TRUE(LayerLocked(run.dxf, L"L1"));
  tvx_app_quit();
}

}  // namespace
