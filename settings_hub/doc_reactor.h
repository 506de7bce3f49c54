// The hub's per-document records and maps, kept current by a document-manager reactor.
#pragma once

#include <memory>
#include <vector>

#include "ed/docs.h"
#include "ge/gevec.h"
#include "tvx_cfg.h"

class CDrag;      // the command object; the hub only keeps pointers to it
class TvxFilter;  // the document's input-point filter

constexpr int kTvxMaxWorkDepth = 4;

// The record of one open document.
struct CDocData {
  AcApDocument* document = nullptr;
  CDrag* works[kTvxMaxWorkDepth] = {};  // selection-work stack, bottom first
  int depth = 0;
  TvxFilter* filter = nullptr;  // owned
  AcGePoint3d lastLeftClick;
};

class CDocReactor : public AcApDocManagerReactor {
 public:
  CDocReactor();
  ~CDocReactor() override;

  void documentCreated(AcApDocument* document) override;
  void documentToBeDestroyed(AcApDocument* document) override;
  void documentActivated(AcApDocument* document) override;

  // Index in the map list (null: the common map); -1 when none.
  int FindCfg(AcApDocument* document) const;
  // Index in the record list; with a work object only a record holding it on its stack counts.
  int FindDocData(AcApDocument* document, CDrag* work = nullptr) const;
  int PushWork(AcApDocument* document, CDrag* work);
  int PopWork(AcApDocument* document);

  CTvxCfg* CommonCfg() const { return m_maps.empty() ? nullptr : m_maps.front().get(); }
  // The map of a document; null means the current document. Null when it has none.
  CTvxCfg* DocCfg(AcApDocument* document) const;
  CDocData* DocData(AcApDocument* document) const;
  const std::vector<std::unique_ptr<CTvxCfg>>& Maps() const { return m_maps; }

  std::vector<std::unique_ptr<CDocData>> m_records;
  std::vector<std::unique_ptr<CTvxCfg>> m_maps;  // the common map first
  int m_bSavePermitted = 0;

 private:
  void DestroyRecord(std::size_t index);
};

// The one reactor while the module is initialised; null before and after.
extern CDocReactor* g_pTvxDocReactor;

// Creates the reactor, the common map (loaded from the registry) and the records and maps of the
// documents already open. Nothing happens when the reactor exists.
void Tvx_HubInitialize();
// Deletes the reactor with every map and record; nothing is saved.
void Tvx_HubTerminate();

// Hooks filled in by the selection services: the document's input-point filter and the command
// object that becomes reachable again when its document is activated.
TvxFilter* Tvx_CreateDocFilter(AcApDocument* document);
void Tvx_DeleteDocFilter(TvxFilter* filter);
void Tvx_ReactivateWork(CDrag* work);
