// Inserting one drawing into another tells the editor's reactors (otherInsert), whether a command
// or a module's code does it.
#include "hostcmds_fixture.h"

using namespace hctest;

namespace {
struct InsertLog : AcEditorReactor {
  int count = 0;
  AcDbDatabase* to = nullptr;
  AcDbDatabase* from = nullptr;
  void otherInsert(AcDbDatabase* t, AcDbIdMapping&, AcDbDatabase* f) override {
    ++count;
    to = t;
    from = f;
  }
};
}  // namespace

TEST_F(HostCmdTest, InsertingADrawingIsHeardAsOtherInsert) {
  std::wstring file = tvx_from_utf8(tvxtest::SandboxDir() + "/part.dwg");
  {
    AcDbDatabase part(true, false);
    AcDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(acdbOpenObject(ms, part.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(5, 0, 0));
    ms->appendAcDbEntity(line);
    line->close();
    ms->close();
    ASSERT_EQ(part.saveAs(file.c_str()), Acad::eOk);
  }
  InsertLog log;
  acedEditor->addReactor(&log);
  Run(L"-INSERT \"" + tvx_to_windows(tvx_to_posix(file)) + L"\" 10,10 1 1 0\n");
  EXPECT_EQ(log.count, 1);
  EXPECT_EQ(log.to, Db());
  EXPECT_NE(log.from, nullptr);
  // A module inserting through the database is heard too.
  AcDbDatabase src(true, false);
  AcDbObjectId block;
  EXPECT_EQ(Db()->insert(block, L"FROMCODE", &src), Acad::eOk);
  EXPECT_EQ(log.count, 2);
  EXPECT_EQ(log.from, &src);
  acedEditor->removeReactor(&log);
  EXPECT_EQ(Drawing(), std::vector<std::string>{"INSERT part 10,10,0 s=1,1,1 rot=0 [0 256 ByLayer]"});
}

TEST_F(HostCmdTest, SaveAsRetitlesTheDocumentWindow) {
  std::wstring path = tvx_to_windows(tvxtest::SandboxDir() + "/renamed.dwg");
  Run(L"CIRCLE 0,0 5\nSAVEAS 2018 \"" + path + L"\"\n");
  HWND w = acDocManager->curDocument()->window();
  ASSERT_NE(w, nullptr);
  wchar_t title[256] = L"";
  GetWindowTextW(w, title, 256);
  EXPECT_STREQ(title, L"renamed.dwg");
}

namespace {
// Asks a question when -INSERT ends, as a module watching inserts does, and types a LISP call for
// later: the notification itself may run no command.
struct AskAfterInsert : AcEditorReactor {
  std::wstring answer;
  std::wstring namesWhenTyped;
  void commandEnded(const ACHAR* name) override {
    if (std::wstring(name) != L"-INSERT") return;
    wchar_t buf[80] = L"";
    if (acedGetString(0, L"\nAdjust? <N>: ", buf) == RTNORM) answer = buf;
    const wchar_t text[] = L"(command \"CIRCLE\" \"0,0\" \"2\")\n";
    COPYDATASTRUCT data{1, static_cast<DWORD>(sizeof text), const_cast<wchar_t*>(text)};
    SendMessageW(adsw_acadMainWnd(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
    namesWhenTyped = tvx_cmdnames();
  }
  void lispWillStart(const ACHAR*) override { cmdnamesAtLisp = tvx_cmdnames(); }
  std::wstring cmdnamesAtLisp = L"<not run>";
};
}  // namespace

TEST_F(HostCmdTest, InputAskedWhenAnInsertEndsTakesTheNextAnswerAndTypedTextRunsAfterIt) {
  std::wstring file = tvx_from_utf8(tvxtest::SandboxDir() + "/part.dwg");
  {
    AcDbDatabase part(true, false);
    ASSERT_EQ(part.saveAs(file.c_str()), Acad::eOk);
  }
  AskAfterInsert ask;
  acedEditor->addReactor(&ask);
  Run(L"-INSERT \"" + tvx_to_windows(tvx_to_posix(file)) + L"\" 0,0 1 1 0\nY\nLINE 0,0 1,1\n\n");
  acedEditor->removeReactor(&ask);
  EXPECT_EQ(ask.answer, L"Y");
  EXPECT_EQ(ask.namesWhenTyped, L"-INSERT");
  // The typed call ran at the command prompt, with no command running, before the next line.
  EXPECT_EQ(ask.cmdnamesAtLisp, L"");
  EXPECT_EQ(Drawing(), (std::vector<std::string>{"INSERT part 0,0,0 s=1,1,1 rot=0 [0 256 ByLayer]",
                                                 "CIRCLE 0,0,0 r=2 [0 256 ByLayer]",
                                                 "LINE 0,0,0 1,1,0 [0 256 ByLayer]"}));
}
