/*
 * Reads and writes the parts table's settings, its dialogs' sizes and column widths, and the
 * balloon repair switch, as named values in the common configuration. Small helpers do the
 * reading, limiting and key building, and most public functions just bind them to a fixed key or
 * stem. A load and its save meet through the same key text, so both have to change together.
 * Absent values are replaced by a default or reported through a marker such as -1. The last two
 * functions carry values between the common and the current configuration.
 */
#include "parts_settings.h"

#include <algorithm>

#include "tvx_settings.h"

namespace {

// The value passes through a buffer of 256 characters including the terminator, so a longer text
// cannot come back whole.
CString ReadText(const wchar_t* key, const wchar_t* def) {
  TCHAR value[256] = L"";
  Tvx_GetCfgCmnStr(key, value, def);
  return value;
}

// Needs low <= high. With 0 and 3 as limits, 7 becomes 3 and -2 becomes 0.
int Clamp(int value, int low, int high) {
  return std::min(std::max(value, low), high);
}

void WriteInt(const wchar_t* key, int value) {
  Tvx_SetCfgCmnInt(key, value);
}

// The four keys of one dialog's rectangle, under its stem ("PartsTable/ListDlg").
struct RectKeys {
  CString sizeX, sizeY, posX, posY;
  explicit RectKeys(const wchar_t* stem)
      : sizeX(CString(stem) + L"SizeX"), sizeY(CString(stem) + L"SizeY"), posX(CString(stem) + L"PosX"),
        posY(CString(stem) + L"PosY") {}
};

// The rectangle is emptied first, so on false the caller holds an empty one. Position 100, 50 with
// size 400 by 300 gives right 500 and bottom 350.
bool LoadRect(const wchar_t* stem, CRect& rect) {
  rect = CRect();
  RectKeys keys(stem);
  int sizeX = Tvx_GetCfgCmnInt(keys.sizeX, -1);
  int sizeY = Tvx_GetCfgCmnInt(keys.sizeY, -1);
  // Positions are read as text with "*" for a missing value, because a negative coordinate is
  // valid on a screen left of or above the main one; -1 could not mark it.
  CString posX = ReadText(keys.posX, L"*");
  CString posY = ReadText(keys.posY, L"*");
  if (sizeX < 0 || sizeY < 0 || posX == L"*" || posY == L"*") return false;
  rect.left = static_cast<int>(wcstol(posX, nullptr, 10));
  rect.top = static_cast<int>(wcstol(posY, nullptr, 10));
  rect.right = rect.left + sizeX;
  rect.bottom = rect.top + sizeY;
  return true;
}

void SaveRect(const wchar_t* stem, const CRect& rect) {
  // A rectangle without width or height is not stored, so the last usable one stays in place.
  if (rect.left == rect.right || rect.top == rect.bottom) return;
  RectKeys keys(stem);
  WriteInt(keys.sizeX, rect.right - rect.left);
  WriteInt(keys.sizeY, rect.bottom - rect.top);
  WriteInt(keys.posX, rect.left);
  WriteInt(keys.posY, rect.top);
}

// Returns -1 for a width that has not been stored; InitColumns relies on that marker.
void GetColumns(const wchar_t* stem, int& nameWidth, int& valueWidth) {
  nameWidth = Tvx_GetCfgCmnInt(CString(stem) + L"NameColW", -1);
  valueWidth = Tvx_GetCfgCmnInt(CString(stem) + L"ValueColW", -1);
}

void SaveColumns(const wchar_t* stem, int nameWidth, int valueWidth) {
  WriteInt(CString(stem) + L"NameColW", nameWidth);
  WriteInt(CString(stem) + L"ValueColW", valueWidth);
}

void InitColumns(const wchar_t* stem, CListCtrl* list) {
  if (!list) return;
  int nameWidth = -1, valueWidth = -1;
  GetColumns(stem, nameWidth, valueWidth);
  list->InsertColumn(0, L"名称", LVCFMT_LEFT);
  list->InsertColumn(1, L"値", LVCFMT_LEFT);
  // One missing width is enough to drop both. In a list 300 wide the name column then gets 150,
  // and the header autosize stretches the last column over what is left.
  if (nameWidth == -1 || valueWidth == -1) {
    CRect rect;
    list->GetWindowRect(&rect);
    list->SetColumnWidth(0, rect.Width() / 2);
    list->SetColumnWidth(1, LVSCW_AUTOSIZE_USEHEADER);
  } else {
    list->SetColumnWidth(0, nameWidth);
    list->SetColumnWidth(1, valueWidth);
  }
}

void SaveListColumns(const wchar_t* stem, CListCtrl* list) {
  if (list) SaveColumns(stem, list->GetColumnWidth(0), list->GetColumnWidth(1));
}

}  // namespace

