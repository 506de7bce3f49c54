// The drawing class of each standard edition. The three JIS editions of 1981, 1987 and 2000 draw as
// the base class; JIS Z 3021:2010 changes texts, shares the later editions' bead, surfacing, plug
// and slot shapes and closed note, and adds its own symbols and the toe mark; ISO 2553 adds the
// dashed identification line, the staggered layout with its pitch text, its own texts, marks and
// symbols, and draws no root-gap, angle or finishing texts.
#pragma once

#include "weld_draw.h"

// Overrides only the destructor, as the 1987 and 2000 classes do, so every drawing step of these
// three runs the code of CWeldDrawCtrl. A change in the base therefore changes all three at once.
// An edition that must differ gets its own override here, as CWeldDrawCtrlZ2010 and
// CWeldDrawCtrlISO2553 below do for theirs.
class CWeldDrawCtrlZ1981 : public CWeldDrawCtrl {
 public:
  ~CWeldDrawCtrlZ1981() override;
};

// Kept as a type of its own so that this edition can differ later without touching its neighbours;
// today nothing but the destructor is overridden.
class CWeldDrawCtrlZ1987 : public CWeldDrawCtrl {
 public:
  ~CWeldDrawCtrlZ1987() override;
};

class CWeldDrawCtrlZ2000 : public CWeldDrawCtrl {
 public:
  ~CWeldDrawCtrlZ2000() override;
};

// Overrides come first, then virtuals that the base does not have. Those new ones cannot be called
// through a CWeldDrawCtrl pointer. ISO 2553 declares some of the same names, but the two classes
// are siblings: changing ExtentScarf here leaves the one there as it is.
class CWeldDrawCtrlZ2010 : public CWeldDrawCtrl {
 public:
  ~CWeldDrawCtrlZ2010() override;

  // Left picks the side of the symbol's origin to measure, upper the side of the reference line,
  // and other is the symbol number on the opposite side.
  double GetSymbolExtent(const CWeldSideInfo& side, bool left, bool upper, int other) override;
  double ExtentPlug(const CWeldSideInfo& side, bool left, bool upper, int other) override;
  double ExtentSlot(const CWeldSideInfo& side, bool left, bool upper, int other) override;
  double ExtentBead(const CWeldSideInfo& side, bool left, bool upper, int other) override;
  double ExtentSurfacing(const CWeldSideInfo& side, bool left, bool upper, int other) override;
  double GetStackedTextExtent(const CWeldSideInfo& side, bool left, bool upper, int other) override;
  double MakeSizeText(const CWeldSideInfo& side, bool upper) override;
  double MakeLengthText(const CWeldSideInfo& side, bool upper) override;
  double MakeAddSizeText(const CWeldSideInfo& side, bool upper) override;
  bool IsSymmetricSymbol(int number) override;
  bool DrawTail(const CWeldSymInfo& info, bool right, WeldEntityList& list) override;
  // Must cover the same symbol numbers as GetSymbolExtent, because the width is reserved by one
  // method and filled by the other.
  bool DrawBasicSymbol(const CWeldSideInfo& side, bool upper, int other, WeldEntityList& list) override;
  bool DrawSizeText(const CWeldSideInfo& side, bool upper, WeldEntityList& list) override;
  bool DrawGapText(const CWeldSideInfo& side, bool upper, bool right, bool preview, WeldEntityList& list) override;
  bool DrawAngleText(const CWeldSideInfo& side, bool upper, WeldEntityList& list) override;
  // With added set, point gives the place of the added fillet; otherwise the place comes from the
  // side's layout.
  bool DrawContour(const CWeldSideInfo& side, bool upper, bool& hasFinish, AcGePoint3d& finish,
                   WeldEntityList& list, bool added, const AcGePoint3d& point) override;
  bool DrawPlug(const CWeldSideInfo& side, bool upper, int other, WeldEntityList& list) override;
  bool DrawSlot(const CWeldSideInfo& side, bool upper, int other, WeldEntityList& list) override;
  bool DrawBead(const CWeldSideInfo& side, bool upper, int other, WeldEntityList& list) override;
  bool DrawSurfacing(const CWeldSideInfo& side, bool upper, int other, WeldEntityList& list) override;

