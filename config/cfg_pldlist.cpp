/*
 * Lets the user fill a parts-list grid by hand or from a .pld, .csv or Excel file, and writes it
 * out as XML. Import turns each source into groups, lines or rows, which replace the grid's
 * content; saving goes the other way, from grid cells to groups to the file writer. The column
 * table given to the dialog links both ways: its first strings name the items in the file, its
 * second ones head the columns. Each grid row owns a heap string in its item data, so rows have to
 * be added and removed through InsertRow and DeleteRow.
 */
#include "cfg_pldlist.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>

#include <pugixml.hpp>

#include "cfg_inplace.h"
#include "cfg_module.h"
#include "parts_info_def.h"
#include "tvx_automation.h"
#include "tvx_statics.h"
#include "win/com.h"

// ---- the parts-list file writer ----

namespace {

const TCHAR kWriteCaption[] = L"部品情報の書き出し";

// Returns 0, the writer's failure value, so that a failing step can report and return in one
// statement.
int WriteFailed(const TCHAR* step) {
  ::MessageBoxW(nullptr, step, kWriteCaption, MB_ICONWARNING | MB_TASKMODAL | MB_TOPMOST);
  return 0;
}

std::string Utf8(const CString& s) { return tvx_to_utf8(static_cast<const wchar_t*>(s)); }

}  // namespace

// Writes one Group element per group and one PartsInfo per pair, with the name as attribute and
// the value as text. Returns 1 on success, 0 after a message.
int Tvx_WritePartsListFile(const CPartsInfoGroups& groups, const CString& path) {
  pugi::xml_document doc;
  pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "UTF-8";
  pugi::xml_node root = doc.append_child("PartsInfoXMl");
  root.append_attribute("FileVersion") = "1.0.0";
  for (const CPartsInfoPairs& group : groups) {
    pugi::xml_node g = root.append_child("Group");
    for (const auto& [item, value] : group) {
      pugi::xml_node info = g.append_child("PartsInfo");
      info.append_attribute("Item") = Utf8(item).c_str();
      // An empty value gets no text node, so its element is written with the Item attribute alone.
      if (!value.IsEmpty()) info.append_child(pugi::node_pcdata).set_value(Utf8(value).c_str());
    }
  }
  // Binary mode keeps the C runtime from translating line ends in the UTF-8 output.
  FILE* file = _wfopen(path, L"wb");
  if (!file) return WriteFailed(L"SHCreateStreamOnFile失敗");
  struct FileWriter : pugi::xml_writer {
    FILE* f;
    bool ok = true;
    // After a failed write ok stays false and later chunks are skipped; a short count is a failure
    // as well. pugixml's save reports no write error itself, so the flag is read afterwards.
    void write(const void* data, size_t size) override { ok = ok && std::fwrite(data, 1, size, f) == size; }
  } writer;
  writer.f = file;
  doc.save(writer, "  ", pugi::format_indent | pugi::format_write_bom, pugi::encoding_utf8);
  // Buffered data may fail only when flushed, so the flush is checked before closing, along with
  // the writer's flag.
  const bool flushed = std::fflush(file) == 0 && writer.ok;
  fclose(file);
  return flushed ? 1 : WriteFailed(L"Flush失敗");
}

// ---- the Excel import ----

CString Tvx_ExcelColumnName(int column) {
  CString name;
  for (int n = column; n > 0; n = (n - 1) / 26) name.Insert(0, static_cast<TCHAR>(L'A' + (n - 1) % 26));
  return name;
}

bool Tvx_VariantToStrings(const VARIANT& value, CStringArray& texts) {
  try {
    // Converted into a local array first, so that a conversion that throws leaves the caller's
    // texts as they were.
    CStringArray row;
    Tvx_VariantToStringArray2(value, row);
    texts.Append(row);
    return true;
  } catch (const _com_error&) {
    return false;
  }
}

