// The toolbar resources: button strings 3100-3404 ("long\nshort"), toolbar templates and bitmap
// strips (6109-6114 in the tool-box GUI, 109-114 in the tab-bar GUI), the toolbar context menu
// (6107 in the tool-box GUI, 107 in the tab-bar GUI), dialog 513 (toolbars to show) and the
// tool-box GUI's splash dialog 569.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "host.h"

// The template and bitmap strip of bar n (0..5) are kTvxToolbarBitmaps + n.
#ifdef TVX_GUI_TABBAR
constexpr UINT kTvxToolbarMenu = 107;
constexpr UINT kTvxToolbarBitmaps = 109;
#else
constexpr UINT kTvxToolbarMenu = 6107;
constexpr UINT kTvxToolbarBitmaps = 6109;
#endif
constexpr UINT kTvxToolSwDialog = 513;
constexpr UINT kTvxSplashDialog = 569;

// Registers them with the GUI module's resources (once per module name).
void Tvx_RegisterToolbarResources();
// The customisation module's button texts, 2000 + button number (also registered at load).
const std::map<UINT, std::wstring>& Tvx_ButtonStrings();

// Dialog 513, titled with the product name: which bars show. m_values in control order 1006 (the
// tool box or the tab bar), 1007 display mode, 1008 drawing aids, 1009 view, 1010 selection, 1011
// scale, 1012 line type; the caller fills them before DoModal.
class CToolSwDlg : public CDialog {
 public:
  CToolSwDlg() : CDialog(kTvxToolSwDialog, nullptr) {}
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  int m_values[7] = {};
};
// The template of a bar 0..5 as the toolbar resource holds it: command ids, 0 for a separator.
std::vector<UINT> Tvx_ToolbarTemplate(int index);
// The string of a button id from the module's resources (empty when missing).
CString Tvx_ToolbarString(UINT id);
// The tooltip of a string: the text after a line feed that stands after the second character, else
// the whole string; at most 79 characters.
CString Tvx_ToolbarTip(const CString& text);
// The status-bar help: the string up to its line feed.
CString Tvx_ToolbarHelp(const CString& text);
