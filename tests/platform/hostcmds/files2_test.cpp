// The file and block commands run through acedCommandS with the token lists product code sends.
#include <sys/stat.h>

#include <cstdlib>

#include "hostcmds_fixture.h"

using hctest::Drawing;
using hctest::HostCmdTest;

namespace {
std::wstring Win(const std::string& name) {
  return tvx_to_windows(tvxtest::SandboxDir() + "/" + name);
}
std::string FileText(const std::string& name) {
  return tvxtest::ReadFile(tvxtest::SandboxDir() + "/" + name);
}

// One token of an acedCmdS list: text, real, short or point.
struct Tok {
  int type;
  std::wstring s;
  double r = 0;
  AcGePoint3d p;
  Tok(const wchar_t* t) : type(RTSTR), s(t) {}
  Tok(const std::wstring& t) : type(RTSTR), s(t) {}
  Tok(double v) : type(RTREAL), r(v) {}
  Tok(int v) : type(RTSHORT), r(v) {}
  Tok(const AcGePoint3d& v) : type(RT3DPOINT), p(v) {}
};
int Cmd(const std::vector<Tok>& toks) {
  std::vector<resbuf> rbs(toks.size());
  for (size_t i = 0; i < toks.size(); ++i) {
    resbuf& rb = rbs[i];
    rb.restype = static_cast<short>(toks[i].type);
    rb.rbnext = i + 1 < toks.size() ? &rbs[i + 1] : nullptr;
    if (toks[i].type == RTSTR) rb.resval.rstring = const_cast<wchar_t*>(toks[i].s.c_str());
    if (toks[i].type == RTREAL) rb.resval.rreal = toks[i].r;
    if (toks[i].type == RTSHORT) rb.resval.rint = static_cast<short>(toks[i].r);
    if (toks[i].type == RT3DPOINT)
      for (int k = 0; k < 3; ++k) rb.resval.rpoint[k] = toks[i].p[k];
  }
  return acedCmdS(rbs.empty() ? nullptr : rbs.data());
}
// The empty call product code makes after a token list.
int EmptyCall() {
  return acedCommandS(RTNONE);
}

std::vector<std::string> FileDrawing(const std::wstring& file) {
  AcDbDatabase other(false, true);
  EXPECT_EQ(other.readDwgFile(file.c_str()), Acad::eOk) << tvx_wide_to_utf8(file);
  return Drawing(&other);
}

// Entities of a block definition, described in block coordinates.
std::vector<std::string> BlockContents(AcDbDatabase* db, const wchar_t* name, AcGePoint3d* origin = nullptr) {
  std::vector<std::string> out;
  AcDbBlockTable* bt = nullptr;
  db->getBlockTable(bt, AcDb::kForRead);
  AcDbBlockTableRecord* r = nullptr;
  if (bt->getAt(name, r, AcDb::kForRead) == Acad::eOk) {
    if (origin) *origin = r->origin();
    AcDbBlockTableRecordIterator* it = nullptr;
    r->newIterator(it);
    for (; !it->done(); it->step()) {
      AcDbEntity* e = nullptr;
      if (it->getEntity(e, AcDb::kForRead) == Acad::eOk) {
        out.push_back(hctest::Describe(e));
        e->close();
      }
    }
    delete it;
    r->close();
  }
  bt->close();
  return out;
}

// Block "ARW" (a line, base point 1,1) and block "DOT" (a circle, base point 0,0), the drawing
// left empty.
const std::wstring kBlocks = L"LINE 1,1 3,1\n\n-BLOCK ARW 1,1 L\n\nCIRCLE 0,0 0.5\n-BLOCK DOT 0,0 L\n\n";
}  // namespace

TEST_F(HostCmdTest, WblockOfABlockReplacesAnExistingFileOnlyAfterY) {
  Run(kBlocks);
  std::wstring file = Win("ARW.dwg");
  ASSERT_EQ(Cmd({L"_.WBLOCK", file, L"ARW"}), RTNORM);
  EXPECT_EQ(EmptyCall(), RTNORM);
  EXPECT_EQ(FileDrawing(file), std::vector<std::string>{"LINE 1,1,0 3,1,0 [0 256 ByLayer]"});
  {
    AcDbDatabase other(false, true);
    ASSERT_EQ(other.readDwgFile(file.c_str()), Acad::eOk);
    EXPECT_EQ(hctest::P(other.insbase()), "1,1,0");
  }
  std::string first = FileText("ARW.dwg");
  // The file exists: without "Y" the block name meets the replace question and nothing is written.
  EXPECT_NE(Cmd({L"_.WBLOCK", file, L"DOT"}), RTNORM);
  EmptyCall();
  EXPECT_EQ(FileText("ARW.dwg"), first);
  EXPECT_TRUE(tvx_cmdnames().empty());
  // "N" keeps the file as well.
  EXPECT_EQ(Cmd({L"_.WBLOCK", file, L"N"}), RTNORM);
  EXPECT_EQ(FileText("ARW.dwg"), first);
  ASSERT_EQ(Cmd({L"_.WBLOCK", file, L"Y", L"DOT"}), RTNORM);
  EXPECT_EQ(EmptyCall(), RTNORM);
  EXPECT_EQ(FileDrawing(file), std::vector<std::string>{"CIRCLE 0,0,0 r=0.5 [0 256 ByLayer]"});
  // The blocks stay in the drawing.
  EXPECT_EQ(BlockContents(hctest::Db(), L"ARW").size(), 1u);
  // "=": the block named as the file; "*": the whole drawing; "~": the file from the dialog.
  ASSERT_EQ(Cmd({L"_.WBLOCK", Win("DOT"), L"="}), RTNORM);
  EXPECT_EQ(FileDrawing(Win("DOT.dwg")), std::vector<std::string>{"CIRCLE 0,0,0 r=0.5 [0 256 ByLayer]"});
  Run(L"-INSERT ARW 0,0 1 1 0\n");
  ASSERT_EQ(Cmd({L"_.WBLOCK", Win("all"), L"*"}), RTNORM);
  EXPECT_EQ(FileDrawing(Win("all.dwg")), Drawing());
  tvx_events_push((L">> file " + Win("chosen.dwg") + L"\nARW\n").c_str());
  ASSERT_EQ(Cmd({L"_.WBLOCK", L"~"}), RTNORM);
  EXPECT_EQ(FileDrawing(Win("chosen.dwg")), std::vector<std::string>{"LINE 1,1,0 3,1,0 [0 256 ByLayer]"});
  // An unknown block: a message, no file.
  tvx_transcript_clear();
  EXPECT_NE(Cmd({L"_.WBLOCK", Win("none.dwg"), L"NOSUCH"}), RTNORM);
  EXPECT_NE(Transcript().find("NOSUCH"), std::string::npos);
  EXPECT_TRUE(FileText("none.dwg").empty());
}

