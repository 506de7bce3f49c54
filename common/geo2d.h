// Plane-geometry kit: lines, points and circles in the XY plane built from given points, lines,
// circles, radii, distances and angles. Pure arithmetic on doubles, no allocation: callers hand in
// the givens by value and arrays sized for the largest count a construction can give.
//
// Conventions every caller relies on:
// - A line is a·x + b·y + c = 0 with its direction angle folded into [-pi/2, pi/2]. Every line a
//   construction returns is in upward form (a² + b² = 1, b >= 0).
// - Operations return 1 when they ran (the result may still be "no solution": count or found 0) and
//   0 for invalid input (a = b = 0 exactly, a radius not greater than 0) or a failed square root.
//   Counts and found flags are zeroed first.
// - Geo2d_Tolerance is one value per module (this library is linked statically into each module).
//   Each construction stores its own value into it on entry and leaves it there; every zero,
//   equality and parallelism test of the kit compares against the value current at that moment.
// - Option letters: A, B, L, R (side or extreme), I, J, O (inside, enclosing, outside tangency),
//   L, S (larger or smaller radius). A letter outside a mark's alphabet makes the option form
//   return 0.
#pragma once

struct Geo2d_Point {
  double x, y;
};

struct Geo2d_Circle {
  double x, y, r;
};

struct Geo2d_Line {
  double a, b, c, angle;
};

extern double Geo2d_Tolerance;

// ---- representation, tolerance and lines --------------------------------------------------------

int Geo2d_Sign(double value);
int Geo2d_FoldHalfTurn(double* angle);
int Geo2d_FoldFullTurn(double* angle);
double Geo2d_HalfTurnAngle(double y, double x);
bool Geo2d_IsValidLine(double a, double b);
bool Geo2d_IsValidCircle(double x, double y, double r);
bool Geo2d_SamePoint(Geo2d_Point p, Geo2d_Point q);
bool Geo2d_IsParallel(Geo2d_Line line1, Geo2d_Line line2);
bool Geo2d_IsSameLine(Geo2d_Line line1, Geo2d_Line line2);
// The name the geometry and entity helpers use for Geo2d_IsSameLine.
inline bool Geo2d_SameLine(Geo2d_Line line1, Geo2d_Line line2) {
  return Geo2d_IsSameLine(line1, line2);
}
int Geo2d_NormalizeLineUp(Geo2d_Line* line);
int Geo2d_NormalizeLineRight(Geo2d_Line* line);

int Geo2d_LineFromPointAngle(double x, double y, double angle, int* found, Geo2d_Line* line);
int Geo2d_LineFromPoints(double x1, double y1, double x2, double y2, int* found, Geo2d_Line* line);
int Geo2d_ParallelThroughPoint(double x, double y, Geo2d_Line line, int* found, Geo2d_Line* result);
int Geo2d_LineAtAngleToLine(double x, double y, Geo2d_Line reference, double delta, Geo2d_Line* result);
int Geo2d_Bisectors(Geo2d_Line line1, Geo2d_Line line2, int* count, Geo2d_Line lines[2]);
int Geo2d_ParallelsAtDistance(Geo2d_Line line, double d, int* count, Geo2d_Line lines[2]);
int Geo2d_ParallelAtDistanceTowards(Geo2d_Line line, double d, double x, double y, int* found,
                                    Geo2d_Line* result);
int Geo2d_ParallelAtDistanceByOption(Geo2d_Line line, double d, wchar_t letter, int* count,
                                     Geo2d_Line result[1]);
int Geo2d_IntersectLines(Geo2d_Line line1, Geo2d_Line line2, int* found, Geo2d_Point* point);
int Geo2d_Distance(double x1, double y1, double x2, double y2, double* d);
int Geo2d_DistanceToLine(double x, double y, Geo2d_Line line, double* d);
int Geo2d_FootOfCentre(double cx, double cy, double r, Geo2d_Line line, Geo2d_Point* point);

// ---- solution lists and choice of a solution ----------------------------------------------------

int Geo2d_RemoveDuplicateCircles(int* count, Geo2d_Circle* circles);
int Geo2d_RemoveEqualCircles(double x, double y, double r, int* count, Geo2d_Circle* circles);
int Geo2d_MarkPointsBySide(int count, const Geo2d_Point* points, wchar_t letter, Geo2d_Line reference,
                           int* flags);
