// The dimension tolerance command: a dialog chooses the fit symbol and the tolerance, then picked
// dimensions and MTEXT get them in their value text (the old ones replaced) and a picked TEXT gets
// one or two new TEXT objects beside it. A selection filter keeps out what the choice cannot serve.
#pragma once

#include "cdrag.h"
#include "dimtol_text.h"
#include "host.h"
#include "tvx_dpi.h"

class CDimTolDialog : public CDialogEx {
 public:
  enum { IDD = 561 };
  explicit CDimTolDialog(CWnd* parent);

  bool m_bFitOn = true;
  bool m_bHole = false;
  CString m_strFitSymbol;
  bool m_bToleranceOn = true;
  CString m_strPlus, m_strMinus;
  int m_nAlignment = 1;  // the list position while open; the DIMTOLJ value after OK
  bool m_bTrimZeros = true;
  CStringArray m_shaftSymbols, m_holeSymbols;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  void UpdateEnabled();
  void FillSymbolList();
  CTvxDlgFont m_dlgFont;
};

// Keeps out of every selection what the tolerance command must not touch.
class CEntSelFilter : public AcEdSSGetFilter {
 public:
  explicit CEntSelFilter(AcApDocument* doc);
  ~CEntSelFilter() override;
  void Configure(bool fitAndTolerance, bool fixedDimsOn, bool mtextOn, bool textOn);
  bool Accepts(AcDbObjectId id) const;
  void Attach();
  void Detach();
  AcApDocument* Document() const { return m_pDoc; }
  bool IsAttached() const { return m_pDoc != nullptr; }

  void ssgetAddFilter(int flags, AcEdSelectionSetService& service, const AcDbObjectIdArray& selectionSet,
                      const AcDbObjectIdArray& subSelectionSet) override;
  void endSSGet(Acad::PromptStatus status, int flags, AcEdSelectionSetService& service,
                const AcDbObjectIdArray& selectionSet) override;

 private:
  void RemoveRejected(AcEdSelectionSetService& service, const AcDbObjectIdArray& ids) const;
  AcApDocument* m_pDoc = nullptr;
  bool m_bFitAndTolerance = false, m_bFixedDimsOn = false, m_bMTextOn = false, m_bTextOn = false;
};

class CFuncDIMTOLNEW : public CDrag {
 public:
  CFuncDIMTOLNEW(CDrag** current, std::uint32_t options);
  int Run();
  bool RunSettingsDialog();
  void PickLoop();
  int ApplyToSelection();
  void ApplyToMeasuredDimension(const CString& text, double measurement, AcDbObjectId id, int decimals,
                                bool angular, bool radial);
  void ApplyToFixedDimension(const CString& text, AcDbObjectId id, int decimals, bool angular, bool radial);
  void ApplyToMText(const CString& contents, AcDbObjectId id, bool chamferText);
  void ApplyToText(AcDbText* copy);

  bool m_bFitOn = true;
  CString m_strFitSymbol;
  bool m_bToleranceOn = true;
  CString m_strPlus, m_strMinus;
  int m_nAlignment = 0;
  bool m_bFixedDimsOn = false, m_bMTextOn = false, m_bTextOn = false;
  bool m_bTrimZeros = true;
  double m_dSymmetricHeight = 0.0, m_dStackHeight = 0.0;
  ads_name m_ss = {0, 0};
  CStringArray m_shaftSymbols, m_holeSymbols;

 private:
  // The tolerance of a value of the size appended (fit table or typed texts); false when none.
  bool AppendTolerance(CString& text, double size, bool angular, int decimals, double& tp, double& tm,
                       bool& equal);
  void WriteDimension(AcDbObjectId id, const CString& text, int decimals, bool tolerance, double tp, double tm,
                      bool equal);
  CString AlignedPrefix(const DimTolTextParts& parts, const TCHAR* value, bool alwaysAlign) const;
};

// The advance of the TEXT's string (trailing blanks too), measured with a full-width "Ｗ".
double MeasureTextAdvance(const AcDbText* text);

void Cmd_DimTol();
