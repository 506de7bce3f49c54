// TVX_DIMORD: ordinate (running) dimensions from an origin along a direction, one host ordinate
// dimension per picked point on a common dimension line, with leaders as the dimension line's
// pieces and a small circle as the origin symbol.
#pragma once

#include <vector>

#include "dim_cmdbase.h"
#include "dim_dragloop.h"
#include "host.h"

// The laid-out group (UCS): extension lines (P, Q) of the points, positive side first, then the
// origin's (B, X) when the origin symbol is on; the dimension line's pieces (F, G); N the origin's
// point on the dimension line.
struct COrdLayout {
  std::vector<std::pair<AcGePoint3d, AcGePoint3d>> extLines;
  std::vector<std::pair<AcGePoint3d, AcGePoint3d>> dimLines;
  AcGePoint3d origin, x, n;
};

// The picked points ordered on the two sides of the base along the angle (radians) folded into
// (-pi/2, pi/2]: nearest first on each side; points on the cross line dropped; of points at the
// same distance on one side only the one picked first kept.
void Ord_SortSides(const AcGePoint3d& base, double angle, const std::vector<AcGePoint3d>& picked,
                   std::vector<AcGePoint3d>& positive, std::vector<AcGePoint3d>& negative);
// The layout for the dragged point; `overshoot` is DIMEXE x DIMSCALE. False when a construction
// fails (parallel lines).
bool Ord_ComputeLayout(const AcGePoint3d& base, const std::vector<AcGePoint3d>& positive,
                       const std::vector<AcGePoint3d>& negative, double angle, const AcGePoint3d& dragged,
                       double overshoot, bool originSymbol, COrdLayout& out);

// Which ordinate form a group takes by theta (the direction in the world, folded).
struct COrdVariant {
  bool useXAxis;
  double horizontalRotation;
  bool toleranceInText;
};
COrdVariant Ord_ChooseVariant(double theta);
// Every dimension variable of the drawing as an override of the dimension (but the line types of
// dimension and extension lines, text fill, jog angle and arc symbol).
void Ord_CopyDimVars(AcDbDimension* dimension);

struct COrdFlags {
  bool arrows = true, dimLine = true, originSymbol = true;
  bool tolerance = false;
  CString upper, lower;
  double plusMinusFactor = 0.7;
};
// The entities of a laid-out group (UCS points, angle in radians) with the value template; RTNORM.
int Ord_CreateEntities(const COrdLayout& layout, double angle, const CString& valueTemplate, const COrdFlags& flags);

// The drag preview of a group for acedGrVecs (UCS): extension lines to the cursor's line, the
// dimension line with two-stroke arrow heads at 15 degrees and an octagon as the origin symbol;
// *draw 1 with a list, 0 without.
resbuf* Dim_OrdinatePreviewList(const ads_point base, const resbuf* positive, const resbuf* negative,
                                const ads_point cursor, double angle, int arrows, int dimLine, int origin, int colour,
                                int* draw);

class CFuncDIMORD : public CDimDragLoop<CDimCmdBase> {
 public:
  CFuncDIMORD(CDrag** current, std::uint32_t options);
  ~CFuncDIMORD() override;
  void Init();
  int Run();
  void OnText(int item, const TCHAR* text);
  void OnTile(int tile);
  // The drag's sampler body.
  int Sample(ads_point cursor);
  void OnInputRestart() override;

  int m_nDirection = 0;
  int m_bArrows = 0, m_bDimLine = 0, m_bOrigin = 0;
  CString m_strAngle = L"0";
  double m_dAngle = 0.0;  // degrees
  int m_bAngleByRef = 0;
  int m_nStep = 0;
  CString m_strScale = L"DwgScale";
  CString m_prompts[3];
  ads_point m_ptBase = {0, 0, 0};
  std::vector<AcGePoint3d> m_picked;  // UCS
  AcDbObjectIdArray m_markers;
  std::vector<AcGePoint3d> m_positive, m_negative;
  resbuf* m_pPositive = nullptr;
  resbuf* m_pNegative = nullptr;
  double m_dPreviewAngle = 0.0;

 private:
  void ShowPrompt(int step);
  void EnableAngle();
  int Group();
  int PointInput(int step, const double* base, ads_point out);
  void AddPoint(const ads_point point);
  void EraseMarkers();
  void StoreSettings();
  int Placement();
  int BuildLayout(COrdLayout& layout);
  void AskAngleByReference();
  void ReleaseLists();
};
