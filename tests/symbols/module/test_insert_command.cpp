// TVX_INSERT in the host with the file module's stand-in: the figure folder in the registry, a DXF
// source read once, the scale changed while the point is asked, one undo group per run, and the
// failures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host.h"
#include "module_session.h"
#include "symbols_db.h"
#include "test_support.h"

namespace {

using namespace symtest;

// Runs the insertion command from scripts of typed input and ">>" dialog answers, then checks the
// drawing, the registry and the transcript. A typical test writes a small source drawing with
// Source, passes its path to Run, and reads the outcome through Drawing, HasBlock, ReadValue or
// Transcript. Run empties the transcript first, so a check on it sees the latest script only,
// while the drawing and the registry carry over from one Run to the next within a test. The
// registry helpers all work on the single key named here.
std::wstring ProfileFileKey() {
  return L"Software\\VELMOR SYSTEMS Inc.\\Tolvex\\2019\\TvxStd\\File";
}

std::wstring ReadValue(const wchar_t* name) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, ProfileFileKey().c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return L"<no key>";
  wchar_t buf[512] = L"";
  DWORD size = sizeof buf, type = 0;
  LONG rc = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buf), &size);
  RegCloseKey(key);
  return rc == ERROR_SUCCESS ? buf : L"<none>";
}

// Creates the key when it is absent, so a test can store a value before the command has ever run.
// The ASSERT needs a void function, and its failure leaves only this helper, not the test.
void WriteValue(const wchar_t* name, const std::wstring& text) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, ProfileFileKey().c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                            nullptr),
            ERROR_SUCCESS);
  // The size is in bytes and includes the terminator: "C:\old" has 6 characters, so 7 wide
  // characters are stored.
  RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                 static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(key);
}

void WriteDword(const wchar_t* name, DWORD value) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, ProfileFileKey().c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                            nullptr),
            ERROR_SUCCESS);
  // Stored as a number, not as text, so it needs its own helper beside WriteValue.
  RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  RegCloseKey(key);
}

// Model space, one line per entity: kind, a point and, for dimensions, the DIMSCALE override.
std::vector<std::string> Drawing() {
  // Entities are listed in the order of the iterator, and the tests compare that order too.
  std::vector<std::string> out;
  AcDbBlockTableRecord* ms = nullptr;
  acdbOpenObject(ms, Db()->modelSpaceId(), AcDb::kForRead);
  AcDbBlockTableRecordIterator* it = nullptr;
  ms->newIterator(it);
  for (; !it->done(); it->step()) {
    AcDbEntity* e = nullptr;
    // An entity that cannot be opened is left out, so it shows up as a missing line in the
    // comparison.
    if (it->getEntity(e, AcDb::kForRead) != Acad::eOk) continue;
    char buf[160];
    // Any other kind is listed by its class name. A block left unexploded would therefore appear
    // as a block reference and fail the tests that expect its lines or circles.
    if (auto* l = AcDbLine::cast(e))
      std::snprintf(buf, sizeof buf, "LINE %g,%g %g,%g", l->startPoint().x, l->startPoint().y, l->endPoint().x,
                    l->endPoint().y);
    else if (auto* c = AcDbCircle::cast(e))
      std::snprintf(buf, sizeof buf, "CIRCLE %g,%g r=%g", c->center().x, c->center().y, c->radius());
    else if (auto* d = AcDbDimension::cast(e))
      std::snprintf(buf, sizeof buf, "DIMENSION dimscale=%g", d->dimscale());
    else
      std::snprintf(buf, sizeof buf, "%s", tvx_to_utf8(e->isA()->name()).c_str());
    out.push_back(buf);
    e->close();
  }
  delete it;
  ms->close();
  return out;
}

// The table is closed before returning, so a later command can open it for writing.
bool HasBlock(const wchar_t* name) {
  AcDbBlockTable* table = nullptr;
  Db()->getBlockTable(table, AcDb::kForRead);
  bool has = table->has(name);
  table->close();
  return has;
}

