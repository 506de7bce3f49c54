/*
 * Keeps a record and a settings map for each open document, plus one common map at the front of
 * m_maps. The document callbacks add and drop these as documents come and go, and a small stack in
 * each record remembers the running selection work. Tvx_HubInitialize must load the common map
 * before it adds documents, because their defaults are derived from it.
 */
#include "doc_reactor.h"

#include "cfg_defaults.h"
#include "cfg_registry.h"
#include "hub_host.h"

CDocReactor* g_pTvxDocReactor = nullptr;

CDocReactor::CDocReactor() = default;

CDocReactor::~CDocReactor() {
  // Document maps first, then the common map; then the records with their filters.
  while (m_maps.size() > 1) m_maps.pop_back();
  m_maps.clear();
  while (!m_records.empty()) DestroyRecord(m_records.size() - 1);
  Tvx_HostRemoveDocReactor(this);
}

// Frees the filter first, as the record holds the only pointer to it here. Later records move down
// by one, so indexes obtained earlier no longer hold.
void CDocReactor::DestroyRecord(std::size_t index) {
  Tvx_DeleteDocFilter(m_records[index]->filter);
  m_records.erase(m_records.begin() + static_cast<std::ptrdiff_t>(index));
}

int CDocReactor::FindCfg(AcApDocument* document) const {
  for (std::size_t i = 0; i < m_maps.size(); ++i)
    if (m_maps[i]->Document() == document) return static_cast<int>(i);
  return -1;
}

// Slots at or above depth are ignored, so a work object already popped is not found.
int CDocReactor::FindDocData(AcApDocument* document, CDrag* work) const {
  for (std::size_t i = 0; i < m_records.size(); ++i) {
    const CDocData& rec = *m_records[i];
    if (rec.document != document) continue;
    if (!work) return static_cast<int>(i);
    for (int d = rec.depth - 1; d >= 0; --d)
      if (rec.works[d] == work) return static_cast<int>(i);
  }
  return -1;
}

CTvxCfg* CDocReactor::DocCfg(AcApDocument* document) const {
  // Replaced before the search because FindCfg(nullptr) would return the common map.
  if (!document) document = Tvx_HostCurrentDocument();
  if (!document) return nullptr;
  int i = FindCfg(document);
  return i < 0 ? nullptr : m_maps[static_cast<std::size_t>(i)].get();
}

CDocData* CDocReactor::DocData(AcApDocument* document) const {
  int i = FindDocData(document);
  return i < 0 ? nullptr : m_records[static_cast<std::size_t>(i)].get();
}

int CDocReactor::PushWork(AcApDocument* document, CDrag* work) {
  int i = FindDocData(document);
  if (i < 0) return -1;
  CDocData& rec = *m_records[static_cast<std::size_t>(i)];
  // Slots 0 to 3 are usable; a fifth push is refused with -2 and leaves the stack unchanged.
  if (rec.depth >= kTvxMaxWorkDepth) {
    Tvx_HostPrint(L"\nTvxDllｴﾗｰ:図形選択処理の深さは4ﾚﾍﾞﾙまでです.");
    return -2;
  }
  rec.works[rec.depth++] = work;
  return i;
}

// Removes whatever is on top without checking whose it is, so pushes and pops must pair up in
// reverse order.
int CDocReactor::PopWork(AcApDocument* document) {
  int i = FindDocData(document);
  if (i < 0) return -1;
  CDocData& rec = *m_records[static_cast<std::size_t>(i)];
  if (rec.depth <= 0) {
    Tvx_HostPrint(L"\nTvxDllｴﾗｰ:解除する図形選択処理はありません.");
    return -2;
  }
  rec.works[--rec.depth] = nullptr;
  return i;
}

void CDocReactor::documentCreated(AcApDocument* document) {
  // Makes a repeated announcement of the same document harmless.
  if (!document || FindDocData(document) >= 0) return;
  auto rec = std::make_unique<CDocData>();
  rec->document = document;
  rec->filter = Tvx_CreateDocFilter(document);
  m_records.push_back(std::move(rec));
  auto map = std::make_unique<CTvxCfg>(document);
  Tvx_CfgSetDocDefaults(*map, CommonCfg());
  m_maps.push_back(std::move(map));
}

void CDocReactor::documentToBeDestroyed(AcApDocument* document) {
  int r = FindDocData(document);
  if (!document || r < 0) return;
  DestroyRecord(static_cast<std::size_t>(r));
  int m = FindCfg(document);
  if (m < 0) return;
  // Only the last open document saves the common settings.
  if (m_maps.size() == 2 && CommonCfg()) Tvx_CfgSave(*CommonCfg(), m_bSavePermitted != 0);
  // Erased after the size test above, which still counts this map: 2 means the common map plus the
  // closing document's.
  m_maps.erase(m_maps.begin() + m);
}

void CDocReactor::documentActivated(AcApDocument* document) {
  CDocData* rec = document ? DocData(document) : nullptr;
  if (!rec || rec->depth <= 0 || !rec->works[rec->depth - 1]) return;
  Tvx_ReactivateWork(rec->works[rec->depth - 1]);
}

void Tvx_HubInitialize() {
  if (g_pTvxDocReactor) return;
  g_pTvxDocReactor = new CDocReactor();
  Tvx_HostAddDocReactor(g_pTvxDocReactor);
  // Must be the first map pushed, since CommonCfg() returns the front one.
  g_pTvxDocReactor->m_maps.push_back(std::make_unique<CTvxCfg>(nullptr));
  Tvx_CfgLoad(*g_pTvxDocReactor->CommonCfg());
  g_pTvxDocReactor->m_bSavePermitted = 1;
  for (AcApDocument* doc : Tvx_HostOpenDocuments()) g_pTvxDocReactor->documentCreated(doc);
}

void Tvx_HubTerminate() {
  // The global pointer still points to the reactor while its destructor runs.
  delete g_pTvxDocReactor;
  g_pTvxDocReactor = nullptr;
}
