/*
 * Switches the host's current colour, line type, line weight and layer to a draft element's
 * settings and back again. Load takes the draft values from the layer manager and the user's
 * values from the system variables; Begin saves the user's values afresh and switches, and End
 * writes them back. The active flag pairs the two calls. ApplyToEntity puts the same draft values
 * straight on an entity and leaves the system variables alone.
 */
#include "tvx_draftline.h"

#include <cwchar>

#include "tvx_colors.h"
#include "tvx_sysvars.h"
#include "tvx_layers.h"
#include "tvx_settings.h"

namespace {

constexpr const TCHAR* kWarning = L"\nWarnning:in TvxDrager(Draft mode)";
constexpr const TCHAR* kUnspecified = L"(無指定)";
// Stands for "no line weight". It lies below -3, the lowest host code in use, so the tests for >=
// -3 skip it.
constexpr int kNoLineWeight = -100;

// The output must hold 256 characters: longer text is cut to 255 and terminated, and null becomes
// the empty text.
void Copy(TCHAR* out, const TCHAR* text) {
  lstrcpynW(out, text ? text : L"", 256);
}

// A text variable into out (a short as "%d"); false, out untouched, when it cannot be read.
bool ReadTextVar(const TCHAR* name, TCHAR* out) {
  resbuf rb{};
  if (acedGetVar(name, &rb) != RTNORM) return false;
  if (rb.restype == RTSTR) {
    Copy(out, rb.resval.rstring);
    // acedGetVar allocates the string for the caller, so it is released once copied.
    acutDelString(rb.resval.rstring);
    return true;
  }
  if (rb.restype == RTSHORT) {
    tvx_swprintf(out, 256, L"%d", rb.resval.rint);
    return true;
  }
  return false;
}

// On failure the value stays as the caller preset it; Begin relies on this to keep the "none"
// mark.
bool ReadShortVar(const TCHAR* name, int* value) {
  resbuf rb{};
  if (acedGetVar(name, &rb) != RTNORM || rb.restype != RTSHORT) return false;
  *value = rb.resval.rint;
  return true;
}

void SetTextVar(const TCHAR* name, const TCHAR* value) {
  resbuf rb{};
  rb.restype = RTSTR;
  rb.resval.rstring = const_cast<TCHAR*>(value);
  acedSetVar(name, &rb);
}

}  // namespace

CTvxDraftInfo::CTvxDraftInfo(AcApDocument* doc) : m_pDoc(doc) {}

CTvxDraftInfo::~CTvxDraftInfo() {
  if (m_bActive) acutPrintf(kWarning);
  delete m_pLayManager;
}

void CTvxDraftInfo::Reset() {
  m_nHojoMode = 0;
  m_nColorIndex = 0;
  m_szLinetype[0] = L'\0';
  m_bActive = 0;
  m_szSavedColor[0] = L'\0';
  m_szSavedLinetype[0] = L'\0';
  m_nSavedLineWeight = kNoLineWeight;
}

void CTvxDraftInfo::Load() {
  Reset();
  // An unreadable variable gets a fixed fallback, so that End has a usable value to write.
  if (!ReadTextVar(L"CELTYPE", m_szSavedLinetype)) Copy(m_szSavedLinetype, L"BYLAYER");
  if (!ReadTextVar(L"CECOLOR", m_szSavedColor)) Copy(m_szSavedColor, L"7");
  ReadShortVar(L"CELWEIGHT", &m_nSavedLineWeight);

  // Created once and kept: a later Load reads the texts of the same manager.
  if (!m_pLayManager) m_pLayManager = new CTvxLayManager(TVX_LAYKIND_LINETYPE, kTvxDraftLine);
  Copy(m_szLinetype, m_pLayManager->Text(CTvxLayManager::kLin));
  // Colour names ("RED") are colours too: read as a bare leading number they would become 0 (by block).
  m_nColorIndex = Tvx_ColorNameToIndex(m_pLayManager->Text(CTvxLayManager::kCol));
  const CString& weight = m_pLayManager->Text(CTvxLayManager::kWat);
  // The unspecified text gives -100, which leaves the line weight alone; "25" gives 25.
  m_nLineWeight = weight.CompareNoCase(kUnspecified) == 0
                      ? kNoLineWeight
                      : static_cast<int>(std::wcstol(weight.GetString(), nullptr, 10));
}