TEST_F(HostCmdTest, WblockedArrowComesBackThroughInsertOfTheFile) {
  // A block written out, purged, and defined again by inserting the file by its path without
  // extension: the base point stays, the reference sits at the point with its scales.
  Run(kBlocks);
  std::wstring base = Win("ARW");
  ASSERT_EQ(Cmd({L"_.WBLOCK", base + L".dwg", L"ARW"}), RTNORM);
  EmptyCall();
  ASSERT_EQ(Run(L"-PURGE B ARW N\n"), RTNORM);
  ASSERT_TRUE(BlockContents(hctest::Db(), L"ARW").empty());
  // The rotation token is read in degrees, as typed.
  ASSERT_EQ(Cmd({L"_.INSERT", base, L"NON", AcGePoint3d(10, 10, 0), 2.0, 3.0, 0.5}), RTNORM);
  EXPECT_EQ(EmptyCall(), RTNORM);
  AcGePoint3d origin;
  EXPECT_EQ(BlockContents(hctest::Db(), L"ARW", &origin),
            std::vector<std::string>{"LINE 1,1,0 3,1,0 [0 256 ByLayer]"});
  EXPECT_EQ(hctest::P(origin), "1,1,0");
  EXPECT_EQ(Drawing(),
            std::vector<std::string>{"INSERT ARW 10,10,0 s=2,3,2 rot=0.008726646 [0 256 ByLayer]"});
  EXPECT_EQ(SavedAndReloaded(), Drawing());
  // U takes back the reference and the definition read from the file.
  ASSERT_EQ(acedCommandS(RTSTR, L"_.U", RTNONE), RTNORM);
  EXPECT_TRUE(Drawing().empty());
  AcDbObjectId gone;
  AcDbBlockTable* bt = nullptr;
  ASSERT_EQ(hctest::Db()->getBlockTable(bt, AcDb::kForRead), Acad::eOk);
  EXPECT_NE(bt->getAt(L"ARW", gone), Acad::eOk);
  bt->close();
}

TEST_F(HostCmdTest, WblockOfObjectsWritesThemOutAndUndoBringsThemBack) {
  Run(L"LINE 0,0 10,0\n\nCIRCLE 5,5 2\n");
  std::vector<std::string> before = Drawing();
  ads_name ss;
  ASSERT_EQ(acedSSGet(L"X", nullptr, nullptr, nullptr, ss), RTNORM);
  // The base path without extension, no block name, base point, objects.
  std::wstring base = Win("kestrunsel");
  ASSERT_EQ(acedCommandS(RTSTR, L".WBLOCK", RTSTR, base.c_str(), RTSTR, L"", RTSTR, L"5,0", RTPICKS, ss,
                         RTSTR, L"", RTNONE),
            RTNORM);
  acedSSFree(ss);
  EXPECT_TRUE(Drawing().empty());
  EXPECT_EQ(FileDrawing(base + L".dwg"), before);
  {
    AcDbDatabase other(false, true);
    ASSERT_EQ(other.readDwgFile((base + L".dwg").c_str()), Acad::eOk);
    EXPECT_EQ(hctest::P(other.insbase()), "5,0,0");
  }
  ASSERT_EQ(acedCommandS(RTSTR, L"U", RTNONE), RTNORM);
  EXPECT_EQ(Drawing(), before);
}

TEST_F(HostCmdTest, BlockTokenFormDefinesAndRedefines) {
  Run(L"LINE 0,0 10,0\n\n");
  ads_name ss;
  ASSERT_EQ(acedSSGet(L"X", nullptr, nullptr, nullptr, ss), RTNORM);
  const wchar_t* name = L"PELMARV2_LOAD_PDF_INITIAL_BLOCK";
  ASSERT_EQ(acedCommandS(RTSTR, L"BLOCK", RTSTR, name, RTSTR, L"NON", RTSTR, L"5,0", RTPICKS, ss, RTSTR, L"",
                         RTNONE),
            RTNORM);
  acedSSFree(ss);
  EXPECT_TRUE(Drawing().empty());
  AcGePoint3d origin;
  EXPECT_EQ(BlockContents(hctest::Db(), name, &origin),
            std::vector<std::string>{"LINE 0,0,0 10,0,0 [0 256 ByLayer]"});
  EXPECT_EQ(hctest::P(origin), "5,0,0");
  // Redefinition with "Y".
  Run(L"CIRCLE 1,1 1\n");
  ASSERT_EQ(acedSSGet(L"X", nullptr, nullptr, nullptr, ss), RTNORM);
  ASSERT_EQ(acedCommandS(RTSTR, L"BLOCK", RTSTR, name, RTSTR, L"Y", RTSTR, L"NON", RTSTR, L"0,0", RTPICKS, ss,
                         RTSTR, L"", RTNONE),
            RTNORM);
  acedSSFree(ss);
  EXPECT_EQ(BlockContents(hctest::Db(), name, &origin),
            std::vector<std::string>{"CIRCLE 1,1,0 r=1 [0 256 ByLayer]"});
  EXPECT_TRUE(Drawing().empty());
  ASSERT_EQ(acedCommandS(RTSTR, L"U", RTNONE), RTNORM);
  EXPECT_EQ(BlockContents(hctest::Db(), name), std::vector<std::string>{"LINE 0,0,0 10,0,0 [0 256 ByLayer]"});
  EXPECT_EQ(Drawing(), std::vector<std::string>{"CIRCLE 1,1,0 r=1 [0 256 ByLayer]"});
}

