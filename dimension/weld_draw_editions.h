// The drawing class of each standard edition. The three JIS editions of 1981, 1987 and 2000 draw as
// the base class; JIS Z 3021:2010 changes texts, shares the later editions' bead, surfacing, plug
// and slot shapes and closed note, and adds its own symbols and the toe mark.
#pragma once

#include "weld_draw.h"

class CWeldDrawCtrlZ1981 : public CWeldDrawCtrl {
 public:
  ~CWeldDrawCtrlZ1981() override;
};

class CWeldDrawCtrlZ1987 : public CWeldDrawCtrl {
 public:
  ~CWeldDrawCtrlZ1987() override;
};

class CWeldDrawCtrlZ2000 : public CWeldDrawCtrl {
 public:
  ~CWeldDrawCtrlZ2000() override;
};

class CWeldDrawCtrlZ2010 : public CWeldDrawCtrl {
 public:
  ~CWeldDrawCtrlZ2010() override;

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
  bool DrawBasicSymbol(const CWeldSideInfo& side, bool upper, int other, WeldEntityList& list) override;
  bool DrawSizeText(const CWeldSideInfo& side, bool upper, WeldEntityList& list) override;
  bool DrawGapText(const CWeldSideInfo& side, bool upper, bool right, bool preview, WeldEntityList& list) override;
  bool DrawAngleText(const CWeldSideInfo& side, bool upper, WeldEntityList& list) override;
  bool DrawContour(const CWeldSideInfo& side, bool upper, bool& hasFinish, AcGePoint3d& finish,
                   WeldEntityList& list, bool added, const AcGePoint3d& point) override;
  bool DrawPlug(const CWeldSideInfo& side, bool upper, int other, WeldEntityList& list) override;
  bool DrawSlot(const CWeldSideInfo& side, bool upper, int other, WeldEntityList& list) override;
  bool DrawBead(const CWeldSideInfo& side, bool upper, int other, WeldEntityList& list) override;
  bool DrawSurfacing(const CWeldSideInfo& side, bool upper, int other, WeldEntityList& list) override;

  virtual double ExtentSurfaceJoint(const CWeldSideInfo& side, bool left, bool upper, int other);
  virtual double ExtentEdgeWeld(const CWeldSideInfo& side, bool left, bool upper, int other);
  virtual double ExtentKeyhole(const CWeldSideInfo& side, bool left, bool upper, int other);
  virtual double ExtentScarf(const CWeldSideInfo& side, bool left, bool upper, int other);
  virtual double ExtentStud(const CWeldSideInfo& side, bool left, bool upper, int other);
  virtual double ExtentPenetrationBead(const CWeldSideInfo& side, bool left, bool upper, int other);
  virtual double ExtentBacking(const CWeldSideInfo& side, bool left, bool upper, int other);
  virtual double ExtentSpotOnLine(const CWeldSideInfo& side, bool left, bool upper, int other);
  virtual double ExtentSeamOnLine(const CWeldSideInfo& side, bool left, bool upper, int other);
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
  // The half circle of radius 3u standing on the reference line at C + dx.
  AcDbEntity* HalfCircle(double dx) const;
};

// A new drawing object for the edition text (compared without case); null for a text that is none
// of the five, and for "ISO  2553:1992", whose drawing is not built yet.
CWeldDrawCtrl* Weld_NewDrawCtrl(const TCHAR* edition);
