#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ed/app_exit.h"
#include "ed/ed.h"
#include "mfc/host_windows.h"
#include "test_support.h"

namespace {
struct DocRecorder : AcApDocManagerReactor {
  std::vector<std::wstring> events;
  static std::wstring Name(AcApDocument* d) { return d ? d->docTitle() : L"null"; }
  void documentCreated(AcApDocument* d) override { events.push_back(L"created " + Name(d)); }
  void documentToBeDestroyed(AcApDocument* d) override { events.push_back(L"toBeDestroyed " + Name(d)); }
  void documentToBeActivated(AcApDocument* d) override { events.push_back(L"toBeActivated " + Name(d)); }
  void documentActivated(AcApDocument* d) override { events.push_back(L"activated " + Name(d)); }
  void documentBecameCurrent(AcApDocument* d) override { events.push_back(L"current " + Name(d)); }
};

struct Counter {
  int value = 0;
  static int alive;
  Counter() { ++alive; }
  ~Counter() { --alive; }
};
int Counter::alive = 0;
}  // namespace

TEST(Documents, ReactorsSeeOpenSwitchAndCloseInOrder) {
  DocRecorder rec;
  acDocManager->addReactor(&rec);
  AcApDocument* a = tvx_doc_new();
  AcApDocument* b = tvx_doc_new();
  acDocManager->activateDocument(a);
  tvx_doc_close(a);
  tvx_doc_close(b);
  acDocManager->removeReactor(&rec);
  // A document becomes current once when it is activated (not again while it stays current).
  std::vector<std::wstring> expected = {L"created Drawing1.dwg",
                                        L"toBeActivated Drawing1.dwg",
                                        L"current Drawing1.dwg",
                                        L"activated Drawing1.dwg",
                                        L"created Drawing2.dwg",
                                        L"toBeActivated Drawing2.dwg",
                                        L"current Drawing2.dwg",
                                        L"activated Drawing2.dwg",
                                        L"toBeActivated Drawing1.dwg",
                                        L"current Drawing1.dwg",
                                        L"activated Drawing1.dwg",
                                        L"toBeDestroyed Drawing1.dwg",
                                        L"toBeActivated Drawing2.dwg",
                                        L"current Drawing2.dwg",
                                        L"activated Drawing2.dwg",
                                        L"toBeDestroyed Drawing2.dwg",
                                        L"activated null"};
  EXPECT_EQ(rec.events, expected);
  EXPECT_EQ(acDocManager->documentCount(), 0);
  EXPECT_EQ(acDocManager->curDocument(), nullptr);
}

TEST(Documents, CurrentActiveIterationAndLocks) {
  AcApDocument* a = tvx_doc_new();
  AcApDocument* b = tvx_doc_new();
  EXPECT_EQ(acDocManager->curDocument(), b);
  EXPECT_EQ(acDocManager->mdiActiveDocument(), b);
  EXPECT_EQ(acDocManager->setCurDocument(a), Acad::eOk);
  EXPECT_EQ(acDocManager->curDocument(), a);
  EXPECT_EQ(acDocManager->mdiActiveDocument(), b);  // current without activation
  std::vector<AcApDocument*> seen;
  AcApDocumentIterator* it = acDocManager->newAcApDocumentIterator();
  for (; !it->done(); it->step()) seen.push_back(it->document());
  delete it;
  EXPECT_EQ(seen, (std::vector<AcApDocument*>{a, b}));
  EXPECT_EQ(acDocManager->document(a->database()), a);
  EXPECT_EQ(acDocManager->lockDocument(a, AcAp::kWrite), Acad::eOk);
  EXPECT_EQ(a->myLockMode(), AcAp::kWrite);
  EXPECT_EQ(acDocManager->unlockDocument(a), Acad::eOk);
  EXPECT_EQ(acDocManager->unlockDocument(a), Acad::eNotApplicable);
  EXPECT_EQ(acDocManager->setCurDocument(nullptr), Acad::eInvalidInput);
}

