/*
 * Keeps table display types as texts in the common settings and turns them into CTableDisplayType
 * objects and back. A type's index forms its key prefix, and its columns carry a second index
 * behind the field name. Load and Save walk the same keys, so a field added to one must also go
 * into the other and into the field lists used for deletion. DisplayTypeLot says how many indexes
 * to try, and finding or loading types falls back on the built-in Sample when nothing stored can
 * be loaded. Types handed out by those functions belong to the caller. Dialog rectangles and
 * placement options are stored under the same TableFrame prefix.
 */
#include "table_types.h"

#include <clocale>
#include <cmath>
#include <cstdlib>

#include "draw_helpers.h"
#include "tvx_bind.h"
#include "tvx_settings.h"
#include "tvx_textcheck.h"

namespace {


// The index is padded to three digits: index 7 and field TableRowHeight give
// "TableFrame/Type007/TableRowHeight".
CString TypeKey(int index, const TCHAR* field) {
  CString key;
  key.Format(L"TableFrame/Type%03d/%s", index, field);
  return key;
}

// The column number follows the field name without a separator, so type 2, field Prompt and column
// 0 give "TableFrame/Type002/Prompt000".
CString ColumnKey(int index, const TCHAR* field, int column) {
  CString key;
  key.Format(L"TableFrame/Type%03d/%s%03d", index, field, column);
  return key;
}

// A stored text; an empty one counts as missing.
CString Read(const CString& key, const TCHAR* def) {
  TCHAR value[1024] = L"";
  if (Tvx_GetCfgCmnStr(key, value, nullptr) && value[0]) return value;
  return def ? def : L"";
}

void Write(const CString& key, const CString& value) {
  Tvx_SetCfgCmnStr(key, value);
}

void Remove(const CString& key) {
  thunk_tvx_delcfgCmn(static_cast<const TCHAR*>(key));
}

// The single-valued fields of a type, walked when it is deleted. ColLot is left out because
// TableFrame_DeleteType has to read it before removing it.
const TCHAR* const kValueFields[9] = {L"TableTypeName",         L"TableComment",      L"TableRowHeight",
                                      L"TableHorizontalMargin", L"TableVerticalMargin", L"TableSttRowLot",
                                      L"TableLineTypeName",     L"TableTextHeight",   L"TableTextColorIndex"};
// The order is fixed: Load reads these into t[0] to t[8] and then picks them by position. The last
// two, at positions 7 and 8, are the ones that default to "0".
const TCHAR* const kColumnFields[9] = {L"Prompt",      L"ColWidth",    L"PrompTxtBase",
                                       L"PrompFitType", L"DataTxtBase", L"DataFitType",
                                       L"ColTxtStyle", L"CSVImportColNo", L"LineImportColNo"};

// A column of the built-in type. What is not listed here, such as the text style and the import
// numbers, keeps the initial value from CTableColumnSetting.
struct DefaultColumn {
  const TCHAR* prompt;
  const TCHAR* width;
  int promptBase, promptFit, dataBase, dataFit;
};
const DefaultColumn kSampleColumns[6] = {
    {L"No", L"10", 5, 0, 5, 0},  {L"図番", L"30", 5, 0, 4, 0}, {L"名称", L"50", 5, 0, 4, 0},
    {L"材質", L"20", 5, 0, 4, 0}, {L"数量", L"10", 5, 1, 5, 1}, {L"備考", L"30", 5, 0, 4, 0},
};

// _wtof gives 0 for text that does not start with a number, so such text counts as zero too. Save
// therefore asks Tvx_IsRealText first.
bool NearZero(const CString& text) {
  return std::fabs(_wtof(text)) < 1e-6;
}

// The match is exact: "01", " 1" and an empty text are refused, and out then keeps its value.
bool FitText(const CString& text, int& out) {
  if (text != L"0" && text != L"1") return false;
  out = _wtoi(text);
  return true;
}

COLORREF IndexRef(int index) {
  // Indexes without a fixed colour of their own and those out of range show as white. What passes
  // lies between 1 and 255, which the cast to an 8-bit value below needs.
  if (index == 0 || index == 7 || index == 256 || index < 0 || index > 255) return RGB(255, 255, 255);
  Adesk::UInt32 rgb = AcCmEntityColor::lookUpRGB(static_cast<Adesk::UInt8>(index));
  // The looked-up value has red in bits 16 to 23 and blue in the lowest byte, while a COLORREF has
  // them the other way round, so the channels are taken apart and packed again.
  return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// True for exactly three items: "255,128,0" fills rgb with 255, 128 and 0. "1,2" returns false
// with the third element untouched, so a caller must not use rgb after false without setting it
// again. An empty item counts and reads as 0.
bool SplitRgb(const CString& text, int rgb[3]) {
  int count = 0, start = 0;
  for (;;) {
    int comma = text.Find(L',', start);
    CString item = comma < 0 ? text.Mid(start) : text.Mid(start, comma - start);
    // Counting goes on past three so that a fourth item is noticed, but nothing is written beyond
    // the array.
    if (count < 3) rgb[count] = _wtoi(item);
    ++count;
    if (comma < 0) break;
    start = comma + 1;
  }
  return count == 3;
}

}  // namespace

// ---- text functions ----

CString Tvx_TrimRealText(const CString& text) {
  int dot = text.Find(L'.');
  if (dot < 0) return text;
  // Keeps the point and at most eight decimals by cutting, not rounding: "1.123456789" becomes
  // "1.12345678". Left returns a shorter text whole.
  return text.Left(dot + 1 + 8);
}

CString Tvx_YesNoText(int flag) {
  return flag ? L"あり" : L"なし";
}

int Tvx_IsYesText(const CString& text) {
  return text == L"あり" ? 1 : 0;
}

CString Tvx_FormatInt(int value) {
  CString s;
  s.Format(L"%d", value);
  return s;
}

int Tvx_MbcsLength(const CString& text) {
  std::size_t n = tvx_wcstombs(nullptr, text, 0);
  // The failure value is the largest size_t, so it is compared before the count is narrowed to
  // int.
  return n == static_cast<std::size_t>(-1) ? -1 : static_cast<int>(n);
}

int TableFrame_AlignmentIndex(const CString& name) {
  CStringArray names;
  Tvx_GetBasePointNames(names);
  // The result is one-based so that 0 stays free for no match: the third name gives 3. Case
  // matters in the comparison.
  for (int i = 0; i < names.GetSize(); ++i)
    if (names.GetAt(i) == name) return i + 1;
  return 0;
}

// ---- CTableDisplayType ----

bool CTableDisplayType::Load(int index) {
  FreeColumns();
  CString name = Read(TypeKey(index, L"TableTypeName"), L"");
  if (name.IsEmpty()) return false;
  m_name = name;
  m_comment = Read(TypeKey(index, L"TableComment"), L"");
  m_rowHeight = Tvx_TrimRealText(Read(TypeKey(index, L"TableRowHeight"), L"6.0"));
  m_horzMargin = Tvx_TrimRealText(Read(TypeKey(index, L"TableHorizontalMargin"), L"1.0"));
  m_vertMargin = Tvx_TrimRealText(Read(TypeKey(index, L"TableVerticalMargin"), L"0.8"));
  m_startRows = Read(TypeKey(index, L"TableSttRowLot"), L"5");
  m_lineTypeName = Read(TypeKey(index, L"TableLineTypeName"), L"部品表");
  m_textHeight = Tvx_TrimRealText(Read(TypeKey(index, L"TableTextHeight"), L"3.15"));
  m_textColor = Read(TypeKey(index, L"TableTextColorIndex"), L"4");
  int count = _wtoi(Read(TypeKey(index, L"ColLot"), L"0"));
  // _wtoi gives 0 for text that is not a number, so an unreadable count refuses the type just as a
  // missing one does.
  if (count == 0) return false;
  if (count > 0) {
    for (int c = 0; c < count; ++c) {
      CString t[9];
      // Import numbers may be missing and then read as 0. The other fields read as empty, which
      // the check below refuses except for the prompt.
      for (int f = 0; f < 9; ++f) t[f] = Read(ColumnKey(index, kColumnFields[f], c), f >= 7 ? L"0" : L"");
      auto* column = new CTableColumnSetting;
      // FitText writes straight into the new column. That column belongs to this function until
      // AddColumn takes it, so the failure path has to delete it itself and then free the ones
      // already added.
      bool ok = !t[1].IsEmpty() && !t[2].IsEmpty() && !t[4].IsEmpty() && !t[6].IsEmpty() &&
                FitText(t[3], column->PrompFitType) && FitText(t[5], column->DataFitType);
      if (!ok) {
        delete column;
        FreeColumns();
        return false;
      }
      column->Prompt = t[0];
      column->ColWidth = Tvx_TrimRealText(t[1]);
      // The store holds alignments by name and the object holds them by number. Save turns the
      // number back into a name with Tvx_BasePointName.
      column->PrompTxtBase = TableFrame_AlignmentIndex(t[2]);
      column->DataTxtBase = TableFrame_AlignmentIndex(t[4]);
      column->ColTxtStyle = t[6];
      column->CSVImportColNo = _wtoi(t[7]);
      column->LineImportColNo = _wtoi(t[8]);
      AddColumn(column);
    }
  }
  // With the index known, SaveToStore writes this type back to its own place instead of adding a
  // new one.
  m_index = index;
  return true;
}

bool CTableDisplayType::Save(int index) {
  CString trimmed = m_name;
  // Trimming serves the test for a blank name; the name is stored with its blanks.
  trimmed.Trim();
  if (trimmed.IsEmpty()) return false;
  Write(TypeKey(index, L"TableTypeName"), m_name);
  Write(TypeKey(index, L"TableComment"), m_comment);
  // The row height, the text height and the column widths must differ from zero, whereas the two
  // margins may be zero.
  if (!Tvx_IsRealText(m_rowHeight) || NearZero(m_rowHeight)) return false;
  Write(TypeKey(index, L"TableRowHeight"), Tvx_TrimRealText(m_rowHeight));
  if (!Tvx_IsRealText(m_horzMargin)) return false;
  Write(TypeKey(index, L"TableHorizontalMargin"), Tvx_TrimRealText(m_horzMargin));
  if (!Tvx_IsRealText(m_vertMargin)) return false;
  Write(TypeKey(index, L"TableVerticalMargin"), Tvx_TrimRealText(m_vertMargin));
  // The empty text is replaced in the object itself, so the getters return "0" after saving as
  // well.
  if (m_startRows.IsEmpty()) m_startRows = L"0";
  if (m_startRows != L"0" && !Tvx_IsPositiveIntText(m_startRows)) return false;
  Write(TypeKey(index, L"TableSttRowLot"), m_startRows);
  if (m_lineTypeName.IsEmpty()) return false;
  Write(TypeKey(index, L"TableLineTypeName"), m_lineTypeName);
  if (!Tvx_IsRealText(m_textHeight) || NearZero(m_textHeight)) return false;
  Write(TypeKey(index, L"TableTextHeight"), Tvx_TrimRealText(m_textHeight));
  if (m_textColor.IsEmpty()) return false;
  Write(TypeKey(index, L"TableTextColorIndex"), m_textColor);
  // A type needs at least one column, in step with Load, which refuses a count of 0.
  if (m_columns.empty()) return false;
  Write(TypeKey(index, L"ColLot"), Tvx_FormatInt(GetColumnCount()));
  for (int c = 0; c < GetColumnCount(); ++c) {
    const CTableColumnSetting* col = m_columns[c];
    Write(ColumnKey(index, L"Prompt", c), col->Prompt);
    if (!Tvx_IsRealText(col->ColWidth) || NearZero(col->ColWidth)) return false;
    Write(ColumnKey(index, L"ColWidth", c), Tvx_TrimRealText(col->ColWidth));
    CString base;
    Write(ColumnKey(index, L"PrompTxtBase", c), Tvx_BasePointName(base, col->PrompTxtBase));
    Write(ColumnKey(index, L"PrompFitType", c), Tvx_FormatInt(col->PrompFitType));
    Write(ColumnKey(index, L"DataTxtBase", c), Tvx_BasePointName(base, col->DataTxtBase));
    Write(ColumnKey(index, L"DataFitType", c), Tvx_FormatInt(col->DataFitType));
    Write(ColumnKey(index, L"ColTxtStyle", c), col->ColTxtStyle);
    Write(ColumnKey(index, L"CSVImportColNo", c), Tvx_FormatInt(col->CSVImportColNo));
    Write(ColumnKey(index, L"LineImportColNo", c), Tvx_FormatInt(col->LineImportColNo));
  }
  return true;
}

bool CTableDisplayType::SaveToStore() {
  if (m_index != -1) return Save(m_index);
  // Stored indexes start at 0, so the count is also the next free index. With three types at 0 to
  // 2 the new one goes to 3 and the count becomes 4. Keeping the index makes a second call write
  // in place.
  int count = TableFrame_TypeCount();
  bool ok = Save(count);
  m_index = count;
  Tvx_SetCfgCmnStr(L"TableFrame/DisplayTypeLot", Tvx_FormatInt(count + 1));
  return ok;
}

// The index goes back to -1, so a later SaveToStore adds a new type. Without columns m_hasList
// stays false; otherwise AddColumn sets it with the first sample column.
bool CTableDisplayType::SetDefaults(bool withoutColumns) {
  FreeColumns();
  m_hasList = false;
  m_index = -1;
  m_name = L"Sample";
  m_comment.Empty();
  m_rowHeight = L"6.0";
  m_horzMargin = L"1.0";
  m_vertMargin = L"0.8";
  m_startRows = L"5";
  m_lineTypeName = L"部品表";
  m_textHeight = L"3.15";
  m_textColor = L"4";
  if (!withoutColumns) {
    for (const DefaultColumn& d : kSampleColumns) {
      auto* c = new CTableColumnSetting;
      c->Prompt = d.prompt;
      c->ColWidth = d.width;
      c->PrompTxtBase = d.promptBase;
      c->PrompFitType = d.promptFit;
      c->DataTxtBase = d.dataBase;
      c->DataFitType = d.dataFit;
      AddColumn(c);
    }
  }
  return true;
}

// A deep copy that the caller owns. The index is not copied and stays -1, so saving the clone
// creates another stored type instead of overwriting the source.
CTableDisplayType* CTableDisplayType::Clone() const {
  auto* t = new CTableDisplayType;
  t->m_name = m_name;
  t->m_comment = m_comment;
  t->m_rowHeight = Tvx_TrimRealText(m_rowHeight);
  t->m_horzMargin = Tvx_TrimRealText(m_horzMargin);
  t->m_vertMargin = Tvx_TrimRealText(m_vertMargin);
  t->m_startRows = m_startRows;
  t->m_lineTypeName = m_lineTypeName;
  t->m_textHeight = Tvx_TrimRealText(m_textHeight);
  t->m_textColor = m_textColor;
  t->m_hasList = m_hasList;
  for (const CTableColumnSetting* c : m_columns) {
    auto* copy = new CTableColumnSetting(*c);
    copy->ColWidth = Tvx_TrimRealText(c->ColWidth);
    // Pushed directly, not through AddColumn, so that m_hasList keeps the value taken from the
    // source.
    t->m_columns.push_back(copy);
  }
  return t;
}

// Takes the settings but not the name or the index, so this object still saves to its own place.
// False means that the other type had no column list; its settings are taken over even then, and
// this one ends without columns.
bool CTableDisplayType::TakeOver(CTableDisplayType& other) {
  m_comment = other.m_comment;
  m_rowHeight = other.m_rowHeight;
  m_horzMargin = other.m_horzMargin;
  m_vertMargin = other.m_vertMargin;
  m_startRows = other.m_startRows;
  m_lineTypeName = other.m_lineTypeName;
  m_textHeight = other.m_textHeight;
  m_textColor = other.m_textColor;
  FreeColumns();
  m_hasList = false;
  if (!other.m_hasList) return false;
  // m_columns is empty here, so the swap moves the records over and leaves the other type with
  // none. Each record keeps a single owner.
  m_columns.swap(other.m_columns);
  m_hasList = true;
  return true;
}

void CTableDisplayType::SetTextColor(const AcCmColor& color) {
  CString name = color.colorNameForDisplay().c_str();
  // A comma marks an RGB triple, which is kept as text; other colours are stored as their index,
  // red as "1". The getters use the same comma test to tell the two forms apart.
  if (name.Find(L',') < 0)
    m_textColor = Tvx_FormatInt(color.colorIndex());
  else
    m_textColor = name;
}

AcCmColor CTableDisplayType::GetTextColor() const {
  AcCmColor color;
  if (m_textColor.Find(L',') < 0) {
    color.setColorIndex(static_cast<Adesk::UInt16>(_wtoi(m_textColor)));
    return color;
  }
  int rgb[3] = {255, 255, 255};
  // SplitRgb may have filled part of the array before failing, so all three are set to white
  // again.
  if (!SplitRgb(m_textColor, rgb)) rgb[0] = rgb[1] = rgb[2] = 255;
  color.setRGB(static_cast<Adesk::UInt8>(rgb[0]), static_cast<Adesk::UInt8>(rgb[1]), static_cast<Adesk::UInt8>(rgb[2]));
  return color;
}

// Same two text forms as GetTextColor, but an index goes through IndexRef, so 7 and 256 come out
// white.
COLORREF CTableDisplayType::GetTextColorRef() const {
  if (m_textColor.Find(L',') < 0) return IndexRef(_wtoi(m_textColor));
  int rgb[3];
  if (!SplitRgb(m_textColor, rgb)) return RGB(255, 255, 255);
  return RGB(rgb[0], rgb[1], rgb[2]);
}

// Looks the line type up among Par000 to Par199 and takes the colour from the Col key of the same
// number. Gaps are passed over, and the first match decides, giving white when it has no colour.
COLORREF CTableDisplayType::GetLineColorRef() const {
  for (int i = 0; i < 200; ++i) {
    CString key;
    key.Format(L"TvxLineType/Par%03d", i);
    CString entry = Read(key, L"");
    // The name is the part before the first tab, so whatever follows the tab plays no part in the
    // comparison.
    int tab = entry.Find(L'\t');
    if (tab >= 0) entry = entry.Left(tab);
    if (entry.IsEmpty() || entry.CompareNoCase(m_lineTypeName) != 0) continue;
    key.Format(L"TvxLineType/Col%03d", i);
    CString color = Read(key, L"");
    return color.IsEmpty() ? RGB(255, 255, 255) : IndexRef(_wtoi(color));
  }
  return RGB(255, 255, 255);
}

CTableColumnSetting* CTableDisplayType::GetColumn(int i) const {
  return i >= 0 && i < GetColumnCount() ? m_columns[i] : nullptr;
}

// Takes ownership of the record, which FreeColumns later deletes, and returns its zero-based
// position.
int CTableDisplayType::AddColumn(CTableColumnSetting* column) {
  m_hasList = true;
  m_columns.push_back(column);
  return GetColumnCount() - 1;
}

std::vector<CTableColumnSetting*> CTableDisplayType::ReleaseColumns() {
  std::vector<CTableColumnSetting*> out;
  out.swap(m_columns);
  return out;
}

// Leaves m_hasList alone, so TakeOver and SetDefaults clear it themselves. The destructor runs
// this too, which is why ReleaseColumns must leave the list empty.
void CTableDisplayType::FreeColumns() {
  for (CTableColumnSetting* c : m_columns) delete c;
  m_columns.clear();
}

bool CTableDisplayType::GetPrompts(CStringArray& out) const {
  out.RemoveAll();
  if (m_columns.empty()) return false;
  for (const CTableColumnSetting* c : m_columns) {
    if (!c) return false;
    out.Add(c->Prompt);
  }
  return true;
}

// The first column with the number wins, and out is untouched when there is none. As 0 is what
// ClearImportNumbers writes, searching for 0 finds the first unassigned column.
bool CTableDisplayType::FindPromptByCsvNo(int n, CString& out) const {
  for (const CTableColumnSetting* c : m_columns)
    if (c->CSVImportColNo == n) return out = c->Prompt, true;
  return false;
}

bool CTableDisplayType::FindPromptByLineNo(int n, CString& out) const {
  for (const CTableColumnSetting* c : m_columns)
    if (c->LineImportColNo == n) return out = c->Prompt, true;
  return false;
}

void CTableDisplayType::ClearImportNumbers(bool csv) {
  // The conditional yields a reference to one of the two members, so the assignment lands in the
  // chosen field.
  for (CTableColumnSetting* c : m_columns) (csv ? c->CSVImportColNo : c->LineImportColNo) = 0;
}

// Numbers the first column with this prompt, ignoring case. An unknown prompt changes nothing, and
// other columns holding the same number keep it.
void CTableDisplayType::SetImportNumber(bool csv, const CString& prompt, int n) {
  for (CTableColumnSetting* c : m_columns)
    if (c->Prompt.CompareNoCase(prompt) == 0) {
      (csv ? c->CSVImportColNo : c->LineImportColNo) = n;
      return;
    }
}

bool CTableDisplayType::CheckTextStyles(CString& message) {
  AcDbDatabase* db = Tvx_WorkingDatabase();
  for (CTableColumnSetting* c : m_columns) {
    AcDbTextStyleTable* table = nullptr;
    AcDbTextStyleTableRecord* style = nullptr;
    // Stays false when the database, the table or the style cannot be had, so these cases end in
    // the same message as a shape file. Columns checked before the failing one have already
    // received their id and width factor.
    bool ok = false;
    if (db && db->getTextStyleTable(table, AcDb::kForRead) == Acad::eOk) {
      AcDbObjectId id;
      if (table->getAt(c->ColTxtStyle, id) == Acad::eOk &&
          acdbOpenObject(style, id, AcDb::kForRead) == Acad::eOk) {
        ok = !style->isShapeFile();
        if (ok) {
          c->textStyleId = id;
          c->widthFactor = style->xScale();
        }
        style->close();
      }
      table->close();
    }
    if (!ok) {
      message.Format(L"文字スタイル[%s]がありません.", static_cast<const TCHAR*>(c->ColTxtStyle));
      return false;
    }
  }
  return true;
}

// ---- the store ----

CString TableFrame_GetDefaultTypeName() {
  return Read(L"TableFrame/DefDisplayType", L"Sample");
}

int TableFrame_TypeCount() {
  return Tvx_GetCfgCmnCount(L"TableFrame/DisplayTypeLot", 1000);
}

// The caller owns the result. Types are loaded in index order and the first match, ignoring case,
// is returned; the rest are deleted on the way.
CTableDisplayType* TableFrame_FindType(const CString& name) {
  int count = TableFrame_TypeCount();
  if (count == 0) {
    if (name.CompareNoCase(L"Sample") != 0) return nullptr;
    auto* t = new CTableDisplayType;
    t->SetDefaults(false);
    return t;
  }
  // Tells "types exist, but none has this name" from "nothing could be loaded". If a type "A"
  // loads, asking for "Sample" gives null unless one is stored under that name.
  bool anyLoaded = false;
  for (int i = 0; i < count; ++i) {
    auto* t = new CTableDisplayType;
    const bool loaded = t->Load(i);
    anyLoaded = anyLoaded || loaded;
    if (loaded && t->GetName().CompareNoCase(name) == 0) return t;
    delete t;
  }
  // A count whose types are not stored (a damaged or foreign setting) lists the built-in type
  // alone: it is the one found under its name, as the list shows it.
  if (anyLoaded || name.CompareNoCase(L"Sample") != 0) return nullptr;
  auto* t = new CTableDisplayType;
  t->SetDefaults(false);
  return t;
}

// The pointer is set to null, so a second call does nothing and TableFrame_LoadTypes can refill
// the same variable.
void TableFrame_FreeTypes(TableTypeList*& list) {
  if (!list) return;
  for (CTableDisplayType* t : *list) delete t;
  delete list;
  list = nullptr;
}

// The pointer must be null or come from an earlier call, since it is freed first. Types that fail
// to load are left out, so a position in the list need not be the stored index; GetSettingsIndex
// gives that.
void TableFrame_LoadTypes(TableTypeList*& list) {
  TableFrame_FreeTypes(list);
  list = new TableTypeList;
  int count = TableFrame_TypeCount();
  for (int i = 0; i < count; ++i) {
    auto* t = new CTableDisplayType;
    if (t->Load(i))
      list->push_back(t);
    else
      delete t;
  }
  if (list->empty()) {
    auto* t = new CTableDisplayType;
    t->SetDefaults(false);
    list->push_back(t);
  }
}

void TableFrame_DeleteType(int index) {
  for (const TCHAR* field : kValueFields) Remove(TypeKey(index, field));
  // Read before it is removed, because it tells how many column keys exist.
  int count = _wtoi(Read(TypeKey(index, L"ColLot"), L"0"));
  Remove(TypeKey(index, L"ColLot"));
  for (int c = 0; c < count; ++c)
    for (const TCHAR* field : kColumnFields) Remove(ColumnKey(index, field, c));
  CString key;
  key.Format(L"TableFrame/Type%03d", index);
  Remove(key);
}

// Runs two indexes past the count: with three types, 0 to 4 are cleared. The count itself is not
// changed here.
void TableFrame_DeleteAllTypes() {
  int count = TableFrame_TypeCount();
  for (int i = 0; i <= count + 1; ++i) TableFrame_DeleteType(i);
}

bool TableFrame_LoadDlgRect(const TCHAR* dialog, RECT& out) {
  out = RECT{0, 0, 0, 0};
  CString base = CString(L"TableFrame/") + dialog;
  int cx = Tvx_GetCfgCmnInt(base + L"SizeX", -1), cy = Tvx_GetCfgCmnInt(base + L"SizeY", -1);
  // Positions may be negative on a screen left of the main one, so a missing position is marked by
  // "*", while sizes can use -1.
  CString x = Read(base + L"PosX", L"*"), y = Read(base + L"PosY", L"*");
  if (cx < 0 || cy < 0 || x == L"*" || y == L"*") return false;
  out.left = _wtoi(x);
  out.top = _wtoi(y);
  // Sizes are stored, not edges: left -1200 and width 800 give right -400.
  out.right = out.left + cx;
  out.bottom = out.top + cy;
  return true;
}

void TableFrame_SaveDlgRect(const TCHAR* dialog, const RECT& r) {
  // An empty rectangle is not stored, so the last usable one stays in the settings.
  if (r.right - r.left == 0 && r.bottom - r.top == 0) return;
  CString base = CString(L"TableFrame/") + dialog;
  Tvx_SetCfgCmnInt(base + L"SizeX", r.right - r.left);
  Tvx_SetCfgCmnInt(base + L"SizeY", r.bottom - r.top);
  Tvx_SetCfgCmnInt(base + L"PosX", r.left);
  Tvx_SetCfgCmnInt(base + L"PosY", r.top);
}

// The pairs below fix the key prefix of each dialog; "ImportDlg" leads to
// "TableFrame/ImportDlgSizeX". A loader and its saver must use the same prefix.
bool TableFrame_LoadImportDlgRect(RECT& out) {
  return TableFrame_LoadDlgRect(L"ImportDlg", out);
}
bool TableFrame_LoadPlaceDlgRect(RECT& out) {
  return TableFrame_LoadDlgRect(L"PlaceDlg", out);
}
bool TableFrame_LoadTypeSetDlgRect(RECT& out) {
  return TableFrame_LoadDlgRect(L"TypeSetDlg", out);
}
bool TableFrame_LoadStyleSelDlgRect(RECT& out) {
  return TableFrame_LoadDlgRect(L"StyleSelDlg", out);
}
void TableFrame_SaveImportDlgRect(const RECT& r) {
  TableFrame_SaveDlgRect(L"ImportDlg", r);
}
void TableFrame_SavePlaceDlgRect(const RECT& r) {
  TableFrame_SaveDlgRect(L"PlaceDlg", r);
}
void TableFrame_SaveTypeSetDlgRect(const RECT& r) {
  TableFrame_SaveDlgRect(L"TypeSetDlg", r);
}
void TableFrame_SaveStyleSelDlgRect(const RECT& r) {
  TableFrame_SaveDlgRect(L"StyleSelDlg", r);
}

void TableFrame_LoadPlaceOptions(CTablePlaceOptions& out) {
  out.baseCorner = Tvx_GetCfgCmnInt(L"TableFrame/PlaceDlgBaseType", 0);
  out.direction = Tvx_GetCfgCmnInt(L"TableFrame/PlaceDlgDirection", 0);
  out.headerOn = Tvx_GetCfgCmnInt(L"TableFrame/PlaceDlgHeadOn", 1) == 1;
}

void TableFrame_SavePlaceOptions(const CTablePlaceOptions& o) {
  // Values out of range are stored as 0, for instance a base corner of 4.
  Tvx_SetCfgCmnInt(L"TableFrame/PlaceDlgBaseType", o.baseCorner >= 0 && o.baseCorner <= 3 ? o.baseCorner : 0);
  Tvx_SetCfgCmnInt(L"TableFrame/PlaceDlgDirection", o.direction >= 0 && o.direction <= 1 ? o.direction : 0);
  Tvx_SetCfgCmnInt(L"TableFrame/PlaceDlgHeadOn", o.headerOn ? 1 : 0);
}

void TableFrame_InitTypeList(CListCtrl& list) {
  CRect r;
  list.GetWindowRect(&r);
  list.InsertColumn(0, L"表スタイル", LVCFMT_LEFT, r.Width() / 2);
  list.InsertColumn(1, L"備考", LVCFMT_LEFT);
  // For the last column this width setting fills the rest of the control, so it must come after
  // both columns are inserted.
  list.SetColumnWidth(1, LVSCW_AUTOSIZE_USEHEADER);
  list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
}

void TableFrame_FillTypeList(CListCtrl& list, const CString& name, int& selected) {
  list.DeleteAllItems();
  int count = TableFrame_TypeCount();
  if (count == 0) {
    int at = list.InsertItem(0, L"Sample");
    list.SetItemText(at, 1, L"");
  } else {
    for (int i = 0; i < count; ++i) {
      CTableDisplayType t;
      if (!t.Load(i)) continue;
      // Appended at the end instead of at i, since types that do not load leave gaps. A row number
      // is therefore not a stored index.
      int at = list.InsertItem(list.GetItemCount(), t.GetName());
      list.SetItemText(at, 1, t.GetComment());
    }
  }
  selected = -1;
  for (int i = 0; i < list.GetItemCount(); ++i)
    if (list.GetItemText(i, 0).CompareNoCase(name) == 0) {
      list.SetItemState(i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
      selected = i;
      break;
    }
}
