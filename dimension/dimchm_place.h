// The geometry of a chamfer note: where its leader starts, bends and ends, the extension of the
// chamfer line when the leader's foot lies beyond it, and the transformation that moves the note
// text (made at the origin, bottom left, unturned) onto the leader. The same construction serves
// the drag's preview and the final note.
#pragma once

#include "host.h"

// Position modes of the drag: the leader from the line's middle, from the cursor's foot on the
// line, or chosen by the foot (inside the line: middle).
enum ChmPositionMode { kChmCentre = 0, kChmSlide = 1, kChmAuto = 2 };

struct ChmInputs {
  AcGePoint3d start, end;  // the chamfer line (UCS)
  int type = 0;            // 0 text along the leader, 1 shoulder outward, 2 shoulder turned back
  int mode = kChmAuto;
  double arrow = 0;     // DIMASZ x DIMSCALE
  double shoulder = 0;  // text width + 2 text margins
  double extBeyond = 0, extOffset = 0;  // DIMEXE and DIMEXO x DIMSCALE
};

struct ChmPlacement {
  AcGePoint3d base, bend, shoulderEnd;  // UCS; the shoulder end for types 1 and 2
  int side = 0;                         // the text's side: 0 starts after the anchor, 1 ends before it
  double angle = 0;                     // the text's rotation in world coordinates
  bool slide = false;                   // the leader starts at the foot (a sub-line may apply)
  bool subLine = false;
  AcGePoint3d subStart, subEnd;  // world coordinates when built for the note, UCS for the preview
};

// The construction for the cursor point (UCS). False when it fails (a line without length).
// `worldSubLine` gives the sub-line in world coordinates (the note), else in the UCS (the preview).
bool Chm_Construct(const ChmInputs& in, const AcGePoint3d& cursor, bool worldSubLine, ChmPlacement& out);

// The matrix (4x4, row-major, column vectors) that moves the note text to its place: anchor in world
// coordinates, text margin h, text gap k, angle, text width c, type (0..2; other types leave `out`
// unchanged) and text side.
void Chm_TextTransform(const ads_point anchor, double h, double k, double angle, double c, int type, int side,
                       double out[16]);

// The preview: one colour item and point pairs (the leader's segments, then the sub-line), built for
// the type given as 1..3. `anchor` gets the bend in world coordinates. The draw flag is 1 with a
// list, 0 when the construction fails (no list), -1 when the list could not be made.
resbuf* Chm_BuildPreviewList(const ChmInputs& in, const AcGePoint3d& cursor, int typePlusOne, int colour,
                             ads_point anchor, int& side, double& angle, int& drawFlag);
