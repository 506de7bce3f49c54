// TVX_DSGCEN0 on scripts: the cells are clicked through their name labels, the viewer's buttons
// choose the action, the placement dialog "Blockの配置" changes scale and rotation while the insert
// waits, and the viewer opens again after each insertion run.
#include <functional>

#include "symbols_console.h"

namespace {

using namespace symcon;

// The inserts of model space, the dimensions with their own scale factors and the user blocks.
constexpr char kReport[] = R"PY(
import sys, ezdxf
from ezdxf import recover
doc, auditor = recover.readfile(sys.argv[1])
if auditor.has_errors or doc.audit().has_errors:
    print("audit errors"); sys.exit(1)
msp = doc.modelspace()
for e in msp.query("INSERT"):
    print("%s %g,%g %g,%g,%g %g" % (e.dxf.name, e.dxf.insert[0], e.dxf.insert[1], e.dxf.xscale, e.dxf.yscale,
                                    e.dxf.zscale, round(e.dxf.rotation, 6)))
for e in msp.query("DIMENSION"):
    o = e.override()
    print("dimension dimlfac %g dimscale %g" % (o.get("dimlfac", 1.0), o.get("dimscale", 1.0)))
print("blocks", " ".join(sorted(b.name for b in doc.blocks if not b.name.startswith("*"))))
)PY";

// Fixture of the viewer tests: Drawing builds a source drawing in this process, RunOn runs a
// script on it in the console host, and Report lists what that run saved. RunOn leaves the path of
// the saved file in dxf_ and Report reads it from there, so Report must follow a RunOn and
// describes the latest one.
class ViewerConsole : public ::testing::Test {
 protected:
  // A drawing made in this process: blocks of one line each unless `fill` adds more.
  std::string Drawing(const std::string& name, std::initializer_list<const wchar_t*> blocks,
                      const std::function<void(AcDbDatabase&)>& fill = {}) {
    const std::string path = tvxtest::SandboxDir() + "/" + name + "_src.dwg";
    tvx_app_start();
    {
      // The inner scope destroys the database before tvx_app_quit ends the application it lives
      // in. The first argument, true, fills the database with the default tables and model space.
      AcDbDatabase db(true, false);
      for (const wchar_t* block : blocks)
        Append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 5, 0)), AddBlock(block, &db), &db);
      // `fill` runs after the named blocks exist, so it can look them up, as
      // DeleteAndRenameWhileTheViewerStaysOpen does with USED. The default argument is an empty
      // function, which tests as false and is not called.
      if (fill) fill(db);
      EXPECT_EQ(db.saveAs(tvx_to_windows(path).c_str()), Acad::eOk);
    }
    tvx_app_quit();
    return path;
  }
  std::string RunOn(const std::string& name, const std::string& script, const std::string& drawing) {
    dxf_ = tvxtest::SandboxDir() + "/" + name + ".dxf";
    return symcon::Run(name, script, dxf_, drawing);
  }
  std::string Report() {
    std::string out;
    // The script exits with 1 on audit errors, so a test that calls Report also checks that the
    // saved drawing is consistent.
    EXPECT_EQ(tvxtest::RunEzdxf("report", kReport, dxf_, out), 0) << out;
    return out;
  }
  // Path of the DXF saved by the latest RunOn; a second run in the same test replaces it.
  std::string dxf_;
};

constexpr char kNone[] = "ブロック図形が存在しませんでした.";

