// PT and DIVPT: points and division points in the point style chosen in the command dialog.
#pragma once

// The style index 0..19 (shape + 5 × frame) of a PDMODE value, and the PDMODE of a style index.
int Tvx_DotStyleFromPdmode(int pdmode);
int Tvx_DotPdmodeFromStyle(int style);
// The division count typed into the dialog, clamped to 2..32767; false when the text gives no
// value (the count is then 2).
bool Tvx_DotClampCount(double value, double* count);