int Geo2d_MarkCirclesBySide(int count, const Geo2d_Circle* circles, wchar_t letter, Geo2d_Line reference,
                            int* flags);
int Geo2d_MarkCirclesByTangency(int count, const Geo2d_Circle* circles, wchar_t letter, double x, double y,
                                double R, int* flags);
int Geo2d_PickExtremeCircle(int count, const Geo2d_Circle* circles, wchar_t letter, int* flags);
int Geo2d_PickCircleByRadius(int count, const Geo2d_Circle* circles, wchar_t letter, int* flags);
int Geo2d_MarkLinesByTouchSide(int count, const Geo2d_Line* lines, wchar_t letter, double cx, double cy,
                               double r, int* flags);
int Geo2d_NearestCircle(int n, const Geo2d_Circle* circles, int m, const Geo2d_Point* refs);
int Geo2d_NearestCentre(int n, const Geo2d_Circle* circles, int m, const Geo2d_Point* refs);
int Geo2d_NearestPoint(int n, const Geo2d_Point* points, int m, const Geo2d_Point* refs);
int Geo2d_NearestLine(int n, const Geo2d_Line* lines, int m, const Geo2d_Point* refs);

// ---- intersections and tangent lines ------------------------------------------------------------

int Geo2d_QuadraticPoints(double A, double Bx, double D, double kx, double By, double ky, int* count,
                          Geo2d_Point* points);
int Geo2d_IntersectLineCircle(Geo2d_Line line, double cx, double cy, double r, int* count,
                              Geo2d_Point points[2]);
int Geo2d_IntersectLineCircleByOption(Geo2d_Line line, double cx, double cy, double r, wchar_t letter,
                                      int* count, Geo2d_Point points[2]);
int Geo2d_IntersectLineCircleNearest(Geo2d_Line line, double cx, double cy, double r, Geo2d_Point q1,
                                     Geo2d_Point q2, int* found, Geo2d_Point* point);
int Geo2d_IntersectCircles(double x1, double y1, double r1, double x2, double y2, double r2, int* count,
                           Geo2d_Point points[2]);
int Geo2d_IntersectCirclesByOption(Geo2d_Circle circle1, Geo2d_Circle circle2, wchar_t letter, int* count,
                                   Geo2d_Point points[2]);
int Geo2d_IntersectCirclesNearest(Geo2d_Circle circle1, Geo2d_Circle circle2, Geo2d_Point q1, Geo2d_Point q2,
                                  int* found, Geo2d_Point* point);
int Geo2d_TangentsFromPoint(double px, double py, double cx, double cy, double r, int* count,
                            Geo2d_Line lines[2]);
int Geo2d_TangentFromPointByOption(double px, double py, double cx, double cy, double r, wchar_t letter,
                                   int* count, Geo2d_Line lines[2]);
int Geo2d_TangentFromPointNearest(double px, double py, double cx, double cy, double r, Geo2d_Point q,
                                  int* found, Geo2d_Line* line);
int Geo2d_TangentsAtAngle(double cx, double cy, double r, double angle, int* count, Geo2d_Line lines[2]);
int Geo2d_TangentAtAngleByOption(double cx, double cy, double r, double angle, wchar_t letter, int* count,
                                 Geo2d_Line lines[2]);
int Geo2d_TangentAtAngleNearest(double cx, double cy, double r, double angle, Geo2d_Point q, int* found,
                                Geo2d_Line* line);
int Geo2d_TangentsForRadii(double x1, double y1, double rho1, double x2, double y2, double rho2, int* count,
                           Geo2d_Line* lines);
int Geo2d_CommonTangents(Geo2d_Circle circle1, Geo2d_Circle circle2, int* count, Geo2d_Line lines[4]);
int Geo2d_CommonTangentByOption(Geo2d_Circle circle1, Geo2d_Circle circle2, wchar_t letter1, wchar_t letter2,
                                int* count, Geo2d_Line lines[4]);
int Geo2d_CommonTangentNearest(Geo2d_Circle circle1, Geo2d_Circle circle2, Geo2d_Point q1, Geo2d_Point q2,
                               int* found, Geo2d_Line* line);
int Geo2d_RadicalPoint(double x1, double y1, double r1, double x2, double y2, double r2, Geo2d_Point* point);

// ---- circles from a centre, a radius or three lines ---------------------------------------------