TEST_F(HostCmdTest, InsertTokenForms) {
  // Part files: "part.dwg" (a line) beside the drawing and "lib/TempArrw.dwg" on the support path.
  Run(L"LINE 0,0 10,0\n\n");
  ASSERT_EQ(hctest::Db()->saveAs(Win("part.dwg").c_str()), Acad::eOk);
  mkdir((tvxtest::SandboxDir() + "/lib").c_str(), 0755);
  ASSERT_EQ(hctest::Db()->saveAs(Win("lib/TempArrw.dwg").c_str()), Acad::eOk);
  acedSetEnv(L"ACAD", Win("lib").c_str());
  const std::wstring part = Win("part.dwg");
  const std::wstring partNoExt = Win("part");
  struct Case {
    const char* name;
    std::vector<Tok> toks;
    bool emptyCall;
    std::string inserted;  // the last entity afterwards
    std::wstring user;     // answers from the stream after the tokens
  };
  const AcGePoint3d pt(5, 6, 0);
  std::vector<Case> cases = {
      {"quoted path with X Y Z R",
       {L".-INSERT", L"\"" + part + L"\"", L"X", 2.0, L"Y", 3.0, L"Z", 2.0, L"R", 90.0, L"NON", pt},
       false,
       "INSERT part 5,6,0 s=2,3,2 rot=1.570796327 [0 256 ByLayer]"},
      {"name=path",
       {L".-INSERT", L"P2=" + part, L"X", 1.0, L"Y", 1.0, L"Z", 1.0, L"R", 0.0, L"NON", pt},
       false,
       "INSERT P2 5,6,0 s=1,1,1 rot=0 [0 256 ByLayer]"},
      {"lower case keywords",
       {L"insert", part, L"x", 2.0, L"y", 2.0, L"z", 2.0, L"r", 45.0, L"NON", pt},
       false,
       "INSERT part 5,6,0 s=2,2,2 rot=0.785398163 [0 256 ByLayer]"},
      {"X Y R then a pause",
       {L".-INSERT", part, L"X", 2.0, L"Y", 4.0, L"R", 30.0, L"\\"},
       false,
       "INSERT part 7,8,0 s=2,4,2 rot=0.523598776 [0 256 ByLayer]",
       L"7,8\n"},
      {"exploded",
       {L".-INSERT", L"\"*" + part + L"\"", L"NON", pt, 2.0, 0.0},
       false,
       "LINE 5,6,0 25,6,0 [0 256 ByLayer]"},
      {"S R then the user's point",
       {L".-INSERT", L"part", L"S", 3.0, L"R", 0.0},
       false,
       "INSERT part 1,2,0 s=3,3,3 rot=0 [0 256 ByLayer]",
       L"1,2\n"},
      {"support path",
       {L"_.INSERT", L"TempArrw", L"S", 1.0, L"R", 0.0, L"0,0"},
       true,
       "INSERT TempArrw 0,0,0 s=1,1,1 rot=0 [0 256 ByLayer]"},
      {"folder path, scales and rotation",
       {L"_.INSERT", partNoExt, L"NON", pt, 2.0, 3.0, 10.0},
       false,
       "INSERT part 5,6,0 s=2,3,2 rot=0.174532925 [0 256 ByLayer]"},
      {"then an empty call",
       {L".-INSERT", L"P2=" + part, L"S", 1.0, L"R", 0.0, L"0,0"},
       true,
       "INSERT P2 0,0,0 s=1,1,1 rot=0 [0 256 ByLayer]"},
      {"preset scale and rotation",
       {L".-INSERT", L"P3=" + part, L"PS", 2.0, L"PR", 0.0, L"X", 2.0, L"Y", 2.0, L"R", 90.0},
       false,
       "INSERT P3 3,4,0 s=2,2,2 rot=1.570796327 [0 256 ByLayer]",
       L"3,4\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    tvx_events_clear();
    if (!c.user.empty()) tvx_events_push(c.user.c_str());
    EXPECT_EQ(Cmd(c.toks), RTNORM) << Transcript();
    if (c.emptyCall) {
      EXPECT_EQ(EmptyCall(), RTNORM);
    }
    EXPECT_TRUE(tvx_cmdnames().empty());
    ASSERT_FALSE(Drawing().empty());
    EXPECT_EQ(Drawing().back(), c.inserted) << Transcript();
  }
  // The block made from the support path file holds its line.
  EXPECT_EQ(BlockContents(hctest::Db(), L"TempArrw"),
            std::vector<std::string>{"LINE 0,0,0 10,0,0 [0 256 ByLayer]"});
  // A file that is nowhere: a message, nothing inserted, and the call does not report success
  // (the last entity must not be taken for the insertion).
  size_t n = Drawing().size();
  tvx_transcript_clear();
  EXPECT_NE(Cmd({L"_.INSERT", L"NoSuchArrw", L"S", 1.0, L"R", 0.0, L"0,0"}), RTNORM);
  EmptyCall();
  EXPECT_EQ(Drawing().size(), n);
  EXPECT_NE(Transcript().find("NoSuchArrw"), std::string::npos);
  EXPECT_TRUE(tvx_cmdnames().empty());
}

// The placement's command sequence as a LISP function runs it (no command is active): the block
// from a selection, the current layer, then the insert with preset scale and rotation whose point
// the user gives inside the same call, and the explode of what it inserted.
TEST_F(HostCmdTest, APlacementFromALispFunctionTakesItsPointInsideTheInsertCall) {
  static int insertRc;
  acedDefun(L"tvx_place", 7);
  acedRegFunc(
      [] {
        ads_name ss;
        insertRc = RTERROR;
        if (acedSSGet(L"X", nullptr, nullptr, nullptr, ss) != RTNORM) return RSERR;
        int rc = acedCommandS(RTSTR, L"BLOCK", RTSTR, L"PLACED", RTSTR, L"Y", RTSTR, L"NON", RTSTR, L"0,0", RTPICKS,
                              ss, RTSTR, L"", RTNONE);
        acedSSFree(ss);
        if (rc != RTNORM || acedCommandS(RTSTR, L"LAYER", RTSTR, L"M", RTSTR, L"0", RTSTR, L"", RTNONE) != RTNORM)
          return RSERR;
        insertRc = acedCommandS(RTSTR, L".-INSERT", RTSTR, L"PLACED", RTSTR, L"PS", RTREAL, 2.0, RTSTR, L"PR",
                                RTREAL, 90.0, RTSTR, L"X", RTREAL, 2.0, RTSTR, L"Y", RTREAL, 2.0, RTSTR, L"R",
                                RTREAL, 90.0, RTNONE);
        if (insertRc == RTNORM) acedCommandS(RTSTR, L"EXPLODE", RTSTR, L"L", RTSTR, L"", RTNONE);
        acedRetInt(insertRc);
        return RSRSLT;
      },
      7);
  const struct {
    const char* name;
    std::wstring answers;
    int insert;
    std::vector<std::string> drawing;
  } cases[] = {
      {"the preview dragged, then a pick", L">> move 30,30\n>> click left 3,4\n", RTNORM,
       {"LINE 3,4,0 3,24,0 [0 256 ByLayer]"}},
      {"Esc at the point", L">> move 30,30\n>> esc\n", RTCAN, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Run(L"ERASE ALL\n\nLINE 0,0 10,0\n\n");
    ASSERT_EQ(Drawing().size(), 1u);
    Run(L"(tvx_place)\n" + c.answers);
    EXPECT_EQ(insertRc, c.insert) << Transcript();
    EXPECT_EQ(Drawing(), c.drawing) << Transcript();
    EXPECT_TRUE(tvx_cmdnames().empty());
  }
}

namespace {
bool Modified() {
  return hctest::Db()->tvxIsModified();
}
}  // namespace

TEST_F(HostCmdTest, SaveAsTokenForms) {
  Run(L"CIRCLE 1,2 3\n");
  const std::vector<std::string> drawing = Drawing();
  struct Case {
    const char* name;
    std::vector<Tok> toks;  // the target is appended, then `after`
    std::string file;       // the file written (in the sandbox)
    std::vector<Tok> after;
    const char* version;  // identification found in the first 128 bytes
    bool emptyCall;
  };
  std::vector<Case> cases = {
      {"R14", {L".SAVEAS", L"R14"}, "v14.dwg", {}, "AC1014", false},
      {"2000", {L".SAVEAS", L"2000"}, "v2000.dwg", {}, "AC1015", false},
      {"2004", {L".SAVEAS", L"2004"}, "v2004.dwg", {}, "AC1018", false},
      {"2007", {L".SAVEAS", L"2007"}, "v2007.dwg", {}, "AC1021", false},
      {"2010", {L".SAVEAS", L"2010"}, "v2010.dwg", {}, "AC1024", false},
      {"2013", {L".SAVEAS", L"2013"}, "v2013.dwg", {}, "AC1027", false},
      {"2018", {L".SAVEAS", L"2018"}, "v2018.dwg", {}, "AC1032", false},
      {"DXF with version and precision",
       {L".SAVEAS", L"DXF", L"V", L"2007", L"16"},
       "d2007.dxf",
       {},
       "AC1021",
       false},
      {"template with measurement and description",
       {L".SAVEAS", L"T"},
       "t1.dwt",
       {L"E", L"部品図"},
       "AC1032",
       false},
      {"current format", {L"SAVEAS", L""}, "cur.dwg", {}, "AC1032", true},
      {"DXF of the conversion batch",
       {L"SAVEAS", L"DXF", L"V", L"", L"", L"DXF"},
       "batch.dxf",
       {},
       "AC1032",
       true},
      {"template of the conversion batch", {L"SAVEAS", L"T"}, "batch.dwt", {}, "AC1032", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::wstring target = Win(c.file);
    target = target.substr(0, target.find_last_of(L'.'));  // the extension is added
    std::vector<Tok> toks = c.toks;
    toks.push_back(target);
    toks.insert(toks.end(), c.after.begin(), c.after.end());
    Run(L"POINT 0,0\nERASE L\n\n");  // changed since the last save
    ASSERT_TRUE(Modified());
    EXPECT_EQ(Cmd(toks), RTNORM) << Transcript();
    if (c.emptyCall) {
      EXPECT_EQ(EmptyCall(), RTNORM);
    }
    EXPECT_TRUE(tvx_cmdnames().empty());
    EXPECT_NE(FileText(c.file).substr(0, 128).find(c.version), std::string::npos)
        << FileText(c.file).substr(0, 80);
    EXPECT_EQ(FileDrawing(Win(c.file)), drawing);
    EXPECT_EQ(std::wstring(acDocManager->curDocument()->fileName()), Win(c.file));
    EXPECT_FALSE(Modified());
    // Saving once more to the existing file: "Y" replaces it.
    Run(L"POINT 0,0\nERASE L\n\n");
    toks = c.toks;
    toks.push_back(target);
    toks.push_back(L"Y");
    toks.insert(toks.end(), c.after.begin(), c.after.end());
    EXPECT_EQ(Cmd(toks), RTNORM) << Transcript();
    if (c.emptyCall) {
      EXPECT_EQ(EmptyCall(), RTNORM);
    }
    EXPECT_FALSE(Modified()) << Transcript();
  }
  // The template keeps the measurement answered: "E" is 0, "M" is 1.
  AcDbDatabase t1(false, true);
  ASSERT_EQ(t1.readDwgFile(Win("t1.dwt").c_str()), Acad::eOk);
  EXPECT_EQ(t1.measurement(), AcDb::kEnglish);
  ASSERT_EQ(Cmd({L"_.SAVEAS", L"T", Win("t2"), L"Y", L"M", L""}), RTNORM);
  AcDbDatabase t2(false, true);
  ASSERT_EQ(t2.readDwgFile(Win("t2.dwt").c_str()), Acad::eOk);
  EXPECT_EQ(t2.measurement(), AcDb::kMetric);
  // An existing file answered "N" is kept.
  std::string kept = FileText("v14.dwg");
  Run(L"LINE 0,0 1,1\n\n");
  EXPECT_EQ(Cmd({L".SAVEAS", L"2018", Win("v14"), L"N"}), RTNORM);
  EXPECT_EQ(FileText("v14.dwg"), kept);
  EXPECT_TRUE(Modified());
}

TEST_F(HostCmdTest, SaveAsAndOpenAskTheFileDialog) {
  Run(L"CIRCLE 1,2 3\n");
  // "~" asks for the dialog even through acedCommandS; the dialog's answer is the file.
  tvx_events_push((L">> file " + Win("dlg.dwg") + L"\n").c_str());
  ASSERT_EQ(Cmd({L"SAVEAS", L"", L"~"}), RTNORM) << Transcript();
  EXPECT_EQ(EmptyCall(), RTNORM);
  EXPECT_EQ(std::wstring(acDocManager->curDocument()->fileName()), Win("dlg.dwg"));
  EXPECT_FALSE(FileText("dlg.dwg").empty());
  // Cancelling the dialog ends the command without a save.
  Run(L"LINE 0,0 1,1\n\n");
  tvx_events_clear();
  ASSERT_EQ(Cmd({L"SAVEAS", L"", L"~"}), RTNORM);
  EmptyCall();
  EXPECT_TRUE(Modified());
  // Typed: the dialog after "~", driven through its controls (folder first, then the name).
  tvx_transcript_clear();
  Run(L".SAVEAS\nDXF\n\n~\n>> set 1152 " + Win("") + L"\n>> press 1\n>> set 1152 typed\n>> press 1\n");
  EXPECT_EQ(std::wstring(acDocManager->curDocument()->fileName()), Win("typed.dxf")) << Transcript();
  EXPECT_NE(FileText("typed.dxf").find("$ACADVER"), std::string::npos);
  // OPEN typed with FILEDIA 1 shows "ﾌｧｲﾙを選択" with the host's control ids.
  size_t docs = tvx_documents().size();
  Run(L"open\n>> set 1152 dlg.dwg\n>> press 1\n");
  ASSERT_EQ(tvx_documents().size(), docs + 1) << Transcript();
  EXPECT_EQ(std::wstring(acDocManager->curDocument()->fileName()), Win("dlg.dwg"));
  EXPECT_EQ(Drawing(), std::vector<std::string>{"CIRCLE 1,2,0 r=3 [0 256 ByLayer]"});
  // FILEDIA 0: the name on the command line, "~" for the dialog.
  Run(L"FILEDIA 0\nopen\n~\n>> file " + Win("typed.dxf") + L"\n");
  ASSERT_EQ(tvx_documents().size(), docs + 2) << Transcript();
  EXPECT_EQ(std::wstring(acDocManager->curDocument()->fileName()), Win("typed.dxf"));
}

// "_.SAVE" with Enter writes a drawing read from DXF back into its own DXF file, as QSAVE does,
// rather than offering "<name>.dwg" (and then asking to replace it).
TEST_F(HostCmdTest, SaveOffersADxfDrawingItsOwnFile) {
  Run(L"FILEDIA 0\nLINE 0,0 5,0\n\n.SAVEAS\nDXF\n\n" + Win("own") + L"\n");
  ASSERT_EQ(std::wstring(acDocManager->curDocument()->fileName()), Win("own.dxf")) << Transcript();
  tvx_transcript_clear();
  Run(L"CIRCLE 0,0 1\n_.SAVE\n\n");
  EXPECT_FALSE(Modified()) << Transcript();
  EXPECT_EQ(FileDrawing(Win("own.dxf")).size(), 2u);
  EXPECT_NE(FileText("own.dxf").find("$ACADVER"), std::string::npos);
  EXPECT_TRUE(FileText("own.dwg").empty());
  EXPECT_EQ(Transcript().find("置き換えますか"), std::string::npos) << Transcript();
  EXPECT_NE(Transcript().find("<" + hctest::Narrow(Win("own.dxf")) + ">"), std::string::npos) << Transcript();
}

TEST_F(HostCmdTest, OpenQsaveAndCloseTokenForms) {
  Run(L"FILEDIA 0\nLINE 0,0 5,0\n\nSAVEAS 2018 " + Win("a") + L"\n");
  Run(L"CIRCLE 0,0 1\n");
  // QSAVE then an empty call saves under the drawing's name.
  ASSERT_EQ(acedCommandS(RTSTR, L"QSAVE", RTNONE), RTNORM);
  EXPECT_EQ(EmptyCall(), RTNORM);
  EXPECT_FALSE(Modified());
  EXPECT_EQ(FileDrawing(Win("a.dwg")).size(), 2u);
  Run(L"POINT 9,9\n");
  ASSERT_EQ(acedCommandS(RTSTR, L".QSAVE", RTNONE), RTNORM);
  EXPECT_EQ(EmptyCall(), RTNORM);
  EXPECT_EQ(FileDrawing(Win("a.dwg")).size(), 3u);
  // A script's "_.SAVE" with Enter takes the offered name, the drawing's own, without a question.
  Run(L"ERASE L\n\n_.SAVE\n\n");
  EXPECT_FALSE(Modified()) << Transcript();
  EXPECT_EQ(FileDrawing(Win("a.dwg")).size(), 2u);
  Run(L"POINT 7,7\n.QSAVE\n");
  EXPECT_EQ(FileDrawing(Win("a.dwg")).size(), 3u);
  // SDI 1 with changes: ".OPEN" "Y" discards them and replaces the drawing.
  Run(L"SDI 1\nLINE 1,1 2,2\n\n");
  size_t docs = tvx_documents().size();
  ASSERT_EQ(Cmd({L".OPEN", L"Y", Win("a.dwg")}), RTNORM);
  EXPECT_EQ(tvx_documents().size(), docs);
  EXPECT_EQ(Drawing().size(), 3u);
  Run(L"SDI 0\n");
  // A file that cannot be written: "Y" opens it read-only.
  ASSERT_EQ(hctest::Db()->saveAs(Win("ro.dwg").c_str()), Acad::eOk);
  ASSERT_EQ(chmod((tvxtest::SandboxDir() + "/ro.dwg").c_str(), 0444), 0);
  ASSERT_EQ(Cmd({L".OPEN", L"\"" + Win("ro.dwg") + L"\"", L"Y"}), RTNORM);
  EXPECT_EQ(tvx_documents().size(), docs + 1);
  EXPECT_TRUE(acDocManager->curDocument()->isReadOnly());
  // CLOSE of the read-only drawing with changes: "Y" cannot save over its file, so it closes
  // without saving and says so.
  const std::string roBefore = tvxtest::ReadFile(tvxtest::SandboxDir() + "/ro.dwg");
  Run(L"POINT 5,5\n");
  ASSERT_EQ(Cmd({L"CLOSE", L"Y"}), RTNORM);
  EXPECT_EQ(tvx_documents().size(), docs);
  EXPECT_EQ(tvxtest::ReadFile(tvxtest::SandboxDir() + "/ro.dwg"), roBefore);
  EXPECT_NE(tvx_transcript().find(L"図面は読み込み専用です。変更は保存されません"), std::wstring::npos);
  ASSERT_EQ(Cmd({L".OPEN", L"\"" + Win("ro.dwg") + L"\"", L"Y"}), RTNORM);
  // CLOSE: "Y" saves the changes first; an unchanged drawing closes at once.
  Run(L"CLOSE\n");
  EXPECT_EQ(tvx_documents().size(), docs);
  Run(L"POINT 3,3\n");
  ASSERT_EQ(Cmd({L"CLOSE", L"Y"}), RTNORM);
  EXPECT_EQ(tvx_documents().size(), docs - 1);
  EXPECT_EQ(FileDrawing(Win("a.dwg")).size(), 4u);
  // The script lines of the batches: "_.OPEN", the quoted path, "Y" for a read-only file, "_.CLOSE".
  Run(L"_.OPEN\n\"" + Win("ro.dwg") + L"\"\nY\n_.CLOSE\nOPEN \"" + Win("a.dwg") + L"\"\n");
  EXPECT_EQ(tvx_documents().size(), docs);
  EXPECT_EQ(std::wstring(acDocManager->curDocument()->fileName()), Win("a.dwg"));
  ASSERT_EQ(Cmd({L"_.CLOSE"}), RTNORM);
  EXPECT_EQ(tvx_documents().size(), docs - 1);
}

TEST_F(HostCmdTest, ScriptTokenFormRunsTheFileAfterTheCommand) {
  tvxtest::WriteFile(tvxtest::SandboxDir() + "/run.scr", "LINE 0,0 4,0\n\nCIRCLE 1,1 1\n");
  ASSERT_EQ(acedCommandS(RTSTR, L"SCRIPT", RTSTR, Win("run.scr").c_str(), RTNONE), RTNORM);
  EXPECT_EQ(EmptyCall(), RTNORM);
  EXPECT_TRUE(Drawing().empty());  // typed after the command has ended
  tvx_command_loop(false);
  EXPECT_EQ(Drawing(), (std::vector<std::string>{"LINE 0,0,0 4,0,0 [0 256 ByLayer]",
                                                 "CIRCLE 1,1,0 r=1 [0 256 ByLayer]"}));
}

TEST_F(HostCmdTest, ZoomAndViewTokenForms) {
  auto view = [](double* cx, double* cy, double* size) {
    resbuf ctr{};
    acedGetVar(L"VIEWCTR", &ctr);
    *cx = ctr.resval.rpoint[0];
    *cy = ctr.resval.rpoint[1];
    *size = tvx_sysvar_real(L"VIEWSIZE", 0);
  };
  double cx, cy, size;
  ASSERT_EQ(acedCommandS(RTSTR, L"ZOOM", RTSTR, L"W", RTSTR, L"0,0", RTSTR, L"10,200", RTNONE), RTNORM);
  view(&cx, &cy, &size);
  EXPECT_NEAR(cx, 5, 1e-9);
  EXPECT_NEAR(cy, 100, 1e-9);
  EXPECT_NEAR(size, 200, 1e-9);
  // Typed transparently inside a command: the view changes, the command goes on.
  Run(L"LINE 0,0\n'.ZOOM W 1.00,2.00\n3.00,4.00\n5,0\n\n");
  view(&cx, &cy, &size);
  EXPECT_NEAR(cx, 2, 1e-9);
  EXPECT_NEAR(cy, 3, 1e-9);
  EXPECT_EQ(Drawing(), std::vector<std::string>{"LINE 0,0,0 5,0,0 [0 256 ByLayer]"});
  // A named view by window, restored later.
  ads_point a = {0, 0, 0}, b = {100, 50, 0};
  ASSERT_EQ(acedCommandS(RTSTR, L".VIEW", RTSTR, L"W", RTSTR, L"V0", RTPOINT, a, RTPOINT, b, RTNONE), RTNORM);
  Run(L"ZOOM W 0,0 1,1\n");
  ASSERT_EQ(acedCommandS(RTSTR, L".VIEW", RTSTR, L"r", RTSTR, L"V0", RTNONE), RTNORM);
  view(&cx, &cy, &size);
  EXPECT_NEAR(cx, 50, 1e-9);
  EXPECT_NEAR(cy, 25, 1e-9);
  resbuf lmin{}, lmax{};
  acedGetVar(L"LIMMIN", &lmin);
  acedGetVar(L"LIMMAX", &lmax);
  ASSERT_EQ(acedCommandS(RTSTR, L"VIEW", RTSTR, L"W", RTSTR, L"V0", RTSTR, L"NON", RTPOINT,
                         lmin.resval.rpoint, RTSTR, L"NON", RTPOINT, lmax.resval.rpoint, RTNONE),
            RTNORM);
  Run(L"ZOOM W 0,0 1,1\n");
  ASSERT_EQ(acedCommandS(RTSTR, L"VIEW", RTSTR, L"r", RTSTR, L"V0", RTNONE), RTNORM);
  view(&cx, &cy, &size);
  EXPECT_NEAR(cx, (lmin.resval.rpoint[0] + lmax.resval.rpoint[0]) / 2, 1e-9);
  EXPECT_NEAR(cy, (lmin.resval.rpoint[1] + lmax.resval.rpoint[1]) / 2, 1e-9);
  EXPECT_TRUE(tvx_cmdnames().empty());
}

TEST_F(HostCmdTest, ArrowStyleAndLinetypeVariablesAreSavedWithTheDrawing) {
  Run(L"FILEDIA 0\n-LINETYPE L DASHED\n\n");
  struct Case {
    const wchar_t* var;
    const wchar_t* value;
    const wchar_t* read;  // what acedGetVar gives afterwards
  };
  const Case cases[] = {
      {L"DIMBLK", L"_Dot", L"_Dot"},           {L"DIMBLK1", L"_Open30", L"_Open30"},
      {L"DIMBLK2", L"oblique", L"_Oblique"},   {L"DIMLDRBLK", L"_DatumFilled", L"_DatumFilled"},
      {L"DIMTXSTY", L"Standard", L"Standard"}, {L"DIMLTYPE", L"Continuous", L"Continuous"},
      {L"DIMLTEX1", L"ByLayer", L"BYLAYER"},   {L"DIMLTEX2", L"Continuous", L"Continuous"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(tvx_wide_to_utf8(c.var));
    EXPECT_EQ(tvx_sysvar_string(c.var), std::wstring(std::wstring(c.var).rfind(L"DIMLT", 0) == 0 ? L"BYBLOCK"
                                                     : std::wstring(c.var) == L"DIMTXSTY"        ? L"Standard"
                                                                                                 : L""));
    resbuf rb{};
    rb.restype = RTSTR;
    rb.resval.rstring = const_cast<wchar_t*>(c.value);
    ASSERT_EQ(acedSetVar(c.var, &rb), RTNORM);
    EXPECT_EQ(tvx_sysvar_string(c.var), c.read);
    TvxDxfItem item;
    ASSERT_TRUE(hctest::Db()->tvxGetHeaderVar(c.var, item));
    EXPECT_FALSE(item.id.isNull());
  }
  // Unknown names are refused and change nothing.
  resbuf bad{};
  bad.restype = RTSTR;
  bad.resval.rstring = const_cast<wchar_t*>(L"NoSuchArrow");
  EXPECT_EQ(acedSetVar(L"DIMBLK", &bad), RTERROR);
  EXPECT_EQ(acedSetVar(L"DIMTXSTY", &bad), RTERROR);
  EXPECT_EQ(tvx_sysvar_string(L"DIMBLK"), L"_Dot");
  // "SETVAR" "DIMBLK" "." goes back to the closed filled arrow, and U takes it back.
  ASSERT_EQ(acedCommandS(RTSTR, L"._SETVAR", RTSTR, L"DIMBLK1", RTSTR, L".", RTNONE), RTNORM);
  EXPECT_EQ(tvx_sysvar_string(L"DIMBLK1"), L"");
  Run(L"U\n");
  EXPECT_EQ(tvx_sysvar_string(L"DIMBLK1"), L"_Open30");
  // Saved and opened again, also as DXF.
  for (const char* file : {"vars.dwg", "vars.dxf"}) {
    SCOPED_TRACE(file);
    ASSERT_EQ(Run(L"SAVEAS " + std::wstring(file[5] == 'x' ? L"DXF 16 " : L"2018 ") + Win(file) + L"\nY\n"),
              RTNORM);
    ASSERT_EQ(Run(L"NEW .\n"), RTNORM);
    EXPECT_EQ(tvx_sysvar_string(L"DIMBLK"), L"");
    ASSERT_EQ(Run(L"OPEN " + Win(file) + L"\n"), RTNORM);
    for (const auto& c : cases) EXPECT_EQ(tvx_sysvar_string(c.var), c.read) << tvx_wide_to_utf8(c.var);
  }
}

namespace {
// Block "TAG": a line and an attribute "NO" (prompt "番号", default "1").
void MakeTagBlock() {
  AcDbBlockTable* bt = nullptr;
  ASSERT_EQ(hctest::Db()->getBlockTable(bt, AcDb::kForWrite), Acad::eOk);
  auto* rec = new AcDbBlockTableRecord();
  rec->setName(L"TAG");
  ASSERT_EQ(bt->add(rec), Acad::eOk);
  bt->close();
  auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  rec->appendAcDbEntity(line);
  line->close();
  auto* def = new AcDbAttributeDefinition();
  def->setPosition(AcGePoint3d(0, 1, 0));
  def->setHeight(1);
  def->setTag(L"NO");
  def->setPrompt(L"番号");
  def->setTextString(L"1");
  rec->appendAcDbEntity(def);
  def->close();
  rec->close();
}
// The attribute values of the last block reference.
std::vector<std::string> LastAttributes() {
  std::vector<std::string> out;
  ads_name last;
  AcDbObjectId id;
  if (acdbEntLast(last) != RTNORM || acdbGetObjectId(id, last) != Acad::eOk) return out;
  AcDbBlockReference* ref = nullptr;
  if (acdbOpenObject(ref, id, AcDb::kForRead) != Acad::eOk) return out;
  AcDbObjectIterator* it = ref->attributeIterator();
  for (; !it->done(); it->step()) {
    AcDbAttribute* a = nullptr;
    if (acdbOpenObject(a, it->objectId(), AcDb::kForRead) == Acad::eOk) {
      out.push_back(tvx_wide_to_utf8(a->textStringConst()) + " @" + hctest::P(a->position()));
      a->close();
    }
  }
  delete it;
  ref->close();
  return out;
}
}  // namespace

TEST_F(HostCmdTest, InsertAsksForAttributesAsAttreqSays) {
  MakeTagBlock();
  // ATTREQ 1: the prompt of the definition; "" keeps the default.
  ASSERT_EQ(Cmd({L".-INSERT", L"TAG", L"S", 1.0, L"R", 0.0, L"10,0", L""}), RTNORM);
  EXPECT_EQ(LastAttributes(), std::vector<std::string>{"1 @10,1,0"});
  resbuf lp{};
  acedGetVar(L"LASTPOINT", &lp);
  EXPECT_EQ(hctest::P(AcGePoint3d(lp.resval.rpoint[0], lp.resval.rpoint[1], lp.resval.rpoint[2])), "10,0,0");
  tvx_transcript_clear();
  ASSERT_EQ(Run(L"-INSERT TAG 0,5 2 2 0 A-7\n"), RTNORM);
  EXPECT_EQ(LastAttributes(), std::vector<std::string>{"A-7 @0,7,0"});
  EXPECT_NE(Transcript().find("番号 <1>: "), std::string::npos) << Transcript();
  // ATTREQ 0: the defaults without a question.
  Run(L"ATTREQ 0\n-INSERT TAG 0,9 1 1 0\n");
  EXPECT_EQ(LastAttributes(), std::vector<std::string>{"1 @0,10,0"});
  EXPECT_TRUE(tvx_cmdnames().empty());
  // Esc at the attribute prompt: nothing inserted.
  Run(L"ATTREQ 1\n");
  std::vector<std::string> before = Drawing();
  Run(L"-INSERT TAG 0,20 1 1 0\n>> esc\n");
  EXPECT_EQ(Drawing(), before);
  EXPECT_EQ(SavedAndReloaded(), before);
}

TEST_F(HostCmdTest, ModulesHearOfSavesThatHappened) {
  const char* dir = std::getenv("TVX_TESTBIN_DIR");
  tvx_add_module_search_dir((dir ? std::string(dir) : tvxtest::BinDir() + "/../testbin").c_str());
  if (acedArxLoad(L"TvxTestPlugin") != RTNORM) GTEST_SKIP() << "the test plug-in is not built";
  auto saves = [] {
    auto fn = reinterpret_cast<const wchar_t* (*)()>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"TvxTestPlugin.arx"), "TvxTest_MessageLog")));
    std::wstring all = fn ? fn() : L"";
    int n = 0;
    for (size_t at = all.find(L"save:"); at != std::wstring::npos; at = all.find(L"save:", at + 1)) ++n;
    return n;
  };
  Run(L"FILEDIA 0\nCIRCLE 0,0 1\n");
  ASSERT_EQ(Cmd({L".SAVEAS", L"2018", Win("m")}), RTNORM);
  EXPECT_EQ(saves(), 1);
  // Answered "N", cancelled or refused: no message.
  Cmd({L".SAVEAS", L"2018", Win("m"), L"N"});
  tvx_events_clear();
  Cmd({L".SAVEAS", L"2018"});
  Cmd({L"QSAVE"});
  EXPECT_EQ(saves(), 2);
  acedArxUnload(L"TvxTestPlugin");
}

