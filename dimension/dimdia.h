// Diameter and radius dimensions: the command object that picks a circle or an arc and types the
// host's diameter or radius dimension with the text built from the command dialog, again at every
// dialog change while the host command waits.
#pragma once

#include "cdrag.h"
#include "dim_helpers.h"
#include "host.h"

// The dialog's choice lists and the rules the dimension commands share.
extern const TCHAR* const kDimTadTexts[5];
extern const TCHAR* const kDimFitTexts[4];
extern const TCHAR* const kDimMoveTexts[3];
extern const TCHAR* const kDimPrecisionTexts[9];
// Index of the text in the list, -1 when absent.
int Dim_ChoiceIndex(const TCHAR* const* list, int count, const TCHAR* text);
// The dimension text after the mark was switched on or off: the marked default text ("%%c<>" or
// "R<>") or "<>" replaces the measured part; a prefix keeps everything but the mark's characters
// at its end; an overriding text stays.
CString Dim_SwitchMark(const CString& text, bool isDiameter, bool markOn);
// The fit symbol after the list switched: a shaft symbol becomes a hole symbol by its first letter,
// a hole symbol a shaft symbol as a whole; a symbol the chosen list lacks becomes "なし".
CString Dim_SwitchFitList(const CString& symbol, bool holeList, const CStringArray& chosen);
// Digits behind the "." of a text (0 without one).
int Dim_DecimalDigits(const TCHAR* text);

class CFuncDIMDIA : public CDrag {
 public:
  CFuncDIMDIA(CDrag** current, std::uint32_t options);
  ~CFuncDIMDIA() override;

  void InitFor(bool isDiameter);
  int RunDiameter() { return RunInteractive(); }
  int RunRadius() { return RunInteractive(); }
  int RunDiameterAt(const ads_name entity, const ads_point point) { return RunAt(entity, point); }
  int RunRadiusAt(const ads_name entity, const ads_point point) { return RunAt(entity, point); }

  int PickCircle(ads_name entity);
  void MeasureCircle(const ads_name entity);
  void ApplyFitDeviations(CString& work);
  void UpdateToleranceModes();
  void SaveDimVars();
  void ApplyDimVars();
  void RestoreDimVars();
  void SetStep(int step);
  void OnText(int item, const TCHAR* text);
  void OnTile(int tile);

  short m_nSavedTofl = 0, m_nSavedTmove = 0, m_nSavedAso = 0;
  CDimTolFields m_tol;  // saved DIMTFAC, plus-minus factor
  double m_dSavedLfac = 1.0;
  CString m_strSavedPost, m_strSavedCeltype;
  int m_nOrient = 0;
  int m_nTad = -1, m_nFit = -1, m_nMove = -1;
  int m_nFitList = 0;
  CStringArray m_shaftFits, m_holeFits;
  int m_bUserPos = 0, m_bTolOn = 0, m_bZeroSup = 0, m_bMark = 0, m_bTolInText = 1, m_bTolZeroSup = 0;
  int m_bVertical = 0, m_bDrawCentre = 0;
  CString m_strUpper = L"0", m_strLower = L"0", m_strPrecision = L"0", m_strText = L"0", m_strFit;
  CString m_strTadText, m_strFitText, m_strMoveText, m_strGapText;
  int m_nRunState = 0;
  int m_nStep = 0;
  double m_dGap = -1.0;
  CString m_strDefault = L"<>";
  CString m_strSavedScale = L"DwgScale";
  double m_dMeasured = 0.0;
  CString m_prompts[2];
  ads_point m_ptPicked = {0, 0, 0};
  int m_bDiameter = 1;
  bool m_bUseDimStyle = false;

 private:
  int RunInteractive();
  int RunAt(const ads_name entity, const ads_point point);
  void SetUpPass();
  int HostLoop(const ads_name entity, const ads_point point);
  int TypeHostCommand(const CString& work, const ads_name entity, const ads_point point, bool* cancelled);
  void EndPass();
  struct KeptVar;
  static const KeptVar kKeptVars[];
  void TransferKeptVars(bool save);
  void RestartCheck();
  void OnNumberText(int item, const TCHAR* text, CString& stored, double* value);
  void FillFitList();
  const TCHAR* MarkKey() const { return m_bDiameter ? L"TvxDimDiaFai" : L"TvxDimRadR"; }
  const TCHAR* MarkedDefault() const { return m_bDiameter ? L"%%c<>" : L"R<>"; }
  class CTvxLayManager* m_pLayer = nullptr;
};

int Dim_DiameterAt(const ads_name entity, const ads_point point);
int Dim_RadiusAt(const ads_name entity, const ads_point point);