TEST(Documents, PerDocumentDataIsCreatedOnFirstUseAndErasedOnClose) {
  AcApDocument* a = tvx_doc_new();
  AcApDocument* b = tvx_doc_new();
  {
    AcApDataManager<Counter> data;
    EXPECT_EQ(Counter::alive, 0);
    data.docData(a).value = 5;
    EXPECT_EQ(Counter::alive, 1);
    EXPECT_EQ(data.docData(a).value, 5);
    EXPECT_EQ(data.docData(b).value, 0);
    EXPECT_EQ(Counter::alive, 2);
    tvx_doc_close(a);
    EXPECT_EQ(Counter::alive, 1);
  }
  EXPECT_EQ(Counter::alive, 0);  // the manager's end erases the rest
}

TEST(Documents, OpeningAMissingFileFailsWithAMessage) {
  std::wstring error;
  EXPECT_EQ(tvx_doc_open(L"C:\\no\\such\\drawing.dxf", &error), nullptr);
  EXPECT_NE(error.find(L"drawing.dxf"), std::wstring::npos);
  EXPECT_EQ(acDocManager->documentCount(), 0);
}

namespace {
std::vector<HWND> g_filtered;
bool RecordTarget(MSG* m) {
  g_filtered.push_back(m->hwnd);
  return false;
}
}  // namespace

TEST(Documents, EachDocumentHasItsWindowWithTheDrawingViewFromOpenToClose) {
  const TvxHostWindows& host = tvx_host_windows();
  AcApDocument* a = tvx_doc_new();
  AcApDocument* b = tvx_doc_new();
  HWND wa = a->window(), wb = b->window();
  ASSERT_NE(wa, nullptr);
  ASSERT_NE(wb, nullptr);
  EXPECT_NE(wa, wb);
  for (AcApDocument* d : {a, b}) {
    EXPECT_EQ(GetParent(d->window()), host.mdiClient) << d->docTitle();
    EXPECT_EQ(tvx_window_text(d->window()), d->docTitle());
    HWND view = tvx_drawing_view(d->window());
    ASSERT_NE(view, nullptr) << d->docTitle();
    EXPECT_EQ(GetParent(view), d->window());
    RECT rc;
    GetClientRect(view, &rc);
    EXPECT_EQ(rc.right, 1600);
    EXPECT_EQ(rc.bottom, 900);
  }
  // The newest document is in front.
  EXPECT_EQ(tvx_active_document_window(), wb);
  EXPECT_EQ(adsw_acadDocWnd(), tvx_drawing_view(wb));
  EXPECT_EQ(acedGetAcadDwgView()->m_hWnd, tvx_drawing_view(wb));
  // Activation brings the window to the front; making a document current alone does not.
  ASSERT_EQ(acDocManager->activateDocument(a), Acad::eOk);
  EXPECT_EQ(tvx_active_document_window(), wa);
  EXPECT_EQ(GetWindow(host.mdiClient, GW_CHILD), wa);
  ASSERT_EQ(acDocManager->setCurDocument(b), Acad::eOk);
  EXPECT_EQ(tvx_active_document_window(), wa);
  ASSERT_EQ(acDocManager->setCurDocument(b, AcAp::kNone, true), Acad::eOk);
  EXPECT_EQ(tvx_active_document_window(), wb);
  // Closing destroys the window and the view; the remaining document comes to the front.
  HWND viewB = tvx_drawing_view(wb);
  tvx_doc_close(b);
  EXPECT_FALSE(IsWindow(wb));
  EXPECT_FALSE(IsWindow(viewB));
  EXPECT_EQ(tvx_active_document_window(), wa);
  tvx_doc_close(a);
  EXPECT_FALSE(IsWindow(wa));
  EXPECT_EQ(tvx_active_document_window(), nullptr);
  EXPECT_EQ(adsw_acadDocWnd(), nullptr);
}

