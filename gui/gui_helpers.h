// Small functions of the GUI module shared by its command line, toolbars and reactors.
#pragma once

#include "host.h"

// The common integer setting "DynSelMode", default 1.
int Tvx_GetDynSelMode();
// The document, or the host's current document when none is given.
AcApDocument* Tvx_GetDocOrCurrent(AcApDocument* doc);
// TVX_ZmE (local name Tvx_ZoomE): the view of the drawing limits, whole and centred.
void Tvx_ZoomE();
// System variables read with a default (a real also from a short; a point false when missing) and
// a short written.
double Tvx_RealVar(const wchar_t* name, double def);
int Tvx_ShortVar(const wchar_t* name, int def);
bool Tvx_PointVar(const wchar_t* name, ads_point out);
void Tvx_SetShortVar(const wchar_t* name, int value);
// Whether the host's toolbars show large buttons (lengths of the tool box and tab bar double then).
// An answer goes through the host's automation objects; while a TvxLargeButtonsPass lives (a
// creation or layout that asks per window or button and changes no setting) the first one stands.
bool Tvx_IsLargeToolbarButtons();
class TvxLargeButtonsPass {
 public:
  TvxLargeButtonsPass();
  ~TvxLargeButtonsPass();
  TvxLargeButtonsPass(const TvxLargeButtonsPass&) = delete;
  TvxLargeButtonsPass& operator=(const TvxLargeButtonsPass&) = delete;
};
// The font the scale and line-type bars measure and show their fields in: "ＭＳ ゴシック" of 11 points
// at the screen's DPI, doubled with large buttons. Any font the object held is deleted first.
// Returns the character height in pixels.
int Tvx_CreateBarFont(CFont& font, bool large);
// The background of an owner-drawn item in a system colour, its focus rectangle when it has the
// focus, then transparent text in the other system colour.
void Tvx_BeginOwnerDrawnItem(const DRAWITEMSTRUCT* dis, int backColor, int textColor);