  // The virtuals from here on carry no override because they are new in this class. Each Extent
  // method has a Draw method of the same ending, and the pair must agree on the shape's width.
  virtual double ExtentSurfaceJoint(const CWeldSideInfo& side, bool left, bool upper, int other);
  virtual double ExtentEdgeWeld(const CWeldSideInfo& side, bool left, bool upper, int other);
  virtual double ExtentKeyhole(const CWeldSideInfo& side, bool left, bool upper, int other);
  virtual double ExtentScarf(const CWeldSideInfo& side, bool left, bool upper, int other);
  virtual double ExtentStud(const CWeldSideInfo& side, bool left, bool upper, int other);
  virtual double ExtentPenetrationBead(const CWeldSideInfo& side, bool left, bool upper, int other);
  virtual double ExtentBacking(const CWeldSideInfo& side, bool left, bool upper, int other);
  virtual double ExtentSpotOnLine(const CWeldSideInfo& side, bool left, bool upper, int other);
  virtual double ExtentSeamOnLine(const CWeldSideInfo& side, bool left, bool upper, int other);
  // Each Draw method appends its entities to list and reports failure with false. It takes no left
  // or right flag, since it draws the whole shape at once.
  virtual bool DrawSurfaceJoint(const CWeldSideInfo& side, bool upper, int other, WeldEntityList& list);
  virtual bool DrawEdgeWeld(const CWeldSideInfo& side, bool upper, int other, WeldEntityList& list);
  virtual bool DrawKeyhole(const CWeldSideInfo& side, bool upper, int other, WeldEntityList& list);
  virtual bool DrawScarf(const CWeldSideInfo& side, bool upper, int other, WeldEntityList& list);
  virtual bool DrawStud(const CWeldSideInfo& side, bool upper, int other, WeldEntityList& list);
  virtual bool DrawPenetrationBead(const CWeldSideInfo& side, bool upper, int other, WeldEntityList& list);
  virtual bool DrawBacking(const CWeldSideInfo& side, bool upper, int other, WeldEntityList& list);
  virtual bool DrawSpotOnLine(const CWeldSideInfo& side, bool upper, int other, WeldEntityList& list);
  virtual bool DrawSeamOnLine(const CWeldSideInfo& side, bool upper, int other, WeldEntityList& list);

 private:
  bool WithMark(const CWeldSideInfo& side) const;
};

// Works in two passes. The layout pass resets the state, makes the texts, measures the symbols and
// places the anchors; the drawing pass only reads those results and adds entities. The private
// fields carry what the base layout has no room for: the identification line and the staggered
// fillet's pitch text and second mark. Symbol numbers are turned into pairs of Extent and Draw
// methods by one table, so width and shape are chosen together.
class CWeldDrawCtrlISO2553 : public CWeldDrawCtrl {
 public:
  ~CWeldDrawCtrlISO2553() override;