int CTvxDraftInfo::ReadHojoMode() {
  // Without a document the stored mode stays as it was; only the result is 1.
  if (!m_pDoc) return 1;
  m_nHojoMode = Tvx_GetHojoMode(m_pDoc);
  return m_nHojoMode;
}

void CTvxDraftInfo::Begin() {
  if (m_bActive) {
    acutPrintf(kWarning);
    return;
  }
  // An index outside 0..255, such as -1 or 256, leaves CECOLOR alone.
  if (m_nColorIndex >= 0 && m_nColorIndex <= 255) {
    m_szSavedColor[0] = L'\0';
    // Saved again at each Begin, so a colour the user chose after Load is the one End brings back.
    ReadTextVar(L"CECOLOR", m_szSavedColor);
    TCHAR color[16];
    tvx_swprintf(color, 16, L"%d", m_nColorIndex);
    SetTextVar(L"CECOLOR", color);
  }
  if (m_szLinetype[0]) {
    m_szSavedLinetype[0] = L'\0';
    ReadTextVar(L"CELTYPE", m_szSavedLinetype);
    SetTextVar(L"CELTYPE", m_szLinetype);
  }
  if (m_nLineWeight >= -3) {
    // Preset so that a failed read makes End skip CELWEIGHT instead of writing an old value.
    m_nSavedLineWeight = kNoLineWeight;
    ReadShortVar(L"CELWEIGHT", &m_nSavedLineWeight);
    Tvx_SetShortVar(L"CELWEIGHT", m_nLineWeight);
  }
  // End tests the same three conditions, so a restore is paired with this SetCurrent. Change them
  // together.
  if (m_pLayManager && m_pLayManager->m_bLayerReady && m_pLayManager->m_nIndex >= 0)
    m_pLayManager->SetCurrent();
  m_bActive = 1;
}

void CTvxDraftInfo::End() {
  if (!m_bActive) {
    acutPrintf(kWarning);
    return;
  }
  // The manager kept the values current at Begin's SetCurrent, i.e. the draft colour and line type
  // already switched above: its restore goes first so that the user's own values are set last.
  if (m_pLayManager && m_pLayManager->m_bLayerReady && m_pLayManager->m_nIndex >= 0) {
    m_pLayManager->RestoreCurrent();
    // Emptied after the restore, so that the manager's destructor does not put these values back a
    // second time.
    for (CString& saved : m_pLayManager->m_Saved) saved.Empty();
  }
  // Colour and line type are written even when Begin skipped them; the text is then the one an
  // earlier Load or Begin saved.
  SetTextVar(L"CECOLOR", m_szSavedColor);
  SetTextVar(L"CELTYPE", m_szSavedLinetype);
  if (m_nSavedLineWeight != kNoLineWeight) Tvx_SetShortVar(L"CELWEIGHT", m_nSavedLineWeight);
  m_bActive = 0;
}

bool CTvxDraftInfo::ApplyToEntity(AcDbEntity* entity) {
  if (!entity) return false;
  Acad::ErrorStatus last = Acad::eOk;
  if (m_nColorIndex != -1) last = entity->setColorIndex(static_cast<Adesk::UInt16>(m_nColorIndex), true);
  if (m_nLineWeight >= -3) last = entity->setLineWeight(static_cast<AcDb::LineWeight>(m_nLineWeight), true);
  if (m_szLinetype[0]) {
    AcDbObjectId id;
    last = Tvx_GetLinetypeId(m_szLinetype, &id) ? entity->setLinetype(id, true) : Acad::eKeyNotFound;
  }
  if (m_pLayManager && !m_pLayManager->Text(CTvxLayManager::kLay).IsEmpty()) {
    AcDbObjectId layer;
    AcDbDatabase* db = Tvx_WorkingDatabase();
    AcDbLayerTable* table = nullptr;
    // Preset to failure, so that a missing database, table or layer name counts as a failed step.
    last = Acad::eKeyNotFound;
    if (db && db->getLayerTable(table, AcDb::kForRead) == Acad::eOk && table) {
      if (table->getAt(m_pLayManager->Text(CTvxLayManager::kLay), layer) == Acad::eOk)
        last = entity->setLayer(layer, true, false);
      table->close();
    }
  }
  return last == Acad::eOk;
}
