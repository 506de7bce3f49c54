// The files of open drawings: held open while a document has them, WRITESTAT of a read-only
// document, the open dialog of the document manager, and documents opened by a session command.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host.h"
#include "test_support.h"
#include "tvx_numeric.h"

namespace {

namespace fs = std::filesystem;

class DrawingFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_events_clear();
    tvx_app_start();
    ASSERT_NE(tvx_doc_new(), nullptr);
    dir_ = tvxtest::SandboxDir() + "/dwgfiles";
    fs::create_directories(dir_);
    tvx_transcript_clear();
  }
  void TearDown() override { tvx_app_quit(); }
  std::wstring Drawing(const std::string& name) {
    AcDbDatabase db(true, true);
    std::wstring path = tvx_to_windows(dir_ + "/" + name);
    EXPECT_EQ(db.saveAs(path.c_str(), false), Acad::eOk);
    return path;
  }
  static bool CanOpen(const std::wstring& path, DWORD access, DWORD share) {
    HANDLE h = CreateFileW(path.c_str(), access, share, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    CloseHandle(h);
    return true;
  }
  static int WriteStat() {
    resbuf rb{};
    EXPECT_EQ(acedGetVar(L"WRITESTAT", &rb), RTNORM);
    return rb.resval.rint;
  }
  std::string dir_;
};

TEST_F(DrawingFiles, OpenDrawingIsHeldUntilItsDocumentCloses) {
  std::wstring path = Drawing("held.dwg");
  AcApDocument* doc = tvx_doc_open(path);
  ASSERT_NE(doc, nullptr);
  EXPECT_FALSE(CanOpen(path, GENERIC_READ | GENERIC_WRITE, 0));
  EXPECT_FALSE(CanOpen(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE));
  EXPECT_TRUE(CanOpen(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE));
  EXPECT_TRUE(CanOpen(path, 0, 0));  // attributes only
  // Its own saves still work, and the file they wrote is held again.
  ASSERT_TRUE(tvx_doc_save(doc, path));
  EXPECT_FALSE(CanOpen(path, GENERIC_READ | GENERIC_WRITE, 0));
  std::wstring other = tvx_to_windows(dir_ + "/other.dwg");
  ASSERT_TRUE(tvx_doc_save(doc, other));
  EXPECT_TRUE(CanOpen(path, GENERIC_READ | GENERIC_WRITE, 0));
  EXPECT_FALSE(CanOpen(other, GENERIC_READ | GENERIC_WRITE, 0));
  acDocManager->setCurDocument(doc);
  tvx_events_push(L"._QSAVE");
  EXPECT_EQ(tvx_command_loop(), RTNORM) << tvx_to_utf8(tvx_transcript());
  EXPECT_FALSE(CanOpen(other, GENERIC_READ | GENERIC_WRITE, 0));
  tvx_doc_close(doc);
  EXPECT_TRUE(CanOpen(other, GENERIC_READ | GENERIC_WRITE, 0));
}

TEST_F(DrawingFiles, WriteStatIsZeroForADocumentOpenedReadOnly) {
  EXPECT_EQ(WriteStat(), 1);
  std::wstring path = Drawing("ro.dwg");
  chmod((dir_ + "/ro.dwg").c_str(), 0444);
  tvx_events_push(L"OPEN\n" + path + L"\nY");
  EXPECT_EQ(tvx_command_loop(), RTNORM) << tvx_to_utf8(tvx_transcript());
  ASSERT_TRUE(acDocManager->curDocument()->isReadOnly());
  EXPECT_EQ(WriteStat(), 0);
  Drawing("rw.dwg");
  ASSERT_NE(tvx_doc_open(tvx_to_windows(dir_ + "/rw.dwg")), nullptr);
  EXPECT_EQ(WriteStat(), 1);
}

TEST_F(DrawingFiles, PromptOpenDocumentShowsTheHostsOpenDialog) {
  std::wstring path = Drawing("chosen.dwg");
  int before = acDocManager->documentCount();
  tvx_events_push(L">> file " + path);
  EXPECT_EQ(acDocManager->appContextPromptOpenDocument(), Acad::eOk);
  EXPECT_EQ(acDocManager->documentCount(), before + 1);
  EXPECT_EQ(std::wstring(acDocManager->curDocument()->fileName()), path);
  EXPECT_NE(tvx_transcript().find(L"[UI] ﾌｧｲﾙを選択: " + path), std::wstring::npos) << tvx_to_utf8(tvx_transcript());
  tvx_events_push(L">> cancel");
  EXPECT_EQ(acDocManager->appContextPromptOpenDocument(), Acad::eOk);
  EXPECT_EQ(acDocManager->documentCount(), before + 1);
}

// A session command opens several drawings one after the other, waiting between them.
std::vector<std::wstring> g_toOpen;
void OpenAll() {
  for (const std::wstring& p : g_toOpen) {
    acDocManager->appContextOpenDocument(p.c_str());
    Tvx_WaitPumping(200);
  }
}

struct CreatedAt : AcApDocManagerReactor {
  std::vector<std::pair<std::wstring, DWORD>> seen;
  void documentCreated(AcApDocument* d) override { seen.emplace_back(d->docTitle(), GetTickCount()); }
};

TEST_F(DrawingFiles, SessionCommandOpensDocumentsWhileItRuns) {
  g_toOpen = {Drawing("a.dwg"), Drawing("b.dwg"), Drawing("c.dwg")};
  ASSERT_EQ(acedRegCmds->addCommand(L"TESTS", L"OPENALL", L"OPENALL", ACRX_CMD_SESSION, &OpenAll), Acad::eOk);
  CreatedAt rec;
  acDocManager->addReactor(&rec);
  tvx_events_push(L"OPENALL");
  EXPECT_EQ(tvx_command_loop(), RTNORM) << tvx_to_utf8(tvx_transcript());
  acDocManager->removeReactor(&rec);
  acedRegCmds->removeGroup(L"TESTS");
  ASSERT_EQ(rec.seen.size(), 3u);
  EXPECT_EQ(rec.seen[0].first, L"a.dwg");
  EXPECT_EQ(rec.seen[2].first, L"c.dwg");
  EXPECT_EQ(rec.seen[1].second - rec.seen[0].second, 200u);
  EXPECT_EQ(rec.seen[2].second - rec.seen[1].second, 200u);
  EXPECT_EQ(acDocManager->documentCount(), 4);
}

}  // namespace
