// Symbol placement: the block build and the insertion loop of LOAD_PDF.
#pragma once

#include "pdf_interp.h"

// The placement's answer when the user asks for the next symbol with new values ("R").
constexpr int kPdfNextSymbol = -6002;

// Runs the definition and turns what it drew into the placement block: 5100 or -5001.
int Pdf_BuildBlock(ads_name ss, const wchar_t* path, const wchar_t* mode);
// Inserts and explodes copies until the user ends: -5002 (cancel), -6002 ("R") or -5001 (a failed
// insert).
int Pdf_PlaceLoop();
// The whole of LOAD_PDF: -5001 when the build fails, else the loop's code.
int Pdf_LoadPdf(const wchar_t* layer, const wchar_t* path, const wchar_t* mode);