TEST_F(ViewerConsole, OnlyHiddenBlocksShowTheBoxAndNoViewer) {
  const std::string drawing = Drawing("hidden", {L"ARRIVAL", L"_OPEN45", L"PELMARV2_LOAD_PDF_INITIAL_BLOCK"},
                                      [](AcDbDatabase& db) {
                                        AcDbObjectId xref = AddBlock(L"SITE", &db);
                                        AcDbBlockTableRecord* record = nullptr;
                                        // ASSERT returns from this lambda and not from the test,
                                        // so after a failure the drawing is still saved and the
                                        // test runs on with the failure recorded.
                                        ASSERT_EQ(acdbOpenObject(record, xref, AcDb::kForWrite), Acad::eOk);
                                        record->tvxSetFlags(4);
                                        // An object opened for write stays locked to other opens
                                        // until it is closed, so the record is closed before the
                                        // database is used further.
                                        record->close();
                                        AddBlock(L"*U", &db);
                                      });
  std::string t = RunOn("hidden", "TVX_DSGCEN0\n>> msgbox ok\n", drawing);
  EXPECT_NE(t.find(kNone), std::string::npos) << t;
  // The message box alone would not prove that the command stopped there; the viewer's caption
  // must be missing from the transcript too.
  EXPECT_EQ(t.find("Block Viewer"), std::string::npos) << t;
}

TEST_F(ViewerConsole, BlockEditOpensTheChosenBlockAndEndsTheCommand) {
  const std::string drawing = Drawing("bedit", {L"BOLT", L"NUT"});
  std::string t = RunOn("bedit", "TVX_DSGCEN0\n>> mouse left NUT 5,5\n>> press ブロック編集\n(getvar \"BLOCKEDITOR\")\n",
                        drawing);
  // The name at the prompt comes from the clicked cell. NUT is the second block, so a viewer that
  // always passed on the first one would fail here.
  EXPECT_NE(t.find("ブロック名を入力 <現在の図面>: NUT"), std::string::npos) << t;
  // BLOCKEDITOR is 1 while the block editor is open, so the command has really entered it and the
  // script's next line runs there.
  EXPECT_NE(t.find("(getvar \"BLOCKEDITOR\")\n1"), std::string::npos) << t;
  // The host prints "not answered" for a window still open at the end of the script; without it,
  // the viewer closed by itself on the button.
  EXPECT_EQ(t.find("not answered"), std::string::npos) << t;
}

// With DIMSCALE 2 and the current scale "5/1" the symbol scale is 10: the insert takes it, and a
// dimension of an exploded block keeps its length through DIMLFAC 1/10 at DIMSCALE 2.
TEST_F(ViewerConsole, InsertsTakeTheSymbolScaleAndExplodedDimensionsTheirFactors) {
  // The dimension in MEASURED spans 10 units along X, which gives the exploded run below a length
  // to scale.
  const std::string drawing = Drawing("scale", {L"BOLT"}, [](AcDbDatabase& db) {
    AcDbObjectId block = AddBlock(L"MEASURED", &db);
    Append(new AcDbAlignedDimension(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), AcGePoint3d(5, 5, 0), nullptr),
           block, &db);
  });
  const std::string setup = "DIMSCALE 2\n(tvx_setcfgloc \"TvxCurSc\" \"5/1\")\n";
  // After the point, the escape ends the insertion run, which brings the viewer back, and the
  // cancel closes that viewer.
  std::string t = RunOn("plain", setup + "TVX_DSGCEN0\n>> mouse left BOLT 5,5\n>> press 1232\n20,20\n>> esc\n>> cancel\n",
                        drawing);
  EXPECT_EQ(Report(), "BOLT 20,20 10,10,10 0\nblocks BOLT MEASURED\n") << t;
  t = RunOn("exploded", setup + "TVX_DSGCEN0\n>> mouse left MEASURED 5,5\n>> press 1233\n20,20\n>> esc\n>> cancel\n",
            drawing);
  // The dimension's 10 units become 100 at scale 10, and DIMLFAC 0.1 brings the measured value
  // back to 10. No insert line appears, because the block went in as its parts.
  EXPECT_EQ(Report(), "dimension dimlfac 0.1 dimscale 2\nblocks BOLT MEASURED\n") << t;
}