int Geo2d_CircleCentreTouchingLine(Geo2d_Point p, Geo2d_Line line, int* count, Geo2d_Circle circles[1]);
int Geo2d_CircleCentreThroughPoint(Geo2d_Point p1, Geo2d_Point p2, int* found, Geo2d_Circle* circle);
int Geo2d_CircleFrom3Points(Geo2d_Point p1, Geo2d_Point p2, Geo2d_Point p3, int* count,
                            Geo2d_Circle circles[1]);

int Geo2d_Circles2PointsRadius(Geo2d_Point p1, Geo2d_Point p2, double r, int* count, Geo2d_Circle circles[2]);
int Geo2d_Circle2PointsRadiusByOption(Geo2d_Point p1, Geo2d_Point p2, double r, wchar_t extreme, int* count,
                                      Geo2d_Circle circles[2]);
int Geo2d_Circle2PointsRadiusNearest(Geo2d_Point p1, Geo2d_Point p2, double r, Geo2d_Point q, int* found,
                                     Geo2d_Circle* circle);

int Geo2d_CirclesCentreTouchingCircle(Geo2d_Point p, Geo2d_Circle c, int* count, Geo2d_Circle circles[2]);
int Geo2d_CircleCentreTouchingCircleByOption(Geo2d_Point p, Geo2d_Circle c, wchar_t radius, int* count,
                                             Geo2d_Circle circles[2]);
int Geo2d_CircleCentreTouchingCircleNearest(Geo2d_Point p, Geo2d_Circle c, Geo2d_Point q, int* found,
                                            Geo2d_Circle* circle);

int Geo2d_CirclesPointCircleRadius(Geo2d_Point p, Geo2d_Circle c, double r, int* count,
                                   Geo2d_Circle circles[4]);
int Geo2d_CirclePointCircleRadiusByOption(Geo2d_Point p, Geo2d_Circle c, double r, wchar_t tangency,
                                          wchar_t extreme, int* count, Geo2d_Circle circles[4]);
int Geo2d_CirclePointCircleRadiusNearest(Geo2d_Point p, Geo2d_Circle c, double r, Geo2d_Point q, int* found,
                                         Geo2d_Circle* circle);

int Geo2d_CirclesPointLineRadius(Geo2d_Point p, Geo2d_Line line, double r, int* count,
                                 Geo2d_Circle circles[2]);
int Geo2d_CirclePointLineRadiusByOption(Geo2d_Point p, Geo2d_Line line, double r, wchar_t extreme, int* count,
                                        Geo2d_Circle circles[2]);
int Geo2d_CirclePointLineRadiusNearest(Geo2d_Point p, Geo2d_Line line, double r, Geo2d_Point q, int* found,
                                       Geo2d_Circle* circle);

int Geo2d_Circles2LinesRadius(Geo2d_Line line1, Geo2d_Line line2, double r, int* count,
                              Geo2d_Circle circles[4]);
int Geo2d_Circle2LinesRadiusByOption(Geo2d_Line line1, Geo2d_Line line2, double r, wchar_t side1,
                                     wchar_t side2, int* count, Geo2d_Circle circles[4]);
// The fillet: of the circles of Geo2d_Circles2LinesRadius those towards the picked part of each line
// (p1 picked on line1, p2 on line2).
int Geo2d_FilletCircles2Lines(Geo2d_Line line1, Geo2d_Line line2, double r, Geo2d_Point p1, Geo2d_Point p2,
                              int* count, Geo2d_Circle circles[4]);

int Geo2d_CirclesLineCircleRadius(Geo2d_Line line, Geo2d_Circle c, double r, int* count,
                                  Geo2d_Circle circles[8]);
int Geo2d_CircleLineCircleRadiusByOption(Geo2d_Line line, Geo2d_Circle c, double r, wchar_t side,
                                         wchar_t tangency, wchar_t extreme, int* count,
                                         Geo2d_Circle circles[8]);
int Geo2d_CircleLineCircleRadiusNearest(Geo2d_Line line, Geo2d_Circle c, double r, Geo2d_Point q1,
                                        Geo2d_Point q2, int* found, Geo2d_Circle* circle);

int Geo2d_Circles2CirclesRadius(Geo2d_Circle c1, Geo2d_Circle c2, double r, int* count,
                                Geo2d_Circle circles[8]);
