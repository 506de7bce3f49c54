// Small functions that the rule model, the rule-file reader, the engine and the dialog share:
// colour texts, item-text fields, wildcard substitution, selection-filter items, name look-ups,
// number texts and angles, folder texts and the folder chooser.
#pragma once

#include "host.h"

// "0:BYBLOCK", "1:赤" .. "7:白", "256:BYLAYER", other numbers bare.
CString ColorDisplayText(int color);
// Mode 1: display form to file form (number, "BYLAYER", "BYBLOCK"); mode 0: file form to display form.
void ConvertColorText(CString& text, int mode);
// Any colour text ("7 白", "1:赤", "12") to its display form.
void NormalizeColorText(CString& text);

// The values of a dialog item text: the fields inside "<...>" or "（...）", split at commas.
int SplitItemText(const CString& text, CStringArray& fields);

struct TvxWildcardSkeleton {
  CString chars;      // the wildcards "*" and "?" in order
  int positions[30];  // where each stands in the pattern
  int count = 0;
};
void GetWildcardSkeleton(const CString& pattern, TvxWildcardSkeleton& skeleton);
// The result pattern filled with what the condition's wildcards matched of the current name; 0 and
// an empty result when the name does not match or the two patterns' wildcards differ.
int SubstituteWildcards(const CString& current, const CString& condition, const CString& result,
                        CString& out);

// Selection-filter items; with negate wrapped in (-4 "<NOT") .. (-4 "NOT>"). The caller releases.
resbuf* BuildIntFilterItem(int code, int value, bool negate);
resbuf* BuildTextFilterItem(int code, const TCHAR* value, bool negate);

// Copies (acutNewString; freed with acutDelBuffer) of the entity's layer and line-type names.
TCHAR* Tvx_GetEntityLayerName(const AcDbEntity* entity);
TCHAR* Tvx_GetEntityLinetypeName(const AcDbEntity* entity);
int GetBlockNameById(AcDbObjectId id, CString& name);
int GetTextStyleFiles(AcDbObjectId id, CString& name, CString& font, CString& bigFont);
AcDbTransactionManager* GetCurTransactionManager();

// The real in the drawing's current linear units and precision.
CString RealToText(double value);
// Whether the value equals the text's number to the precision the text is written with.
bool MatchNumberText(const TCHAR* text, double value);
// Radians folded into [0, 2 pi).
double NormalizeAngle(double radians);

TCHAR* SaveCurrentDirectory(TCHAR* buffer, const TCHAR* folder);
void RestoreCurrentDirectory(const TCHAR* folder);
// Appends "\" unless the text ends in one; 1 when appended.
int AppendBackslash(CString& path);
// The output folder of a batch, or empty when the user cancels.
CString ChooseOutputFolder(HWND owner, const TCHAR* preselect);
int CALLBACK BrowseFolderCallback(HWND window, UINT message, LPARAM lParam, LPARAM data);

// One entity picked through the settings hub's selection with the kinds of the mask; false when
// the pick was cancelled, found nothing or could not be made.
bool PickEntityForProperty(const TCHAR* prompt, int mask, AcDbObjectId& id);

// Types the text into the host (Ctrl+C as "\x03" cancels what is pending).
LRESULT SendTextToAcad(const TCHAR* text);