namespace {

// Turns a call's result into an object or throws, so a wrong type ends in the same handlers as a
// failed call. AddRef gives the new wrapper a reference of its own beside the one the variant
// releases.
CTvxDispatch AsObject(const CTvxVariant& v) {
  if (v.vt != VT_DISPATCH || !v.pdispVal) throw _com_error(E_NOINTERFACE);
  v.pdispVal->AddRef();
  return CTvxDispatch(v.pdispVal);
}

// An error variant with this code is COM Automation's way to say that an optional argument is left
// out.
CTvxVariant Missing() {
  CTvxVariant v;
  v.vt = VT_ERROR;
  v.scode = DISP_E_PARAMNOTFOUND;
  return v;
}

CString FileNamePart(const CString& path) {
  // With no separator both searches give -1, and Mid(0) returns the whole text.
  const int slash = std::max(path.ReverseFind(L'\\'), path.ReverseFind(L'/'));
  return path.Mid(slash + 1);
}

// Opens the workbook in an instance that may hold others: an open one of the same file name
// refuses it, and the others keep their saved flags (so that a blank one is not replaced).
CTvxDispatch OpenWorkbook(const CTvxDispatch& books, const CString& path) {
  const long count = books.Call(L"Count").Long();
  std::vector<std::pair<CTvxDispatch, CTvxVariant>> remembered;
  // Automation collections count from 1. Names are compared without folder and case, since Excel
  // can't hold two open workbooks of one name.
  for (long i = 1; i <= count; ++i) {
    CTvxDispatch book = books.Object(L"Item", CTvxVariant(i));
    if (FileNamePart(book.Call(L"FullName").String()).CompareNoCase(FileNamePart(path)) == 0)
      throw _com_error(E_FAIL);
    remembered.emplace_back(book, book.Call(L"Saved"));
    // A workbook marked as unsaved isn't replaced by the one opened next; the old flag was
    // remembered just before.
    book.Put(L"Saved", CTvxVariant(false));
  }
  CTvxDispatch opened;
  try {
    opened = books.Object(L"Open", CTvxVariant(static_cast<const wchar_t*>(path)));
  } catch (const _com_error&) {
    // Puts the flags back before the error goes on to the caller, as the successful path does
    // below.
    for (auto it = remembered.rbegin(); it != remembered.rend(); ++it) it->first.Put(L"Saved", it->second);
    throw;
  }
  for (auto it = remembered.rbegin(); it != remembered.rend(); ++it) it->first.Put(L"Saved", it->second);
  return opened;
}

// Reads the first worksheet row by row, from column A to the given number of columns. On false,
// rows may hold a part of the sheet; the caller clears it.
bool ReadSheetRows(const CTvxDispatch& book, int columns, std::vector<CStringArray>& rows) {
  CTvxDispatch sheets = book.Object(L"Worksheets");
  if (sheets.Call(L"Count").Long() < 1) return false;
  CTvxDispatch sheet = sheets.Object(L"Item", CTvxVariant(1));
  CTvxDispatch used = sheet.Object(L"UsedRange");
  // The used range needn't start at row 1: starting at row 3 with 5 rows, it ends at 3 + 5 - 1 =
  // 7. Reading still starts at row 1, so blank rows above it are kept.
  const long last = used.Call(L"Row").Long() + used.Object(L"Rows").Call(L"Count").Long() - 1;
  const CString lastColumn = Tvx_ExcelColumnName(columns);
  for (long i = 1; i <= std::max(last, 1L); ++i) {
    CString from, to;
    from.Format(L"%s%d", L"A", static_cast<int>(i));
    to.Format(L"%s%d", static_cast<const TCHAR*>(lastColumn), static_cast<int>(i));
    const CTvxVariant cells[2] = {CTvxVariant(static_cast<const wchar_t*>(from)),
                                  CTvxVariant(static_cast<const wchar_t*>(to))};
    CTvxDispatch range = AsObject(sheet.Call(L"Range", cells, 2));
    CStringArray texts;
    // A row must give exactly one text per column, or the whole read fails; later code can rely on
    // that width.
    if (!Tvx_VariantToStrings(range.Call(L"Value"), texts) || texts.GetSize() != columns) return false;
    rows.push_back(texts);
  }
  return true;
}

}  // namespace

