// Every dimension variable as data: X(NAME, getter, setter, DXF group of the style record, type,
// default). Types: R real, I integer, B flag, C colour (ACI), O block or style id, T text, W
// lineweight, H character (DIMDSEP). The defaults are those of a new metric drawing of the stand-in;
// DIMZIN is 0 so that numbers come out unsuppressed until a drawing sets it.
// The list expands into typed members of the dimension-style record, the database header and
// (later) dimension overrides, and into the DXF tables of the DIMSTYLE record, so they never
// disagree.
#pragma once

// Runs a macro X, which the user defines first, once per dimension variable, so one row yields a
// member, an accessor pair or a table entry depending on X. The type letter can be pasted onto
// TVX_DIMVAR_TYPE_ to get the C++ type, so a new letter needs its own macro below. Group codes
// must stay distinct, and each row but the last needs its trailing backslash or the list ends
// early. The defaults work together in the layout: at DIMSCALE 1, DIMTAD 1 puts the middle of text
// 2.5 high 0.625 + 1.25 = 1.875 off an aligned line.
#define TVX_DIMVARS(X)                                             \
  X(DIMPOST, dimpost, setDimpost, 3, T, L"")                       \
  X(DIMAPOST, dimapost, setDimapost, 4, T, L"")                    \
  X(DIMSCALE, dimscale, setDimscale, 40, R, 1.0)                   \
  X(DIMASZ, dimasz, setDimasz, 41, R, 2.5)                         \
  X(DIMEXO, dimexo, setDimexo, 42, R, 0.625)                       \
  X(DIMDLI, dimdli, setDimdli, 43, R, 3.75)                        \
  X(DIMEXE, dimexe, setDimexe, 44, R, 1.25)                        \
  X(DIMRND, dimrnd, setDimrnd, 45, R, 0.0)                         \
  X(DIMDLE, dimdle, setDimdle, 46, R, 0.0)                         \
  X(DIMTP, dimtp, setDimtp, 47, R, 0.0)                            \
  X(DIMTM, dimtm, setDimtm, 48, R, 0.0)                            \
  X(DIMFXL, dimfxl, setDimfxl, 49, R, 1.0)                         \
  X(DIMJOGANG, dimjogang, setDimjogang, 50, R, 0.7853981633974483) \
  X(DIMTFILL, dimtfill, setDimtfill, 69, I, 0)                     \
  X(DIMTFILLCLR, dimtfillclr, setDimtfillclr, 70, C, 0)            \
  X(DIMTOL, dimtol, setDimtol, 71, B, 0)                           \
  X(DIMLIM, dimlim, setDimlim, 72, B, 0)                           \
  X(DIMTIH, dimtih, setDimtih, 73, B, 0)                           \
  X(DIMTOH, dimtoh, setDimtoh, 74, B, 0)                           \
  X(DIMSE1, dimse1, setDimse1, 75, B, 0)                           \
  X(DIMSE2, dimse2, setDimse2, 76, B, 0)                           \
  X(DIMTAD, dimtad, setDimtad, 77, I, 1)                           \
  X(DIMZIN, dimzin, setDimzin, 78, I, 0)                           \
  X(DIMAZIN, dimazin, setDimazin, 79, I, 0)                        \
  X(DIMARCSYM, dimarcsym, setDimarcsym, 90, I, 0)                  \
  X(DIMTXT, dimtxt, setDimtxt, 140, R, 2.5)                        \
  X(DIMCEN, dimcen, setDimcen, 141, R, 2.5)                        \
  X(DIMTSZ, dimtsz, setDimtsz, 142, R, 0.0)                        \
  X(DIMALTF, dimaltf, setDimaltf, 143, R, 0.03937007874)           \
  X(DIMLFAC, dimlfac, setDimlfac, 144, R, 1.0)                     \
  X(DIMTVP, dimtvp, setDimtvp, 145, R, 0.0)                        \
  X(DIMTFAC, dimtfac, setDimtfac, 146, R, 1.0)                     \
  X(DIMGAP, dimgap, setDimgap, 147, R, 0.625)                      \
  X(DIMALTRND, dimaltrnd, setDimaltrnd, 148, R, 0.0)               \
  X(DIMALT, dimalt, setDimalt, 170, B, 0)                          \
  X(DIMALTD, dimaltd, setDimaltd, 171, I, 3)                       \
  X(DIMTOFL, dimtofl, setDimtofl, 172, B, 1)                       \
  X(DIMSAH, dimsah, setDimsah, 173, B, 0)                          \
  X(DIMTIX, dimtix, setDimtix, 174, B, 0)                          \
  X(DIMSOXD, dimsoxd, setDimsoxd, 175, B, 0)                       \
  X(DIMCLRD, dimclrd, setDimclrd, 176, C, 0)                       \
  X(DIMCLRE, dimclre, setDimclre, 177, C, 0)                       \
  X(DIMCLRT, dimclrt, setDimclrt, 178, C, 0)                       \
  X(DIMADEC, dimadec, setDimadec, 179, I, 0)                       \
  X(DIMUNIT, dimunit, setDimunit, 270, I, 2)                       \
  X(DIMDEC, dimdec, setDimdec, 271, I, 2)                          \
  X(DIMTDEC, dimtdec, setDimtdec, 272, I, 2)                       \
  X(DIMALTU, dimaltu, setDimaltu, 273, I, 2)                       \
  X(DIMALTTD, dimalttd, setDimalttd, 274, I, 3)                    \
  X(DIMAUNIT, dimaunit, setDimaunit, 275, I, 0)                    \
  X(DIMFRAC, dimfrac, setDimfrac, 276, I, 0)                       \
  X(DIMLUNIT, dimlunit, setDimlunit, 277, I, 2)                    \
  X(DIMDSEP, dimdsep, setDimdsep, 278, H, L'.')                    \
  X(DIMTMOVE, dimtmove, setDimtmove, 279, I, 0)                    \
  X(DIMJUST, dimjust, setDimjust, 280, I, 0)                       \
  X(DIMSD1, dimsd1, setDimsd1, 281, B, 0)                          \
  X(DIMSD2, dimsd2, setDimsd2, 282, B, 0)                          \
  X(DIMTOLJ, dimtolj, setDimtolj, 283, I, 1)                       \
  X(DIMTZIN, dimtzin, setDimtzin, 284, I, 0)                       \
  X(DIMALTZ, dimaltz, setDimaltz, 285, I, 0)                       \
  X(DIMALTTZ, dimalttz, setDimalttz, 286, I, 0)                    \
  X(DIMFIT, dimfit, setDimfit, 287, I, 3)                          \
  X(DIMUPT, dimupt, setDimupt, 288, B, 0)                          \
  X(DIMATFIT, dimatfit, setDimatfit, 289, I, 3)                    \
  X(DIMFXLON, dimfxlon, setDimfxlon, 290, B, 0)                    \
  X(DIMTXSTY, dimtxsty, setDimtxsty, 340, O, 0)                    \
  X(DIMLDRBLK, dimldrblk, setDimldrblk, 341, O, 0)                 \
  X(DIMBLK, dimblk, setDimblk, 342, O, 0)                          \
  X(DIMBLK1, dimblk1, setDimblk1, 343, O, 0)                       \
  X(DIMBLK2, dimblk2, setDimblk2, 344, O, 0)                       \
  X(DIMLTYPE, dimltype, setDimltype, 345, O, 0)                    \
  X(DIMLTEX1, dimltex1, setDimltex1, 346, O, 0)                    \
  X(DIMLTEX2, dimltex2, setDimltex2, 347, O, 0)                    \
  X(DIMLWD, dimlwd, setDimlwd, 371, W, -2)                         \
  X(DIMLWE, dimlwe, setDimlwe, 372, W, -2)

