// TVX_LEADER: a leader with an arrow at its first point and up to two multi-line texts laid along
// its last segment or on a horizontal landing (or the arrow point's coordinates with stacked
// tolerances), linked by the leader record so the reactors keep the parts together.
#pragma once

#include <vector>

#include "dim_cmdbase.h"
#include "host.h"

// Width and height of a single-line text's box at that height in the current style (acedTextBox);
// 0 for an empty text.
double Tvx_TextBoxWidth(const TCHAR* text, double height);
double Tvx_TextBoxHeight(const TCHAR* text, double height);
// Calls the dimension-text editor of Orniset.arx: 1 after the call, 0 with a message when the
// module or its export is missing.
int Tvx_CallDimEditor();

// The stacked tolerance written after each coordinate: a plus-minus form for equal values, else an
// upper/lower stack (the caller's DIMTFAC and plus-minus factor as height factors).
CString Ldr_ToleranceStack(const CString& upper, const CString& lower, double tfac, double plusMinusFactor);
// The precision template's decimals: "0" 0, "0.0" 1 ... "0.00000000" 8; -1 for another length.
int Ldr_TemplateDecimals(const CString& precisionTemplate);

class CFuncDIMLDR : public CDimCmdBase {
 public:
  CFuncDIMLDR(CDrag** current, std::uint32_t options);
  ~CFuncDIMLDR() override;
  void Init() {}
  int Run();
  void OnText(int item, const TCHAR* text);
  void OnTile(int tile);
  // The drag's sampler body.
  int Sample(ads_point cursor);

  int m_nType = 0;
  int m_bXyMode = 0;
  int m_bTolMode = 0;
  int m_bZeroSup = 0;
  int m_bTolZeroSup = 0;
  int m_bVertical = 0;
  CString m_strTolUpper = L"0", m_strTolLower = L"0";
  CString m_strTemplate = L"0";
  CString m_strUpperText, m_strLowerText;
  CString m_prompts[3];
  CString m_strScale = L"DwgScale";
  double m_dPlusMinus = 0.7;
  double m_dSavedTfac = 1.0;
  std::vector<AcGePoint3d> m_points;  // world
  ads_point m_ptBase = {0, 0, 0};     // UCS
  ads_point m_ptFirst = {0, 0, 0};    // UCS
  double m_dRadius = 0.0;
  int m_bEditorRequest = 0, m_nEditorIndex = 0;
  AcDbObjectId m_firstTextId, m_secondTextId, m_leaderId;

 private:
  void ShowPrompt(int k);
  void ShowEnabling();
  int FirstInput(ads_point point, ads_name& picked, int* bits);
  void ServeEditorRequest();
  int CollectPoints();
  void CreateEntities();
  void WriteRecord();
  CString CoordinatesText(const ads_point point) const;
  void ApplyTurnVariables();
  void DrawSegments();
  int m_bFirstSample = 1, m_bTracking = 0, m_bLeftAperture = 0;
};
