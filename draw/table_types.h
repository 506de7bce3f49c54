// Table display types: the named templates that tables are built from, kept in the common settings
// under "TableFrame/", the built-in "Sample" type, the table record (extended data
// "TVX_TABLE_APP") that carries a type on a drawn table, and the small text functions the table
// code shares.
#pragma once

#include <vector>

#include "host.h"

struct CTableColumnSetting {
  CString Prompt;
  CString ColWidth;
  int PrompTxtBase = 5;
  int PrompFitType = 0;
  int DataTxtBase = 5;
  int DataFitType = 0;
  CString ColTxtStyle = L"Standard";
  int CSVImportColNo = 0;
  int LineImportColNo = 0;
  AcDbObjectId textStyleId;
  double widthFactor = 1.0;
};

// Header row shown, base corner (0 top left, 1 top right, 2 bottom left, 3 bottom right) and
// direction (0 rows downwards, 1 upwards).
struct CTablePlaceOptions {
  bool headerOn = true;
  int baseCorner = 0;
  int direction = 0;
};

class CTableDisplayType {
 public:
  CTableDisplayType() = default;
  ~CTableDisplayType() { FreeColumns(); }
  CTableDisplayType(const CTableDisplayType&) = delete;
  CTableDisplayType& operator=(const CTableDisplayType&) = delete;

  // Strict: a missing name, column count, column width, alignment, fit flag or text style, or a
  // fit text other than "0"/"1", does not load (false, no columns).
  bool Load(int index);
  // Checks and writes in the stored order; the first failing check ends with false and leaves what
  // was written before it.
  bool Save(int index);
  // A new type goes after the stored ones and the count grows; a loaded one is written in place.
  bool SaveToStore();
  bool SetDefaults(bool withoutColumns);
  CTableDisplayType* Clone() const;
  bool TakeOver(CTableDisplayType& other);

  const CString& GetName() const { return m_name; }
  void SetName(const CString& v) { m_name = v; }
  const CString& GetComment() const { return m_comment; }
  void SetComment(const CString& v) { m_comment = v; }
  const CString& GetRowHeightText() const { return m_rowHeight; }
  void SetRowHeightText(const CString& v) { m_rowHeight = v; }
  const CString& GetHorzMarginText() const { return m_horzMargin; }
  void SetHorzMarginText(const CString& v) { m_horzMargin = v; }
  const CString& GetVertMarginText() const { return m_vertMargin; }
  void SetVertMarginText(const CString& v) { m_vertMargin = v; }
  const CString& GetStartRowsText() const { return m_startRows; }
  void SetStartRowsText(const CString& v) { m_startRows = v; }
  const CString& GetLineTypeName() const { return m_lineTypeName; }
  void SetLineTypeName(const CString& v) { m_lineTypeName = v; }
  const CString& GetTextHeightText() const { return m_textHeight; }
  void SetTextHeightText(const CString& v) { m_textHeight = v; }
  const CString& GetTextColorText() const { return m_textColor; }
  void SetTextColorText(const CString& v) { m_textColor = v; }
  double GetRowHeight() const { return _wtof(m_rowHeight); }
  double GetHorzMargin() const { return _wtof(m_horzMargin); }
  double GetVertMargin() const { return _wtof(m_vertMargin); }
  double GetTextHeight() const { return _wtof(m_textHeight); }
  int GetStartRows() const { return _wtoi(m_startRows); }
  int GetSettingsIndex() const { return m_index; }

  void SetTextColor(const AcCmColor& color);
  AcCmColor GetTextColor() const;
  COLORREF GetTextColorRef() const;
  COLORREF GetLineColorRef() const;

  bool HasColumnList() const { return m_hasList; }
  int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
  CTableColumnSetting* GetColumn(int i) const;
  int AddColumn(CTableColumnSetting* column);
  void FreeColumns();
  // Empties the column list without deleting the records: the caller owns them.
  std::vector<CTableColumnSetting*> ReleaseColumns();
  bool GetPrompts(CStringArray& out) const;
  bool FindPromptByCsvNo(int n, CString& out) const;
  bool FindPromptByLineNo(int n, CString& out) const;
  void ClearImportNumbers(bool csv);
  void SetImportNumber(bool csv, const CString& prompt, int n);

  // Looks every column's text style up in the working drawing: its id and width factor; false with
  // "文字スタイル[%s]がありません." for the first that is missing or a shape file.
  bool CheckTextStyles(CString& message);