// C++ types of the kinds above.
#define TVX_DIMVAR_TYPE_R double
// An int brings no range check, so readers deal with stray values: the layout clamps DIMTOLJ to
// 0..2, formats with unit 2 when DIMLUNIT is outside 1..5, and handles any DIMATFIT other than 0,
// 1 or 2 like the default 3.
#define TVX_DIMVAR_TYPE_I int
// The layout reads these flags through integer() and tests them against zero. Where two compete
// the order of the tests decides: with DIMLIM and DIMTOL both on, the limits are shown and the
// tolerance is skipped.
#define TVX_DIMVAR_TYPE_B bool
// The default column holds a bare colour index, not an AcCmColor, so an expansion has to convert
// it. Index 0 is ByBlock: pieces drawn with it take the colour of the block reference that shows
// them.
#define TVX_DIMVAR_TYPE_C AcCmColor
// A default of 0 means no object is named. For DIMTXSTY the layout then keeps a width factor of 1
// when no text style record is found.
#define TVX_DIMVAR_TYPE_O AcDbObjectId
// A pointer owns no characters, so whatever keeps the text beyond the call needs its own copy. In
// DIMAPOST the value replaces "<>": 0.394 with "~<> in" shows as [~0.394 in], while " in" alone is
// appended.
#define TVX_DIMVAR_TYPE_T const ACHAR*
// The default -2 is the ByBlock lineweight. C++ does not convert an int to an enum implicitly, so
// an expansion needs a cast to use the default column.
#define TVX_DIMVAR_TYPE_W AcDb::LineWeight
// A single character rather than a string, so an empty separator cannot be expressed. DXF group
// 278 carries integers, so the default '.' travels as its character code, 46.
#define TVX_DIMVAR_TYPE_H ACHAR
