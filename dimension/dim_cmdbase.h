// What the dialog-driven linear-type dimension commands (linear, half, parallel-lines) share: the
// dialog's choices and texts, their handling when the dialog changes, the dimension variables set
// before each host command, the restart of a waiting input, the object scale of a picked point and
// the cursor filter that follows the mouse while the host command waits.
#pragma once

#include "cdrag.h"
#include "dim_helpers.h"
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

class CDimCmdBase : public CDrag {
 public:
  explicit CDimCmdBase(const CDimDialogItems& items) : m_items(items) {}
  ~CDimCmdBase() override;

  // Called by the cursor filter with the cursor in the UCS.
  virtual void OnCursorMove(const ads_point cursor) { (void)cursor; }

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

  // Pass set-up: the saved plus-minus factor, the -1 choices replaced by the drawing's values and
  // shown, the tiles and lists of the common items, the precision text.
  void ReadPlusMinusFactor();
  void ShowPassChoices();
  void ShowPassTiles();
  // Lists 1 to 4 (TAD, FIT, MOV, precision) filled, for a dialog that starts with them empty.
  void FillChoiceLists();
  // The variables before a host command; `moveZero` writes 0 in place of the text movement.
  void ApplyCommonDimVars(bool moveZero);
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

  // The cursor filter of this object (registered only around the host command).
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
  int m_bFilterRegistered = 0, m_bMButtonDown = 0;
  bool (*m_pFilter)(MSG*) = nullptr;
  class CTvxLayManager* m_pLayer = nullptr;
};

// Formats a value as the dialog shows deviations and gaps (trailing zeros off, 8 places).
CString Dim_FormatDialogNumber(double value);
