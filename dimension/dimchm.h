// TVX_DIMCHM: a "C" note on a 45° chamfer line, dragged into place with its own preview and made
// directly as a linked leader annotation (leader, note text, and an extension of the chamfer line
// when the leader's foot lies beyond it).
#pragma once

#include "dim_cmdbase.h"
#include "dim_dragloop.h"
#include "dimchm_place.h"

class CFuncDIMCHM : public CDimDragLoop<CDimCmdBase> {
 public:
  CFuncDIMCHM(CDrag** current, std::uint32_t options);
  ~CFuncDIMCHM() override;

  void Init();
  int Run();
  void OnText(int item, const TCHAR* text);
  void OnTile(int tile);

  // One note: the undo group, the saved variables, the pick and the placement. 0 ends the run.
  int RunPass();
  // Bits of the pick: 0 nothing (the run ends), 1 a point without a line, 2 or 3 a line.
  int PickLine();
  void StoreSettings();
  // The note text from the value template, the line's size and the tolerance.
  CString ComposeNoteText();
  void CreateNoteText();
  void EraseNoteText();
  // 2 with the point, 0 when the drag ended without one (the note text is then erased).
  int Drag(ads_point out);
  // RTNORM with the construction of the final note in the members; RTERROR otherwise.
  int Place();
  bool ReadChamferLine(AcGePoint3d& startUcs, AcGePoint3d& endUcs, AcGePoint3d* startWcs = nullptr,
                       AcGePoint3d* endWcs = nullptr, double* length = nullptr);
  ChmInputs Inputs() const;
  void Commit();
  void SetPrompt(int index);
  CString ToleranceStack();

  static int Sampler(ads_point point, ads_matrix matrix);
  static bool KeyFilter(MSG* msg);

  int m_nType = 0;
  int m_nPosMode = kChmAuto;
  int m_nPromptIndex = 0;
  CString m_strScale = L"DwgScale";
  ads_name m_ss = {0, 0};
  AcDbObjectId m_textId, m_leaderId, m_subLineId, m_lineId;
  ads_name m_line = {0, 0};
  ads_point m_ptPick = {0, 0, 0};
  AcGePoint3d m_chmStart, m_chmEnd;  // UCS
  double m_dTextWidth = 0, m_dMargin = 0, m_dGap = 0, m_dShoulder = 0, m_dArrow = 0;
  double m_dExtBeyond = 0, m_dExtOffset = 0;
  int m_nClrd = 0;
  ChmPlacement m_place;
  CString m_strNote;
  CString m_prompts[3];
  AcGePoint3d m_ptDragged;
  bool m_bNoteMade = false;
};

// The colour of a chamfer note's lines: DIMCLRD, or the current entity colour's index for BYBLOCK.
int Chm_LineColour();
// The index of the current entity colour (CECOLOR): 256 BYLAYER, 0 BYBLOCK.
int Chm_CurrentColourIndex();
