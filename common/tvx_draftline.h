// Draft lines (下書線): construction geometry drawn with the layer, line type, colour and line weight
// of line-type element 1. A command keeps one CTvxDraftInfo: Reset and Load once, then around each
// entity it adds Begin (when ReadHojoMode is not 0) and End, or ApplyToEntity on an entity it built.
// Begin/End out of turn print "\nWarnning:in TvxDrager(Draft mode)" and change nothing.
#pragma once

#include "host.h"

class AcApDocument;
class AcDbEntity;
class CTvxLayManager;

class CTvxDraftInfo {
 public:
  explicit CTvxDraftInfo(AcApDocument* doc);
  // Warns when still active; deletes the layer manager, whose own destructor then restores what a
  // Begin without End left current.
  virtual ~CTvxDraftInfo();
  CTvxDraftInfo(const CTvxDraftInfo&) = delete;
  CTvxDraftInfo& operator=(const CTvxDraftInfo&) = delete;

  // Draft mode 0, colour index 0, no line type, inactive, nothing saved (line weight and layer
  // manager stay).
  void Reset();
  // Reset, save CELTYPE/CECOLOR/CELWEIGHT, create the element's layer manager (which loads its
  // line types and creates its layer) and take its line type, colour and line weight.
  void Load();
  // The document's TvxHojoMode (default 1) into the draft mode; 1 without a document.
  int ReadHojoMode();
  // The names the construction commands call these by.
  void Init() { Load(); }
  int GetHojoMode() { return ReadHojoMode(); }
  void Begin();
  void End();
  // Colour, line weight, line type and layer onto an entity open for write; true when the last
  // step that ran succeeded or none ran.
  bool ApplyToEntity(AcDbEntity* entity);

  AcApDocument* m_pDoc = nullptr;
  CTvxLayManager* m_pLayManager = nullptr;
  int m_nHojoMode = 0;
  int m_nColorIndex = 0;  // 0..255 applied, -1 none
  TCHAR m_szLinetype[256] = L"";
  int m_bActive = 0;
  TCHAR m_szSavedColor[256] = L"";
  TCHAR m_szSavedLinetype[256] = L"";
  int m_nLineWeight = -100;  // host code (-1 by layer, -2 by block, -3 default), -100 none
  int m_nSavedLineWeight = -100;
};
