// The nearest and farthest points between a free curve and another curve, a line or a point, and
// the farthest points between two curves, found by sampling the curves by parameter and refining
// around the best sample. Arcs and elliptical arcs count as their full circle or ellipse. Each
// search gives false only when an entity cannot be opened (the outputs are then untouched).
#pragma once

#include "host.h"

// How many refinement passes each extreme ran (for the caller's checks).
struct EdistPasses {
  int farthest = 0;
  int nearest = 0;
};

bool Edist_CurveCurveExtremes(AcDbObjectId a, AcDbObjectId b, AcGePoint3d& nearA, AcGePoint3d& nearB,
                              AcGePoint3d& farA, AcGePoint3d& farB, const AcGeTol& tol,
                              EdistPasses* passes = nullptr);
bool Edist_CurveLineExtremes(AcDbObjectId curve, const AcGeLine3d& line, AcGePoint3d& nearCurve,
                             AcGePoint3d& nearLine, AcGePoint3d& farCurve, AcGePoint3d& farLine, const AcGeTol& tol,
                             EdistPasses* passes = nullptr);
bool Edist_CurvePointExtremes(AcDbObjectId curve, const AcGePoint3d& point, AcGePoint3d& nearCurve,
                              AcGePoint3d& farCurve, const AcGeTol& tol, EdistPasses* passes = nullptr);
bool Edist_CurveCurveFarthest(AcDbObjectId a, AcDbObjectId b, AcGePoint3d& farA, AcGePoint3d& farB,
                              const AcGeTol& tol, EdistPasses* passes = nullptr);

double Edist_DistSq(const AcGePoint3d& a, const AcGePoint3d& b);
