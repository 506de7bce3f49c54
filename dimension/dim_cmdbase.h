// What the dialog-driven dimension commands (linear, half, parallel-lines, oblique, angular, arc
// length) share: the
// dialog's choices and texts, their handling when the dialog changes, the dimension variables set
// before each host command, the restart of a waiting input, the object scale of a picked point and
// the cursor filter that follows the mouse while the host command waits.
#pragma once

#include "cdrag.h"
#include "dim_docdata.h"
#include "dim_helpers.h"
#include "fit_table.h"
#include "tvx_dlgdriver.h"
#include "host.h"

#include <initializer_list>
#include <utility>
#include <vector>

// System variables by type; the default when the drawing gives none.
int Dim_GetShortVar(const TCHAR* name, int def = 0);
double Dim_GetRealVar(const TCHAR* name, double def = 0.0);
CString Dim_GetTextVar(const TCHAR* name);
void Dim_SetShortVar(const TCHAR* name, int value);
void Dim_SetRealVar(const TCHAR* name, double value);
void Dim_SetTextVar(const TCHAR* name, const TCHAR* value);

// The chains' "every kind" pick: the hub reads a mask of 0 as curves only, and a chain's base is a
// dimension.
constexpr int kDimEveryKind = 0x7FFF;

// Host-command tokens: an entity selection (RTLB entity point RTLE); `tail` put after `head`.
resbuf* Dim_SelectionTokens(const ads_name entity, const ads_point point);
resbuf* Dim_AppendTokens(resbuf* head, resbuf* tail);

// Decimals of a precision text ("0" 0, "0.0" 1 ... "0.00000000" 8); -1 for another length.
int Dim_PrecisionDecimals(const TCHAR* text);

// The size as a dimension shows it: size × DIMLFAC through acdbRToS (DIMUNIT, 8 read as 2, DIMDEC)
// read back.
double Dim_RoundAsShown(double size);
// The default text of a run ("%%c<>" with the mark, else "<>") unless the text is kept ("*...").
void Dim_ResetValueText(CString& text, bool mark);
// Common setting read as text; `fallback` is stored when it is empty.
CString Dim_CommonSetting(const TCHAR* key, const TCHAR* fallback);

// Item numbers of one command's dialog where the commands differ.
struct CDimDialogItems {
  int gap, valueText, upper, lower;
  int userPosTile, zeroSupTile, tolOnTile, tolZeroTile, markTile, fitListFirstTile;
};

// System variables a pass keeps and sets back, whatever their type.
class CDimSavedVars {
 public:
  CDimSavedVars() = default;
  ~CDimSavedVars() { Clear(); }
  CDimSavedVars(const CDimSavedVars&) = delete;
  CDimSavedVars& operator=(const CDimSavedVars&) = delete;
  void Save(std::initializer_list<const TCHAR*> names);
  // An empty text is not written back to CELTYPE (the host refuses an empty line type name).
  void Restore();
  void Clear();

 private:
  std::vector<std::pair<CString, resbuf>> m_vars;
};

// The dialog choices each command keeps for its next run while the module is loaded.
struct CDimChoices {
  int tad = -1, fit = -1, move = -1;
  double gap = -1.0;
  int fitList = 0, tolOn = 0, tolInText = 1;
  CString fitSymbol = FIT_NONE;
};

class CDimCmdBase : public CDrag, public CDimHostInput {
 public:
  // Starts the job with the dialog of the key (option bits plus 0x50).
  CDimCmdBase(const CDimDialogItems& items, CDrag** current, std::uint32_t options, const TCHAR* dialogKey);
  ~CDimCmdBase() override;

  void TakeChoices(const CDimChoices& kept);
  void KeepChoices(CDimChoices& kept) const;
  // Text item 2 of the angle: a number is kept (a changed text restarts), else the text shown again.
  void OnAngleText(const TCHAR* text, CString& stored, double& degrees);
  // After a new dimension: the free text movement as its override, the text put back when the
  // override moved it; the value text back to "<>" unless kept.
  void FinishNewDimension() { FinishNewDimension(m_nMove); }
  void FinishNewDimension(int move);
  // The command's dialog loaded again with its callbacks, after another command's dialog replaced it.
  void ReloadDialog(TVXDLG_TEXTFUNC text, TVXDLG_TILEFUNC tile);
  void ResetTextAfterDimension();