// The search moves on by one character, so overlapping matches count as well: "aa" is found twice
// in "aaa".
size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Loads the modules that every test needs but not the file module, because its absence is itself a
// case. Tests that choose a file call LoadFileModule first.
class InsertCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_app_start();
    ASSERT_NE(tvx_doc_new(), nullptr);
    for (const wchar_t* m : {L"TvxDll.arx", L"TvxGUI.arx", L"TvxFunc6.arx"})
      ASSERT_EQ(acedArxLoad(m), RTNORM) << tvx_app_last_error();
    dir_ = tvxtest::SandboxDir() + "/figures";
  }
  void TearDown() override {
    tvx_app_quit();
    tvxtest::FreeLeftModules();
  }

  // A failed ASSERT only returns from this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE
  // to stop the test.
  void LoadFileModule() {
    ASSERT_EQ(acedArxLoad(tvx_from_utf8(tvxtest::TestBinDir() + "/symbols/TvxFile.arx").c_str()), RTNORM)
        << tvx_app_last_error();
  }

  // A drawing with one line (and a dimension when asked) of the given DIMSCALE.
  std::string Source(const std::string& name, double dimscale, bool dimension = false) {
    // The file is written through its POSIX path, but the Windows form is returned, because that
    // is what the scripts give to the dialog.
    std::string path = dir_ + "/" + name;
    tvxtest::WriteFile(path, "");
    AcDbDatabase db(true, false);
    db.setDimscale(dimscale);
    Append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(5, 0, 0)), AcDbObjectId::kNull, &db);
    if (dimension)
      Append(new AcDbAlignedDimension(AcGePoint3d(0, 0, 0), AcGePoint3d(5, 0, 0), AcGePoint3d(2, 3, 0)), AcDbObjectId::kNull, &db);
    EXPECT_EQ(db.saveAs(tvx_from_utf8(path).c_str()), Acad::eOk);
    return tvx_to_utf8(tvx_to_windows(path));
  }

  // Queues the whole script and then lets the host work through it, so a command finds its later
  // answers already waiting.
  static int Run(const std::string& script) {
    tvx_transcript_clear();
    tvx_events_push(tvx_from_utf8(script));
    return tvx_command_loop(false);
  }

  std::string Transcript() const { return tvx_to_utf8(tvx_transcript()); }

  std::string dir_;
};

TEST_F(InsertCommand, InsertsExplodedAndKeepsTheFigureFolderWhileFolderComesBack) {
  ASSERT_NO_FATAL_FAILURE(LoadFileModule());
  std::string path = Source("valve.dxf", 2.0);
  // A value unlike the source's folder, so the check below can tell a restored value from one the
  // dialog left behind.
  WriteValue(L"Folder", L"C:\\old");
  Run("TVX_INSERT\n>> file " + path + "\n10,10\n");
  // The source line from 0,0 to 5,0 moves by the insertion point to 10,10 and 15,10. It keeps its
  // length of 5 although the source has DIMSCALE 2.
  EXPECT_EQ(Drawing(), std::vector<std::string>{"LINE 10,10 15,10"}) << Transcript();
  EXPECT_TRUE(HasBlock(L"valve"));
  EXPECT_EQ(ReadValue(L"Folder"), L"C:\\old");
  EXPECT_EQ(tvx_to_utf8(ReadValue(L"ZukeiFolder")), tvx_to_utf8(tvx_to_windows(dir_)));
  // No dimension came in: nothing to ask.
  EXPECT_EQ(Transcript().find("寸法関連図形"), std::string::npos) << Transcript();
}

TEST_F(InsertCommand, WithFigureFolderModeZeroTheStoredFolderStays) {
  ASSERT_NO_FATAL_FAILURE(LoadFileModule());
  std::string path = Source("valve.dxf", 2.0);
  // Differs from the folder of the chosen file, which would replace it here as in the test before
  // if the mode were not 0.
  WriteValue(L"ZukeiFolder", L"C:\\figures\\kept");
  WriteDword(L"ZukeiFldMode", 0);
  Run("TVX_INSERT\n>> file " + path + "\n0,0\n");
  EXPECT_EQ(ReadValue(L"ZukeiFolder"), L"C:\\figures\\kept");
  // The dialog was opened there: "Folder" held it only while the dialog was shown.
  EXPECT_EQ(ReadValue(L"Folder"), L"C:\\figures\\kept");
}

TEST_F(InsertCommand, AnExistingBlockOfThatNameIsInsertedWithoutReadingTheFile) {
  ASSERT_NO_FATAL_FAILURE(LoadFileModule());
  std::string path = Source("valve.dxf", 2.0);
  AddBlock(L"valve");
  Run("TVX_INSERT\n>> file " + path + "\n3,4\n");
  // The file holds a line and the block already in the drawing a circle, so the kind of entity
  // tells which of the two was inserted.
  EXPECT_EQ(Drawing(), std::vector<std::string>{"CIRCLE 3,4 r=1"}) << Transcript();
}