TEST_F(ViewerConsole, EnterInAFieldRestartsTheInsertWithTheNewValue) {
  const std::string drawing = Drawing("enter", {L"BOLT"});
  // The new scale is entered while the insert waits for its point, and 5,5 is given after the
  // Enter key. The result therefore shows whether the restarted insert uses the field's value and
  // not the one it began with.
  std::string t = RunOn("enter",
                        "TVX_DSGCEN0\n>> mouse left BOLT 5,5\n>> press 1232\n>> target \"Blockの配置\"\n"
                        ">> set 1053 1+1\n>> vkey 1053 enter\n5,5\n>> esc\n>> cancel\n",
                        drawing);
  // "1+1" is evaluated to 2. The report's 2,1,2 are the X, Y and Z scales: field 1053 sets X and
  // Z, and Y keeps its 1.
  EXPECT_EQ(Report(), "BOLT 5,5 2,1,2 0\nblocks BOLT\n") << t;
}

TEST_F(ViewerConsole, FieldValuesThatAreNoScaleAreRefusedAndKeepTheLastOne) {
  const std::string drawing = Drawing("refused", {L"BOLT"});
  // 400 characters is past the limit that the second message box names, so the length is what gets
  // refused and not the number.
  const std::string tooLong(400, '1');
  std::string t = RunOn("refused",
                        "TVX_DSGCEN0\n>> mouse left BOLT 5,5\n>> press 1232\n>> target \"Blockの配置\"\n"
                        ">> set 1053 0\n>> vkey 1053 enter\n>> msgbox ok\n>> set 1053 " + tooLong +
                            "\n>> vkey 1053 enter\n>> msgbox ok\n>> set 1055 -30\n>> vkey 1055 enter\n5,5\n>> esc\n"
                            ">> cancel\n",
                        drawing);
  // This box answers the scale 0; the one checked next answers the overlong text. Each has its own
  // "msgbox ok" in the script, since the dialog cannot go on while a box is open.
  EXPECT_NE(t.find("[UI] message box \"Block挿入\": 式が間違っています"), std::string::npos) << t;
  EXPECT_NE(t.find("入力欄には399文字以上は入れないでください."), std::string::npos) << t;
  // Both refused values leave the scale at 1. The rotation field does take a negative number: -30
  // is accepted and is saved as 360 - 30 = 330.
  EXPECT_EQ(Report(), "BOLT 5,5 1,1,1 330\nblocks BOLT\n") << t;
}

TEST_F(ViewerConsole, TheAngleButtonTakesTheAngleOfTwoPoints) {
  const std::string drawing = Drawing("angle", {L"BOLT"});
  // The first two points answer the angle button and the third, after the inspection, places the
  // block. The insert has to be interrupted for the two points and then resumed.
  std::string t = RunOn("angle",
                        "TVX_DSGCEN0\n>> mouse left BOLT 5,5\n>> press 1232\n>> target \"Blockの配置\"\n"
                        ">> press 1258\n0,0\n1,1\n>> inspect \"Blockの配置\"\n5,5\n>> esc\n>> cancel\n",
                        drawing);
  EXPECT_NE(t.find("(角度参照中)1点目を指示 :"), std::string::npos) << t;
  // The line from 0,0 to 1,1 rises at 45 degrees. The inspection shows the result in the dialog
  // with eight decimals, before the insert is placed.
  EXPECT_NE(t.find("45.00000000"), std::string::npos) << t;
  EXPECT_EQ(Report(), "BOLT 5,5 1,1,1 45\nblocks BOLT\n") << t;
}

