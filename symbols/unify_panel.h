// The unification dialog's drop panels: blocks dragged from the viewer's cells are collected either
// as a list of names (the sources, which disappear) or as the preview of one block (the target,
// which remains). Both take blocks out again through a context menu and tell the owner after every
// change.
#pragma once

#include "host.h"
#include "tvx_dpi.h"
#include "viewer_cell.h"
#include "viewer_widgets.h"

// What a panel tells the dialog that holds it.
class CUnifyPanelOwner {
 public:
  virtual ~CUnifyPanelOwner() = default;
  // One change can call this twice, from a child's Refresh and again from CCtrDLg::Refresh, so
  // implementations must tolerate repeats.
  virtual void UpdateOkButton() = 0;
};

// Lists block names, one row per array index, and floats a preview of the clicked block above
// itself. Removal uses row numbers as array indices, so the rows must be rebuilt after the array
// changes.
class CBlockNameListCtr : public CListCtrl {
 public:
  static constexpr UINT kMenu = 138, kRemove = 40001;
  static constexpr int kItemAlpha = 200;
  ~CBlockNameListCtr() override;
  void SetBlocks(CBlockPreviewArray* blocks) { m_blocks = blocks; }
  void SetColor(const AcCmColor& color) { m_color = color; }
  void SetOwner(CUnifyPanelOwner* owner) { m_owner = owner; }
  void SetMinColumnWidth(int width) { m_minColumnWidth = width; }
  void Refresh();
  void CloseItemPreview();
  CDragDlg* ItemPreview() const { return m_itemPreview; }
  void RemoveSelected();

 protected:
  void OnLButtonDown(UINT flags, CPoint pt) override;
  void OnContextMenu(CWnd* wnd, CPoint pt) override;
  void OnEnable(BOOL enable) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void ShowItemPreview(int row);
  void PositionItemPreview();
  bool HasBlocks() const { return m_blocks && m_blocks->GetSize() > 0; }

  AcCmColor m_color;
  // Owned here: CloseItemPreview and the destructor delete it. Null while no preview is open.
  CDragDlg* m_itemPreview = nullptr;
  // Borrowed from CCtrDLg and null until SetBlocks; HasBlocks covers both null and empty.
  CBlockPreviewArray* m_blocks = nullptr;
  CUnifyPanelOwner* m_owner = nullptr;
  // Takes effect when Refresh next sizes the column, not when it is set.
  int m_minColumnWidth = 0;
};

// Lays an opaque preview window of the array's first block over the control. Disabling closes that
// window and enabling reopens it, while the block stays in the array.
class CViewPanel : public CStatic {
 public:
  ~CViewPanel() override;
  void SetBlocks(CBlockPreviewArray* blocks) { m_blocks = blocks; }
  void SetColor(const AcCmColor& color) { m_color = color; }
  void SetOwner(CUnifyPanelOwner* owner) { m_owner = owner; }
  void SetBackgroundColor(COLORREF color);
  void Refresh();
  void ShowPreview();
  void ClosePreview();
  void PositionPreview();
  CDragDlg* Preview() const { return m_preview; }

 protected:
  void OnPaint() override;
  void OnEnable(BOOL enable) override;
  void OnContextMenu(CWnd* wnd, CPoint pt) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  bool HasBlock() const { return m_blocks && m_blocks->GetSize() > 0; }

  CBrush m_brush;
  COLORREF m_background = GetSysColor(COLOR_BTNFACE);
  AcCmColor m_color;
  CDragDlg* m_preview = nullptr;
  CBlockPreviewArray* m_blocks = nullptr;
  CUnifyPanelOwner* m_owner = nullptr;
};

class CCtrDLg : public CDialog {
 public:
  static constexpr UINT IDD = 132;
  static constexpr UINT kList = 1253, kPanel = 1254, kCaption = 1255;
  explicit CCtrDLg(CWnd* parent);
  ~CCtrDLg() override;
  using CDialog::Create;
  BOOL Create(CWnd* parent);
  // Turns every value but 1 into 0 and merely stores it: the children switch at the next Layout,
  // and blocks already held are kept.
  void SetMode(int mode) { m_mode = mode == 1 ? 1 : 0; }
  int GetMode() const { return m_mode; }
  // Has to be called before Create, because the children get their copy in OnInitDialog.
  void SetColor(const AcCmColor& color) { m_color = color; }
  bool AcceptsDrop(HWND under, int count) const;
  void AddBlocks(const CDragDlgArray& images);
  void AddPreviews(const CBlockPreviewArray& previews);
  void GetBlockNames(CStringArray& names) const;
  int GetBlockCount() const { return static_cast<int>(m_blocks.GetSize()); }
  void SetBackgroundColor(COLORREF color);
  COLORREF GetBackgroundColor() const { return m_background; }
  void RepositionPreviews();
  void Refresh();
  CBlockNameListCtr& List() { return m_list; }
  CViewPanel& Panel() { return m_panel; }

 protected:
  BOOL OnInitDialog() override;
  void OnWindowPosChanged(WINDOWPOS* wp) override;
  void OnEnable(BOOL enable) override;
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;
  BOOL OnEraseBkgnd(CDC* dc) override;
  void Layout();

  CBlockNameListCtr m_list;
  CViewPanel m_panel;
  CTransparenceStatic m_caption;
  CBrush m_brush;
  COLORREF m_background;
  AcCmColor m_color;
  int m_mode = 0;
  // Holds no null entries, since AddPreviews filters them out; Refresh and GetBlockNames
  // dereference the elements without a test.
  CBlockPreviewArray m_blocks;
  CTvxDlgFont m_font;
  // Null when the parent does not implement CUnifyPanelOwner, so uses are guarded.
  CUnifyPanelOwner* m_owner;
  // A negative x marks margins not yet measured.
  CPoint m_margin{-1, -1};
  bool m_columnMade = false;
};