// The scale typed while the point is asked restarts the point input; the insertion takes it, and
// the interrupted input leaves nothing behind.
TEST_F(InsertCommand, AScaleTypedDuringThePointInputIsTakenAndUndoTakesTheRunBack) {
  ASSERT_NO_FATAL_FAILURE(LoadFileModule());
  std::string path = Source("valve.dxf", 2.0);
  // The value 2 goes into control 4103, and the focus moves on to 4105 before the point is given.
  // The source line of length 5 therefore comes out 10 long.
  Run("TVX_INSERT\n>> file " + path + "\n>> target \"VELMORｺﾏﾝﾄﾞ\"\n>> focus 4103\n>> set 4103 2\n>> focus 4105\n0,0\n");
  EXPECT_EQ(Drawing(), std::vector<std::string>{"LINE 0,0 10,0"}) << Transcript();
  // The next run starts with the scale of this one.
  Run("TVX_INSERT\n>> file " + path + "\n0,5\n");
  // No scale is typed this time, yet the line again runs 10 units, from 0,5 to 10,5.
  EXPECT_EQ(Drawing(), (std::vector<std::string>{"LINE 0,0 10,0", "LINE 0,5 10,5"})) << Transcript();
  // One U takes back the second run only. The next one removes the first line together with the
  // block definition that came in with it.
  Run("U\n");
  EXPECT_EQ(Drawing(), std::vector<std::string>{"LINE 0,0 10,0"}) << Transcript();
  Run("U\n");
  EXPECT_TRUE(Drawing().empty()) << Transcript();
  EXPECT_FALSE(HasBlock(L"valve"));
}

// Every cursor move while the point is asked draws the block once through the hub's drag filter;
// HQGEOM is 0 only for the point input.
TEST_F(InsertCommand, CursorMovesPreviewTheBlockAndHqgeomComesBack) {
  ASSERT_NO_FATAL_FAILURE(LoadFileModule());
  std::string path = Source("valve.dxf", 2.0);
  // Set to 1 first, so that a run which left the variable at 0 would be noticed at the end.
  Run("HQGEOM\n1\n");
  tvx_draw_trace_clear();
  Run("TVX_INSERT\n>> file " + path + "\n>> move 5,5\n>> move 6,6\n7,7\n");
  int entities = 0;
  for (const TvxDrawRecord& r : tvx_draw_trace()) entities += r.kind == L"entity" ? 1 : 0;
  // The block holds one line and the cursor moves twice, which makes two entities. The final point
  // 7,7 adds no further drawing.
  EXPECT_EQ(entities, 2) << Transcript();
  EXPECT_EQ(Drawing(), std::vector<std::string>{"LINE 7,7 12,7"});
  EXPECT_EQ(tvx_sysvar_int(L"HQGEOM"), 1);
}

TEST_F(InsertCommand, AsksOnceAndRescalesTheDimensionsAtOnce) {
  ASSERT_NO_FATAL_FAILURE(LoadFileModule());
  std::string path = Source("dims.dxf", 2.0, true);
  // The drawing's DIMSCALE of 4 differs from the source's 2, which brings up the question, and Y
  // accepts the adjustment.
  Run("DIMSCALE\n4\nTVX_INSERT\n>> file " + path + "\n0,0\nY\n");
  EXPECT_EQ(Count(Transcript(), "寸法関連図形の大きさを図面尺度に合わせて調整しますか? <N>: "), 1u) << Transcript();
  // Only the dimension follows the drawing scale. The plain line keeps its length of 5.
  EXPECT_EQ(Drawing(), (std::vector<std::string>{"LINE 0,0 5,0", "DIMENSION dimscale=4"})) << Transcript();
  // The rescaling must not show up as a LISP call in the command transcript.
  EXPECT_EQ(Transcript().find("(TVXADS_RescaleSape)"), std::string::npos) << Transcript();
}

TEST_F(InsertCommand, ASourceOfDimscaleZeroIsInsertedWithoutAQuestion) {
  ASSERT_NO_FATAL_FAILURE(LoadFileModule());
  std::string path = Source("dims.dxf", 0.0, true);
  // The script ends with the point, so there is no answer waiting for a question.
  Run("DIMSCALE\n4\nTVX_INSERT\n>> file " + path + "\n0,0\n");
  EXPECT_EQ(Transcript().find("寸法関連図形"), std::string::npos) << Transcript();
  // The line and the dimension both arrived, so the missing question is not due to a source
  // without dimensions.
  EXPECT_EQ(Drawing().size(), 2u);
}