int Geo2d_Circle2CirclesRadiusByOption(Geo2d_Circle c1, Geo2d_Circle c2, double r, wchar_t tangency1,
                                       wchar_t tangency2, wchar_t extreme, int* count,
                                       Geo2d_Circle circles[8]);
int Geo2d_Circle2CirclesRadiusNearest(Geo2d_Circle c1, Geo2d_Circle c2, double r, Geo2d_Point q1,
                                      Geo2d_Point q2, int* found, Geo2d_Circle* circle);

int Geo2d_Circles3Lines(Geo2d_Line line1, Geo2d_Line line2, Geo2d_Line line3, int* count,
                        Geo2d_Circle circles[4]);
int Geo2d_Circle3LinesByOption(Geo2d_Line line1, Geo2d_Line line2, Geo2d_Line line3, wchar_t side1,
                               wchar_t side2, wchar_t side3, int* count, Geo2d_Circle circles[4]);
int Geo2d_Circle3LinesNearest(Geo2d_Line line1, Geo2d_Line line2, Geo2d_Line line3, Geo2d_Point q1,
                              Geo2d_Point q2, Geo2d_Point q3, int* found, Geo2d_Circle* circle);

// ---- circles by tangency ------------------------------------------------------------------------
// The centre lies on a locus line (taken with its own scale, not normalised); these steps solve the
// remaining tangency condition along it and append the centres found to points/count.

// Through p and tangent to line (locus: a bisector, or the locus of a point, a line and a circle).
int Geo2d_CentresOnBisectorThroughPoint(Geo2d_Line locus, Geo2d_Point p, Geo2d_Line line, int* count,
                                        Geo2d_Point* points);
int Geo2d_CentresOnLocusThroughPoint(Geo2d_Line locus, Geo2d_Point p, Geo2d_Line line, int* count,
                                     Geo2d_Point* points);
// Tangent to line and to the circle (cx, cy) with signed radius h.
int Geo2d_CentresOnBisectorTouchingCircle(Geo2d_Line locus, Geo2d_Line line, double cx, double cy, double h,
                                          int* count, Geo2d_Point* points);
int Geo2d_CentresOnLocusLine2Circles(Geo2d_Line locus, Geo2d_Line line, double cx, double cy, double h,
                                     int* count, Geo2d_Point* points);
// Through p and tangent to the circle c (inside or outside).
int Geo2d_CentresThrough2PointsTouchingCircle(Geo2d_Line locus, Geo2d_Point p, Geo2d_Circle c, int* count,
                                              Geo2d_Point* points);
int Geo2d_CentresThroughPointTouchingCircle(Geo2d_Line locus, Geo2d_Point p, Geo2d_Circle c, int* count,
                                            Geo2d_Point* points);
// Tangent to three circles given with signed radii; c2 is the circle paired with c1 in the radius
// function (the second or the third given circle), g = r1 - r2 of that pair.
int Geo2d_CentresTouching3Circles(Geo2d_Line locus, Geo2d_Circle c1, Geo2d_Circle c2, int* count,
                                  Geo2d_Point* points);

int Geo2d_CirclesPoint2Lines(Geo2d_Point p, Geo2d_Line line1, Geo2d_Line line2, int* count,
                             Geo2d_Circle circles[4]);
int Geo2d_CirclePoint2LinesByOption(Geo2d_Point p, Geo2d_Line line1, Geo2d_Line line2, wchar_t extreme,
                                    int* count, Geo2d_Circle circles[4]);
int Geo2d_CirclePoint2LinesNearest(Geo2d_Point p, Geo2d_Line line1, Geo2d_Line line2, Geo2d_Point q1,
                                   Geo2d_Point q2, int* found, Geo2d_Circle* circle);

int Geo2d_CirclesPointLineCircle(Geo2d_Point p, Geo2d_Line line, Geo2d_Circle c, int* count,
                                 Geo2d_Circle circles[4]);
int Geo2d_CirclePointLineCircleByOption(Geo2d_Point p, Geo2d_Line line, Geo2d_Circle c, wchar_t tangency,
                                        wchar_t extreme, int* count, Geo2d_Circle circles[4]);
int Geo2d_CirclePointLineCircleNearest(Geo2d_Point p, Geo2d_Line line, Geo2d_Circle c, Geo2d_Point q1,
                                       Geo2d_Point q2, int* found, Geo2d_Circle* circle);

