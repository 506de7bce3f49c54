// TVX_EDIST: the shortest, longest and centre distances (and, for two crossing lines, the angle)
// between two picked elements, each a point or an entity, in the real size of the first one.
#pragma once

#include <utility>
#include <vector>

#include "cdrag.h"

class CFuncEDist : public CDrag {
 public:
  CFuncEDist(CDrag** current, std::uint32_t options);
  ~CFuncEDist() override;

  struct Element {
    int kind = 11;
    AcGePoint3d point;
    AcDbObjectId id;
    double scale = 1.0;
  };
  struct Result {
    double distance = 0;
    AcGePoint3d start, end;
    int valid = 0;
  };
  struct Angle {
    double value = 0;
    AcGePoint3d lineStart, lineEnd;
    double arcStart = 0, arcEnd = 0;
    AcGePoint3d arcCentre;
    int valid = 0;
    AcGeVector3d arcNormal = AcGeVector3d::kZAxis;
    double arcRadius = 0;
  };

  void Run();
  bool PickFirst();
  bool PickSecond();
  bool Measure();
  void Report();
  void ClearHighlight();
  void ResetResults();
  void OnText(int, const TCHAR*) {}
  void OnTile(int) {}

  static int KindOf(const AcDbEntity* entity);
  static const TCHAR* KindName(int kind);

  Element m_first, m_second;
  AcGeTol m_lineTol{1e-6, 1e-6};
  AcGeTol m_searchTol{1e-11, 1e-11};
  Result m_results[3];  // shortest, longest, centre
  Angle m_angle;

 private:
  int PickElement(const AcGePoint3d* base, const TCHAR* prompt, Element& out);
  // The picked entity open for write with its kind; null (kind 11) when it does not open.
  AcDbEntity* OpenPicked(Element& element);
  void SetResult(int which, const AcGePoint3d& start, const AcGePoint3d& end);
  bool MeasurePointTo(const Element& point, const Element& other);
  bool MeasureLines();
  bool MeasurePair(const Element& a, const Element& b);
  AcDbObjectId AppendTemporary(AcDbEntity* entity, int colour);
};

// The result dialog's rows (first column, second column), in order.
std::vector<std::pair<CString, CString>> Edist_DialogRows(const CFuncEDist& cmd);
// The result dialog: true when the user asked for the preview to be erased.
bool Edist_ShowResult(CFuncEDist& cmd);
