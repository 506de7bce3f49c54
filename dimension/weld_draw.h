// CWeldDrawCtrl: one welding symbol's settings and picked points turned into a leader, a block
// reference to an anonymous block of its own and the records that link them. The base class draws
// the reference line, the field-weld flag, the all-round circle, the tail, the twenty basic symbols
// of the base editions and their texts; the per-edition classes replace some of its operations.
// The upper side is drawn above the reference line, the lower side its mirror below.
#pragma once

#include <initializer_list>
#include <vector>

#include "host.h"
#include "weld_helpers.h"
#include "weld_info.h"

using WeldEntityList = std::vector<AcDbEntity*>;

// Entities of the symbol drawings, in the XY plane; arcs run counter-clockwise from a to b
// (degrees).
namespace WeldShape {
AcDbEntity* Line(double x0, double y0, double x1, double y1);
AcDbEntity* Arc(double cx, double cy, double r, double a, double b);
AcDbEntity* Poly(std::initializer_list<AcGePoint2d> points, bool closed);
}  // namespace WeldShape
using WeldPointList = std::vector<AcGePoint3d>;

// ApplyProperties kinds.
enum { kWeldLineKind = 0, kWeldTextKind = 1, kWeldSymbolKind = 2 };

// The drawing scale of a symbol: |s|, and 1 when that is not above 1e-8 (DIMSCALE 0 is legal and a
// mirrored reference has a negative X scale).
double Weld_NormalScale(double s);
// Deletes every entity of the list, last first, and empties it.
void Weld_DeleteEntities(WeldEntityList& list);

class CWeldDrawCtrl {
 public:
  CWeldDrawCtrl() = default;
  virtual ~CWeldDrawCtrl();
  CWeldDrawCtrl(const CWeldDrawCtrl&) = delete;
  CWeldDrawCtrl& operator=(const CWeldDrawCtrl&) = delete;

