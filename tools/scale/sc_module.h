// TvxSc: object scales of entities. Its command table, the object-scale services its commands and
// reactors share, and its own build of the chamfer-group rescale.
#pragma once

#include <vector>

#include "CChamferGroup.h"
#include "host.h"

inline HINSTANCE Sc_Instance() {
  return GetModuleHandleW(L"TvxSc.arx");
}

#define TVX_CURSC_RECORD L"TVXCURSC"

struct TvxScCommandRow {
  const TCHAR* name;       // registered as "TVX_" + this
  const TCHAR* localName;  // registered as this
  void (*function)();
};
constexpr int kTvxScCommandCount = 7;
// The seven commands in registration order.
const TvxScCommandRow* Sc_CommandTable();

void Sc_CmdChgObjSc();
void Sc_CmdGetCurSc();
void Sc_CmdRefObjSc();
void Sc_CmdSetObjSc();
void Sc_CmdSetObjScVal();
void Sc_CmdChkObjSc();
void Sc_CmdUnHighlight();

// The number of commands running by CMDNAMES, or 9999 when the command's own global name runs more
// than once.
int Sc_RunningCount(const TCHAR* globalName);
// The same count for a CMDNAMES text.
int Sc_CountRunning(CString names, const TCHAR* globalName);
// True after "\n既に実行中です." when the command may not run now (more than two running).
bool Sc_IsBusy(const TCHAR* globalName);

// The module's stamp writer: both records for an own scale, the bare application names for
// "DwgScale", and a dimension's not-to-scale style, in one transaction of the current document.
// 1, or 0 when the object does not open for write.
int Sc_WriteStamp(AcDbObjectId id, const TCHAR* scaleText, double drawingScale);
// DIMSCALE when it reads as a real, else 1.
double Sc_DrawingScale();
// (1 / drawing scale) / factor of the text; a text without separator counts as the drawing scale.
// False when that gives no finite positive value (a zero scale or drawing scale).
bool Sc_DimLinearFactor(const TCHAR* scaleText, double drawingScale, double* dimlfac);

// The panel text of the command dialog's first item, with the module's own failure text.
int TvxCmdSetText(const TCHAR* text);
// Empties the GUI's scale list.
int TvxScClrCmbList();
// At drawing load: the GUI's scale list from the model space's stamps and the current scale entry.
void Sc_FillScaleList();

// The drawing's current scale entry (TVXSYSVAR / TVXCURSC); false when none is registered.
bool Sc_ReadCurrentScale(CString* text);
void Sc_WriteCurrentScale(const TCHAR* text);

// TvxSc's chamfer group: the short path only for a group without line, and no second comparison of
// the chamfer value.
class CScChamferGroup : public CChamferGroup {
 public:
  bool TakesShortPath() const override { return m_idLineMet.isNull() && m_idLine.isNull(); }
  bool ChecksNewValue() const override { return false; }
};

class CScChamferDimensionCtr : public CChamferDimensionCtr {
 protected:
  CChamferGroup* NewGroup() override { return new CScChamferGroup; }
};

// Stamps every entity of the selection with the scale (chamfer groups as groups, dimensions with
// DIMSCALE and DIMLFAC for it), under the status bar's progress meter. The set stays the caller's.
void Sc_StampSelection(const ads_name ss, const TCHAR* scaleText, double drawingScale);

// The stamping reactors' manager, created at the first initialisation.
void Sc_CreateReactorManager();
void Sc_DeleteReactorManager();