TEST_F(ViewerConsole, ACancelledAttributeDialogLeavesNoInsertAndReopensTheViewer) {
  // The list of plain blocks is empty here, because TAG needs an attribute definition: that is
  // what makes the insert ask for values in a dialog.
  const std::string drawing = Drawing("attributes", {}, [](AcDbDatabase& db) {
    AcDbObjectId block = AddBlock(L"TAG", &db);
    Append(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1), block, &db);
    Append(new AcDbAttributeDefinition(AcGePoint3d(0, -2, 0), L"1", L"NO", L"番号"), block, &db);
  });
  // Cancelling the attribute dialog ends the insertion run by itself, so no escape follows. The
  // second click on TAG can succeed only if the viewer has opened again.
  std::string t = RunOn("attcancel",
                        "TVX_DSGCEN0\n>> mouse left TAG 5,5\n>> press 1232\n5,5\n>> cancel\n"
                        ">> mouse left TAG 5,5\n>> press 終了\n",
                        drawing);
  EXPECT_EQ(Report(), "blocks TAG\n") << t;
  EXPECT_EQ(t.find("not answered"), std::string::npos) << t;
  // The same steps with OK as a counter-check: the insert now stays at 5,5, so its absence above
  // is due to the cancel. The insertion run goes on after OK and needs the escape.
  t = RunOn("attok", "TVX_DSGCEN0\n>> mouse left TAG 5,5\n>> press 1232\n5,5\n>> ok\n>> esc\n>> press 終了\n", drawing);
  EXPECT_EQ(Report(), "TAG 5,5 1,1,1 0\nblocks TAG\n") << t;
}

TEST_F(ViewerConsole, DeleteAndRenameWhileTheViewerStaysOpen) {
  const std::string drawing = Drawing("edit", {L"USED", L"FREE", L"OLD", L"A#1"}, [](AcDbDatabase& db) {
    AcDbBlockTable* table = nullptr;
    db.getBlockTable(table, AcDb::kForRead);
    AcDbObjectId used;
    table->getAt(L"USED", used);
    table->close();
    // The null owner id puts the reference into model space, as the "USED 0,0" line of the report
    // shows. This reference is what makes USED impossible to delete.
    Append(new AcDbBlockReference(AcGePoint3d(0, 0, 0), used), AcDbObjectId::kNull, &db);
  });
  // Five attempts in one viewer: USED is refused because it is referenced, FREE and A#1 are
  // deleted, OLD is refused the taken name USED and then becomes NEW. The second rename comes
  // without a new click, so the refusal must leave OLD selected.
  std::string t = RunOn("edit",
                        "TVX_DSGCEN0\n>> mouse left USED 5,5\n>> press 削除\n>> msgbox ok\n"
                        ">> mouse left FREE 5,5\n>> press 削除\n"
                        ">> mouse left A#1 5,5\n>> press 削除\n"
                        ">> mouse left OLD 5,5\n>> press 名前変更\n>> set 1240 USED\n>> ok\n>> msgbox ok\n"
                        ">> press 名前変更\n>> set 1240 NEW\n>> ok\n>> press 終了\n",
                        drawing);
  EXPECT_NE(t.find("[UI] message box \"ブロック削除\": ブロック名[USED]は削除出来ません"), std::string::npos) << t;
  EXPECT_NE(t.find("[UI] message box \"ブロック名変更\": ブロック名[OLD]は変更出来ません"), std::string::npos) << t;
  // Of the four blocks, FREE and A#1 are gone and OLD is now NEW. The insert of USED is untouched
  // by the refused delete.
  EXPECT_EQ(Report(), "USED 0,0 1,1,1 0\nblocks NEW USED\n") << t;
}

// The grid mode outlives the viewer: with 4 cells a page the five blocks need two pages (the viewer
// left unanswered shows its caption as it closes).
TEST_F(ViewerConsole, SettingsAreKeptAfterClosingAndReopening) {
  const std::string drawing = Drawing("settings", {L"A", L"B", L"C", L"D", L"E"});
  // The first viewer is closed with its button after the mode is set; the second gets no mode of
  // its own, just a press that turns the page. The script ends there, with that viewer still open.
  std::string t = RunOn("settings",
                        "TVX_DSGCEN0\n>> mouse left \"２ x ２\" 5,3\n>> press 降順\n>> press 終了\n"
                        "TVX_DSGCEN0\n>> press 1231\n",
                        drawing);
  // Five blocks at 4 a page make 4 + 1, so two pages, and the turn shows the second. Had the mode
  // been lost, the count would follow the other grid size.
  EXPECT_NE(t.find("- Page: [ 2 / 2 ] -\" not answered"), std::string::npos) << t;
  EXPECT_EQ(Report(), "blocks A B C D E\n") << t;
}

