// Layer, line type, colour and line weight of each kind of element the system draws.
//
// The user configures them per element in the common settings: line-type elements under
// "TvxLineType/<field>%03d" (0 to 199; 0 to 9 are the fixed roles centre line ... parts-information
// figure, 100 on the user's own line kinds), text-height elements under "TvxTextHeight/<field>%02d"
// (below "TvxTextHeight/TvxTextHeightLot"). A key that reads "*" is unset; "(無指定)" leaves the
// property unchanged. Line weights are millimetre texts ("0.25 mm") or BYLAYER/BYBLOCK/DEFAULT and
// become the host's codes (25, -1, -2, -3).
//
// CTvxLayManager either makes an element's properties current (CLAYER, CELTYPE, CECOLOR, CELWEIGHT,
// so that host commands run inside a command draw with them) and restores the user's values when it
// goes out of scope, or writes them onto an entity the command built.
#pragma once

#include "host.h"

class AcDbEntity;

// Element kinds.
#define TVX_LAYKIND_LINETYPE 0
#define TVX_LAYKIND_TEXTHEIGHT 1

// Line-type element indexes of the fixed roles (also stored under "Tvx<role>Idx").
enum TvxLineElement {
  kTvxCenterLine = 0,
  kTvxDraftLine = 1,
  kTvxHatchLine = 2,
  kTvxDivideLine = 3,
  kTvxDimLine = 4,
  kTvxWeldLine = 5,
  kTvxNotScaleDimLine = 6,
  kTvxFakeDimLine = 7,
  kTvxPartsTableLine = 8,
  kTvxPartsInfoLine = 9,
  kTvxFirstUserLine = 100,
};

class CTvxLayManager {
 public:
  // The ten settings of an element, in the manager's order.
  enum Slot { kPar = 0, kLin, kCol, kFnm, kLay, kLln, kLcl, kLfn, kWat, kLwt, kSlotCount };
  // The saved current values.
  enum Saved { kSavedLayer = 0, kSavedLinetype, kSavedColor, kSavedLineWeight, kSavedCount };

  // With an index other than -1: loads the element and, when that succeeds, loads its line types
  // (line-type elements only) and creates its layer.
  CTvxLayManager(int kind, int index);
  virtual ~CTvxLayManager();
  CTvxLayManager(const CTvxLayManager&) = delete;
  CTvxLayManager& operator=(const CTvxLayManager&) = delete;

  // Reads the element's settings (m_nIndex) and empties the saved values: 1, or 0 when the index
  // is out of range (the texts then keep what they held).
  int Load();
  int LoadLinetypes();
  // 1 when the layer named by Lay exists or was created; kept in m_bLayerReady.
  int CreateLayer();
  // Makes the loaded properties current (-1: the manager's own index; a negative index does
  // nothing and gives 0); keeps the values current before this call. 1 when every set succeeded.
  int SetCurrent(int index = -1);
  // Sets back every saved value; 1 when every restore succeeded.
  int RestoreCurrent();
  // The index of the element whose name equals the text without regard to case (kind -1: the
  // manager's own), or -1.
  int FindEntry(const TCHAR* name, int kind = -1);
  // Writes colour, line type, layer and line weight onto an entity open for write; 1 when the
  // last change made succeeded (also when nothing was to be changed).
  int ApplyToEntity(AcDbEntity* entity);

  const CString& Text(Slot slot) const { return m_Text[slot]; }
  const CString& SavedText(Saved saved) const { return m_Saved[saved]; }

  int m_bLayerReady = 0;
  int m_nKind = 0;
  int m_nReserved = 0;
  int m_nIndex = -1;
  CString m_Text[kSlotCount];
  CString m_Saved[kSavedCount];
  CString m_strReserved;
};

// The host's line weight of a line-weight text, case ignored: "(無指定)" -100 (unspecified),
// "BYLAYER" -1, "BYBLOCK" -2, "DEFAULT" -3; any other text loses every "M" and "." and is read as a
// decimal integer, so "0.25mm" gives 25.
int Tvx_LineWeightFromText(const TCHAR* text);
// Looks a line type up in the working drawing: 1 and its id, else 0.
int Tvx_GetLinetypeId(const TCHAR* name, AcDbObjectId* id);
// Loads the element's own (Lin, Fnm) and, when it has a layer, its layer's (Lln, Lfn) line types:
// 1 when at least one is present or loaded; 0 at once when a name or file key is unset or a name is
// "(無指定)".
int Tvx_LoadElementLinetypes(int index);
// 1 when the line type is in the working drawing or was loaded from the file (upper-cased, ".LIN"
// appended when missing, searched on the support path unless it names a folder).
int Tvx_LoadLinetypeFromFile(const TCHAR* name, const TCHAR* file);
// Creates the line-type element's layer when missing (its line type must be present or loadable;
// a layer line weight of "(無指定)" creates nothing): 1 when the layer exists or was created.
int Tvx_CreateElementLayer(int index);
// The id of the element's layer, created when missing; the null id when the element has none or
// it cannot be made. Also written to *id.
AcDbObjectId Tvx_GetElementLayerId(AcDbObjectId* id, int index);