// Starts Excel, reads the sheet and shuts Excel down again. The result is settled before the
// shutdown, so trouble while closing doesn't turn a good read into a failure. On false, rows is
// empty.
bool Tvx_ReadExcelRows(const CString& path, int columns, std::vector<CStringArray>& rows) {
  rows.clear();
  if (!AfxOleInit()) return false;
  CoInitialize(nullptr);
  AfxEnableControlContainer();
  if (COleMessageFilter* filter = AfxOleGetMessageFilter()) {
    // A slow Excel would otherwise bring up OLE's own busy and not-responding dialogs during the
    // calls.
    filter->EnableBusyDialog(FALSE);
    filter->EnableNotRespondingDialog(FALSE);
  }
  CLSID clsid;
  IDispatch* created = nullptr;
  if (FAILED(CLSIDFromProgID(L"Excel.Application", &clsid)) ||
      FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch, reinterpret_cast<void**>(&created))) ||
      !created) {
    AfxOleTerm();
    return false;
  }
  CTvxDispatch app(created);
  bool ok = false;
  CTvxDispatch books, book;
  try {
    books = app.Object(L"Workbooks");
    book = OpenWorkbook(books, path);
    ok = ReadSheetRows(book, columns, rows);
  } catch (const _com_error&) {
    ok = false;
  }
  if (!ok) rows.clear();
  try {
    if (book) {
      // The first argument, false, closes without saving; the other two are left out.
      const CTvxVariant args[3] = {CTvxVariant(false), Missing(), Missing()};
      book.Call(L"Close", args, 3);
    }
    app.Call(L"Quit");
  } catch (const _com_error&) {
    // What is still open in that instance goes without saving, the last first.
    try {
      if (books)
        for (long i = books.Call(L"Count").Long(); i >= 1; --i) {
          const CTvxVariant args[3] = {CTvxVariant(false), Missing(), Missing()};
          books.Object(L"Item", CTvxVariant(i)).Call(L"Close", args, 3);
        }
      app.Call(L"Quit");
    } catch (const _com_error&) {
    }
  }
  // The wrappers must let go of their COM objects before OLE is shut down, the inner ones ahead of
  // the application.
  book = CTvxDispatch();
  books = CTvxDispatch();
  app = CTvxDispatch();
  AfxOleTerm();
  return ok;
}

// ---- the grid ----

bool CPldListCtrl::IsEditable(int column) const {
  return std::find(m_editableColumns.begin(), m_editableColumns.end(), column) != m_editableColumns.end();
}

// The sort hands over item data, not row numbers, so both rows are looked up by it. This needs
// distinct item data per row, which InsertRow provides with a new string each time. Texts compare
// by character code: "10" comes before "9". A row not found counts as equal.
int CPldListCtrl::OnCompareItems(LPARAM a, LPARAM b, int column) {
  LVFINDINFOW find{};
  find.flags = LVFI_PARAM;
  find.lParam = a;
  const int ra = FindItem(&find);
  find.lParam = b;
  const int rb = FindItem(&find);
  if (ra < 0 || rb < 0) return 0;
  return std::wcscmp(GetItemText(ra, column), GetItemText(rb, column));
}

COLORREF CPldListCtrl::OnGetCellTextColor(int, int) { return GetTextColor(); }

COLORREF CPldListCtrl::OnGetCellBkColor(int row, int) {
  return (GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) ? ::GetSysColor(COLOR_HIGHLIGHT) : GetTextBkColor();
}

// Opens the shared editor over an editable cell; the typed text returns through OnLabelEdit.
void CPldListCtrl::EditCell(int row, int column) {
  if (!IsEditable(column)) return;
  CRect cell;
  if (!Tvx_ListShowCell(*this, row, column, cell)) return;
  CInplaceEditCtrlNoEnter::GetInstance()->BeginEdit(m_dwEditStyle | WS_CHILD | WS_VISIBLE | WS_BORDER, cell, this, 0,
                                                    row, column, GetItemText(row, column));
}

void CPldListCtrl::OnLButtonDown(UINT flags, CPoint pt) {
  int row = -1, column = -1;
  // A click outside the cells ends here without reaching the base class, so it doesn't clear the
  // selection.
  if (!Tvx_ListCellFromPoint(*this, pt, &row, &column)) return;
  CCellEditList::OnLButtonDown(flags, pt);
  // Such a click changes the selection, so it opens no editor.
  if (flags & (MK_SHIFT | MK_CONTROL)) return;
  if ((GetStyle() & LVS_EDITLABELS) && IsEditable(column)) {
    SetFocus();
    EditCell(row, column);
  }
}

void CPldListCtrl::OnDestroy() {
  CInplaceEditCtrlNoEnter::ReleaseInstance();
  CCellEditList::OnDestroy();
}