// "統合" opens the unification dialog over the viewer; after its OK the viewer shows the blocks as
// the unification left them: BOLT_2's reference now uses BOLT, which can no longer be deleted.
TEST_F(ViewerConsole, UnificationReloadsTheViewer) {
  // The blocks are made by commands here, in a new drawing. A trailing blank acts as Enter: it
  // ends LINE and the object selection of -BLOCK, and the blanks after 5,5 accept INSERT's
  // defaults.
  std::string t = RunOn("unify",
                        "LINE 0,0 10,5 \n-BLOCK BOLT 0,0 L \nLINE 0,0 10,5 \n-BLOCK BOLT_2 0,0 L \nINSERT BOLT_2 5,5   \n"
                        "TVX_DSGCEN0\n>> press 統合\n>> target \"ブロックの統合\"\n>> press 1246\n>> set 1248 _\n>> press 1\n"
                        ">> mouse left BOLT 5,5\n>> press 削除\n>> msgbox ok\n>> press 終了\n",
                        "");
  EXPECT_NE(t.find("ブロック名[BOLT]は削除出来ません"), std::string::npos) << t;
  // The insert placed as BOLT_2 keeps its point, scale and rotation under its new block, and
  // BOLT_2 itself is gone.
  EXPECT_EQ(Report(), "BOLT 5,5 1,1,1 0\nblocks BOLT\n") << t;
}

// The unification window opens beside the viewer, clear of every cell, so that any cell can be
// dragged into its panels.
TEST_F(ViewerConsole, TheUnificationWindowLeavesTheCellsFree) {
  std::string t = RunOn("unifyplace",
                        "LINE 0,0 10,5 \n-BLOCK BOLT 0,0 L \nTVX_DSGCEN0\n>> inspect #32770\n>> press 統合\n"
                        ">> inspect \"ブロックの統合\"\n>> target \"ブロックの統合\"\n>> press 2\n>> press 終了\n",
                        "");
  // Reads a window's rectangle from the transcript line that begins at `mark`, using the four
  // numbers after "visible " or "hidden ". When the mark is missing or four numbers cannot be
  // read, the rectangle stays empty.
  auto rect = [&t](const std::string& mark) {
    CRect r(0, 0, 0, 0);
    const size_t at = t.find(mark);
    if (at == std::string::npos) return r;
    const std::string line = t.substr(at, t.find('\n', at) - at);
    const size_t shown = line.find("visible ") != std::string::npos ? line.find("visible ") + 8 : line.find("hidden ") + 7;
    int l = 0, tp = 0, rt = 0, b = 0;
    if (shown < line.size() && std::sscanf(line.c_str() + shown, "%d,%d,%d,%d", &l, &tp, &rt, &b) == 4) r.SetRect(l, tp, rt, b);
    return r;
  };
  // The first rectangle is the control that holds the cells, the second the whole unification
  // window. Both come from the inspections made while the viewer was open.
  const CRect cells = rect("Static \"\" id 1229 "), unify = rect("#32770 \"ブロックの統合\"");
  // The two ASSERTs must come before the overlap check: an empty rectangle intersects nothing, so
  // a window that was not found would otherwise pass as lying clear.
  ASSERT_FALSE(cells.IsRectEmpty()) << t;
  ASSERT_FALSE(unify.IsRectEmpty()) << t;
  CRect both;
  // IntersectRect returns false when the rectangles share no area. Touching edges are allowed: a
  // right edge at 100 and a left edge at 100 do not overlap.
  EXPECT_FALSE(both.IntersectRect(cells, unify)) << t;
}

}  // namespace
