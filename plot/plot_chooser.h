// The drawing chooser of a batch: the platform's open dialog for several drawings with a child
// template that shows the selected drawing's stored preview, the choice between each drawing's own
// paper and the plot dialog's paper, and a button that adds the paper-size column to the file list.
#pragma once

#include <vector>

#include "host.h"

class CMyPlot;

constexpr UINT kTvxChooserTemplate = 102;
constexpr UINT kTvxChooserPaperIcon = 428;

// The paper choice of the drawing chooser (0 each drawing's own size, 1 the dialog's paper), kept
// for the module's life.
int& Tvx_ChooserPaperChoice();
// The chooser's template and icon, registered for the plot module once.
void Tvx_EnsureChooserResources();

// Draws the preview stored in the drawing file into the target window's client area, fitted and
// centred when stretched, at its own size otherwise; invert swaps black and white. 1 when drawn.
int Tvx_DrawDwgPreview(CWnd* dialog, const TCHAR* path, CWnd* target, int stretch, int invert);

class CExDlg : public CFileDialog {
 public:
  explicit CExDlg(CMyPlot* plot);
  INT_PTR DoModal() override;
  // Fills the paper-size column of the file list for the items whose text is still empty: the
  // number of items that got a text, -1 when the list or its header is missing.
  int ShowPaperSizeColumn();

  CMyPlot* m_pPlot;
  int m_nPaperChoice;
  std::vector<TCHAR> m_names;
  CString m_strPreviewPath;  // upper-cased; empty when nothing is previewed
  HWND m_hPreview = nullptr;
  CRect m_rcPreview;
  CRect m_rcPaperButton;  // in the file dialog's client coordinates, which are the template's
  HICON m_hPaperIcon = nullptr;
  bool m_bPressed = false;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnDestroy() override;
  void OnFileNameChange() override;
  void OnPaint() override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnLButtonUp(UINT flags, CPoint point) override;
  void OnPaperChoice();
  void OnShowPaperSizes();
};
