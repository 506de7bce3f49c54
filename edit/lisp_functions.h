// The module's utility LISP functions, defined as "TVXADS_" + name in every drawing. Each returns
// RSRSLT (the value it set, nil when none) or RSERR after its message.
#pragma once

#include <string>

#include "host.h"

int Tvx_LispBlkTrm();      // BLKTRM: lines cut by boundary elements (lisp_trimdivide.cpp)
int Tvx_LispDivide();      // DIVIDE: elements cut by the cutting elements among them
int Tvx_LispGrav();        // GRAV: area and centroid (section_props.cpp)
int Tvx_LispFileDelete();  // FILEDELETE (lisp_files.cpp)
int Tvx_LispGetDwgFmt();   // GETDWGFMT
int Tvx_LispFCopy();       // FCOPY
int Tvx_LispFRen();        // FREN
int Tvx_LispTxtToWri();    // TXTTOWRI
int Tvx_LispSsGet();       // SSGET (lisp_selection.cpp)
int Tvx_LispRedraw();      // REDRAW
int Tvx_LispSsFree();      // SSFREE
int Tvx_LispSsRedrawAdd(); // SSREDRAWADD
int Tvx_LispGetBox();      // GETBOX

// The paper-format name of a drawing size (already divided by DIMSCALE): "A0".."B5", with "ver"
// for the portrait form, else "?" (wider than high) or "?ver".
std::wstring Tvx_PaperFormatName(double width, double height);