// TRUE in the result of the begin notification forbids the edit. At the end a null text means it
// was cancelled, and the cell keeps its old content.
bool CPldListCtrl::OnLabelEdit(NMLVDISPINFO* info, LRESULT* result) {
  if (info->hdr.code == LVN_BEGINLABELEDIT) {
    *result = IsEditable(info->item.iSubItem) ? FALSE : TRUE;
    return true;
  }
  if (info->hdr.code != LVN_ENDLABELEDIT) return false;
  if (info->item.pszText) SetItemText(info->item.iItem, info->item.iSubItem, info->item.pszText);
  *result = 0;
  return true;
}

LRESULT CPldListCtrl::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg != TVXM_INPLACEEDIT) return CCellEditList::WindowProc(msg, wParam, lParam);
  // The scripted edit: the cell's editor as a click opens it, the text typed, Enter.
  const int row = LOWORD(wParam), column = HIWORD(wParam);
  if (row < 0 || row >= GetItemCount() || !IsEditable(column)) return 0;
  SetFocus();
  EditCell(row, column);
  tvx_pump_messages();
  CInplaceEditCtrlNoEnter* edit = CInplaceEditCtrlNoEnter::GetInstance();
  // No editor window means the cell could not be opened, and the caller gets 0.
  if (!edit->m_hWnd) return 0;
  edit->SetSel(0, -1);
  edit->ReplaceSel(lParam ? reinterpret_cast<const wchar_t*>(lParam) : L"");
  MSG key{edit->m_hWnd, WM_KEYDOWN, VK_RETURN, 1, 0, {0, 0}};
  edit->PreTranslateMessage(&key);
  tvx_pump_messages();
  return 1;
}

// ---- the dialog ----

CPartsListCreateDialog::CPartsListCreateDialog(const TvxPldColumns* columns, CWnd* parent)
    : CTvxDialog(IDD, parent), m_pColumns(columns) {}

CPartsListCreateDialog::~CPartsListCreateDialog() = default;

void CPartsListCreateDialog::DoDataExchange(CDataExchange* dx) {
  CTvxDialog::DoDataExchange(dx);
  DDX_Control(dx, 566, m_list);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
}

BOOL CPartsListCreateDialog::OnInitDialog() {
  // Without columns the dialog ends before its controls are attached, which is why OnSize and
  // OnDestroy test the window handles.
  if (!m_pColumns) {
    EndDialog(3);
    return FALSE;
  }
  CTvxDialog::OnInitDialog();
  m_dlgFont.Attach(Tvx_CfgInstance(), m_hWnd, IDD, g_tvxDpi.Scale(96));
  SetBackgroundColor(m_clrFrame);
  m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  CRect client;
  m_list.GetClientRect(&client);
  const int count = static_cast<int>(m_pColumns->size());
  for (int c = 0; c < count; ++c) {
    // The columns share the width evenly: 600 over 4 columns gives 150 each. What the division
    // leaves over goes to the last column, which is stretched below.
    m_list.InsertColumn(c, (*m_pColumns)[c].second, LVCFMT_LEFT, count ? client.Width() / count : 0);
    m_list.m_editableColumns.push_back(c);
  }
  if (count > 0) m_list.SetColumnWidth(count - 1, LVSCW_AUTOSIZE_USEHEADER);
  m_list.Sort(0, TRUE);
  m_list.SetBkColor(::GetSysColor(COLOR_INACTIVECAPTION));
  CRect window;
  GetWindowRect(&window);
  m_sizeMin = window.Size();
  // Set once the starting size is known; until then OnSize and OnGetMinMaxInfo leave the layout
  // alone.
  m_bSized = TRUE;
  if (CMenu* menu = GetSystemMenu(FALSE)) menu->DestroyMenu();
  SetCaption();
  return TRUE;
}

BOOL CPartsListCreateDialog::PreTranslateMessage(MSG* msg) {
  // Enter and Escape never close the dialog; the cell editor takes its own.
  if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE) &&
      msg->hwnd != CInplaceEditCtrlNoEnter::GetInstance()->m_hWnd)
    return TRUE;
  return CTvxDialog::PreTranslateMessage(msg);
}

void CPartsListCreateDialog::SetCaption() {
  CString caption;
  caption.Format(L"部品リスト作成     - %s -", static_cast<const TCHAR*>(m_strFileName));
  SetWindowText(caption);
  RedrawWindow();
}