TEST(Documents, SavingUnderANewNameRetitlesTheWindow) {
  AcApDocument* doc = tvx_doc_new();
  std::string posix = tvxtest::SandboxDir() + "/part.dxf";
  std::wstring path(posix.begin(), posix.end());
  ASSERT_TRUE(tvx_doc_save(doc, path));
  EXPECT_EQ(tvx_window_text(doc->window()), L"part.dxf");
  tvx_doc_close(doc);
}

TEST(Documents, PointerAndKeyDirectivesGoToTheDrawingViewInFront) {
  AcApDocument* a = tvx_doc_new();
  AcApDocument* b = tvx_doc_new();
  ASSERT_TRUE(acedRegisterFilterWinMsg(RecordTarget));
  auto run = [](const wchar_t* line) {
    TvxDirective d;
    EXPECT_TRUE(tvx_parse_directive(line, &d)) << line;
    g_filtered.clear();
    tvx_events_dispatch(d);
    return g_filtered;
  };
  for (AcApDocument* front : {b, a}) {
    acDocManager->activateDocument(front);
    HWND view = tvx_drawing_view(front->window());
    ASSERT_NE(view, nullptr);
    for (const wchar_t* line :
         {L">> move 1,1", L">> click left 2,2", L">> key press a", L">> key press esc"}) {
      std::vector<HWND> targets = run(line);
      ASSERT_FALSE(targets.empty()) << line;
      for (HWND h : targets) EXPECT_EQ(h, view) << line;
    }
  }
  acedRemoveFilterWinMsg(RecordTarget);
  tvx_doc_close(a);
  tvx_doc_close(b);
}

// A quit ends the session as the host's exit does: the next session numbers its drawings anew.
TEST(Documents, NumberingStartsAgainAfterTheApplicationQuits) {
  tvx_app_start();
  AcApDocument* a = tvx_doc_new();
  ASSERT_NE(a, nullptr);
  std::wstring first = a->docTitle();
  ASSERT_NE(tvx_doc_new(), nullptr);
  tvx_app_quit();
  tvx_app_start();
  AcApDocument* again = tvx_doc_new();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(std::wstring(again->docTitle()), first);
  tvx_app_quit();
}

// The quit of a program about to exit may leave the drawings' memory to the exit, but whoever
// watches a database or one of its objects still hears it go, and nothing of the session is left
// current.
TEST(Documents, QuitBeforeExitStillEndsEveryDatabase) {
  struct Goodbyes : AcDbDatabaseReactor {
    int count = 0;
    void goodbye(const AcDbDatabase*) override { ++count; }
  } watch;
  struct ObjectGoodbyes : AcDbObjectReactor {
    int count = 0;
    void goodbye(const AcDbObject*) override { ++count; }
  } objectWatch;
  tvx_app_start();
  AcApDocument* a = tvx_doc_new();
  ASSERT_NE(a, nullptr);
  a->database()->addReactor(&watch);
  acdbHostApplicationServices()->setWorkingDatabase(a->database());
  AcDbBlockTableRecord* space = nullptr;
  ASSERT_EQ(acdbOpenObject(space, a->database()->currentSpaceId(), AcDb::kForWrite), Acad::eOk);
  auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0));
  ASSERT_EQ(space->appendAcDbEntity(line), Acad::eOk);
  line->addReactor(&objectWatch);
  line->close();
  space->close();
  tvx_app_quit_before_exit();
  EXPECT_EQ(watch.count, 1);
  EXPECT_EQ(objectWatch.count, 1);
  EXPECT_TRUE(tvx_documents().empty());
  EXPECT_EQ(acdbHostApplicationServices()->workingDatabase(), nullptr);
  tvx_app_start();
  ASSERT_NE(tvx_doc_new(), nullptr);
  tvx_app_quit();
}
