#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ed/ed.h"

namespace {
struct DocRecorder : AcApDocManagerReactor {
  std::vector<std::wstring> events;
  static std::wstring Name(AcApDocument* d) { return d ? d->docTitle() : L"null"; }
  void documentCreated(AcApDocument* d) override { events.push_back(L"created " + Name(d)); }
  void documentToBeDestroyed(AcApDocument* d) override { events.push_back(L"toBeDestroyed " + Name(d)); }
  void documentToBeActivated(AcApDocument* d) override { events.push_back(L"toBeActivated " + Name(d)); }
  void documentActivated(AcApDocument* d) override { events.push_back(L"activated " + Name(d)); }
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
  std::vector<std::wstring> expected = {L"created Drawing1.dwg",
                                        L"toBeActivated Drawing1.dwg",
                                        L"activated Drawing1.dwg",
                                        L"created Drawing2.dwg",
                                        L"toBeActivated Drawing2.dwg",
                                        L"activated Drawing2.dwg",
                                        L"toBeActivated Drawing1.dwg",
                                        L"activated Drawing1.dwg",
                                        L"toBeDestroyed Drawing1.dwg",
                                        L"toBeActivated Drawing2.dwg",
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