int Geo2d_Circles2PointsLine(Geo2d_Point p1, Geo2d_Point p2, Geo2d_Line line, int* count,
                             Geo2d_Circle circles[2]);
int Geo2d_Circle2PointsLineByOption(Geo2d_Point p1, Geo2d_Point p2, Geo2d_Line line, wchar_t extreme,
                                    int* count, Geo2d_Circle circles[2]);
int Geo2d_Circle2PointsLineNearest(Geo2d_Point p1, Geo2d_Point p2, Geo2d_Line line, Geo2d_Point q, int* found,
                                   Geo2d_Circle* circle);

int Geo2d_Circles2PointsCircle(Geo2d_Point p1, Geo2d_Point p2, Geo2d_Circle c, int* count,
                               Geo2d_Circle circles[2]);
int Geo2d_Circle2PointsCircleByOption(Geo2d_Point p1, Geo2d_Point p2, Geo2d_Circle c, wchar_t tangency,
                                      wchar_t extreme, int* count, Geo2d_Circle circles[2]);
int Geo2d_Circle2PointsCircleNearest(Geo2d_Point p1, Geo2d_Point p2, Geo2d_Circle c, Geo2d_Point q,
                                     int* found, Geo2d_Circle* circle);

int Geo2d_CirclesPoint2Circles(Geo2d_Point p, Geo2d_Circle c1, Geo2d_Circle c2, int* count,
                               Geo2d_Circle circles[4]);
int Geo2d_CirclePoint2CirclesByOption(Geo2d_Point p, Geo2d_Circle c1, Geo2d_Circle c2, wchar_t tangency1,
                                      wchar_t tangency2, wchar_t extreme, int* count,
                                      Geo2d_Circle circles[4]);
int Geo2d_CirclePoint2CirclesNearest(Geo2d_Point p, Geo2d_Circle c1, Geo2d_Circle c2, Geo2d_Point q1,
                                     Geo2d_Point q2, int* found, Geo2d_Circle* circle);

int Geo2d_Circles2LinesCircle(Geo2d_Line line1, Geo2d_Line line2, Geo2d_Circle c, int* count,
                              Geo2d_Circle circles[8]);
int Geo2d_Circle2LinesCircleByOption(Geo2d_Line line1, Geo2d_Line line2, Geo2d_Circle c, wchar_t side1,
                                     wchar_t side2, wchar_t tangency, wchar_t extreme, int* count,
                                     Geo2d_Circle circles[8]);
int Geo2d_Circle2LinesCircleNearest(Geo2d_Line line1, Geo2d_Line line2, Geo2d_Circle c, Geo2d_Point q1,
                                    Geo2d_Point q2, Geo2d_Point q3, int* found, Geo2d_Circle* circle);

int Geo2d_CirclesLine2Circles(Geo2d_Line line, Geo2d_Circle c1, Geo2d_Circle c2, int* count,
                              Geo2d_Circle circles[8]);
int Geo2d_CircleLine2CirclesByOption(Geo2d_Line line, Geo2d_Circle c1, Geo2d_Circle c2, wchar_t side,
                                     wchar_t tangency1, wchar_t tangency2, wchar_t extreme, int* count,
                                     Geo2d_Circle circles[8]);
int Geo2d_CircleLine2CirclesNearest(Geo2d_Line line, Geo2d_Circle c1, Geo2d_Circle c2, Geo2d_Point q1,
                                    Geo2d_Point q2, Geo2d_Point q3, int* found, Geo2d_Circle* circle);

int Geo2d_Circles3Circles(Geo2d_Circle c1, Geo2d_Circle c2, Geo2d_Circle c3, int* count,
                          Geo2d_Circle circles[8]);
int Geo2d_Circle3CirclesByOption(Geo2d_Circle c1, Geo2d_Circle c2, Geo2d_Circle c3, wchar_t tangency1,
                                 wchar_t tangency2, wchar_t tangency3, wchar_t extreme, int* count,
                                 Geo2d_Circle circles[8]);
int Geo2d_Circle3CirclesNearest(Geo2d_Circle c1, Geo2d_Circle c2, Geo2d_Circle c3, Geo2d_Point q1,
                                Geo2d_Point q2, Geo2d_Point q3, int* found, Geo2d_Circle* circle);
