// The per-document records and the document reactor that keeps them.
#include "cmddlg.h"
#include "cmdline.h"
#include "gui_app.h"
#include "gui_commands.h"
#include "gui_watch.h"
#include "tvx_numeric.h"
#include "tvx_settings.h"

namespace {

// Owned here: Tvx_CreateReactors makes it and Tvx_RemoveReactors deletes it and sets it back to
// null, so whoever gets it from Tvx_GetDocReactor has to test it first.
CDocReactor* g_pDocReactor = nullptr;

// The value sits in a different member of the result union for a long than for a short, so the
// type is tested first. A failed read gives 0, the same as no object snap set.
int ReadOsmode() {
  resbuf rb{};
  if (acedGetVar(L"OSMODE", &rb) != RTNORM) return 0;
  return rb.restype == RTLONG ? static_cast<int>(rb.resval.rlong) : rb.resval.rint;
}

// The document's own copy of the user's object snap, put back into the host.
void OsmodeStep() {
  int osmode = ReadOsmode();
  Tvx_SetCfgCurInt(L"TvxOsmodeType", osmode);
  Tvx_SetOsmode(osmode);
}

}  // namespace

CCheckData::CCheckData(AcApDocument* doc) : m_pDoc(doc) {
  m_scaleList.Add(L"DwgScale");
}

CCheckData::~CCheckData() {
  DropExtSel();
}

void CCheckData::DropExtSel() {
  if (!m_pExtSel) return;
  // The reactor is detached only while the document manager still maps the database back to this
  // document. The object itself is deleted either way, and the null pointer makes a second call,
  // such as Reset followed by the destructor, harmless.
  if (m_pDoc && acDocManager->document(m_pDoc->database()) == m_pDoc)
    m_pDoc->inputPointManager()->removeInputContextReactor(m_pExtSel);
  delete m_pExtSel;
  m_pExtSel = nullptr;
}

// The selection reactor goes with the command it was made for, so none stays on the document.
void CCheckData::Reset() {
  m_nRow = -1;
  m_bScaleTools = 0;
  m_nMode = 0;
  // -1 means the document has no choice of its own, and documentToBeActivated then goes by the
  // command line's m_nStay.
  m_nBarState = -1;
  m_strCommand.Empty();
  m_strLisp.Empty();
  DropExtSel();
}

CDocReactor::~CDocReactor() {
  ClearRecords();
}

void CDocReactor::ClearRecords() {
  // The editor reactor only borrows its record, so its pointer is cleared before the records are
  // deleted.
  if (m_pEditor) m_pEditor->m_pRecord = nullptr;
  for (CCheckData* rec : m_records) delete rec;
  m_records.clear();
  m_nCurrent = -1;
}

int CDocReactor::FindDoc(AcApDocument* doc) const {
  for (size_t i = 0; i < m_records.size(); ++i)
    if (m_records[i]->m_pDoc == doc) return static_cast<int>(i);
  return -1;
}

// Finds or creates, so a document never gets two records. A new one goes to the end: with two
// records present the third document gets index 2. An index holds only until an earlier record is
// erased.
int CDocReactor::GetDocData(AcApDocument* doc) {
  int index = FindDoc(doc);
  if (index >= 0) return index;
  m_records.push_back(new CCheckData(doc));
  OsmodeStep();
  return static_cast<int>(m_records.size()) - 1;
}

// Out-of-range indexes give null, so the -1 of FindDoc may be passed straight in.
CCheckData* CDocReactor::Record(int index) const {
  return index >= 0 && index < RecordCount() ? m_records[index] : nullptr;
}

void CDocReactor::documentCreated(AcApDocument* doc) {
  GetDocData(doc);
  OsmodeStep();
}

void CDocReactor::documentToBeDestroyed(AcApDocument* doc) {
  int index = FindDoc(doc);
  if (index >= 0) {
    CCheckData* rec = m_records[index];
    // The editor reactor must let go of this record before it is deleted below.
    if (m_pEditor && m_pEditor->m_pRecord == rec) m_pEditor->m_pRecord = nullptr;
    m_records.erase(m_records.begin() + index);
    delete rec;
    // Erasing moves later records down by one, so the current index has to follow: with 2 current,
    // destroying record 0 makes it 1, and destroying record 2 itself leaves -1.
    if (m_nCurrent == index)
      m_nCurrent = -1;
    else if (m_nCurrent > index)
      --m_nCurrent;
  }
  // A later document could be allocated at the same address and would then be taken for the one
  // already activated.
  if (m_pLastActivated == doc) m_pLastActivated = nullptr;
  if (CCapWnd* cap = Tvx_GetCmdLine()) cap->RemoveDocBar(doc);
  Tvx_RemoveDocCmdDlg(doc);
}

