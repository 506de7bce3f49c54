// The dialogs of the table commands: the display-type selection (123) and the place-table dialog
// (126) in which the table's texts are typed before it is placed or rebuilt.
#pragma once

#include <initializer_list>

#include "CTvxBtn.h"
#include "CTvxDialog.h"
#include "host.h"
#include "table_grid.h"
#include "table_preview.h"
#include "table_types.h"
#include "tvx_dpi.h"

class CTableCellData;

// The module's instance (its dialog templates are registered for it).
HINSTANCE Tvx_TableInstance();
// Registers the templates 123 and 126, the row buttons' icons and the grid's window class once.
void Tvx_RegisterTableResources();
// The dialog's window rectangle with its size at 96 dpi (the position stays in screen pixels), as
// the table dialogs store their placement.
RECT TableDlg_StoredRect(CWnd* dialog);
// Moves a child control by dx, dy, or with `grow` makes it that much larger.
void TableDlg_MoveChild(CWnd* dialog, UINT id, int dx, int dy, bool grow);
// How the controls first..last of a resizable table dialog follow its frame: they grow with it, or
// move with its right edge, its bottom edge or its lower right corner.
struct TableDlgAnchor {
  enum Kind { kGrow, kRight, kBottom, kCorner };
  UINT first, last;
  Kind kind;
};
// The frame's change of size since `lastSize` passed on to the anchored controls; `lastSize` then
// holds the new size. A minimised frame moves nothing.
void TableDlg_FollowFrame(CWnd* dialog, UINT type, CSize& lastSize, std::initializer_list<TableDlgAnchor> anchors);
// The size the dialog opened with as the smallest the frame can be dragged to.
void TableDlg_KeepOpeningSize(MINMAXINFO* mmi, CSize openingSize);

class CTableStyleSelectDialog : public CTvxDialog {
 public:
  enum { IDD = 123 };
  static constexpr int kTypeSettings = 100;

  CTableStyleSelectDialog(const CString& name, bool editMode, CWnd* parent);
  ~CTableStyleSelectDialog() override;

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  // The wheel zooms the preview about the cursor, the middle button pans it, its double click
  // fits it again.
  BOOL PreTranslateMessage(MSG* msg) override;
  const CString& GetChosenName() const { return m_name; }
  CTablePreviewCtrl& Preview() { return m_preview; }

 private:
  void ShowType(const CString& name);
  void SavePosition();

  CString m_name;
  bool m_bEditMode;
  CListCtrl m_list;
  CTablePreviewCtrl m_preview;
  CTableDisplayType* m_pPreviewType = nullptr;  // owned
  int m_nRemembered = -1;
  CPoint m_panStart;
  bool m_bJustReset = false;
  CTvxDlgFont m_font;
};

class CPlaceTableDialog : public CTvxDialog {
 public:
  enum { IDD = 126 };
  static constexpr int kMissingInput = 3;
  static constexpr int kRuledLines = 200;
  // Sent to itself at the start when ruled-line data was handed over.
  static constexpr UINT kImportRuledLines = WM_USER + 10;
  // Move up, move down, append, insert and delete rows (controls 1081-1085), icons 218-222.
  static constexpr int kRowButtonCount = 5;
  static constexpr int kRowButtonIcon = 218;
  // The data cells' DrawText format.
  static constexpr UINT kDataFormat = DT_EDITCONTROL | DT_EXPANDTABS;

  CPlaceTableDialog(CWnd* parent, CTableDisplayType* type, CTablePlaceOptions* options, CTableCellData* cells,
                    bool editMode);

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  // The grid grows with the window; the row buttons follow its right edge, the options and the
  // buttons below it its bottom edge. Never smaller than it opened.
  void OnSize(UINT type, int cx, int cy) override;
  void OnGetMinMaxInfo(MINMAXINFO* mmi) override;

  // Texts gathered from the drawing (borrowed), imported through the import dialog at the start.
  void SetRuledLineData(CTableCellData* cells) { m_pRuled = cells; }
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

  CTvxTableGridCtrl& Grid() { return m_grid; }
  CTvxBtn& RowButton(int i) { return m_rowButtons[i]; }
  // The grid's header and data rows into the CSV file (Shift-JIS, or UTF-8 with a byte-order
  // mark); false when it cannot be written.
  bool WriteCsv(const CString& path, bool utf8) const;

 private:
  void SetUpGrid();
  void TakeOptions();
  void SavePosition();
  CCellRange ValidSelection() const;
  void OnMoveUp();
  void OnMoveDown();
  void OnAppend();
  void OnInsert();
  void OnDelete();
  void OnExportCsv();
  // Edit mode: the type changed in place; the grid keeps the texts and widths of the columns that
  // survive and empties new ones.
  void OnTypeSettings();
  void OnTakeFromDrawing();
  void OnImportRuledLines();

  CTableDisplayType* m_pType;
  CTablePlaceOptions* m_pOptions;
  CTableCellData* m_pCells;
  CTableCellData* m_pRuled = nullptr;
  bool m_bEditMode;
  CString m_title;
  CTvxTableGridCtrl m_grid;
  CTvxBtn m_rowButtons[kRowButtonCount];
  CString m_tipText;
  CTvxDlgFont m_font;
  CSize m_initialSize, m_lastSize;
  bool m_bSized = false;
};