void Tvx_InitInfoInsDlgColumns(CListCtrl* list) {
  InitColumns(L"PartsTable/InfoInsDlg", list);
}
void Tvx_SaveInfoInsDlgColumns(CListCtrl* list) {
  SaveListColumns(L"PartsTable/InfoInsDlg", list);
}
void Tvx_InitInfoEditDlgColumns(CListCtrl* list) {
  InitColumns(L"PartsTable/InfoEditDlg", list);
}
void Tvx_SaveInfoEditDlgColumns(CListCtrl* list) {
  SaveListColumns(L"PartsTable/InfoEditDlg", list);
}

CString Tvx_GetPartsDefDisplayType() {
  return ReadText(L"PartsTable/DefDisplayType", L"Default");
}
// Sizes of the table are handed out as text, as stored; turning them into numbers is left to the
// caller.
CString Tvx_GetPartsRowHeight() {
  return ReadText(L"PartsTable/RowHeight", L"6.0");
}
CString Tvx_GetPartsHorizontalMargin() {
  return ReadText(L"PartsTable/HorizontalMargin", L"1.0");
}
CString Tvx_GetPartsVerticalMargin() {
  return ReadText(L"PartsTable/VerticalMargin", L"0.8");
}
CString Tvx_GetPartsTextHeight() {
  return ReadText(L"PartsTable/TextHeight", L"3.15");
}
int Tvx_GetPartsTextColorIndex() {
  return Tvx_GetCfgCmnInt(L"PartsTable/TextColorIndex", 4);
}
CString Tvx_GetPartsTextStyle() {
  return ReadText(L"PartsTable/TextStyle", L"Std");
}
CString Tvx_GetPartsLastPld() {
  return ReadText(L"PartsTable/LastSelePldFine", L"");
}
// The key must stay spelled exactly as in the getter, or the remembered path is lost.
void Tvx_SetPartsLastPld(const CString& path) {
  Tvx_SetCfgCmnStr(L"PartsTable/LastSelePldFine", path);
}

// Limited on reading as well as on writing, so a value of 9 put into the configuration by other
// means still arrives as 3.
int Tvx_GetPlaceBomBaseType() {
  return Clamp(Tvx_GetCfgCmnInt(L"PartsTable/PlaceBomBaseType", 0), 0, 3);
}
void Tvx_SetPlaceBomBaseType(int value) {
  WriteInt(L"PartsTable/PlaceBomBaseType", Clamp(value, 0, 3));
}
int Tvx_GetPlaceBomDirection() {
  return Clamp(Tvx_GetCfgCmnInt(L"PartsTable/PlaceBomDirection", 0), 0, 1);
}
void Tvx_SetPlaceBomDirection(int value) {
  WriteInt(L"PartsTable/PlaceBomDirection", Clamp(value, 0, 1));
}
int Tvx_GetPlaceBomVisibleHead() {
  return Clamp(Tvx_GetCfgCmnInt(L"PartsTable/PlaceBomVisibleHead", 1), 0, 1);
}
void Tvx_SetPlaceBomVisibleHead(int value) {
  WriteInt(L"PartsTable/PlaceBomVisibleHead", Clamp(value, 0, 1));
}
// Has a lower limit alone: negative numbers become 0, larger ones pass unchanged.
int Tvx_GetPlaceBomWrapRowVal() {
  return std::max(Tvx_GetCfgCmnInt(L"PartsTable/PlaceBomWrapRowVal", 0), 0);
}
void Tvx_SetPlaceBomWrapRowVal(int value) {
  WriteInt(L"PartsTable/PlaceBomWrapRowVal", std::max(value, 0));
}

