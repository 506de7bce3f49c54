// A cell of the Block Viewer: one block's preview fitted above its name label, selected by a
// click, running the viewer's default action on a double click and, while the viewer unifies
// blocks, dragged as a group (translucent drag images) onto the unification dialog.
#pragma once

#include "host.h"
#include "tvx_dpi.h"
#include "viewer_preview.h"
#include "viewer_widgets.h"

class CBlockView;
class CDragDlg;
using CDragDlgArray = CArray<CDragDlg*, CDragDlg*>;

// What a cell asks of the viewer that holds it.
class CBlockViewHost {
 public:
  virtual ~CBlockViewHost() = default;
  virtual bool IsUnifying() const = 0;
  virtual bool IsDragSelecting() const = 0;
  virtual void SelectCell(CBlockView* cell) = 0;
  virtual void SetClickSelect(bool click) = 0;
  virtual void SetResultName(const CString& name) = 0;
  virtual void RunDefaultAction() = 0;
  virtual void GetSelectedBlocks(CBlockPreviewArray& previews) = 0;
  virtual void HoverOnUnify(HWND under, int count) = 0;
  virtual void DropOnUnify(HWND under, CDragDlgArray& images) = 0;
};

// The common part of cells and drag images: the background, the preview and its fit.
class CPreviewWindow : public CDialog {
 public:
  static constexpr UINT kLabelId = 1238;
  CPreviewWindow(UINT templateId, CWnd* parent);
  void SetPreview(CBlockPreview* preview) { m_preview = preview; }
  CBlockPreview* GetPreview() const { return m_preview; }
  void SetBackgroundColor(const AcCmColor& color);
  COLORREF GetBackgroundColor() const { return m_background; }
  AcGeMatrix3d GetFitTransform() const;
  // The label along the bottom edge, 1 pixel in from the sides.
  void LayoutLabel();
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;

 protected:
  BOOL OnInitDialog() override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC* dc) override;
  int LabelTop() const;

  CBrush m_brush;
  COLORREF m_background;
  CBlockPreview* m_preview = nullptr;
  AcCmColor m_color;
  CTvxStatic m_label;
  CTvxDlgFont m_font;
  UINT m_templateId;
};

class CBlockView : public CPreviewWindow {
 public:
  static constexpr UINT IDD = 129;
  explicit CBlockView(CWnd* parent);
  ~CBlockView() override;
  using CPreviewWindow::Create;
  BOOL Create(CWnd* parent);
  void GetName(CString& name) const;
  int GetIndex() const { return m_preview ? m_preview->GetIndex() : -1; }
  bool IsSelected() const { return m_selected; }
  void SetSelected(bool selected);
  void Rename(const CString& name);
  void Paint() { OnPaint(); }
  const CDragDlgArray& DragImages() const { return m_dragImages; }
  // Places the drag images two per row, stacked upward from the cursor.
  void MoveDragImages(int x, int y);

 protected:
  void OnWindowPosChanged(WINDOWPOS* wp) override;
  void OnLButtonDown(UINT flags, CPoint pt) override;
  void OnMouseMove(UINT flags, CPoint pt) override;
  void OnLButtonUp(UINT flags, CPoint pt) override;
  void OnLButtonDblClk(UINT flags, CPoint pt) override;
  CBlockViewHost* Host() const;
  void CreateDragImages();
  void DeleteDragImages();

  bool m_selected = false;
  CDragDlgArray m_dragImages;
  bool m_moved = false;
  bool m_ctrl = false;
};

class CDragDlg : public CPreviewWindow {
 public:
  static constexpr UINT IDD = 133;
  explicit CDragDlg(CWnd* parent);
  void SetAlpha(int alpha) { m_alpha = alpha; }
  int GetAlpha() const { return m_alpha; }
  using CPreviewWindow::Create;
  BOOL Create(CWnd* parent);

 protected:
  BOOL OnInitDialog() override;
  void OnLButtonDown(UINT flags, CPoint pt) override;

  int m_alpha = 128;
  bool m_laidOut = false;
};

// The unification dialog's side of a drag from the viewer (the dialog of unify_dialog.h); this base
// accepts nothing.
class CUnifyDropTarget {
 public:
  virtual ~CUnifyDropTarget() = default;
  virtual bool AcceptsDrops(HWND under) const { return false; }
  virtual void OnHoverFromViewer(HWND under, int count) {}
  virtual void OnDropFromViewer(HWND under, const CBlockPreviewArray& previews) {}
};