  // Called by the cursor filter with the cursor in the UCS.
  virtual void OnCursorMove(const ads_point cursor) { (void)cursor; }
  // Called when a dialog change ended a waiting input, before it is asked again.
  virtual void OnInputRestart() {}

  // A point input that a dialog change asks again; refused while the snap lock finds no snap
  // point. A point given makes the object there give the scale (RTERROR when its id fails).
  int AskPoint(const double* base, const TCHAR* prompt, ads_point out);
  // The angle picked by reference (degrees) into the text item, as text and value.
  void AngleByReference(const TCHAR* suffix, int textItem, CString& text, double& degrees);

  // Dialog texts shared by the commands (gap, value text, tolerances, 101 to 105); false for an
  // item the command handles itself.
  bool OnCommonText(int item, const TCHAR* text);
  void RestartCheck();
  void SendCancel();
  void UpdateToleranceModes();
  void FillFitList();
  void SwitchFitList(int list);  // tile of "軸" / "穴"
  void ToggleTolerance();
  void ToggleMark(const TCHAR* documentKey);
  // The tiles of the dialogs whose tiles 1 to 3 choose single, continued or baseline (parallel
  // lines, oblique): a mode tile ends the waiting input at once; the others restart it.
  void OnChainDialogTile(int tile, int& mode, const TCHAR* markKey);

  // The opening of a pass: its undo group, the dimension element's line type current, the
  // variables of `keep` saved (DIMTFAC also as the saved factor), the plus-minus factor read,
  // DIMASO 1 and DIMPOST "<>"; returns the current scale text (empty when there is none).
  CString BeginPass(std::initializer_list<const TCHAR*> keep);
  // Its end: the variables and, when given, the scale text set back, the line type restored, the
  // undo group closed; `keepStep` false takes an open group back at once, leaving no undo step.
  void EndPass(const CString* scale, bool keepStep = true);

  // Pass set-up: the saved plus-minus factor, the -1 choices replaced by the drawing's values and
  // shown, the tiles and lists of the common items, the precision text.
  void ReadPlusMinusFactor();
  void ShowPassChoices();
  void ShowPassTiles();
  // Lists 1 to 4 (TAD, FIT, MOV, precision) filled, for a dialog that starts with them empty.
  void FillChoiceLists();
  // The variables before a host command; `moveZero` writes 0 in place of the text movement.
  void ApplyCommonDimVars(bool moveZero);
  // Of those, DIMTOL, the zero suppressions, the deviations (when the tolerance is on) and DIMDEC.
  void ApplyValueVars(bool hostTolerance);
  // Of those, the text placement, fit, text movement, gap and DIMUPT.
  void ApplyPlacementVars(bool moveZero);
  // The product's style made current, DIMLFAC and DIMDEC kept.
  void MakeDimStyleCurrent();
  // Mark setting ("TvxDimLineFai"...) from the common store into the document store.
  void ReadMarkSetting(const TCHAR* key);
  void WriteBackMarkSetting(const TCHAR* key);
  // The deviation texts from the drawing's DIMTP and DIMTM.
  void ReadDeviations();
  // The scale of the object (or the object at the point) as the current scale and DIMLFAC;
  // RTERROR when the object's id cannot be had.
  int TakeScaleAt(const ads_point point, const ads_name picked, bool reportName);
  // The fit table's deviations for the size; true when they differ from the texts shown.
  bool LookUpFit(double size, CString& upper, CString& lower) const;
  void ShowDeviations(const CString& upper, const CString& lower);
  bool IsFitGiven() const;

