// Building blocks of the command dialogs' layouts, shared by the files that hold each command
// family's layouts.
#pragma once

#include "cmddlg.h"

namespace tvx_cmddlg_layout {

constexpr DWORD kGroupBox = BS_GROUPBOX;
constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP;
constexpr DWORD kRadio = BS_AUTORADIOBUTTON;
constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD kPick = BS_OWNERDRAW | WS_TABSTOP;
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
constexpr DWORD kDropList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
constexpr DWORD kDropDown = CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP;
constexpr DWORD kLineCombo = CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL | WS_TABSTOP;
constexpr DWORD kSpin = UDS_ALIGNRIGHT | UDS_ARROWKEYS;
constexpr DWORD kTree = TVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP;

// A template under construction: items go in template order. A group box starts the group of the
// tiles inside it; a second radio group in the same box starts at its first radio button.
struct Builder {
  TvxDlgTemplate t;
  Builder(UINT id, const TCHAR* caption, int cy) {
    t.id = id;
    t.caption = L"";
    t.style = WS_CHILD | DS_SETFONT;
    t.cx = 110;
    t.cy = cy;
    t.font = L"ＭＳ ゴシック";
    t.pointSize = 9;
    Static(0xFFFF, caption, 4, 2, 100, 10);
  }
  Builder& Add(UINT id, const wchar_t* cls, const wchar_t* text, DWORD style, int x, int y, int cx, int cy,
               bool hidden = false, DWORD ex = 0) {
    t.items.push_back({id, cls, text, style, x, y, cx, cy, ex, hidden});
    return *this;
  }
  Builder& Static(UINT id, const wchar_t* text, int x, int y, int cx, int cy) {
    return Add(id, L"Static", text, SS_LEFT, x, y, cx, cy);
  }
  Builder& Group(UINT id, const wchar_t* text, int x, int y, int cx, int cy) {
    return Add(id, L"Button", text, kGroupBox | WS_GROUP, x, y, cx, cy);
  }
  Builder& Button(UINT id, const wchar_t* text, DWORD style, int x, int y, int cx = 90, int cy = 10) {
    return Add(id, L"Button", text, style, x, y, cx, cy);
  }
  // A self-drawn tile: a hidden radio button without text whose place the dialog paints with the
  // tile's picture.
  Builder& Tile(UINT id, int x, int y, int cx, int cy, bool first = false) {
    return Add(id, L"Button", L"", kRadio | (first ? WS_TABSTOP : 0), x, y, cx, cy, true);
  }
  Builder& Cancel(int y) { return Add(kTvxCancelId, L"Button", L"ｷｬﾝｾﾙ", kPush, 30, y, 50, 14); }
};

}  // namespace tvx_cmddlg_layout

// Layouts kept outside cmddlg_templates.cpp, each family in its own file; registered with the rest.
std::vector<TvxDlgTemplate> Tvx_MoreCmdDlgLayouts();
// The dimension dialogs' TAD, FIT, MOV and precision lines into the template's combos 4201 to 4204.
void Tvx_SetDimChoiceLines(TvxDlgTemplate& t);