  // The table record of the type and the options; null without options or columns.
  resbuf* BuildRecord(const CTablePlaceOptions* options) const;
  // Reads the record of a drawn table into this (fresh) type and the options, the text-style check
  // included.
  bool ReadRecord(const AcDbEntity* entity, CTablePlaceOptions& options);
  // The strict parser from the record's first item (1001).
  bool ParseRecord(const resbuf* chain, CTablePlaceOptions& options);

 private:
  std::vector<CTableColumnSetting*> m_columns;
  bool m_hasList = false;
  CString m_name, m_comment, m_rowHeight, m_horzMargin, m_vertMargin, m_startRows, m_lineTypeName, m_textHeight,
      m_textColor;
  int m_index = -1;
};

using TableTypeList = std::vector<CTableDisplayType*>;

// "TableFrame/DisplayTypeLot": the number of stored types, held to 1000 (three-digit keys); a
// negative count reads as none.
int TableFrame_TypeCount();

CString TableFrame_GetDefaultTypeName();
CTableDisplayType* TableFrame_FindType(const CString& name);
void TableFrame_LoadTypes(TableTypeList*& list);
void TableFrame_FreeTypes(TableTypeList*& list);
void TableFrame_DeleteType(int index);
// The two-column list of the selection dialog: "表スタイル" (half the control) and "備考"; filled
// with "Sample" alone when no type is stored, else every type that loads in index order, and the
// row of the name (case ignored) selected (-1 when none).
void TableFrame_InitTypeList(CListCtrl& list);
void TableFrame_FillTypeList(CListCtrl& list, const CString& name, int& selected);
void TableFrame_DeleteAllTypes();
bool TableFrame_LoadDlgRect(const TCHAR* dialog, RECT& out);
void TableFrame_SaveDlgRect(const TCHAR* dialog, const RECT& rect);
bool TableFrame_LoadImportDlgRect(RECT& out);
bool TableFrame_LoadPlaceDlgRect(RECT& out);
bool TableFrame_LoadTypeSetDlgRect(RECT& out);
bool TableFrame_LoadStyleSelDlgRect(RECT& out);
void TableFrame_SaveImportDlgRect(const RECT& r);
void TableFrame_SavePlaceDlgRect(const RECT& r);
void TableFrame_SaveTypeSetDlgRect(const RECT& r);
void TableFrame_SaveStyleSelDlgRect(const RECT& r);
void TableFrame_LoadPlaceOptions(CTablePlaceOptions& out);
void TableFrame_SavePlaceOptions(const CTablePlaceOptions& options);

// The base-point index 1..9 of an alignment name, 0 for any other text.
int TableFrame_AlignmentIndex(const CString& name);

CString Tvx_TrimRealText(const CString& text);
CString Tvx_YesNoText(int flag);
int Tvx_IsYesText(const CString& text);
CString Tvx_FormatInt(int value);
// Bytes of the text in the multibyte code page of the current C locale; -1 when it does not
// convert.
int Tvx_MbcsLength(const CString& text);

// ---- CSV ----

using TableCsvRow = CStringArray;
using TableCsvRows = std::vector<TableCsvRow*>;

void TableCsv_FreeRows(TableCsvRows& rows);
bool TableCsv_ReadFile(const TCHAR* path, const TCHAR* mode, TableCsvRows& rows);
CString TableCsv_SplitRecord(const CString& text, TCHAR separator, TableCsvRow*& row);
bool TableCsv_SplitText(const CString& text, TCHAR separator, TableCsvRows& rows);
CString TableCsv_NormalizeField(const CString& text);

// ---- building ----

// The insertion point that puts the options' base corner of a table h high and w wide on the base
// point (direction 1: the table's position is its lower left corner).
AcGePoint3d Tvx_TablePosition(double h, double w, const AcGePoint3d& base, const CTablePlaceOptions& options);
// A cell text for the table: line breaks as "\P"; with the fit flag a text wider than the column
// less its two margins is narrowed with "{\W<factor>;...}" measured on temporary MTexts.
CString Tvx_FitCellText(const CString& text, AcDbObjectId style, double height, double widthFactor, double columnWidth,
                        int fit, double horzMargin);

// The CSV field of a grid cell's text: quoted for commas, tabs, line breaks, quotes and blanks at
// its ends; an MText width code ("{\W0.78;...}") stripped to its text.
CString TableCsv_CellText(const CString& text);
// One line per entry (cells joined by ","), each ended by CR LF; Shift-JIS (code page 932) or UTF-8
// with a byte-order mark. False when the file cannot be written or, in Shift-JIS, a text has a
// character without a form there.
bool TableCsv_WriteFile(const TCHAR* path, bool utf8, const std::vector<CStringArray*>& lines);