// Gives each new row a heap string as item data, which serves the sort as a unique key and belongs
// to the row until DeleteRow frees it. A failed insert allocates nothing.
int CPartsListCreateDialog::InsertRow(int at) {
  const int row = m_list.InsertItem(at, L"");
  if (row >= 0) m_list.SetItemData(row, reinterpret_cast<DWORD_PTR>(new CString()));
  return row;
}

void CPartsListCreateDialog::DeleteRow(int row) {
  // The string has to go first: once the row is deleted, its pointer can't be read any more.
  delete reinterpret_cast<CString*>(m_list.GetItemData(row));
  m_list.DeleteItem(row);
}

void CPartsListCreateDialog::ClearRows() {
  for (int row = m_list.GetItemCount() - 1; row >= 0; --row) DeleteRow(row);
}

// The item data travels with the texts, so each string still has exactly one owning row.
void CPartsListCreateDialog::SwapRows(int a, int b) {
  const int columns = static_cast<int>(m_pColumns->size());
  for (int c = 0; c < columns; ++c) {
    const CString ta = m_list.GetItemText(a, c), tb = m_list.GetItemText(b, c);
    m_list.SetItemText(a, c, tb);
    m_list.SetItemText(b, c, ta);
  }
  const DWORD_PTR da = m_list.GetItemData(a), db = m_list.GetItemData(b);
  m_list.SetItemData(a, db);
  m_list.SetItemData(b, da);
}

// Matches by item name, ignoring case, so the order in the file doesn't matter. With duplicates
// the first wins, unknown items are dropped, and a column without a match stays blank.
void CPartsListCreateDialog::FillFromGroups(const CPartsInfoGroups& groups) {
  ClearRows();
  CHeaderCtrl* header = m_list.GetHeaderCtrl();
  if (!header || header->GetItemCount() != static_cast<int>(m_pColumns->size())) return;
  for (const CPartsInfoPairs& group : groups) {
    const int row = InsertRow(m_list.GetItemCount());
    for (size_t c = 0; c < m_pColumns->size(); ++c) {
      const auto found = std::find_if(group.begin(), group.end(), [&](const auto& entry) {
        return entry.first.CompareNoCase((*m_pColumns)[c].first) == 0;
      });
      if (found != group.end()) m_list.SetItemText(row, static_cast<int>(c), found->second);
    }
  }
}

// Matches by position: field 0 goes to column 0 and so on. Surplus fields are dropped, missing
// ones leave blank cells, and the first line is treated as data like the rest.
void CPartsListCreateDialog::FillFromLines(const CStringArray& lines) {
  ClearRows();
  for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
    CStringArray fields;
    Tvx_SplitFields(lines[i], fields);
    const int row = InsertRow(m_list.GetItemCount());
    for (INT_PTR c = 0; c < fields.GetSize() && c < static_cast<INT_PTR>(m_pColumns->size()); ++c)
      m_list.SetItemText(row, static_cast<int>(c), fields[c]);
  }
}

void CPartsListCreateDialog::FillFromRows(const std::vector<CStringArray>& rows) {
  ClearRows();
  for (const CStringArray& texts : rows) {
    const int row = InsertRow(m_list.GetItemCount());
    for (INT_PTR c = 0; c < texts.GetSize() && c < static_cast<INT_PTR>(m_pColumns->size()); ++c)
      m_list.SetItemText(row, static_cast<int>(c), texts[c]);
  }
}

// Skips rows whose cells are all empty. Of a row with at least one text every column is kept, so
// with 3 columns and one filled cell the group still has 3 pairs, two with empty values.
CPartsInfoGroups CPartsListCreateDialog::CollectGroups() const {
  CPartsInfoGroups groups;
  auto& list = const_cast<CPldListCtrl&>(m_list);
  for (int row = 0; row < list.GetItemCount(); ++row) {
    CPartsInfoPairs group;
    bool any = false;
    for (size_t c = 0; c < m_pColumns->size(); ++c) {
      const CString text = list.GetItemText(row, static_cast<int>(c));
      any = any || !text.IsEmpty();
      group.emplace_back((*m_pColumns)[c].first, text);
    }
    if (any) groups.push_back(group);
  }
  return groups;
}