  // The pick of a step: `picked` the object the user picked, `found` the object at the pick point
  // (another one there, else the picked one), whose scale is taken; 0 nothing, RTERROR, else bit 1
  // an object, bit 2 a point.
  int PickEntityOrPoint(const TCHAR* promptA, const TCHAR* promptB, int kinds, ads_name picked, ads_name found,
                        ads_point point);
  // Types a host command whose tokens end where it waits for the user (a pause and an empty list in
  // the fibre world), watched by the filter and between the host-command flags; RTCAN when it was
  // cancelled. The list is released.
  int TypeHostCommand(resbuf* tokens, bool (*filter)(MSG*));
  // The id of the last entity when it is not `before` (the host command made it); null otherwise.
  static AcDbObjectId NewLastEntity(const ads_name before);
  // False, and the id cleared, when the object is gone.
  static bool IsAlive(AcDbObjectId& id);
  static void ShowStatus(const TCHAR* text);

  // The cursor filter of this object (registered only around the host command); the ended-by-button
  // flag is cleared.
  void AddMsgFilter(bool (*filter)(MSG*));
  void RemoveMsgFilter();
  // The shared body of the commands' cursor filters; never swallows a message.
  static bool TrackCursor(MSG* msg);

  CDimDialogItems m_items;
  int m_nTad = -1, m_nFit = -1, m_nMove = -1;
  double m_dGap = -1.0;
  int m_nFitList = 0;
  CStringArray m_shaftFits, m_holeFits;
  int m_bUserPos = 0, m_bTolOn = 0, m_bZeroSup = 0, m_bTolZeroSup = 0, m_bMark = 0, m_bTolInText = 1;
  CString m_strUpper = L"0", m_strLower = L"0", m_strPrecision = L"0", m_strText = L"0", m_strFit;
  CString m_strTadText, m_strFitText, m_strMoveText, m_strGapText;
  double m_dUpper = 0.0, m_dLower = 0.0;
  CDimTolFields m_tol;
  int m_nRunState = 0;
  int m_bModeChanged = 0;
  bool m_bUseDimStyle = false;
  int m_bFilterRegistered = 0;
  bool (*m_pFilter)(MSG*) = nullptr;
  class CTvxLayManager* m_pLayer = nullptr;
  CDimSavedVars m_saved;
};

// The dialog callbacks and the cursor filter of a command class: each finds the running command of
// the current drawing and does nothing when none of that class runs.
template <class Cmd>
Cmd* Dim_RunningCommand() {
  CDocData* data = Dim_GetDocData(nullptr);
  return data ? dynamic_cast<Cmd*>(data->m_pCurCmd) : nullptr;
}
template <class Cmd>
int Dim_TextCallback(int item, const TCHAR* text) {
  if (Cmd* cmd = Dim_RunningCommand<Cmd>()) cmd->OnText(item, text);
  return 1;
}
template <class Cmd>
void Dim_TileCallback(int tile) {
  if (Cmd* cmd = Dim_RunningCommand<Cmd>()) cmd->OnTile(tile);
}
// One filter function per class, so that each registers on its own.
template <class Cmd>
bool Dim_CursorFilter(MSG* msg) {
  return CDimCmdBase::TrackCursor(msg);
}

// Runs a command object as the drawing's running command with the dialog's callbacks; `body`
// runs it.
template <class Cmd, class Body>
void Dim_RunCommandObject(std::uint32_t options, TVXDLG_TEXTFUNC text, TVXDLG_TILEFUNC tile, Body body) {
  CDocData* data = Dim_GetDocData(nullptr);
  if (!data) return;
  auto* cmd = new Cmd(&data->m_pCurCmd, options);
  data->m_pCurCmd = cmd;
  TvxDlgFpText(text);
  TvxDlgFpTile(tile);
  cmd->Init();
  body(cmd);
  delete cmd;
  if (CDocData* after = Dim_GetDocData(nullptr)) after->m_pCurCmd = nullptr;
}

// Formats a value as the dialog shows deviations and gaps (trailing zeros off, 8 places).
CString Dim_FormatDialogNumber(double value);