  virtual void ForgetEntities();
  virtual void LoadSettings(double s, const CWeldSettings& settings, bool preview);
  virtual void ApplyProperties(int kind, AcDbEntity* entity);
  virtual void LayoutSymbol(const CWeldSymInfo& info, bool right);
  virtual double GetSymbolExtent(const CWeldSideInfo& side, bool left, bool upper, int other);
  virtual void ResetLayout();
  virtual double ExtentFlangeBoth(const CWeldSideInfo& side, bool left, bool upper, int other);
  virtual double ExtentFlangeHalf(const CWeldSideInfo& side, bool left, bool upper, int other);
  virtual double ExtentIGroove(const CWeldSideInfo& side, bool left, bool upper, int other);
  virtual double ExtentVGroove(const CWeldSideInfo& side, bool left, bool upper, int other);
  virtual double ExtentBevelGroove(const CWeldSideInfo& side, bool left, bool upper, int other);
  virtual double ExtentJGroove(const CWeldSideInfo& side, bool left, bool upper, int other);
  virtual double ExtentUGroove(const CWeldSideInfo& side, bool left, bool upper, int other);
  virtual double ExtentFlareV(const CWeldSideInfo& side, bool left, bool upper, int other);
  virtual double ExtentFlareBevel(const CWeldSideInfo& side, bool left, bool upper, int other);
  virtual double ExtentFillet(const CWeldSideInfo& side, bool left, bool upper, int other);
  virtual double ExtentPlug(const CWeldSideInfo& side, bool left, bool upper, int other);
  virtual double ExtentSlot(const CWeldSideInfo& side, bool left, bool upper, int other);
  virtual double ExtentBead(const CWeldSideInfo& side, bool left, bool upper, int other);
  virtual double ExtentSurfacing(const CWeldSideInfo& side, bool left, bool upper, int other);
  virtual double ExtentStaggered(const CWeldSideInfo& side, bool left, bool upper, int other);
  virtual double ExtentEqualStaggered(const CWeldSideInfo& side, bool left, bool upper, int other);
  virtual double ExtentSpot(const CWeldSideInfo& side, bool left, bool upper, int other);
  virtual double ExtentArcSpot(const CWeldSideInfo& side, bool left, bool upper, int other);
  virtual double ExtentSeam(const CWeldSideInfo& side, bool left, bool upper, int other);
  virtual double ExtentArcSeam(const CWeldSideInfo& side, bool left, bool upper, int other);
  virtual double GetStackedTextExtent(const CWeldSideInfo& side, bool left, bool upper, int other);
  virtual double MakeSizeText(const CWeldSideInfo& side, bool upper);
  virtual double MakeLengthText(const CWeldSideInfo& side, bool upper);
  virtual double GetAddFilletExtent(const CWeldSideInfo& side, bool left);
  virtual double MakeAddSizeText(const CWeldSideInfo& side, bool upper);
  virtual double MakeAddLengthText(const CWeldSideInfo& side, bool upper);
  virtual bool IsSymmetricSymbol(int number);
  virtual bool DrawFrame(const CWeldSymInfo& info, bool right, WeldEntityList& list, bool preview, bool ghost);
  virtual bool DrawLeaderPreview(WeldEntityList& list, bool preview);
  virtual bool DrawReferenceLine(WeldEntityList& list);
  virtual bool DrawFieldWeldFlag(const CWeldSymInfo& info, bool right, WeldEntityList& list);
  virtual bool DrawAllAroundCircle(const CWeldSymInfo& info, WeldEntityList& list);
  virtual bool DrawTail(const CWeldSymInfo& info, bool right, WeldEntityList& list);
  virtual bool DrawSide(const CWeldSideInfo& side, bool upper, int other, bool right, bool preview,
                        WeldEntityList& list);
  virtual bool DrawBasicSymbol(const CWeldSideInfo& side, bool upper, int other, WeldEntityList& list);
  virtual bool DrawSizeText(const CWeldSideInfo& side, bool upper, WeldEntityList& list);
  virtual bool DrawLengthText(const CWeldSideInfo& side, bool upper, WeldEntityList& list);
  virtual bool DrawGapAndAngle(const CWeldSideInfo& side, bool upper, bool right, bool preview,
                               WeldEntityList& list);
  virtual bool DrawGapText(const CWeldSideInfo& side, bool upper, bool right, bool preview, WeldEntityList& list);
  virtual bool DrawAngleText(const CWeldSideInfo& side, bool upper, WeldEntityList& list);
  virtual bool DrawContourAndFinish(const CWeldSideInfo& side, bool upper, WeldEntityList& list, bool added,
                                    const AcGePoint3d& point);
  virtual bool DrawContour(const CWeldSideInfo& side, bool upper, bool& hasFinish, AcGePoint3d& finish,
                           WeldEntityList& list, bool added, const AcGePoint3d& point);
  virtual bool DrawAddFillet(const CWeldSideInfo& side, bool upper, int other, WeldEntityList& list);
  virtual bool DrawFlangeBoth(const CWeldSideInfo& side, bool upper, int other, WeldEntityList& list);
  virtual bool DrawFlangeHalf(const CWeldSideInfo& side, bool upper, int other, WeldEntityList& list);
  virtual bool DrawIGroove(const CWeldSideInfo& side, bool upper, int other, WeldEntityList& list);
  virtual bool DrawVGroove(const CWeldSideInfo& side, bool upper, int other, WeldEntityList& list);
  virtual bool DrawBevelGroove(const CWeldSideInfo& side, bool upper, int other, WeldEntityList& list);
  virtual bool DrawJGroove(const CWeldSideInfo& side, bool upper, int other, WeldEntityList& list);
  virtual bool DrawUGroove(const CWeldSideInfo& side, bool upper, int other, WeldEntityList& list);
  virtual bool DrawFlareV(const CWeldSideInfo& side, bool upper, int other, WeldEntityList& list);
  virtual bool DrawFlareBevel(const CWeldSideInfo& side, bool upper, int other, WeldEntityList& list);
  virtual bool DrawFillet(const CWeldSideInfo& side, bool upper, int other, WeldEntityList& list);
  virtual bool DrawPlug(const CWeldSideInfo& side, bool upper, int other, WeldEntityList& list);
  virtual bool DrawSlot(const CWeldSideInfo& side, bool upper, int other, WeldEntityList& list);
  virtual bool DrawBead(const CWeldSideInfo& side, bool upper, int other, WeldEntityList& list);
  virtual bool DrawSurfacing(const CWeldSideInfo& side, bool upper, int other, WeldEntityList& list);
  virtual bool DrawStaggered(const CWeldSideInfo& side, bool upper, int other, WeldEntityList& list);
  virtual bool DrawEqualStaggered(const CWeldSideInfo& side, bool upper, int other, WeldEntityList& list);
  virtual bool DrawSpot(const CWeldSideInfo& side, bool upper, int other, WeldEntityList& list);
  virtual bool DrawArcSpot(const CWeldSideInfo& side, bool upper, int other, WeldEntityList& list);
  virtual bool DrawSeam(const CWeldSideInfo& side, bool upper, int other, WeldEntityList& list);
  virtual bool DrawArcSeam(const CWeldSideInfo& side, bool upper, int other, WeldEntityList& list);

  // What the commands call.
  bool BuildSymbol(const CWeldSymInfo& info, const WeldPointList& points, double s, bool right, WeldEntityList& list,
                   const CWeldSettings& settings, bool preview);
  bool CreateSymbol(const CWeldSymInfo& info, const WeldPointList& points, double s, bool right,
                    const CWeldSettings& settings, AcDbObjectId& symbolId);
  bool AddLeader(AcDbObjectId symbolId, const WeldPointList& points, double s, const CWeldSettings& settings);
  bool PreviewLeader(const WeldPointList& points, double s, WeldEntityList& list, const CWeldSettings& settings);
  bool ModifySymbol(AcDbObjectId symbolId, AcDbObjectId blockId, const AcGePoint3d& insertion, double s, bool right,
                    const CWeldSymInfo& info, const CWeldSettings& settings);

