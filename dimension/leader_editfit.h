// The re-fit of a leader annotation after its leader was moved, turned or stretched: the edit is
// classified against the stored shape, the texts, the landing, the chamfer note's tip and its
// extension line follow, and the records are written with the present geometry.
#pragma once

#include "host.h"

class CLeaderEditFit {
 public:
  CLeaderEditFit();
  virtual ~CLeaderEditFit();
  CLeaderEditFit(const CLeaderEditFit&) = delete;
  CLeaderEditFit& operator=(const CLeaderEditFit&) = delete;

  void Run();
  bool ReadCurrent();
  void Classify();
  void DropChamferType();
  void RestoreLanding();
  void SlideOnFirstSegment();
  void SnapToChamferLine();
  bool SquareFirstSegment();
  void TextsFollowLeader();
  void MoveTextsWithLanding();
  void AlignTexts();
  void WriteXdata();
  bool CheckChamferText();
  void FitLanding();
  void UpdateExtensionLine();
  void RestoreTextPlace(AcDbObjectId text, const AcGePoint3d& storedLeft, const AcGePoint3d& storedRight,
                        const AcGePoint3d& left, const AcGePoint3d& right);
  bool KeepsDirection() const;
  AcGePoint3d FlipCentre(const AcGePoint3d& lowerLeft, const AcGePoint3d& lowerRight) const;

  double m_landingGap = 0, m_minLanding = 0, m_extStep = 0, m_extOffset = 0;
  int m_extNeeded = 0;
  AcDbObjectId m_firstTextId, m_secondTextId, m_leaderId;
  AcGePoint3d m_storedBase, m_storedSecondBase;
  AcGePoint3d m_storedSecond, m_storedBefore, m_storedLast;  // leader frame
  AcGePoint3d m_storedLandingStart, m_storedLandingEnd;
  CString m_leaderType;
  double m_storedLandingLength = 0, m_storedLandingAngle = 0;
  AcDbObjectId m_chamferLineId, m_chamferSubLineId;
  AcGePoint3d m_storedChmStart, m_storedChmEnd;
  AcGePoint3d m_chmStart, m_chmEnd;
  bool m_chamferRead = false;
  AcGePoint3d m_storedCorners[4];  // LU, RU, LD, RD
  AcGePoint3d m_firstLL, m_firstLR, m_secondLL, m_secondLR;
  double m_firstAngle = 0, m_secondAngle = 0;
  AcGePoint3d m_p0, m_p1, m_pBefore, m_pLast;  // P0, P1, P(n-2), P(n-1)
  AcGePoint3d m_frame[3];
  int m_vertexCount = 0;
  int m_kind = 0;
  int m_firstMoved = 0, m_secondMoved = 0;
  AcGePoint3d m_secondUL, m_secondUR;
  AcGePoint3d m_extStart, m_extEnd;
  bool m_chamferTextDiffers = false;
};

// The re-fit of a chamfer note after its chamfer line was moved, turned, stretched or scaled: the
// leader and the first text follow the line (the tip to its middle), the size is re-worded when
// the line's length changed and the text stated the old size, the records are written anew.
class CChamferLineFit {
 public:
  CChamferLineFit();
  virtual ~CChamferLineFit();
  CChamferLineFit(const CChamferLineFit&) = delete;
  CChamferLineFit& operator=(const CChamferLineFit&) = delete;

  void Run();
  bool ReadCurrent();
  void FollowChamferLine();
  bool ReadTextAndLeader();
  void RewordChamferText(bool checkOnly);
  void FitLandingToNewText();
  void EraseExtensionLine();
  void WriteXdata();
  void RestoreTextPlace();
  bool KeepsDirection() const;
  AcGePoint3d FlipCentre() const;
  // 0 opposite sense, 1 same sense, 2 not parallel (0 and π only count as parallel here).
  int TextSide() const;
  void AlignTextToLanding();
  void FitLanding();
  void UpdateExtensionLine();

  double m_landingGap = 0, m_minLanding = 0, m_extStep = 0, m_extOffset = 0;
  int m_extNeeded = 0;
  AcDbObjectId m_firstTextId, m_secondTextId, m_leaderId;
  AcGePoint3d m_storedBase, m_storedSecondBase;
  AcGePoint3d m_storedSecond, m_storedBefore, m_storedLast;
  AcDbObjectId m_chamferLineId, m_chamferSubLineId;
  CString m_leaderType;
  AcGePoint3d m_storedChmStart, m_storedChmEnd, m_chmStart, m_chmEnd;
  double m_storedChmLength = 0, m_chmLength = 0, m_storedChmAngle = 0, m_chmAngle = 0;
  AcGePoint3d m_textLL, m_textLR;
  double m_textAngle = 0;
  CString m_contents;
  AcGePoint3d m_storedLandingStart, m_storedLandingEnd;
  AcGePoint3d m_p0, m_p1, m_pBefore, m_pLast;
  int m_vertexCount = 0;
  double m_storedLandingAngle = 0;
  int m_kind = 1;
  int m_sizeChanged = 0;
  double m_tipDistance = 0;
  bool m_chamferTextDiffers = false;
};
