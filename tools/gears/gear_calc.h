// The involute spur gear's calculation: from the entered data of a page (external or internal
// gear) the reference and base diameters, and the tooth thickness as span measurement W over k
// teeth, measurement M over or between pins and profile shift x, each found from whichever the user
// gave; then the checks before drawing (large diameter, pointed tooth, small diameter).
#pragma once

#include <string>

enum TvxGearKind { kTvxGearExternal = 0, kTvxGearInternal = 1 };
// Which of W, M and x the user gave.
enum TvxGearChoice { kTvxGivenW = 0, kTvxGivenM = 1, kTvxGivenX = 2 };

// The page's boxes as texts (what the user typed, or "%.6f" where the calculation wrote them).
struct TvxGearTexts {
  std::wstring z, alpha, m, d, db, W, M, x, k, dp, xm, s, da, df, ra, rf;
};

// What the drawing takes, in this order.
struct TvxGearResults {
  double z = 0, invAlpha = 0, d = 0, db = 0, s = 0, sb = 0, da = 0, df = 0, ra = 0, rf = 0;
};

// Calculates the page: on success writes d, db, s, W, M, x and x·m into the texts and fills the
// results; on failure leaves the alert text (the texts may hold d and db already).
bool Gear_Calculate(int kind, int choice, TvxGearTexts& texts, TvxGearResults* results, std::wstring* alert);

// The checks of OK on calculated results: the alert text, empty when the gear can be drawn.
std::wstring Gear_CheckForDrawing(const TvxGearResults& results);

// inv φ = tan φ − φ.
double Gear_Inv(double phi);