  // Runs the base layout first and then replaces parts of it for a staggered fillet, so the base
  // values have to exist already.
  void LayoutSymbol(const CWeldSymInfo& info, bool right) override;
  // Returns the distance from the symbol's origin to its left or right edge, and 0 for a number
  // without a table row.
  double GetSymbolExtent(const CWeldSideInfo& side, bool left, bool upper, int other) override;
  // Has to clear the fields declared below as well as the base layout, since the same object may
  // lay out more than one symbol.
  void ResetLayout() override;
  double ExtentJGroove(const CWeldSideInfo& side, bool left, bool upper, int other) override;
  double ExtentUGroove(const CWeldSideInfo& side, bool left, bool upper, int other) override;
  double ExtentPlug(const CWeldSideInfo& side, bool left, bool upper, int other) override;
  double ExtentSlot(const CWeldSideInfo& side, bool left, bool upper, int other) override;
  double ExtentBead(const CWeldSideInfo& side, bool left, bool upper, int other) override;
  double ExtentSurfacing(const CWeldSideInfo& side, bool left, bool upper, int other) override;
  double ExtentStaggered(const CWeldSideInfo& side, bool left, bool upper, int other) override;
  double ExtentSpot(const CWeldSideInfo& side, bool left, bool upper, int other) override;
  double ExtentSeam(const CWeldSideInfo& side, bool left, bool upper, int other) override;
  double GetStackedTextExtent(const CWeldSideInfo& side, bool left, bool upper, int other) override;
  double MakeSizeText(const CWeldSideInfo& side, bool upper) override;
  // For a staggered fillet this fills four values per side, not just the length text: the pitch
  // text, both widths and the total.
  double MakeLengthText(const CWeldSideInfo& side, bool upper) override;
  double MakeAddSizeText(const CWeldSideInfo& side, bool upper) override;
  double MakeAddLengthText(const CWeldSideInfo& side, bool upper) override;
  bool IsSymmetricSymbol(int number) override;
  // Returns false when the dashed linetype can be neither found nor loaded; without an
  // identification line it cannot fail for that reason.
  bool DrawReferenceLine(WeldEntityList& list) override;
  bool DrawTail(const CWeldSymInfo& info, bool right, WeldEntityList& list) override;
  // Adds either all entities of the side to list or, on failure, none.
  bool DrawSide(const CWeldSideInfo& side, bool upper, int other, bool right, bool preview,
                WeldEntityList& list) override;
  bool DrawBasicSymbol(const CWeldSideInfo& side, bool upper, int other, WeldEntityList& list) override;
  bool DrawSizeText(const CWeldSideInfo& side, bool upper, WeldEntityList& list) override;
  bool DrawLengthText(const CWeldSideInfo& side, bool upper, WeldEntityList& list) override;
  // Adds nothing and reports success, so the rest of the side is still drawn.
  bool DrawGapAndAngle(const CWeldSideInfo& side, bool upper, bool right, bool preview,
                       WeldEntityList& list) override;
  bool DrawContourAndFinish(const CWeldSideInfo& side, bool upper, WeldEntityList& list, bool added,
                            const AcGePoint3d& point) override;
  // Sets hasFinish to true when a mark was drawn; the finish point is left as the caller passed
  // it.
  bool DrawContour(const CWeldSideInfo& side, bool upper, bool& hasFinish, AcGePoint3d& finish,
                   WeldEntityList& list, bool added, const AcGePoint3d& point) override;
  bool DrawJGroove(const CWeldSideInfo& side, bool upper, int other, WeldEntityList& list) override;
  bool DrawUGroove(const CWeldSideInfo& side, bool upper, int other, WeldEntityList& list) override;
  bool DrawPlug(const CWeldSideInfo& side, bool upper, int other, WeldEntityList& list) override;
  bool DrawSlot(const CWeldSideInfo& side, bool upper, int other, WeldEntityList& list) override;
  bool DrawBead(const CWeldSideInfo& side, bool upper, int other, WeldEntityList& list) override;
  bool DrawSurfacing(const CWeldSideInfo& side, bool upper, int other, WeldEntityList& list) override;
  bool DrawStaggered(const CWeldSideInfo& side, bool upper, int other, WeldEntityList& list) override;
  bool DrawSpot(const CWeldSideInfo& side, bool upper, int other, WeldEntityList& list) override;
  bool DrawSeam(const CWeldSideInfo& side, bool upper, int other, WeldEntityList& list) override;

