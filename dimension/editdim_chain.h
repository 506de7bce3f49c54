// What the chain editing engines (join, split and insert, dimension-line move) share: the chains of
// dimensions that continue one another, plane predicates in local frames, and the run protocol that
// makes each engine run one undo group.
//
// Points are WCS; angles and local frames use x and y only. Comparisons are made with 1e-6.
#pragma once

#include <vector>

#include "host.h"

// One member of a linear chain.
struct DimChainItem {
  AcDbObjectId id;
  ads_point xLine1 = {0, 0, 0};
  ads_point xLine2 = {0, 0, 0};
};

// One member of an angular chain; `entity` is valid only while the dimension is open.
struct AngDimChainItem {
  AcDbDimension* entity = nullptr;
  ads_point first = {0, 0, 0};
  ads_point second = {0, 0, 0};
  ads_point arc = {0, 0, 0};
  ads_point centre = {0, 0, 0};
  ads_point text = {0, 0, 0};
  AcDbObjectId id;
  double measurement = 0.0;
};

using DimChainList = std::vector<DimChainItem>;
using AngDimChainList = std::vector<AngDimChainItem>;

// Local frame of a point q about o in direction a: x along a, y across it.
double Dim_LocalX(const ads_point o, double a, const ads_point q);
double Dim_LocalY(const ads_point o, double a, const ads_point q);
// The normalised angle from a to b.
double Dim_AngleTo(const ads_point a, const ads_point b);
void Dim_Polar(const ads_point from, double angle, double distance, ads_point out);
void Dim_ToPoint(const AcGePoint3d& p, ads_point out);
void Dim_CopyPoint(const ads_point from, ads_point to);
// The distance in three dimensions.
double Dim_Distance(const ads_point a, const ads_point b);
AcGePoint3d Dim_ToGe(const ads_point p);

// The dimension direction of an aligned or rotated dimension (rotation, or xLine1 -> xLine2), and
// the extension-line direction normalise(oblique + direction + pi/2).
double Dim_LinearDirection(const AcDbAlignedDimension* dim);
double Dim_ExtensionDirection(double oblique, double direction);

// The vertex of a 2-line angular dimension and its two extension points: the end of each line, or
// its start when the arc point does not lie ahead of the vertex toward the end.
void Dim_TwoLinePoints(const AcDb2LineAngularDimension* dim, ads_point vertex, ads_point first, ads_point second);
// Fills the record of an open 3-point or 2-line angular dimension; false for another kind.
bool Tvx_FillAngDimChainItem(AcDbDimension* dim, AngDimChainItem& item);

bool Tvx_IsFartherAlongLine(const ads_point start, const ads_point end, const ads_point p, const ads_point q);
bool Tvx_IsInSweepOrder(const ads_point centre, const ads_point start, const ads_point end, const ads_point arc,
                        const ads_point p, const ads_point q);
// Near and far of two points seen across the direction from the pick point.
void Tvx_NearFarByPick(const ads_point p1, const ads_point p2, const ads_point pick, double angle, ads_point nearOut,
                       ads_point farOut);
// Appends to model space, whatever space is current; 1 when appended (else the caller still owns it).
int Tvx_AppendToModelSpace(AcDbEntity* entity);
// 1 when the text override is empty or holds "<>"; 0 for no dimension.
int Tvx_IsMeasuredDimText(const AcDbDimension* dim);
int Tvx_IsWithinBand(double value, double halfWidth);
// Erases every listed object and sets its id to null.
void Tvx_EraseObjects(AcDbObjectIdArray& ids);

DimChainList Tvx_FindLinearDimChain(const AcDbObjectIdArray& ids, double direction, double oblique, double extDir,
                                    const ads_point xLine1, const ads_point xLine2, const ads_point dimLine);
AngDimChainList Tvx_FindAngularDimChain(const AcDbObjectIdArray& ids, const ads_point centre, const ads_point first,
                                        const ads_point second, const ads_point arc);

// The arc points of split pieces (radius |C A|; see the split).
void Tvx_ArcMidPoint(const ads_point c, const ads_point s, const ads_point e, const ads_point p, const ads_point q,
                     const ads_point a, ads_point out);
void Tvx_ArcMidPointFromStart(const ads_point c, const ads_point s, const ads_point e, const ads_point p,
                              const ads_point a, ads_point out);

// The run protocol of the engines: one undo group, the input test, the last entity, the operation
// and the post step; "U" when any of them fails.
class CDimChainEngine {
 public:
  explicit CDimChainEngine(AcDbObjectId picked) : m_idPicked(picked) {}
  virtual ~CDimChainEngine() = default;
  // 1 when done; otherwise the group is undone and the result is status == 1 (pick again).
  int Run();
  int m_nStatus = 0;

 protected:
  virtual bool CheckInput();
  virtual bool Operate() = 0;
  virtual bool PostStep() { return true; }
  // Every other dimension of the drawing; false when the selection fails.
  bool CollectDimensions(bool zeroOsmode);
  // Opens the picked dimension again for write.
  bool ReopenPicked();
  // Closes the open dimension, sets status 1: the user picks again.
  bool Refuse(const TCHAR* message);

  AcDbObjectId m_idPicked;
  AcDbDimension* m_pDim = nullptr;
  AcDbObjectIdArray m_ids;
  ads_name m_lastEnt = {0, 0};
};

// Closes a changed dimension with its block laid out again.
void Dim_CloseChanged(AcDbDimension* dim);
// The legacy DIM HOME on the set, which puts each text at its default place.
void Dim_HomeTexts(const ads_name ss);