  AcDbObjectId LeaderId() const { return m_idLeader; }
  const CString& LeaderHandle() const { return m_strLeaderHandle; }

  // Per side (0 upper, 1 lower): the texts, their anchors and the points stacked items start from.
  struct SideLayout {
    AcGePoint3d sizeAnchor, lengthAnchor;
    double sizeWidth = 0, lengthWidth = 0, addSizeWidth = 0, addLengthWidth = 0;
    bool circled = false;
    CString sizeText, lengthText, addSizeText, addLengthText;
    AcGePoint3d anchor, front, sizeEdge, lengthEdge;
  };
  const SideLayout& Layout(bool upper) const { return m_side[upper ? 0 : 1]; }
  AcGePoint3d StartPoint() const { return m_K; }
  AcGePoint3d EndPoint() const { return m_E; }
  AcGePoint3d Centre() const { return m_C; }

 protected:
  bool MakeLeader();
  bool MakeBlock(WeldEntityList& list, bool right, const CWeldSymInfo& info, AcDbObjectId& symbolId);
  bool LinkLeader(AcDbObjectId symbolId);
  bool ReplaceBlock(WeldEntityList& list, bool right, const CWeldSymInfo& info, AcDbObjectId symbolId,
                    AcDbObjectId blockId);
  AcGePoint3d StackPosition(const AcGePoint3d& front, const AcGePoint3d& sizeEdge, const AcGePoint3d& lengthEdge,
                            double width, bool upward) const;

  // Building blocks of the drawing operations.
  SideLayout& SideOf(bool upper) { return m_side[upper ? 0 : 1]; }
  bool Paired(int number, int other);
  double ContourAllowance(const CWeldSideInfo& side) const;
  double FilletWidth(const CWeldSideInfo& side) const;
  double TextWidth(const CString& text, double height) const;
  AcDbText* AddText(WeldEntityList& list, const CString& text, double height, const AcGePoint3d& at,
                    AcDb::TextHorzMode horz, AcDb::TextVertMode vert);
  void PlaceStackedText(WeldEntityList& list, const CWeldSideInfo& side, const CString& text, double height,
                        const AcGePoint3d& at, bool upper);
  // Gives the symbol's upper-form entities kind 2, mirrors them about the reference line for the
  // lower side, appends them and sets the side's anchor and stack front (front y of the upper form).
  void AddSymbol(WeldEntityList& list, std::vector<AcDbEntity*> parts, bool upper, const AcGePoint3d& anchor,
                 const AcGePoint3d& front, bool mirror = true);
  bool MoveIntoBlock(WeldEntityList& list, AcDbBlockTableRecord* block);
  // The frame of a fillet-form contour mark: the mark is built for an upper fillet with its right
  // angle at O and then transformed by the matrix returned.
  AcGeMatrix3d FilletMarkFrame(int number, bool upper, bool added, const AcGePoint3d& point, AcGePoint3d& O);
  // What the later editions share: a rectangle around the tail note (CLOSENOTE), and the size text
  // that is never circled.
  bool DrawClosedNote(const CWeldSymInfo& info, bool right, WeldEntityList& list);
  bool DrawPlainSizeText(const CWeldSideInfo& side, bool upper, WeldEntityList& list);
  // The bead (and spot) as a half circle of radius 3u standing on the reference line at C, the
  // surfacing as two of them side by side, the plug and slot 2H wide and H high.
  bool DrawLaterBead(bool upper, WeldEntityList& list);
  bool DrawLaterSurfacing(bool upper, WeldEntityList& list);
  bool DrawLaterPlug(bool upper, WeldEntityList& list);
  AcGeMatrix3d BlockTransform() const;

  // Settings of the run.
  double m_s = 1, A = 0, T = 0, R = 0, H = 0, g = 0, X = 0, S = 0, M = 0, P = 0, Fh = 0, Fw = 0, Rc = 0;
  double k = 0, d = 0, t = 0;
  WeldLineProperties m_line;
  CString m_strArrowName;
  AcDbObjectId m_idArrow;
  AcCmColor m_textColor, m_symColor, m_ghostColor;
  int m_nSymLineWeight = -3;
  AcDbObjectId m_idTextStyle;
  double m_dWidthFactor = 1;

  // Layout and output.
  WeldPointList m_points;
  AcGePoint3d m_K, m_E, m_C;
  SideLayout m_side[2];
  AcDbObjectId m_idLeader;
  CString m_strLeaderHandle = L"0";
};