bool Tvx_LoadListDlgRect(CRect& rect) {
  return LoadRect(L"PartsTable/ListDlg", rect);
}
void Tvx_SaveListDlgRect(const CRect& rect) {
  SaveRect(L"PartsTable/ListDlg", rect);
}
bool Tvx_LoadInfoInsDlgRect(CRect& rect) {
  return LoadRect(L"PartsTable/InfoInsDlg", rect);
}
void Tvx_SaveInfoInsDlgRect(const CRect& rect) {
  SaveRect(L"PartsTable/InfoInsDlg", rect);
}
bool Tvx_LoadPlaceBomDlgRect(CRect& rect) {
  return LoadRect(L"PartsTable/PlaceBomDlg", rect);
}
void Tvx_SavePlaceBomDlgRect(const CRect& rect) {
  SaveRect(L"PartsTable/PlaceBomDlg", rect);
}
bool Tvx_LoadInfoEditDlgRect(CRect& rect) {
  return LoadRect(L"PartsTable/InfoEditDlg", rect);
}
void Tvx_SaveInfoEditDlgRect(const CRect& rect) {
  SaveRect(L"PartsTable/InfoEditDlg", rect);
}
// Shares its keys with the list control functions above, so widths saved through one are found by
// the other.
void Tvx_GetInfoInsDlgColumnWidths(int& nameWidth, int& valueWidth) {
  GetColumns(L"PartsTable/InfoInsDlg", nameWidth, valueWidth);
}
void Tvx_SaveInfoInsDlgColumnWidths(int nameWidth, int valueWidth) {
  SaveColumns(L"PartsTable/InfoInsDlg", nameWidth, valueWidth);
}
void Tvx_GetInfoEditDlgColumnWidths(int& nameWidth, int& valueWidth) {
  GetColumns(L"PartsTable/InfoEditDlg", nameWidth, valueWidth);
}
void Tvx_SaveInfoEditDlgColumnWidths(int nameWidth, int valueWidth) {
  SaveColumns(L"PartsTable/InfoEditDlg", nameWidth, valueWidth);
}

void Tvx_RequestBalloonRepair() {
  Tvx_SetCfgCmnStr(L"BalloonRepair", L"1");
}

// A missing setting counts as a request because the default is 1. Another number, such as 0, turns
// the repair off.
bool Tvx_IsBalloonRepairRequested() {
  return Tvx_GetCfgCmnInt(L"BalloonRepair", 1) == 1;
}

// format must hold exactly one integer placeholder, which index fills to form the key. A missing
// value gives an empty text.
CString Tvx_GetCfgCmnIndexed(const wchar_t* format, int index) {
  CString key;
  key.Format(format, index);
  return ReadText(key, L"");
}

// The format takes two integers, filled in the order first, second.
CString Tvx_GetCfgCmnIndexed2(const wchar_t* format, int first, int second) {
  CString key;
  key.Format(format, first, second);
  return ReadText(key, L"");
}

// An empty common value is treated like a missing one: def, or an empty text if def is null, is
// stored there first. The current configuration is then overwritten with the result.
void Tvx_InitCfgCurFromCmn(const wchar_t* key, const wchar_t* def) {
  CString value = ReadText(key, L"");
  if (value.IsEmpty()) {
    value = def ? def : L"";
    Tvx_SetCfgCmnStr(key, value);
  }
  Tvx_SetCfgCurStr(key, value);
}

void Tvx_SaveCfgCurToCmn(const wchar_t* key) {
  TCHAR value[256] = L"";
  Tvx_GetCfgCurStr(key, value, L"");
  // An empty current value is not carried over, so clearing it leaves the common value as it was.
  if (value[0]) Tvx_SetCfgCmnStr(key, value);
}
