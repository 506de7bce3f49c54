// Lays out a dimension's text and the dimension line around it by the text placement and fit
// variables (platform internal, used by the dimension kinds). Lines are clipped where they would
// cross the text's box widened by DIMGAP; the text's middle is recorded as the laid text position.
#pragma once

#include <string>
#include <vector>

#include "db/dbdim.h"

// The measured value with the tolerance or limits (stacked MText, DIMTFAC high, DIMTOLJ aligned)
// and the alternate units "[...]" the variables ask for; angular values are left as they are.
std::wstring tvxDimDecorateValue(const std::wstring& value, double measured, bool angular,
                                 const TvxDimVarSet& v);

class TvxDimLayout {
 public:
  TvxDimLayout(const AcDbDimension* dim, const TvxDimVarSet& vars, std::vector<AcDbEntity*>& out);

  // A straight dimension line from a to b with an arrow at a (arrows & 1) and at b (arrows & 2).
  // `away` points from the measured object to the line (DIMTAD 2 puts the text on that side);
  // `anchor` is the default text point on the line; with `fit`, text and arrows that do not fit
  // between the ends go outside (DIMATFIT, DIMTIX, DIMSOXD, DIMTOFL). ext1/ext2 are the extension
  // line directions at a and b (DIMJUST 3 and 4 put the text over them), or null.
  void straight(const AcGePoint3d& a, const AcGePoint3d& b, int arrows, const AcGeVector3d& away,
                const AcGePoint3d& anchor, bool fit, const AcGeVector3d* ext1 = nullptr,
                const AcGeVector3d* ext2 = nullptr);
  // An angular dimension arc around c of radius r from `start` sweeping counter-clockwise.
  void arc(const AcGePoint3d& c, double r, double start, double sweep);
  // A line from `from` to `end` whose text follows its end (leaders, ordinate dimensions, radii
  // with their text outside); an arrow at `from` pointing along `arrowDir` when it is not zero.
  // `aligned` keeps the text along the line whatever DIMTOH says (ordinate dimensions).
  void leader(const AcGePoint3d& from, const AcGePoint3d& end, const AcGeVector3d& arrowDir,
              bool aligned = false);
  // Lines drawn as they are (jogs), clipped by the text once it is placed.
  void plainLine(const AcGePoint3d& a, const AcGePoint3d& b);
  // Lines from here on take the extension line colour (the ordinate leader is one).
  void useExtensionColor() { m_ext = true; }
  // Where the text's middle sits off a dimension line of direction dir when it is on the line:
  // DIMGAP off on DIMTAD's side, DIMTVP for centred text, none for text forced horizontal.
  AcGeVector3d offsetFromLine(const AcGeVector3d& dir, const AcGeVector3d& away) const;

 private:
  double rotationFor(const AcGeVector3d& dir, bool inside, bool forceAligned) const;
  // Text centred at p on a line of direction dir; sagCenter (for arcs) keeps the box off the arc.
  void placeOn(const AcGePoint3d& p, const AcGeVector3d& dir, const AcGeVector3d& away, bool inside,
               const AcGePoint3d* arcCenter = nullptr, double radius = 0);
  // Text beyond e along dir; returns the end of the line drawn under it (e when none).
  AcGePoint3d placeAfter(const AcGePoint3d& e, const AcGeVector3d& dir, const AcGeVector3d& away,
                         bool forceAligned);
  void placeAtUserPosition(const AcGeVector3d& dir);
  double extentAlong(const AcGeVector3d& dir, double rot) const;
  void line(const AcGePoint3d& a, const AcGePoint3d& b);
  void emitText();
  void emitLines();
  void emitMoveLeader(const AcGePoint3d& anchor);
  int side(const AcGeVector3d& up, const AcGeVector3d& away) const;

  const AcDbDimension* m_dim;
  const TvxDimVarSet& m_v;
  std::vector<AcDbEntity*>& m_out;
  std::wstring m_contents;
  double m_w = 0, m_h = 0, m_gap = 0, m_asz = 0, m_scale = 1;
  bool m_frame = false;
  int m_tad = 0;
  AcGePoint3d m_center;
  double m_rot = 0;
  bool m_placed = false;
  bool m_ext = false;
  // Dimension-line pieces waiting for the text: lines, and arcs (centre, radius, start, end).
  struct Seg {
    bool isArc;
    AcGePoint3d a, b;
    double r, s, e;
    bool ext;
  };
  std::vector<Seg> m_segs;
};
