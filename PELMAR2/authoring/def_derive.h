// What follows from the defined items alone, defined after every step; and the check that every
// item the drawn figure needs has a definition.
#pragma once

#include "def_model.h"

// Marking colours.
constexpr int kDefColourMissing = 2;
constexpr int kDefColourOrigin = 3;
constexpr int kDefColourBase = 4;
constexpr int kDefColourDefined = 6;

// Marks the straight's or circle's whole group in the colour (through the hooks).
int Def_MarkElementGroup(DefElement element, int colour);

// Intersection points, centres, straights through two points and circles through points, until a
// pass finds nothing new; then the dimensions' colours and the renumbering. kDefOk or kDefError.
int PelmarDef_DeriveAll();
// kDefOk when every drawn item has an output number; kDefError after colouring the missing ones.
int PelmarAds_CreatePDF_Stage3();