  // New virtuals again, in Extent and Draw pairs that meet only in the symbol table of the source
  // file. A new symbol needs both methods and a row there.
  virtual double ExtentPartialV(const CWeldSideInfo& side, bool left, bool upper, int other);
  virtual double ExtentPartialBevel(const CWeldSideInfo& side, bool left, bool upper, int other);
  virtual double ExtentPermanentBacking(const CWeldSideInfo& side, bool left, bool upper, int other);
  virtual double ExtentRemovableBacking(const CWeldSideInfo& side, bool left, bool upper, int other);
  virtual double ExtentSteepV(const CWeldSideInfo& side, bool left, bool upper, int other);
  virtual double ExtentSteepBevel(const CWeldSideInfo& side, bool left, bool upper, int other);
  virtual double ExtentEdgeWeld(const CWeldSideInfo& side, bool left, bool upper, int other);
  virtual double ExtentScarf(const CWeldSideInfo& side, bool left, bool upper, int other);
  virtual double ExtentFoldJoint(const CWeldSideInfo& side, bool left, bool upper, int other);
  virtual double ExtentSurfaceJoint(const CWeldSideInfo& side, bool left, bool upper, int other);
  virtual double ExtentSpotOnSide(const CWeldSideInfo& side, bool left, bool upper, int other);
  virtual double ExtentSeamOnSide(const CWeldSideInfo& side, bool left, bool upper, int other);
  // The shapes are built in their upper form at the layout's symbol origin, and the flag upper is
  // handed on for the lower side.
  virtual bool DrawPartialV(const CWeldSideInfo& side, bool upper, int other, WeldEntityList& list);
  virtual bool DrawPartialBevel(const CWeldSideInfo& side, bool upper, int other, WeldEntityList& list);
  virtual bool DrawPermanentBacking(const CWeldSideInfo& side, bool upper, int other, WeldEntityList& list);
  virtual bool DrawRemovableBacking(const CWeldSideInfo& side, bool upper, int other, WeldEntityList& list);
  virtual bool DrawSteepV(const CWeldSideInfo& side, bool upper, int other, WeldEntityList& list);
  virtual bool DrawSteepBevel(const CWeldSideInfo& side, bool upper, int other, WeldEntityList& list);
  virtual bool DrawEdgeWeld(const CWeldSideInfo& side, bool upper, int other, WeldEntityList& list);
  virtual bool DrawScarf(const CWeldSideInfo& side, bool upper, int other, WeldEntityList& list);
  virtual bool DrawFoldJoint(const CWeldSideInfo& side, bool upper, int other, WeldEntityList& list);
  virtual bool DrawSurfaceJoint(const CWeldSideInfo& side, bool upper, int other, WeldEntityList& list);
  virtual bool DrawSpotOnSide(const CWeldSideInfo& side, bool upper, int other, WeldEntityList& list);
  virtual bool DrawSeamOnSide(const CWeldSideInfo& side, bool upper, int other, WeldEntityList& list);

  // 0 none, 1 the dashed line above the reference line, 2 below it.
  int IdentificationSide() const { return m_nIdSide; }

 private:
  // A side is with mark when SURFACED is not "なし".
  bool WithMark(const CWeldSideInfo& side) const;
  // Half the length of a contour mark, which is 7.5 * H / 6 in DrawContour. With H = 6 the mark is
  // 7.5 long and this gives 3.75. If one changes without the other, marks run into the
  // neighbouring texts or leave a gap.
  double ContourC() const { return 3.75 * H / 6; }
  // The backings: an open box k high with a letter centred in it.
  bool DrawBacking(const CWeldSideInfo& side, bool upper, const TCHAR* letter, WeldEntityList& list);

  // Set by LayoutSymbol and read by DrawReferenceLine, so the layout must come before the drawing.
  int m_nIdSide = 0;
  // In all the arrays here index 0 is the upper side and 1 the lower. Text is stored only for a
  // staggered fillet; for other symbols the pitch is part of the length text and this stays empty.
  CString m_strPitch[2];
  // Text widths without the X gaps around them; LayoutSymbol adds a gap only where the width is
  // positive.
  double m_dMainWidth[2] = {0, 0}, m_dPitchWidth[2] = {0, 0};
  // Becomes k at each ResetLayout, which matches the mark that DrawStaggered draws from -k/2 to
  // +k/2.
  double m_dSecondMarkWidth = 0;
  // Left end of each pitch text, placed only when the upper symbol is a staggered fillet.
  AcGePoint3d m_pitchAnchor[2];
  // Centre of the second fillet mark, on the reference line itself, so both sides share it.
  AcGePoint3d m_secondMark;
};

// A new drawing object for the edition text (compared without case); null for a text that is none
// of the five.
CWeldDrawCtrl* Weld_NewDrawCtrl(const TCHAR* edition);
