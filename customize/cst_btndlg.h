// The button dialog CCstBtn (template 533): the buttons of one tab of the current user set, edited
// in memory and written at OK.
#pragma once

#include <vector>

#include "cst_module.h"

constexpr int kCstButtonRows = 99;
extern const TCHAR* const kCstEntryRow;  // "-1\n新規登録": the row that appends

// The rows a stored tab loads as: values missing or of at most 5 characters skipped; without
// drawing-management support its buttons skipped, with the separator before the first; "Tolvex"
// replaced by the short product name.
std::vector<CString> Tvx_LoadButtonRows(const std::vector<CString>& stored, const std::vector<bool>& present,
                                        bool dornelSupport, const CString& shortName);
// Whether a caption is one of the eight standard captions (their default lists exist).
bool Tvx_IsStandardCaption(const CString& caption);

// The dialog over the parent for a tab 0..15 with the caption (empty: the tab's own); 1 after OK
// stored the tab.
int Tvx_RunButtonDialog(HWND parent, int tab, const CString& caption);
