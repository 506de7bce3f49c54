// The three engines of the chain editing command. Each is built for one operation, run once
// (CDimChainEngine::Run) and discarded.
#pragma once

#include "editdim_chain.h"

// Merges the picked dimension with its chain neighbour beyond the picked end.
class CDimJoin : public CDimChainEngine {
 public:
  CDimJoin(AcDbObjectId picked, const ads_point pick);

 protected:
  bool Operate() override;
  bool PostStep() override;

 private:
  bool JoinAligned();
  bool JoinRotated();
  bool JoinThreePointAngular();
  bool JoinTwoLineAngular();
  // Near and far extension points of an angular dimension by the ray nearer to the pick.
  void AngularNearFar(const ads_point c, const ads_point p1, const ads_point p2, ads_point n, ads_point f) const;
  bool FindLinearNeighbour(const AcDbAlignedDimension* dim, double direction, double oblique, double extDir);
  bool FindAngularNeighbour(const ads_point c, const ads_point n, const ads_point f, const ads_point a);
  bool EraseNeighbour(const TCHAR* failure);

  ads_point m_ptPick;
  AcDbObjectId m_idNeighbour;
  ads_point m_ptResult1 = {0, 0, 0}, m_ptResult2 = {0, 0, 0};
};

// Cuts the picked dimension at one point (split) or two (insert).
class CDimSplit : public CDimChainEngine {
 public:
  CDimSplit(AcDbObjectId picked, const std::vector<AcGePoint3d>& points);

 protected:
  bool CheckInput() override;
  bool Operate() override;
  bool PostStep() override;

 private:
  bool SplitRotated(AcDbRotatedDimension* dim);
  bool SplitAligned(AcDbAlignedDimension* dim);
  bool SplitThreePointAngular(AcDb3PointAngularDimension* dim);
  bool SplitTwoLineAngular(AcDb2LineAngularDimension* dim);
  // Appends a piece; on failure prints its number, erases the pieces so far and gives false.
  bool AppendPiece(AcDbEntity* piece, int number, const TCHAR* failure = nullptr);

  std::vector<AcGePoint3d> m_points;
  AcDbObjectIdArray m_pieces;
};

// Moves the dimension lines of the picked dimension's chain to the target point.
class CDimLineMove : public CDimChainEngine {
 public:
  CDimLineMove(AcDbObjectId picked, const ads_point base, const ads_point target);

 protected:
  bool Operate() override;

 private:
  bool MoveLinearChain(AcDbAlignedDimension* dim);
  bool MoveAngularChain(AngDimChainItem picked);

  ads_point m_ptBase, m_ptTarget;
};
