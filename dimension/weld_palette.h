// The symbol palette (dialog 429): one picture button per symbol of the edition in force; the user
// presses one and the palette closes.
#pragma once

#include <vector>

#include "CTvxDialog.h"
#include "tvx_dpi.h"
#include "weld_buttons.h"

class CWeldSelectDialog : public CTvxDialog {
 public:
  enum { IDD = 429, kFirstButton = 20179, kLastButton = 20219, kLastRouted = 20218 };
  explicit CWeldSelectDialog(CWnd* parent = nullptr);
  ~CWeldSelectDialog() override;

  void SetTable(const WeldSymbolEntry* table, int count, int current);
  WeldSymbolEntry GetSelection() const { return m_selected; }

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void DoDataExchange(CDataExchange* dx) override;

  // What the palette shows, for its tests.
  CTvxBtn* Button(int id);
  const std::vector<int>& ActiveButtons() const { return m_active; }
  int FocusIndex() const { return m_nFocus; }
  COLORREF FaceColor() const { return m_clrFace; }
  COLORREF HighlightColor() const { return m_clrHighlight; }

 protected:
  void OnSymbol(UINT id);
  void PaintButtons();
  void FocusButton();
  DECLARE_MESSAGE_MAP()

 private:
  const WeldSymbolEntry* m_pTable = nullptr;
  int m_nCount = 0;
  int m_nCurrent = kWeldNone;
  WeldSymbolEntry m_selected;
  COLORREF m_clrFace;
  COLORREF m_clrHighlight = 0;
  std::vector<int> m_active;
  int m_nFocus = 0;
  CMFCButton m_cancel;
  HICON m_hCancelIcon = nullptr;
  CTvxBtn m_buttons[kLastButton - kFirstButton + 1];
  CTvxDlgFont m_dlgFont;
};

// The light blue of the palette's keyboard focus.
constexpr COLORREF kWeldFocusBlue = RGB(0x88, 0xC4, 0xFF);
// The highlight of the current symbol: the face colour's hue and saturation, its lightness four
// fifths of the way from the light blue's to the face's.
COLORREF Weld_HighlightColor(COLORREF face);
HINSTANCE Weld_ModuleInstance();
void Weld_RegisterDialogTemplates();
