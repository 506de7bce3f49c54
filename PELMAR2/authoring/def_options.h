// Option letters: which of a construction's solutions the figure shows, so that the interpreter,
// recomputing every solution with other values, keeps the same one.
#pragma once

#include <string>
#include <vector>

#include "def_model.h"
#include "geo2d.h"

// One operand or the defined element as plain geometry: a point, a straight (its two end points)
// or a circle.
struct DefShape {
  wchar_t kind = 0;  // 'P', 'S' or 'C'
  Geo2d_Point p = {0, 0};
  Geo2d_Point s1 = {0, 0}, s2 = {0, 0};
  Geo2d_Circle c = {0, 0, 0};
};

DefShape Def_PointShape(double x, double y);
DefShape Def_StraightShape(double x1, double y1, double x2, double y2);
DefShape Def_CircleShape(double x, double y, double r);
// The shape of a model element; false for an end record or an item without geometry.
bool Def_ElementShape(DefElement element, DefShape* shape);

// "O", "J" or "I" for the operand circle k against the defined circle d; 0 when it touches in none
// of the three ways.
wchar_t Def_TangencyLetter(const Geo2d_Circle& d, const Geo2d_Circle& k);
// The direction from the straight (t1, t2) to q along its normal: A, B, R or L; 0 for a degenerate
// straight.
wchar_t Def_SideLetter(Geo2d_Point q, Geo2d_Point t1, Geo2d_Point t2);
wchar_t Def_OppositeLetter(wchar_t letter);
// The letter of the direction v: A, B, R or L; 0 for a zero vector.
wchar_t Def_DirectionLetter(double vx, double vy);

// The letters of the construction `function` that defines `defined` from `operands` (in the
// record's order). kDefOk with the letters (empty for the constructions without any), kDefError
// when the geometry does not fit the construction.
int Def_LettersFor(const std::wstring& function, const DefShape& defined, const std::vector<DefShape>& operands,
                   std::wstring* letters);