// The extension picks the reader. Cancelling, an unknown extension or a failed read returns before
// the grid is filled, so the old rows and file name stay.
void CPartsListCreateDialog::OnImport() {
  CAcModuleResourceOverride resources(Tvx_CfgInstance());
  CFileDialog dialog(TRUE, L"pld", nullptr, OFN_FILEMUSTEXIST | OFN_EXPLORER,
                     L"Excel Files (*.xls;xlsx)|*.xls;*.xlsx|csv Files (*.csv)|*.csv|部品リスト ファイル (*.pld)|*.pld||",
                     this);
  dialog.m_ofn.lpstrTitle = L"インポートするファイルを選択";
  const bool chosen = dialog.DoModal() == IDOK;
  PaintMenuBar();
  if (!chosen) return;
  const CString path = dialog.GetPathName();
  TCHAR drive[_MAX_DRIVE], folder[_MAX_DIR], base[_MAX_FNAME], extension[_MAX_EXT];
  if (_wsplitpath_s(path, drive, _MAX_DRIVE, folder, _MAX_DIR, base, _MAX_FNAME, extension, _MAX_EXT) != 0) return;
  const CString ext = extension;
  if (ext.CompareNoCase(L".pld") == 0) {
    CPartsInfoGroups groups;
    if (!Tvx_ReadPartsInfoXml(path, groups)) return;
    FillFromGroups(groups);
  } else if (ext.CompareNoCase(L".csv") == 0) {
    CStringArray lines;
    if (!Tvx_ReadTextLines(path, lines)) return;
    FillFromLines(lines);
  } else if (ext.CompareNoCase(L".xls") == 0 || ext.CompareNoCase(L".xlsx") == 0) {
    std::vector<CStringArray> rows;
    CHeaderCtrl* header = m_list.GetHeaderCtrl();
    if (!Tvx_ReadExcelRows(path, header ? header->GetItemCount() : 0, rows)) return;
    FillFromRows(rows);
  } else {
    return;
  }
  // The name keeps the base but takes the .pld extension: after importing list.csv, OnSaveAs
  // proposes list.pld.
  m_strFileName.Format(L"%s.pld", base);
  SetCaption();
}

// An empty grid, or one with nothing but blank rows, gives no groups, and the file dialog isn't
// shown.
void CPartsListCreateDialog::OnSaveAs() {
  CHeaderCtrl* header = m_list.GetHeaderCtrl();
  if (!header || header->GetItemCount() != static_cast<int>(m_pColumns->size())) return;
  const CPartsInfoGroups groups = CollectGroups();
  if (groups.empty()) return;
  CAcModuleResourceOverride resources(Tvx_CfgInstance());
  CFileDialog dialog(FALSE, nullptr, m_strFileName, OFN_OVERWRITEPROMPT | OFN_EXPLORER,
                     L"部品リスト ファイル (*.pld)|*.pld||", this);
  dialog.m_ofn.lpstrTitle = L"名前を付けて保存";
  const bool chosen = dialog.DoModal() == IDOK;
  PaintMenuBar();
  if (!chosen) return;
  const CString path = dialog.GetPathName();
  TCHAR drive[_MAX_DRIVE], folder[_MAX_DIR], base[_MAX_FNAME], extension[_MAX_EXT];
  if (_wsplitpath_s(path, drive, _MAX_DRIVE, folder, _MAX_DIR, base, _MAX_FNAME, extension, _MAX_EXT) != 0) return;
  Tvx_WritePartsListFile(groups, path);
  m_strFileName.Format(L"%s.pld", base);
  SetCaption();
}

namespace {

// Starting after -1 and searching onwards gives the rows in ascending order, which the callers use
// through front and back.
std::vector<int> SelectedRows(CListCtrl& list) {
  std::vector<int> rows;
  for (int row = list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = list.GetNextItem(row, LVNI_SELECTED))
    rows.push_back(row);
  return rows;
}

}  // namespace

// Inserts below the last selected row, or at the end with no selection. With rows 1 and 3
// selected, the new one becomes row 4.
void CPartsListCreateDialog::OnAddRow() {
  const std::vector<int> selected = SelectedRows(m_list);
  InsertRow(selected.empty() ? m_list.GetItemCount() : selected.back() + 1);
}

void CPartsListCreateDialog::OnDeleteRows() {
  // From the bottom up, so a deletion doesn't shift the rows still to be tested.
  for (int row = m_list.GetItemCount() - 1; row >= 0; --row)
    if (m_list.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) DeleteRow(row);
}

