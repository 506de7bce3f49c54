// The parts module's preferences in the common settings: the parts-list table layout, the options
// of the parts-list creation dialog, the last parts-list file, the dialogs' rectangles, and the
// balloon-repair request.
#pragma once

#include "host.h"

CString Tvx_GetPartsDefDisplayType();
CString Tvx_GetPartsRowHeight();
CString Tvx_GetPartsHorizontalMargin();
CString Tvx_GetPartsVerticalMargin();
CString Tvx_GetPartsTextHeight();
int Tvx_GetPartsTextColorIndex();
CString Tvx_GetPartsTextStyle();
CString Tvx_GetPartsLastPld();
void Tvx_SetPartsLastPld(const CString& path);

// Clamped on reading and on writing: base type 0..3, direction and header 0..1, wrap >= 0.
int Tvx_GetPlaceBomBaseType();
void Tvx_SetPlaceBomBaseType(int value);
int Tvx_GetPlaceBomDirection();
void Tvx_SetPlaceBomDirection(int value);
int Tvx_GetPlaceBomVisibleHead();
void Tvx_SetPlaceBomVisibleHead(int value);
int Tvx_GetPlaceBomWrapRowVal();
void Tvx_SetPlaceBomWrapRowVal(int value);

// Rectangle readers give false (and an empty rectangle) until the dialog has been closed once;
// writers ignore an empty rectangle.
bool Tvx_LoadListDlgRect(CRect& rect);
void Tvx_SaveListDlgRect(const CRect& rect);
bool Tvx_LoadInfoInsDlgRect(CRect& rect);
void Tvx_SaveInfoInsDlgRect(const CRect& rect);
bool Tvx_LoadPlaceBomDlgRect(CRect& rect);
void Tvx_SavePlaceBomDlgRect(const CRect& rect);
bool Tvx_LoadInfoEditDlgRect(CRect& rect);
void Tvx_SaveInfoEditDlgRect(const CRect& rect);
// Stored column widths of the name and value columns; -1 when never saved.
void Tvx_GetInfoInsDlgColumnWidths(int& nameWidth, int& valueWidth);
void Tvx_SaveInfoInsDlgColumnWidths(int nameWidth, int valueWidth);
void Tvx_GetInfoEditDlgColumnWidths(int& nameWidth, int& valueWidth);
void Tvx_SaveInfoEditDlgColumnWidths(int nameWidth, int valueWidth);

// The name and value columns ("名称", "値") of the placement and editor dialogs' lists: the stored
// widths, or half the list's width and the fit-to-header width when either was never saved.
void Tvx_InitInfoInsDlgColumns(CListCtrl* list);
void Tvx_SaveInfoInsDlgColumns(CListCtrl* list);
void Tvx_InitInfoEditDlgColumns(CListCtrl* list);
void Tvx_SaveInfoEditDlgColumns(CListCtrl* list);

// "1" asks for the balloon repair at the next drawing load. A missing key counts as a request
// (a fresh installation); the hub stores it empty, which reads as 0, at every save.
void Tvx_RequestBalloonRepair();
bool Tvx_IsBalloonRepairRequested();

// Numbered keys: "" when missing.
CString Tvx_GetCfgCmnIndexed(const wchar_t* format, int index);
CString Tvx_GetCfgCmnIndexed2(const wchar_t* format, int first, int second);
// Starts the current drawing's value of a key from the common one (storing the default as the
// common value when that is empty); and saves a non-empty drawing value back as the common one.
void Tvx_InitCfgCurFromCmn(const wchar_t* key, const wchar_t* def);
void Tvx_SaveCfgCurToCmn(const wchar_t* key);