namespace {
// A program driving the host's dialog, one step per timer tick: find the dialog by its title under
// the main frame, type the folder into the file-name box and confirm, wait for the folder box to
// show the folder, type the name and confirm.
int g_step = 0;
std::string g_problem;
std::wstring g_folder;
std::wstring WindowText(HWND h) {
  wchar_t buf[256] = L"";
  GetWindowTextW(h, buf, 256);
  return buf;
}
void DriverTick(HWND, UINT, UINT_PTR, DWORD) {
  HWND dlg = FindWindowW(nullptr, L"ﾌｧｲﾙを選択");
  if (!dlg) return;
  HWND edit = GetDlgItem(dlg, 1152), folder = GetDlgItem(dlg, 1137), ok = GetDlgItem(dlg, 1);
  wchar_t cls[64] = L"";
  if (!edit || !folder || !ok || GetParent(dlg) != tvx_host_windows().mainFrame ||
      (GetClassNameW(edit, cls, 64), std::wstring(cls) != L"Edit")) {
    g_problem = "the dialog's controls were not found";
    return;
  }
  if (g_step == 0) {
    SetWindowTextW(edit, g_folder.c_str());
    PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(1, BN_CLICKED), reinterpret_cast<LPARAM>(ok));
    g_step = 1;
  } else if (g_step == 1 && WindowText(folder) == L"dwgs") {
    SetWindowTextW(edit, L"target.dwg");
    PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(1, BN_CLICKED), reinterpret_cast<LPARAM>(ok));
    g_step = 2;
  }
}
}  // namespace

TEST_F(HostCmdTest, OpenDialogCanBeDrivenThroughItsControls) {
  Run(L"CIRCLE 1,2 3\n");
  mkdir((tvxtest::SandboxDir() + "/dwgs").c_str(), 0755);
  ASSERT_EQ(hctest::Db()->saveAs(Win("dwgs/target.dwg").c_str()), Acad::eOk);
  g_folder = Win("dwgs");
  UINT_PTR timer = SetTimer(tvx_host_windows().mainFrame, 77, 10, DriverTick);
  size_t docs = tvx_documents().size();
  std::wstring script = L"open\n";
  for (int i = 0; i < 20; ++i) script += L">> wait 20\n";
  Run(script);
  KillTimer(tvx_host_windows().mainFrame, timer);
  EXPECT_EQ(g_problem, "");
  EXPECT_EQ(g_step, 2);
  EXPECT_EQ(tvx_documents().size(), docs + 1) << Transcript();
  EXPECT_EQ(std::wstring(acDocManager->curDocument()->fileName()), Win("dwgs/target.dwg"));
}