// Ascending order lets a block move as one: rows 2 and 3 go to 1 and 2. If row 0 is selected,
// nothing moves, as it has no place to go.
void CPartsListCreateDialog::OnRowUp() {
  const std::vector<int> selected = SelectedRows(m_list);
  if (selected.empty() || selected.front() == 0) return;
  for (int row : selected) {
    SwapRows(row, row - 1);
    m_list.SetItemState(row - 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.SetItemState(row, 0, LVIS_SELECTED | LVIS_FOCUSED);
  }
  m_list.SetFocus();
}

void CPartsListCreateDialog::OnRowDown() {
  const std::vector<int> selected = SelectedRows(m_list);
  if (selected.empty() || selected.back() == m_list.GetItemCount() - 1) return;
  // Going down needs the reverse order, so that each row swaps with one that isn't waiting to be
  // moved itself.
  for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
    SwapRows(*it, *it + 1);
    m_list.SetItemState(*it + 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.SetItemState(*it, 0, LVIS_SELECTED | LVIS_FOCUSED);
  }
  m_list.SetFocus();
}

BOOL CPartsListCreateDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  // BN_CLICKED is 0, the same high word a menu choice sends, so menu commands with these ids take
  // this route too.
  if (HIWORD(wParam) == BN_CLICKED) {
    switch (LOWORD(wParam)) {
      case 560: OnImport(); return TRUE;
      case 561: OnSaveAs(); return TRUE;
      case 562: OnAddRow(); return TRUE;
      case 563: OnDeleteRows(); return TRUE;
      case 564: OnRowUp(); return TRUE;
      case 565: OnRowDown(); return TRUE;
      default: break;
    }
  }
  return CTvxDialog::OnCommand(wParam, lParam);
}

void CPartsListCreateDialog::OnSize(UINT type, int cx, int cy) {
  CTvxDialog::OnSize(type, cx, cy);
  if (!m_bSized || !m_btnCancel.m_hWnd) return;
  CRect button;
  m_btnCancel.GetWindowRect(&button);
  ScreenToClient(&button);
  // The change is taken from the Cancel button, which stays 8 pixels off the right and bottom
  // edges. With cx 500 and the button ending at 472, dx is 20. Moving the button by it restores
  // the margin, ready for the next call.
  const int dx = cx - button.right - 8, dy = cy - button.bottom - 8;
  auto move = [this](UINT id, int x, int y) {
    CWnd* w = GetDlgItem(id);
    if (!w) return;
    CRect r;
    w->GetWindowRect(&r);
    ScreenToClient(&r);
    r.OffsetRect(x, y);
    w->MoveWindow(&r);
  };
  if (dx != 0) {
    // Id 2 is IDCANCEL; it has to move in both directions, since dx and dy are measured from it.
    // Button 561 goes half the way sideways.
    for (UINT id : {562u, 563u, 564u, 565u, 2u}) move(id, dx, 0);
    move(561, dx / 2, 0);
  }
  if (dy != 0)
    for (UINT id : {560u, 2u, 561u}) move(id, 0, dy);
  CRect grid;
  m_list.GetWindowRect(&grid);
  ScreenToClient(&grid);
  grid.right += dx;
  grid.bottom += dy;
  m_list.MoveWindow(&grid);
}

void CPartsListCreateDialog::OnGetMinMaxInfo(MINMAXINFO* mmi) {
  // Windows asks for the limits while the window is still being created, before the minimum size
  // is known.
  if (m_bSized) {
    mmi->ptMinTrackSize.x = m_sizeMin.cx;
    mmi->ptMinTrackSize.y = m_sizeMin.cy;
  }
  CTvxDialog::OnGetMinMaxInfo(mmi);
}

void CPartsListCreateDialog::OnDestroy() {
  // Frees the row strings while the list window still exists; child windows are destroyed after
  // this message, and their item data would be lost with them.
  if (m_list.m_hWnd) ClearRows();
  CTvxDialog::OnDestroy();
}

// Takes the columns from the item grid once, before opening. The table lives on this stack frame,
// and the modal call keeps it alive as long as the dialog needs it.
void Tvx_RunPartsListCreate(CListCtrl* itemGrid, CWnd* parent) {
  TvxPldColumns columns;
  Tvx_CollectDialogColumns(itemGrid, columns);
  CAcModuleResourceOverride resources(Tvx_CfgInstance());
  CPartsListCreateDialog dialog(&columns, parent);
  dialog.DoModal();
}
