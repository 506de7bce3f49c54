// The object-snap toolbar's layout (the GUI's drawing-aids bar, key TB1 of the user set) and its
// dialog CCstOs (template 537).
#pragma once

#include <vector>

#include "cst_module.h"

// One entry of the layout: a button number 0..25 or -1 for a separator, and whether it is shown.
struct CstSnapEntry {
  int number;
  int on;
  bool operator==(const CstSnapEntry& o) const { return number == o.number && on == o.on; }
};

constexpr int kCstSnapButtons = 26;
// The most entries a stored layout may have; a larger count reads as no layout.
constexpr int kCstSnapMaxEntries = 100;

// The label of a button number ("_SEP_" for a separator, null outside 0..25).
const TCHAR* Tvx_SnapLabel(int number);
// Every button on in number order, a separator before 13, 16 and 20: 29 entries.
std::vector<CstSnapEntry> Tvx_DefaultSnapEntries();
// The stored layout of a TB1 key (the default layout when it is missing, inconsistent or gives
// fewer than two buttons), with the entries that are on first.
std::vector<CstSnapEntry> Tvx_LoadSnapEntries(const CString& tb1Key);
// The entries that are on first, then the others, each part in its order.
void Tvx_SortSnapEntries(std::vector<CstSnapEntry>& entries);
// Writes the layout (Btn%02d, BtnLot, BtnUse); false when the key cannot be created.
bool Tvx_StoreSnapEntries(const CString& tb1Key, const std::vector<CstSnapEntry>& entries);

// The layout operations of the dialog on the entries and the selected positions; each returns the
// message to show ("" when it was done) and the positions selected afterwards.
CString Tvx_SnapMove(std::vector<CstSnapEntry>& entries, std::vector<int>& selected, int step);
void Tvx_SnapToggle(std::vector<CstSnapEntry>& entries, const std::vector<int>& selected);
// The separator key at the focused position: removes a separator, else inserts one before the entry.
CString Tvx_SnapSeparator(std::vector<CstSnapEntry>& entries, int focused, int* select);

// The default layout of a toolbar index 0..5 (-1 all): TB1 rewritten; TB2, TB5 and TB6 created
// when missing; TB3 and TB4 left alone.
void Tvx_ResetToolbarButtons(int index);
// The dialog over the parent; 1 after OK stored a layout.
int Tvx_RunSnapToolbarDialog(HWND parent);
