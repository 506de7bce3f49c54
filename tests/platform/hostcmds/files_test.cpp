/*
 * Runs the host's file and block commands from typed scripts and checks what they leave in the
 * open drawing, in the list of open documents and on disk. Entities are compared as the text lines
 * that Drawing() gives, and a written file is read back into a separate database or searched for
 * its version mark. File names go through Win(), which places them in the sandbox folder. A script
 * has to match the prompts exactly: a space or line break ends an answer and an empty line is a
 * bare Enter, so a question added to a command shifts the answers after it.
 */
#include <filesystem>

#include "hostcmds_fixture.h"

using hctest::Drawing;
using hctest::HostCmdTest;

namespace {
// The name may come without an extension, and the command then adds its own: Win("a") given to
// SAVEAS ends up as a.dwg.
std::wstring Win(const std::string& name) {
  return tvx_to_windows(tvxtest::SandboxDir() + "/" + name);
}
// A plain substring search over the whole file, enough for the version mark, which stands as
// readable text in both DWG and DXF.
bool FileHas(const std::string& name, const std::string& text) {
  return tvxtest::ReadFile(tvxtest::SandboxDir() + "/" + name).find(text) != std::string::npos;
}
}  // namespace

TEST_F(HostCmdTest, SaveAsWritesTheVersionAndRenamesTheDocument) {
  // FILEDIA 0 makes the file commands ask for names at the prompt, where a script can answer, and
  // not in a dialog.
  Run(L"FILEDIA 0\nCIRCLE 1,2 3\n");
  std::vector<std::string> drawing = Drawing();
  ASSERT_EQ(Run(L"._SAVEAS 2004 " + Win("a") + L"\n"), RTNORM);
  AcApDocument* doc = acDocManager->curDocument();
  EXPECT_EQ(std::wstring(doc->fileName()), Win("a.dwg"));
  EXPECT_FALSE(hctest::Db()->tvxIsModified());
  {
    // The first argument false leaves the database without default contents, as readDwgFile needs;
    // true keeps it apart from any document.
    AcDbDatabase other(false, true);
    ASSERT_EQ(other.readDwgFile(Win("a.dwg").c_str()), Acad::eOk);
    EXPECT_EQ(Drawing(&other), drawing);
    EXPECT_TRUE(FileHas("a.dwg", "AC1018"));
  }
  // V picks the version and 16 is the number of decimal places, enough for the coordinates to
  // compare equal after reading back.
  ASSERT_EQ(Run(L".SAVEAS DXF V 2010 16 " + Win("b") + L"\n"), RTNORM);
  EXPECT_TRUE(FileHas("b.dxf", "AC1024"));
  {
    AcDbDatabase other(false, true);
    ASSERT_EQ(other.readDwgFile(Win("b.dxf").c_str()), Acad::eOk);
    EXPECT_EQ(Drawing(&other), drawing);
  }
  // An existing file is replaced only after "Y".
  Run(L"LINE 0,0 1,1\n\n");
  // The file still holds the one circle of the first save while the drawing now has circle and
  // line, so the entity count tells whether the file was replaced: 1 after "N", 2 after "Y".
  ASSERT_EQ(Run(L"SAVEAS 2018 " + Win("a.dwg") + L"\nN\n"), RTNORM);
  {
    AcDbDatabase other(false, true);
    ASSERT_EQ(other.readDwgFile(Win("a.dwg").c_str()), Acad::eOk);
    EXPECT_EQ(Drawing(&other).size(), 1u);
  }
  ASSERT_EQ(Run(L"SAVEAS 2018 " + Win("a.dwg") + L"\nY\n"), RTNORM);
  {
    AcDbDatabase other(false, true);
    ASSERT_EQ(other.readDwgFile(Win("a.dwg").c_str()), Acad::eOk);
    EXPECT_EQ(Drawing(&other).size(), 2u);
  }
  // DXF R12 is written in the R12 layout; what R12 has no form for is left out and said.
  {
    // The XLINE is added through the database because the test needs an entity type that R12
    // lacks, whichever way it was drawn.
    AcDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(acdbOpenObject(ms, hctest::Db()->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    auto* x = new AcDbXline();
    x->setUnitDir(AcGeVector3d::kXAxis);
    AcDbObjectId id;
    ms->appendAcDbEntity(id, x);
    x->close();
    ms->close();
  }
  // Cleared here so that the message found below must come from this save.
  tvx_transcript_clear();
  ASSERT_EQ(Run(L".SAVEAS DXF V R12 16 " + Win("r12") + L"\n"), RTNORM);
  EXPECT_TRUE(FileHas("r12.dxf", "AC1009"));
  // Subclass markers such as AcDbEntity came after R12, so one in the file would mean a newer
  // layout under an R12 version mark.
  EXPECT_FALSE(FileHas("r12.dxf", "AcDbEntity"));
  EXPECT_NE(tvx_transcript().find(L"R12 has no form for 1 XLINE: left out"), std::wstring::npos)
      << tvx_to_utf8(tvx_transcript());
  EXPECT_EQ(std::wstring(doc->fileName()), Win("r12.dxf"));
}

TEST_F(HostCmdTest, QsaveOpenCloseAndNew) {
  Run(L"FILEDIA 0\nLINE 0,0 5,0\n\n");
  // An untitled drawing asks for a name; a titled one saves under its name.
  ASSERT_EQ(Run(L"QSAVE " + Win("q") + L"\n"), RTNORM);
  // The circle makes the drawing modified again; this QSAVE gets no name, so a prompt for one
  // would find no answer in the script.
  Run(L"CIRCLE 0,0 1\nQSAVE\n");
  EXPECT_FALSE(hctest::Db()->tvxIsModified());
  std::vector<std::string> saved = Drawing();
  ASSERT_EQ(saved.size(), 2u);
  // Baseline for the counts below: NEW makes it docs + 1, OPEN docs + 2, and CLOSE brings it back
  // to docs + 1.
  size_t docs = tvx_documents().size();
  ASSERT_EQ(Run(L"NEW .\n"), RTNORM);
  EXPECT_EQ(tvx_documents().size(), docs + 1);
  EXPECT_TRUE(Drawing().empty());
  ASSERT_EQ(Run(L"OPEN \"" + Win("q.dwg") + L"\"\n"), RTNORM);
  EXPECT_EQ(tvx_documents().size(), docs + 2);
  EXPECT_EQ(Drawing(), saved);
  // CLOSE of a changed drawing saves it after "Y".
  Run(L"POINT 9,9\nCLOSE Y\n");
  EXPECT_EQ(tvx_documents().size(), docs + 1);
  AcDbDatabase other(false, true);
  ASSERT_EQ(other.readDwgFile(Win("q.dwg").c_str()), Acad::eOk);
  // Line and circle from the QSAVE plus the point added just before CLOSE.
  EXPECT_EQ(Drawing(&other).size(), 3u);
  // A missing file: a message and nothing opened.
  tvx_transcript_clear();
  Run(L"OPEN " + Win("missing") + L"\n");
  EXPECT_EQ(tvx_documents().size(), docs + 1);
  EXPECT_NE(Transcript().find("ファイルが見つかりません"), std::string::npos);
}

TEST_F(HostCmdTest, OpenWithSdiReplacesTheDrawing) {
  Run(L"FILEDIA 0\nLINE 0,0 5,0\n\nSAVEAS 2018 " + Win("s") + L"\n");
  Run(L"SDI 1\n");
  // Left unsaved on purpose: the file has one entity and the drawing two, so OPEN has changes to
  // ask about and the count shows which of the two is current.
  Run(L"CIRCLE 0,0 1\n");
  size_t docs = tvx_documents().size();
  // Changes are kept when the discard question gets "N".
  ASSERT_EQ(Run(L"OPEN N\n"), RTNORM);
  EXPECT_EQ(Drawing().size(), 2u);
  ASSERT_EQ(Run(L".OPEN Y " + Win("s.dwg") + L"\n"), RTNORM);
  // With SDI 1 the opened file takes the place of the current drawing, so the number of documents
  // stays the same.
  EXPECT_EQ(tvx_documents().size(), docs);
  EXPECT_EQ(Drawing(), std::vector<std::string>{"LINE 0,0,0 5,0,0 [0 256 ByLayer]"});
  // Back to several documents at a time, which the counts in QsaveOpenCloseAndNew rely on.
  Run(L"SDI 0\n");
}

namespace {
size_t BlockSize(const wchar_t* name) {
  size_t n = 0;
  tvxtest::ForEachEntity(
      hctest::Db(), [&](AcDbEntity*) { ++n; }, name);
  return n;
}
// Both objects lie wholly inside the window -1,-1 11,11 that the scripts select with: the line
// spans 0 to 10, the circle 3 to 7.
const std::wstring kTwo = L"LINE 0,0 10,0\n\nCIRCLE 5,5 2\n";
}  // namespace

TEST_F(HostCmdTest, BlockDefinesAndInsertPlacesIt) {
  Run(kTwo);
  std::vector<std::string> before = Drawing();
  ASSERT_EQ(Run(L"-BLOCK B1 0,0 W -1,-1 11,11\n\n"), RTNORM);
  EXPECT_TRUE(Drawing().empty());
  EXPECT_EQ(BlockSize(L"B1"), 2u);
  Run(L"U\n");
  EXPECT_EQ(Drawing(), before);
  // The script has no "Y" for a redefinition, so it fits only if the single U above took back the
  // block definition together with the erased objects.
  Run(L"-BLOCK B1 0,0 W -1,-1 11,11\n\n");
  // The empty line accepts the X scale for Y, and 30 degrees reads back as 0.523598776 radians.
  ASSERT_EQ(Run(L"-INSERT B1 5,5 2\n\n30\n"), RTNORM);
  // Scale and rotation given before the point are not asked for again after it. NON turns object
  // snap off for that point, so nearby geometry can't pull it away.
  ASSERT_EQ(Run(L".-INSERT B1 S 3 R 90 NON 1,1\n"), RTNORM);
  // Z follows the X scale, hence s=2,4,2.
  ASSERT_EQ(Run(L"-INSERT B1 X 2 Y 4 R 0 NON 0,0\n"), RTNORM);
  EXPECT_EQ(Drawing(), (std::vector<std::string>{"INSERT B1 5,5,0 s=2,2,2 rot=0.523598776 [0 256 ByLayer]",
                                                 "INSERT B1 1,1,0 s=3,3,3 rot=1.570796327 [0 256 ByLayer]",
                                                 "INSERT B1 0,0,0 s=2,4,2 rot=0 [0 256 ByLayer]"}));
  EXPECT_EQ(SavedAndReloaded(), Drawing());
  // A redefinition needs "Y"; "N" keeps the block.
  Run(L"LINE 0,0 1,0\n\n-BLOCK B1 N\n");
  EXPECT_EQ(BlockSize(L"B1"), 2u);
  tvx_transcript_clear();
  // A name that is no block in the drawing is looked for as a file, which is why the message
  // speaks of a file.
  Run(L"-INSERT NoSuchBlock 0,0\n");
  EXPECT_NE(Transcript().find("ファイルが見つかりません"), std::string::npos) << Transcript();
}

TEST_F(HostCmdTest, WblockWritesObjectsAndInsertReadsTheFile) {
  Run(kTwo);
  std::wstring file = Win("part.dwg");
  // The empty answer after the file name means that objects are to be picked; then come the base
  // point, the window and the Enter that ends the selection.
  ASSERT_EQ(Run(L"WBLOCK " + file + L"\n\n0,0 W -1,-1 11,11\n\n"), RTNORM);
  EXPECT_TRUE(Drawing().empty());
  {
    AcDbDatabase other(false, true);
    ASSERT_EQ(other.readDwgFile(file.c_str()), Acad::eOk);
    EXPECT_EQ(Drawing(&other).size(), 2u);
  }
  // "P2=file" names the block; without it, as in the next call, the block takes the file's base
  // name, here "part".
  ASSERT_EQ(Run(L"-INSERT \"P2=" + file + L"\" 10,0 1\n\n0\n"), RTNORM);
  EXPECT_EQ(BlockSize(L"P2"), 2u);
  ASSERT_EQ(Run(L"-INSERT \"" + file + L"\" 20,0 1\n\n0\n"), RTNORM);
  // The star inserts the block's objects loose, with one scale for all axes: the circle at 5,5
  // moves by 0,100 to 5,105.
  ASSERT_EQ(Run(L"-INSERT \"*P2\" NON 0,100 1 0\n"), RTNORM);
  EXPECT_EQ(Drawing(), (std::vector<std::string>{"INSERT P2 10,0,0 s=1,1,1 rot=0 [0 256 ByLayer]",
                                                 "INSERT part 20,0,0 s=1,1,1 rot=0 [0 256 ByLayer]",
                                                 "LINE 0,100,0 10,100,0 [0 256 ByLayer]",
                                                 "CIRCLE 5,105,0 r=2 [0 256 ByLayer]"}));
}

namespace {
// A block drawn at 0,0 holding one line, as -BLOCK defines it.
const std::wstring kLineBlock = L"LINE 0,0 10,0\n\n-BLOCK B1 0,0 W -1,-1 11,11\n\n";
}  // namespace

// The host refuses a block that would insert itself: directly, or through a block that inserts it.
TEST_F(HostCmdTest, BlockRedefinitionThatInsertsItselfIsRefused) {
  struct Case {
    const char* name;
    std::wstring setup;
  } cases[] = {
      {"directly", kLineBlock + L"-INSERT B1 0,0 1 1 0\n"},
      {"through another block", kLineBlock + L"-INSERT B1 0,0 1 1 0\n-BLOCK B2 0,0 W -1,-1 11,11\n\n"
                                              L"-INSERT B2 0,0 1 1 0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, B1 of the previous case would still exist and its setup would run into the
    // redefinition question.
    hctest::FreshDrawing();
    Run(c.setup);
    std::vector<std::string> before = Drawing();
    const size_t size = BlockSize(L"B1");
    tvx_transcript_clear();
    // The window picks the insert left by the setup, so the new B1 would contain itself, at once
    // or by way of B2. The refusal is a message, not a failed call.
    ASSERT_EQ(Run(L"-BLOCK B1 Y 0,0 W -1,-1 11,11\n\n"), RTNORM);
    EXPECT_NE(Transcript().find("ブロック \"B1\" は自分自身を参照しています。"), std::string::npos) << Transcript();
    // -BLOCK normally erases the objects it takes, so an unchanged drawing shows that the check
    // comes before the erasing.
    EXPECT_EQ(Drawing(), before);
    EXPECT_EQ(BlockSize(L"B1"), size);
    // Nothing loops: the drawing still saves and reads back.
    EXPECT_EQ(SavedAndReloaded(), Drawing());
  }
}

namespace {
// A DXF of another program in the version named, with one line.
std::string ForeignDxf(const char* version) {
  // A bare file without tables or handles. The spacing and CR LF around $ACADVER match the text
  // that the test below searches for.
  return std::string("  0\r\nSECTION\r\n  2\r\nHEADER\r\n  9\r\n$ACADVER\r\n  1\r\n") + version +
         "\r\n  0\r\nENDSEC\r\n  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nLINE\r\n  8\r\n0\r\n 10\r\n0.0\r\n"
         " 20\r\n0.0\r\n 30\r\n0.0\r\n 11\r\n1.0\r\n 21\r\n1.0\r\n 31\r\n0.0\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
}
}  // namespace

// QSAVE and CLOSE with Y write a drawing read from DXF over its file in the version it was read in;
// SAVEAS to another version makes that the drawing's own.
TEST_F(HostCmdTest, QsaveAndCloseKeepTheVersionRead) {
  Run(L"FILEDIA 0\n");
  struct Case {
    const char* version;
    const wchar_t* save;  // the command that writes the file over
  };
  for (const Case& c : {Case{"AC1015", L"QSAVE\n"}, Case{"AC1009", L"QSAVE\n"}, Case{"AC1018", L"CLOSE Y\n"},
                        Case{"AC1024", L"CLOSE Y\n"}}) {
    std::string name = std::string("v") + c.version + ".dxf";
    tvxtest::WriteFile(tvxtest::SandboxDir() + "/" + name, ForeignDxf(c.version));
    ASSERT_EQ(Run(L"OPEN \"" + Win(name) + L"\"\n"), RTNORM) << c.version;
    // Gives CLOSE a change to ask about and proves the rewrite: the source file has no CIRCLE,
    // whereas its version mark would be right even if nothing had been written.
    Run(L"CIRCLE 5,5 1\n");
    ASSERT_EQ(Run(c.save), RTNORM) << c.version;
    std::string text = tvxtest::ReadFile(tvxtest::SandboxDir() + "/" + name);
    EXPECT_NE(text.find(std::string("$ACADVER\r\n  1\r\n") + c.version), std::string::npos) << c.version;
    EXPECT_NE(text.find("CIRCLE"), std::string::npos) << c.version;
  }
  tvxtest::WriteFile(tvxtest::SandboxDir() + "/up.dxf", ForeignDxf("AC1015"));
  ASSERT_EQ(Run(L"OPEN \"" + Win("up.dxf") + L"\"\n"), RTNORM);
  ASSERT_EQ(Run(L".SAVEAS DXF V 2018 16 " + Win("up2") + L"\n"), RTNORM);
  Run(L"CIRCLE 5,5 1\nQSAVE\n");
  // AC1032 is the mark of 2018; a QSAVE falling back to the version first read would leave AC1015
  // here.
  EXPECT_TRUE(FileHas("up2.dxf", "AC1032"));
}