TEST_F(InsertCommand, AnUnreadableDrawingIsRefusedAndChangesNothing) {
  ASSERT_NO_FATAL_FAILURE(LoadFileModule());
  // The head names a version, so the file module accepts it; the rest is no drawing.
  std::string head = "  0\r\nSECTION\r\n  2\r\nHEADER\r\n  9\r\n$ACADVER\r\n  1\r\nAC1032\r\n";
  std::string path = tvxtest::WriteFile(dir_ + "/broken.dxf", head + std::string(200, 'x') + "\r\n");
  Run("CIRCLE\n0,0\n3\n");
  Run("TVX_INSERT\n>> file " + tvx_to_utf8(tvx_to_windows(path)) + "\n");
  EXPECT_NE(Transcript().find("\nTvxｴﾗｰ:ブロックの定義を取り込めません."), std::string::npos) << Transcript();
  // Taking the failed run's group back leaves the drawing's earlier work alone.
  EXPECT_EQ(Drawing(), std::vector<std::string>{"CIRCLE 0,0 r=3"});
  EXPECT_FALSE(HasBlock(L"broken"));
}

// The host's own insert of objects without annotations: no question, the object-scale texts still
// follow the new drawing scale.
TEST_F(InsertCommand, AHostInsertWithoutAnnotationsAsksNothingButRescalesObjectScales) {
  std::string path = dir_ + "/scaled.dxf";
  tvxtest::WriteFile(path, "");
  {
    // The inner block ends the life of this database before the script below reads the saved file.
    AcDbDatabase db(true, false);
    db.setDimscale(2.0);
    AcDbObjectId circle = Append(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1), AcDbObjectId::kNull, &db);
    // Group 1001 carries the application name and 1000 a string. "1/2" fits the source's DIMSCALE
    // of 2.
    SetXData(circle, acutBuildList(1001, L"TVXOBJSC", 1000, L"1/2", RTNONE));
    ASSERT_EQ(db.saveAs(tvx_from_utf8(path).c_str()), Acad::eOk);
  }
  // The asterisk before the path makes the host insert the objects exploded. The answers after it
  // are the point, the scale 1 and the rotation 0. No file dialog is involved, so the file module
  // is not loaded.
  Run("DIMSCALE\n4\n-INSERT\n\"*" + tvx_to_utf8(tvx_to_windows(path)) + "\"\n0,0\n1\n0\n");
  EXPECT_EQ(Transcript().find("寸法関連図形"), std::string::npos) << Transcript();
  // An ASSERT, because the code below takes the first entity without checking that there is one.
  ASSERT_EQ(Drawing(), std::vector<std::string>{"CIRCLE 0,0 r=1"}) << Transcript();
  AcDbBlockTableRecord* ms = nullptr;
  acdbOpenObject(ms, Db()->modelSpaceId(), AcDb::kForRead);
  AcDbBlockTableRecordIterator* it = nullptr;
  ms->newIterator(it);
  AcDbEntity* e = nullptr;
  ASSERT_EQ(it->getEntity(e, AcDb::kForRead), Acad::eOk);
  resbuf* data = e->xData(L"TVXOBJSC");
  ASSERT_NE(data, nullptr);
  ASSERT_NE(data->rbnext, nullptr);
  // The first resbuf is the application name, so the scale text is in the second. It goes from
  // "1/2" to "1/4" with the drawing's DIMSCALE of 4, while the circle's radius stays 1.
  EXPECT_STREQ(data->rbnext->resval.rstring, L"1/4");
  acutRelRb(data);
  e->close();
  delete it;
  ms->close();
}

TEST_F(InsertCommand, ACancelledPointTakesTheBlockBackAndKeepsEarlierWork) {
  ASSERT_NO_FATAL_FAILURE(LoadFileModule());
  std::string path = Source("valve.dxf", 2.0);
  // Earlier work in a Run of its own, to show that the cancelled command takes back no more than
  // its own changes.
  Run("CIRCLE\n0,0\n3\n");
  Run("TVX_INSERT\n>> file " + path + "\n>> cancel\n");
  // The file is chosen before the point is asked, so the cancel has to remove a definition that
  // was already brought in.
  EXPECT_FALSE(HasBlock(L"valve")) << Transcript();
  EXPECT_EQ(Drawing(), std::vector<std::string>{"CIRCLE 0,0 r=3"});
}

TEST_F(InsertCommand, WithoutTheFileModuleTheChoiceFails) {
  // The script needs no file answer, since the run fails before a dialog could open.
  Run("TVX_INSERT\n");
  EXPECT_NE(Transcript().find("\nError:TvxOpen()"), std::string::npos) << Transcript();
  EXPECT_TRUE(Drawing().empty());
}

}  // namespace
