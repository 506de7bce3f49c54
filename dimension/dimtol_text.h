// The text work of the dimension tolerance command: a dimension, MTEXT or TEXT value text cut into
// the text in front of the value with its last alignment code, the value, a fit symbol behind it
// and an old tolerance with the text around it; and the tolerance stack that replaces the old one.
#pragma once

#include <vector>

#include "host.h"

struct DimTolTextParts {
  bool hasEarlierAlign = false;
  CString prefixHead, alignCode, prefixTail;
  CString value, valueTail, oldFit;
  CString beforeTolerance, oldTolerance, afterTolerance;
};

// One piece of an MTEXT string: a formatting code from its backslash through its ";", or plain text.
struct MTextSegment {
  bool isCode = false;
  CString text;
};

enum DimTolRule {
  kDimTolMeasured = 0,  // dimension text holding "<>" (or empty)
  kDimTolFixed = 1,     // dimension text without "<>"
  kDimTolMText = 2,
  kDimTolChamfer = 3,  // the single text of a chamfer leader annotation
  kDimTolText = 4,
};

// A plain number: half-width digits with at most one "." ("50", "0.025", ".5", "."); no sign.
bool Dim_IsPlainNumber(const TCHAR* text);

// Cuts the text by the rule; the symbol lists are the fit table's (each beginning with "なし").
void CutDimTolText(const TCHAR* text, int rule, const CStringArray& shaft, const CStringArray& hole,
                   DimTolTextParts& parts);
void SplitDimTolPrefix(const CString& prefix, DimTolTextParts& parts);
void SplitDimTolSuffix(const CString& suffix, const CStringArray& shaft, const CStringArray& hole,
                       DimTolTextParts& parts);
// Position of the first (or last) "\A0;", "\A1;" or "\A2;", -1 when none.
int FindMTextAlignCode(const CString& text, bool fromEnd);
std::vector<MTextSegment> SplitMTextCodes(const CString& text);
bool FindFirstPlainNumber(const CString& text, CString& before, CString& number, CString& after);
void SplitAtFitOrAngle(const CString& suffix, const CStringArray& shaft, const CStringArray& hole,
                       CString& valueTail, CString& oldFit, CString& rest);
void SplitAtOldTolerance(const CString& rest, CString& beforeTolerance, CString& oldTolerance,
                         CString& afterTolerance);
bool CutSymmetricTolerance(const CString& rest, const TCHAR* marker, CString& beforeTolerance,
                           CString& oldTolerance, CString& afterTolerance);
bool CutStackTolerance(const CString& rest, CString& beforeTolerance, CString& oldTolerance,
                       CString& afterTolerance);

// The tolerance stack of an upper and a lower text (lower in the sign convention of DIMTM): equal
// texts "{\H" plusMinusFactor "x;±" upper "}", else "{\H" stackFactor "x;\S" upper "^" lower ";}".
// Mode 0 pads both to the most decimals (at least `minDecimals`), 1 drops trailing zeros, 2 keeps
// them. The factors are the texts as written.
CString Dim_ToleranceStack(const TCHAR* upper, const TCHAR* lower, int mode, int minDecimals,
                           const TCHAR* plusMinusFactor, const TCHAR* stackFactor);
// The same into a buffer of 256 characters, with the stored "TvxDIMTFACPLMI" and the drawing's
// DIMTFAC in its linear units at precision 10.
void Dim_BuildToleranceText(TCHAR* out, const TCHAR* upper, const TCHAR* lower, int mode, int minDecimals);