void CDocReactor::documentToBeActivated(AcApDocument* doc) {
#ifdef TVX_GUI_TABBAR
  // The tab bar shows the dialog of the document coming to the front.
  Tvx_CmdDlgDocBecameCurrent(doc);
#endif
  CCapWnd* cap = Tvx_GetCmdLine();
  // Activating the same document again changes nothing while m_nPlace is 0. A null document gets
  // past this test and hides the bars of all documents.
  if (!cap || (doc && doc == m_pLastActivated && cap->m_nPlace == 0)) return;
  if (!doc) {
    for (INT_PTR i = 0; i < cap->m_bars.GetSize(); ++i) {
      CMyBar* bar = cap->m_bars.GetAt(i)->pBar;
      if (bar && bar->GetSafeHwnd()) bar->ShowWindow(SW_HIDE);
    }
    return;
  }
  m_pLastActivated = doc;
  m_nCurrent = FindDoc(doc);
  if (m_nCurrent < 0) {
    m_nCurrent = GetDocData(doc);
    return;
  }
  CCheckData* rec = m_records[m_nCurrent];
  if (m_pEditor) m_pEditor->m_pRecord = rec;
  if (!Tvx_DrnSavePending()) {
    CDlgInfo* info = cap->GetDocInfo(doc);
    if (!info) {
      cap->AddDocBar(doc, kPanelDefault, cap->m_nStay);
      info = cap->GetDocInfo(doc);
    }
    // An entry can exist before its window does. The window is created on first activation, ahead
    // of the show and focus steps that need its handle.
    if (info && info->pBar && !info->pBar->GetSafeHwnd()) {
      info->pBar->CreateBar(cap, info->pBar->m_nPanel, cap->m_nStay);
      info->pBar->PostMessage(WM_USER + 4);
    }
    // The document's own state wins: 1 shows the bar and 0 hides it whatever m_nStay says, while
    // -1 shows it only if m_nStay is 1.
    bool show = rec->m_nBarState == 1 || (rec->m_nBarState == -1 && cap->m_nStay == 1);
    cap->ShowDocBar(show ? doc : nullptr);
    if (cap->m_nPlace == 0 && info && info->pBar && info->pBar->GetSafeHwnd()) {
      info->pBar->FocusEdit()->SetFocus();
      if (CMDIFrameWnd* frame = acedGetAcadFrame()) frame->SetFocus();
    }
    if (info && info->pBar && info->pBar->GetSafeHwnd())
      info->pBar->CheckDlgButton(4005, cap->m_nCoordAuto ? BST_CHECKED : BST_UNCHECKED);
  }
}

void CDocReactor::documentActivated(AcApDocument* doc) {
  if (doc) Tvx_App().UpdateToolbars(doc);
#ifdef TVX_GUI_TABBAR
  // Without a tool box only the drawing-aid step remains.
  if (doc) OsmodeStep();
  return;
#endif
  // Set first and cleared only once a document is known, so a call with null leaves the mark at 1
  // and the tool box disabled and hidden.
  Tvx_SetToolBoxHiddenMark(1);
  CMyWindow* box = CMyWindow::Exists() ? CMyWindow::Get() : nullptr;
  if (!doc) {
    if (box && box->GetSafeHwnd()) {
      box->EnableWindow(FALSE);
      box->ShowWindow(SW_HIDE);
    }
    return;
  }
  Tvx_SetToolBoxHiddenMark(0);
  // The tool box shows the command dialog of the document now current (the host makes it current
  // only after the activation notice).
  Tvx_CmdDlgDocBecameCurrent(doc);
  if (box && box->GetSafeHwnd()) {
    box->EnableWindow(TRUE);
    box->ShowWindow(SW_SHOW);
  }
  OsmodeStep();
}

CDocReactor* Tvx_GetDocReactor() {
  return g_pDocReactor;
}

// Both halves test for what already exists, so a repeated call adds no second reactor.
void Tvx_CreateReactors() {
  if (!g_pDocReactor) {
    g_pDocReactor = new CDocReactor();
    // Read before the loop below, because each new record there runs the object-snap step, which
    // sets the host's value.
    int osmode = ReadOsmode();
    Tvx_SetCfgCurInt(L"TvxOsmodeType", osmode);
    Tvx_SetCfgCurInt(L"RealOsmodeValue", osmode);
    AcApDocumentIterator* it = acDocManager->newAcApDocumentIterator();
    // Documents already open get their records here, since the reactor is attached only afterwards
    // and would not hear of their creation.
    for (; it && !it->done(); it->step()) g_pDocReactor->GetDocData(it->document());
    delete it;
    acDocManager->addReactor(g_pDocReactor);
  }
  if (!g_pDocReactor->m_pEditor) {
    auto* editor = new CCheckMode(g_pDocReactor);
    g_pDocReactor->m_pEditor = editor;
    acedEditor->addReactor(editor);
    int index = g_pDocReactor->FindDoc(acDocManager->curDocument());
    // When the current document has no record, the editor starts with the first one, or with null
    // if there are none, while m_nCurrent stays -1.
    editor->m_pRecord = g_pDocReactor->Record(index >= 0 ? index : 0);
    g_pDocReactor->m_nCurrent = index;
  }
}

void Tvx_RemoveReactors() {
  if (!g_pDocReactor || !acedEditor) return;
  // Runs while the editor reactor still exists, so that its borrowed record pointer is cleared
  // too. Each reactor is then taken off the host before it is deleted, as the host would otherwise
  // call into freed memory.
  g_pDocReactor->ClearRecords();
  if (CCheckMode* editor = g_pDocReactor->m_pEditor) {
    acedEditor->removeReactor(editor);
    delete editor;
    g_pDocReactor->m_pEditor = nullptr;
  }
  acDocManager->removeReactor(g_pDocReactor);
  delete g_pDocReactor;
  g_pDocReactor = nullptr;
}
