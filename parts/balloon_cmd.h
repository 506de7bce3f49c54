// TVX_BALLOON: balloons of one text (type 1, numbered automatically when asked), of two texts
// (type 2), or for selected parts (type 3, a row or column of balloons at one click), each set
// placed in one undo group with the balloon-group records.
#pragma once

#include <memory>
#include <vector>

#include "balloon_builder.h"
#include "cdrag.h"
#include "parts_refblock.h"

class CFuncDIMBLN : public CDrag {
 public:
  CFuncDIMBLN();
  ~CFuncDIMBLN() override;
  void OnInputPoint(AcGiViewportDraw* drawContext, AcGePoint3d point, int osnapMask, int ortho,
                    bool& pointChanged) override;

  enum Input { kNone = 0, kPlacement = 1 };
  using Builders = std::vector<std::unique_ptr<CBalloonBuilder>>;

  void Init();
  int Run();
  void LoadSettings();
  void UpdateDialogModes();
  Input GetInput(bool& end);
  Input SelectParts(bool& end);
  // Type 3: the selected parts in row or column order.
  std::vector<const CPartsAttrSet*> SortParts() const;
  void PickTextHeight();
  bool BuildBalloons(const AcGePoint3d& point, Builders& out);
  bool CommitBalloons();
  void RestoreVariables();
  int OnText(int item, const TCHAR* text);
  void OnTile(int tile);

  // The balloon text for the current initial number and placed count.
  CString NumberedText() const;

  int m_nType = 0;  // 0, 1, 2 for types 1, 2, 3
  int m_bAutoNumber = 0;
  int m_bNoLeader = 0;
  int m_bTextOnly = 0;
  CString m_strInitNum, m_strDiameter, m_strText, m_strText2, m_strHeight, m_strGap;
  double m_dInitNum = 0, m_dDiameter = 0, m_dHeight = 0, m_dGap = 0;
  int m_nDirection = 0;  // 0 column, 1 row
  int m_nBase = 0;       // 0 first, 1 middle, 2 last
  int m_nPlaced = 0;
  CString m_strPrefix, m_strDigits, m_strSuffix;
  int m_nInputState = 0;  // 0 idle, 1 waiting, 2 restart requested
  bool m_bHeightPick = false;
  AcGePoint3d m_ptBalloon;
  AcGePoint3dArray m_leaderPoints;
  CString m_strNoName, m_strNoPrompt;
  int m_nStep = 0;
  int m_bReplace = 0;
  bool m_bPaperSpace = false;

 private:
  struct SavedVars;
  int RequestPoint(int step, const AcGePoint3d* baseWcs, bool drag, AcGePoint3d& outWcs);
  std::unique_ptr<CBalloonBuilder> BuildPartBalloon(const CPartsAttrSet& part, const AcGePoint3d& point, int side);
  void ReadDrawingSettings();
  void SetStep(int step);
  bool TypeThreeAllowed() const;
  void TakeInitialNumber(const CString& text);
  CString DiameterKey() const;
  CString StoredSize(const CString& key, double& value, bool zeroAllowed = false) const;

  AcCmColor m_outlineColour, m_textColour;
  AcDbObjectId m_outlineLinetype, m_outlineLayer, m_textStyle, m_textLayer;
  AcDb::LineWeight m_outlineWeight = AcDb::kLnWtByLwDefault, m_textWeight = AcDb::kLnWtByLwDefault;
  std::unique_ptr<BYTE> m_pUndoFlag;
  std::unique_ptr<CPartsRefBlock> m_pRefBlock;
  Builders m_builders;
  std::vector<std::unique_ptr<CPartsAttrSet>> m_parts;
  std::unique_ptr<SavedVars> m_pSaved;
};

void Tvx_CmdBalloon();
// The settings the command keeps, with their defaults; BalloonTextHeight defaults to DIMTXT.
struct TvxBalloonSetting {
  const wchar_t* key;
  const wchar_t* def;
};
const std::vector<TvxBalloonSetting>& Tvx_BalloonSettings();
