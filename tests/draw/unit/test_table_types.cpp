// Table display types in the settings (strict load, ordered save, deletion, the "Sample" type),
// the table record written and parsed, and the table CSV reader.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "table_types.h"
#include "test_support.h"
#include "tvx_settings.h"
#include "tvx_tempblock.h"

namespace {

// Each case runs against a started app with an open document and TvxDll.arx loaded. Set and Get go
// straight to the common store, so a case can plant exact key texts and check what was written
// without passing through the code it tests. A fatal assertion in SetUp skips the case body, while
// TearDown still quits the app.
class TableTypes : public ::testing::Test {
 protected:
  // Each case starts on a registry of its own: the hub keeps the display types an earlier case
  // stored in its common store there.
  void SetUp() override {
    ASSERT_EQ(tvxtest::UseFreshRegistry(), ERROR_SUCCESS);
    tvx_app_start();
    ASSERT_NE(tvx_doc_new(), nullptr);
    ASSERT_EQ(acedArxLoad(L"TvxDll.arx"), RTNORM) << tvx_to_utf8(tvx_app_last_error());
  }
  void TearDown() override { tvx_app_quit(); }

  static void Set(const CString& key, const wchar_t* value) { Tvx_SetCfgCmnStr(key, value); }
  static CString Get(const CString& key) {
    TCHAR out[1024] = L"";
    return Tvx_GetCfgCmnStr(key, out, L"<none>") ? CString(out) : CString(L"<none>");
  }
  // Type 000 with one column, as a dialog would save it.
  static void StoreOneColumnType(int index) {
    // The index is padded to three digits: 0 gives "TableFrame/Type000/". The column keys below
    // carry their own three-digit suffix.
    CString t;
    t.Format(L"TableFrame/Type%03d/", index);
    Set(t + L"TableTypeName", L"T");
    Set(t + L"ColLot", L"1");
    Set(t + L"Prompt000", L"P");
    Set(t + L"ColWidth000", L"12.5");
    // Alignments are stored as words but held as numbers after loading: "中央" is read as 5 and
    // "左中央" as 4. Fit flags, by contrast, are stored as digits.
    Set(t + L"PrompTxtBase000", L"中央");
    Set(t + L"PrompFitType000", L"0");
    Set(t + L"DataTxtBase000", L"左中央");
    Set(t + L"DataFitType000", L"1");
    Set(t + L"ColTxtStyle000", L"Standard");
  }
};

// The helper stores no row height, line type or text colour, so the first three values checked
// after the load are defaults. A missing optional value is filled in; a bad required one refuses
// the whole type.
TEST_F(TableTypes, StrictLoadAndTheDefaultsOfMissingValues) {
  StoreOneColumnType(0);
  CTableDisplayType type;
  ASSERT_TRUE(type.Load(0));
  EXPECT_EQ(type.GetRowHeightText(), CString(L"6.0"));
  EXPECT_EQ(type.GetLineTypeName(), CString(L"部品表"));
  EXPECT_EQ(type.GetTextColorText(), CString(L"4"));
  ASSERT_EQ(type.GetColumnCount(), 1);
  EXPECT_EQ(type.GetColumn(0)->PrompTxtBase, 5);
  EXPECT_EQ(type.GetColumn(0)->DataTxtBase, 4);
  EXPECT_EQ(type.GetColumn(0)->DataFitType, 1);
  EXPECT_EQ(type.GetSettingsIndex(), 0);

  // Each row spoils one key of an otherwise loadable type, so a refusal can come only from that
  // key.
  struct Row {
    const wchar_t* key;
    const wchar_t* value;
  } refusals[] = {{L"ColLot", L"0"}, {L"PrompFitType000", L"2"}, {L"ColWidth000", L""}, {L"ColTxtStyle000", L""},
                  {L"TableTypeName", L""}};
  for (const Row& r : refusals) {
    // Writes the complete type again, because the previous row left its bad value in the store and
    // would make this load fail for the wrong reason.
    StoreOneColumnType(0);
    Set(CString(L"TableFrame/Type000/") + r.key, r.value);
    CTableDisplayType bad;
    EXPECT_FALSE(bad.Load(0)) << tvx_to_utf8(r.key);
    // A refused load must leave no columns behind, even when the fault lies in a column's own
    // values.
    EXPECT_EQ(bad.GetColumnCount(), 0) << tvx_to_utf8(r.key);
  }
}

// Save checks and writes as it goes, so a failure leaves the values before it in the store. With
// height "12" and third column width "0.0", Save returns false yet TableRowHeight holds "12"; with
// height "0" it stops before that key is written. A margin of "0" is accepted, unlike a height of
// 0.
TEST_F(TableTypes, SaveChecksInOrderWithoutRollback) {
  struct Row {
    const char* name;
    const wchar_t* rowHeight;
    const wchar_t* margin;
    const wchar_t* width;
    bool saved;
    const wchar_t* storedHeight;  // what the store holds afterwards
  } rows[] = {
      {"valid, eleven decimals kept to eight", L"6.12345678901", L"0", L"10", true, L"6.12345678"},
      {"row height 0", L"0", L"1", L"10", false, L"<none>"},
      {"row height abc", L"abc", L"1", L"10", false, L"<none>"},
      {"column width 0.0: the values before it are written", L"12", L"1", L"0.0", false, L"12"},
  };
  for (const Row& r : rows) {
    TableFrame_DeleteAllTypes();
    CTableDisplayType type;
    type.SetDefaults(false);
    type.SetRowHeightText(r.rowHeight);
    type.SetHorzMarginText(r.margin);
    type.SetStartRowsText(L"");
    type.GetColumn(2)->ColWidth = r.width;
    EXPECT_EQ(type.Save(0), r.saved) << r.name;
    EXPECT_EQ(Get(L"TableFrame/Type000/TableRowHeight"), CString(r.storedHeight)) << r.name;
    if (r.saved) {
      EXPECT_EQ(Get(L"TableFrame/Type000/TableSttRowLot"), CString(L"0")) << "an empty start count is stored as 0";
      // Saving also changes the object: the empty start count becomes "0" in memory as well as in
      // the store.
      EXPECT_EQ(type.GetStartRowsText(), CString(L"0"));
      EXPECT_EQ(Get(L"TableFrame/Type000/DataTxtBase001"), CString(L"左中央"));
      // Reads the type back through the strict load, which shows that what Save writes, alignment
      // words included, is accepted by Load.
      CTableDisplayType back;
      ASSERT_TRUE(back.Load(0));
      EXPECT_EQ(back.GetColumnCount(), 6);
      EXPECT_EQ(back.GetColumn(4)->DataFitType, 1);
    }
  }
}

TEST_F(TableTypes, SampleWhenTheStoreIsEmptyAndTheCountAfterSaving) {
  TableFrame_DeleteAllTypes();
  // The caller owns the type that FindType returns, hence the unique_ptr. The name is matched
  // without regard to case, and with nothing stored "Sample" is still found as a built-in type.
  std::unique_ptr<CTableDisplayType> sample(TableFrame_FindType(L"sample"));
  ASSERT_TRUE(sample);
  EXPECT_EQ(sample->GetName(), CString(L"Sample"));
  CStringArray prompts;
  ASSERT_TRUE(sample->GetPrompts(prompts));
  ASSERT_EQ(prompts.GetSize(), 6);
  EXPECT_EQ(prompts.GetAt(4), CString(L"数量"));
  // The built-in type stands in for its own name only; another unknown name gives null.
  EXPECT_EQ(std::unique_ptr<CTableDisplayType>(TableFrame_FindType(L"Other")), nullptr);
  // LoadTypes hands the list back through this pointer, and the list with its types must be
  // released with FreeTypes. An empty store still gives one entry.
  TableTypeList* list = nullptr;
  TableFrame_LoadTypes(list);
  ASSERT_EQ(list->size(), 1u);
  TableFrame_FreeTypes(list);

  // Unlike Save, which is told its index, SaveToStore finds the index itself, records it in the
  // type and updates the stored count. Here the store is empty, so the type lands at 0 and the
  // count becomes 1.
  EXPECT_TRUE(sample->SaveToStore());
  EXPECT_EQ(sample->GetSettingsIndex(), 0);
  EXPECT_EQ(Get(L"TableFrame/DisplayTypeLot"), CString(L"1"));
  EXPECT_TRUE(std::unique_ptr<CTableDisplayType>(TableFrame_FindType(L"SAMPLE")));
}

TEST_F(TableTypes, TypeListOfTheSelectionDialog) {
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, L"AfxWnd140u", L"host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 600, 400), nullptr, 0));
  CListCtrl list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 300, 200), &host, 1057));
  TableFrame_InitTypeList(list);
  EXPECT_EQ(list.GetColumnWidth(0), 150);
  TableFrame_DeleteAllTypes();
  Set(L"TableFrame/DisplayTypeLot", L"0");
  // Starts at a value that is neither a row nor the -1 of "not found", so the check below proves
  // that the fill sets it.
  int selected = -2;
  TableFrame_FillTypeList(list, L"sample", selected);
  EXPECT_EQ(list.GetItemCount(), 1);
  EXPECT_EQ(selected, 0);
  StoreOneColumnType(0);
  Set(L"TableFrame/Type000/TableComment", L"一つ");
  StoreOneColumnType(1);
  // The type at index 1 is skipped, so list rows and stored indexes part ways: "U" is stored at
  // index 2 but shown in row 1, and the selection reports the row.
  Set(L"TableFrame/Type001/ColLot", L"0");  // does not load
  StoreOneColumnType(2);
  Set(L"TableFrame/Type002/TableTypeName", L"U");
  Set(L"TableFrame/DisplayTypeLot", L"3");
  // The list still holds the sample row from the first fill. Two items afterwards mean that a fill
  // replaces the old rows instead of adding to them.
  TableFrame_FillTypeList(list, L"u", selected);
  ASSERT_EQ(list.GetItemCount(), 2);
  EXPECT_EQ(list.GetItemText(0, 1), CString(L"一つ"));
  EXPECT_EQ(selected, 1);
  TableFrame_FillTypeList(list, L"none", selected);
  EXPECT_EQ(selected, -1);
  host.DestroyWindow();
}

TEST_F(TableTypes, DeletingAllReachesTwoIndexesBeyondTheCount) {
  for (int i = 0; i < 5; ++i) StoreOneColumnType(i);
  // With a count of 3, deletion covers indexes 0 to 4, exactly the five types stored above.
  Set(L"TableFrame/DisplayTypeLot", L"3");
  TableFrame_DeleteAllTypes();
  for (int i = 0; i < 5; ++i) {
    CString key;
    key.Format(L"TableFrame/Type%03d/TableTypeName", i);
    EXPECT_EQ(Get(key), CString(L"<none>")) << i;
  }
  // Deletion leaves the count key alone, so code that removes the types must write the new count
  // itself.
  EXPECT_EQ(Get(L"TableFrame/DisplayTypeLot"), CString(L"3"));
}

// A negative count is no types (the sample is offered); a huge one costs no more than the keys
// the three-digit numbering can hold.
TEST_F(TableTypes, StoredCountIsHeldToWhatTheKeysCanNumber) {
  // With no type left to load, whatever the count says, each pass of the loop must fall back to
  // the single built-in type.
  TableFrame_DeleteAllTypes();
  for (const wchar_t* count : {L"-1", L"2147483647", L"99999999999"}) {
    Set(L"TableFrame/DisplayTypeLot", count);
    // The lookup has to succeed for the negative count only; for the two huge counts the second
    // operand already satisfies the check, and the list below is what is tested.
    EXPECT_TRUE(std::unique_ptr<CTableDisplayType>(TableFrame_FindType(L"Sample")) || count[0] != L'-') << count;
    TableTypeList* list = nullptr;
    TableFrame_LoadTypes(list);
    ASSERT_EQ(list->size(), 1u) << count;  // the built-in default
    TableFrame_FreeTypes(list);
  }
  // The store still holds 99999999999 from the last pass, which does not fit in 32 bits. It is
  // held to 1000, the number of keys from 000 to 999.
  EXPECT_EQ(TableFrame_TypeCount(), 1000);
}

TEST_F(TableTypes, DialogGeometryAndPlacementOptions) {
  RECT r{};
  EXPECT_FALSE(TableFrame_LoadPlaceDlgRect(r));
  // Left equals right and top equals bottom, so the rectangle has no area. Saving it writes
  // nothing and the next load still reports no position.
  TableFrame_SavePlaceDlgRect(RECT{10, 10, 10, 10});
  EXPECT_FALSE(TableFrame_LoadPlaceDlgRect(r)) << "an empty rectangle is not written";
  TableFrame_SavePlaceDlgRect(RECT{10, 20, 110, 70});
  ASSERT_TRUE(TableFrame_LoadPlaceDlgRect(r));
  EXPECT_EQ(r.right, 110);
  EXPECT_EQ(r.bottom, 70);
  // One coordinate that is not a number is enough to refuse the whole rectangle, even though the
  // other three are still good.
  Set(L"TableFrame/PlaceDlgPosX", L"*");
  EXPECT_FALSE(TableFrame_LoadPlaceDlgRect(r));

  // Loading passes an out-of-range corner through as it is, while saving replaces it with 0. Code
  // that uses loaded options can therefore meet a corner outside 0 to 3.
  Set(L"TableFrame/PlaceDlgBaseType", L"7");
  CTablePlaceOptions o;
  TableFrame_LoadPlaceOptions(o);
  EXPECT_EQ(o.baseCorner, 7);
  TableFrame_SavePlaceOptions(o);
  EXPECT_EQ(Get(L"TableFrame/PlaceDlgBaseType"), CString(L"0"));
}

// A comma in the text selects a true colour, and a text without one is a colour index. "1,2" lacks
// a component and becomes white, still as a true colour. "256" keeps its index in the AcCmColor,
// but the preview shows white for it.
TEST_F(TableTypes, TextColours) {
  struct Row {
    const wchar_t* text;
    COLORREF preview;
    bool trueColor;
  } rows[] = {{L"255,0,0", RGB(255, 0, 0), true},
              {L"1,2", RGB(255, 255, 255), true},
              {L"256", RGB(255, 255, 255), false},
              {L"7", RGB(255, 255, 255), false}};
  for (const Row& r : rows) {
    CTableDisplayType t;
    t.SetTextColorText(r.text);
    EXPECT_EQ(t.GetTextColorRef(), r.preview) << tvx_to_utf8(r.text);
    AcCmColor c = t.GetTextColor();
    EXPECT_EQ(c.isByColor(), r.trueColor) << tvx_to_utf8(r.text);
  }
  CTableDisplayType t;
  t.SetTextColorText(L"256");
  EXPECT_EQ(t.GetTextColor().colorIndex(), 256);
  t.SetTextColorText(L"1,2");
  EXPECT_EQ(t.GetTextColor().red(), 255);
}

// ---- the record ----

std::vector<std::pair<int, std::wstring>> Items(const resbuf* rb) {
  std::vector<std::pair<int, std::wstring>> out;
  // Reading rstring from the union is valid because the record consists of the string groups 1000,
  // 1001 and 1002 only. A null string is shown as empty.
  for (; rb; rb = rb->rbnext) out.push_back({rb->restype, rb->resval.rstring ? rb->resval.rstring : L""});
  return out;
}

// Builds a chain from code and text pairs, the reverse of Items. The caller owns it and releases
// it with acutRelRb.
resbuf* FromItems(const std::vector<std::pair<int, std::wstring>>& items) {
  resbuf* head = nullptr;
  // Points at the link to fill next, first head and then each item's rbnext, so the first item
  // needs no special case and an empty input gives null.
  resbuf** tail = &head;
  for (const auto& [code, text] : items) {
    resbuf* rb = acutNewRb(code);
    // acutRelRb frees the strings along with the chain, so each item needs its own allocated copy
    // and not a pointer into the vector.
    rb->resval.rstring = acutNewString(text.c_str());
    *tail = rb;
    tail = &rb->rbnext;
  }
  return head;
}

TEST_F(TableTypes, RecordWrittenByteForByteAndReadBack) {
  CTableDisplayType type;
  // With true the defaults come without columns, so the two added below are the only ones; with
  // false the type starts with the six sample columns.
  type.SetDefaults(true);
  auto* a = new CTableColumnSetting;
  a->Prompt = L"No";
  a->ColWidth = L"10";
  a->PrompFitType = 1;
  a->DataTxtBase = 4;
  a->CSVImportColNo = 2;
  type.AddColumn(a);
  auto* b = new CTableColumnSetting;
  b->Prompt = L"名称";
  b->ColWidth = L"0";
  b->PrompTxtBase = 1;
  type.AddColumn(b);
  CTablePlaceOptions options;
  options.baseCorner = 3;
  options.direction = 1;
  options.headerOn = false;
  resbuf* rb = type.BuildRecord(&options);
  ASSERT_NE(rb, nullptr);
  // The order is the format: application name, version, type name, comment, then a braced block
  // with the column count and one braced group of nine values per column. The table's own values
  // follow, and the last three items are base corner, direction and header flag.
  const std::vector<std::pair<int, std::wstring>> expected = {
      {1001, L"TVX_TABLE_APP"}, {1000, L"1.0.0"}, {1000, L"Sample"}, {1000, L""},       {1002, L"{"},
      {1000, L"2"},             {1002, L"{"},     {1000, L"No"},     {1000, L"10"},     {1000, L"中央"},
      {1000, L"あり"},          {1000, L"左中央"}, {1000, L"なし"},   {1000, L"Standard"}, {1000, L"2"},
      {1000, L"0"},             {1002, L"}"},     {1002, L"{"},      {1000, L"名称"},   {1000, L"0"},
      {1000, L"左上"},          {1000, L"なし"},  {1000, L"中央"},   {1000, L"なし"},   {1000, L"Standard"},
      {1000, L"0"},             {1000, L"0"},     {1002, L"}"},      {1002, L"}"},      {1000, L"6.0"},
      {1000, L"1.0"},           {1000, L"0.8"},   {1000, L"5"},      {1000, L"部品表"}, {1000, L"3.15"},
      {1000, L"4"},             {1000, L"3"},     {1000, L"1"},      {1000, L"0"}};
  EXPECT_EQ(Items(rb), expected);

  CTableDisplayType back;
  CTablePlaceOptions read;
  // Parsing only reads the chain, so it is still the test's to release afterwards.
  ASSERT_TRUE(back.ParseRecord(rb, read));
  EXPECT_EQ(back.GetColumnCount(), 2);
  EXPECT_EQ(back.GetColumn(0)->PrompFitType, 1);
  EXPECT_EQ(back.GetColumn(0)->DataTxtBase, 4);
  EXPECT_EQ(back.GetColumn(1)->PrompTxtBase, 1);
  EXPECT_EQ(back.GetColumn(0)->CSVImportColNo, 2);
  EXPECT_EQ(read.baseCorner, 3);
  EXPECT_EQ(read.direction, 1);
  EXPECT_FALSE(read.headerOn);
  acutRelRb(rb);

  // "item" is an index into the expected list: 5 is the column count, 8 and 14 are the first
  // column's width and import number, and 36 to 38 are the placement options. A width of 0 parses
  // here, although Save refuses a zero width.
  struct Change {
    const char* name;
    size_t item;
    const wchar_t* text;
    bool parses;
  } changes[] = {{"column count 0", 5, L"0", false},  {"ColWidth abc", 8, L"abc", false},
                 {"ColWidth 0", 8, L"0", true},       {"base corner 4", 36, L"4", false},
                 {"base corner -1", 36, L"-1", false}, {"direction 2", 37, L"2", false},
                 {"header 2", 38, L"2", false},       {"an import number x", 14, L"x", false}};
  for (const Change& c : changes) {
    auto items = expected;
    items[c.item].second = c.text;
    resbuf* changed = FromItems(items);
    CTableDisplayType t;
    CTablePlaceOptions o;
    EXPECT_EQ(t.ParseRecord(changed, o), c.parses) << c.name;
    // A late fault also discards the columns: a bad header flag is the very last item, after both
    // column groups, and still leaves a count of 0.
    if (!c.parses) EXPECT_EQ(t.GetColumnCount(), 0) << c.name;
    acutRelRb(changed);
  }
}

TEST_F(TableTypes, RecordOnAnEntityNeedsItsVersionAndTextStyles) {
  CTableDisplayType type;
  type.SetDefaults(false);
  CTablePlaceOptions options;
  struct Row {
    const char* name;
    const wchar_t* version;
    const wchar_t* style;
    bool read;
  } rows[] = {{"as written", L"1.0.0", L"Standard", true},
              {"another version", L"1.0.1", L"Standard", false},
              {"a missing text style", L"1.0.0", L"Missing", false}};
  for (const Row& r : rows) {
    // BuildRecord writes the style name without objecting to a missing style; it is reading from
    // the entity that refuses it.
    type.GetColumn(0)->ColTxtStyle = r.style;
    resbuf* rb = type.BuildRecord(&options);
    ASSERT_NE(rb, nullptr);
    // The version is the second item of the chain. Its old string is freed first because the chain
    // will later release only the replacement.
    acutDelString(rb->rbnext->resval.rstring);
    rb->rbnext->resval.rstring = acutNewString(r.version);
    // An entity accepts extended data only under a registered application name, so this has to
    // come before setXData.
    acdbRegApp(L"TVX_TABLE_APP");
    AcDbLine line(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
    line.setDatabaseDefaults(acDocManager->curDocument()->database());
    ASSERT_EQ(line.setXData(rb), Acad::eOk);
    // The entity keeps its own copy of the data, so the chain can be released before the record is
    // read back from the line.
    acutRelRb(rb);
    CTableDisplayType back;
    CTablePlaceOptions o;
    EXPECT_EQ(back.ReadRecord(&line, o), r.read) << r.name;
    // A successful read has also resolved the style name to an object id in the column.
    if (r.read) EXPECT_FALSE(back.GetColumn(0)->textStyleId.isNull());
  }
}

// ---- CSV ----

std::vector<std::vector<std::wstring>> Rows(const TableCsvRows& rows) {
  std::vector<std::vector<std::wstring>> out;
  for (const TableCsvRow* r : rows) {
    out.emplace_back();
    for (int i = 0; i < r->GetSize(); ++i) out.back().push_back(static_cast<const wchar_t*>(r->GetAt(i)));
  }
  return out;
}

// SplitRecord returns what it could not finish. For a,"b with an open quote the row holds only
// "a", and the remainder starts at the quote with its line break kept, so a caller can add the
// next line and split again. The row is allocated for the caller, who deletes it.
TEST(TableCsv, RecordsAndTheirFields) {
  struct Row {
    const char* name;
    const wchar_t* text;
    std::vector<std::wstring> fields;
    const wchar_t* rest;
  } rows[] = {
      {"bare, quoted with a comma, doubled quotes", L"a,\"b,c\",\"\"\"hi\"\"\"\r\n", {L"a", L"b,c", L"\"hi\""}, L""},
      {"text after a closing quote starts a field", L"\"x\"y,z\r\n", {L"x", L"y", L"z"}, L""},
      {"a CR before the line end is dropped", L"a\r\r\n", {L"a"}, L""},
      {"an open quote is the remainder", L"a,\"b\r\n", {L"a"}, L"\"b\r\n"},
      {"a quoted line break: blanks before it go", L"\"p  \r\nq\"\r\n", {L"p\r\nq"}, L""},
  };
  for (const Row& r : rows) {
    TableCsvRow* row = nullptr;
    CString rest = TableCsv_SplitRecord(r.text, L',', row);
    std::vector<std::wstring> got;
    for (int i = 0; i < row->GetSize(); ++i) got.push_back(static_cast<const wchar_t*>(row->GetAt(i)));
    EXPECT_EQ(got, r.fields) << r.name;
    EXPECT_EQ(std::wstring(rest), std::wstring(r.rest)) << r.name;
    delete row;
  }
}

// The last record needs no line break. The same rows variable is passed again while filled: each
// call starts over, and a refused text leaves it empty. An empty text is one row with one empty
// field, not zero rows.
TEST(TableCsv, PastedBlocks) {
  TableCsvRows rows;
  ASSERT_TRUE(TableCsv_SplitText(L"a\tb\r\nc\t\"d\r\ne\"\r\nlast", L'\t', rows));
  EXPECT_EQ(Rows(rows), (std::vector<std::vector<std::wstring>>{{L"a", L"b"}, {L"c", L"d\r\ne"}, {L"last"}}));
  EXPECT_FALSE(TableCsv_SplitText(L"a\t\"open", L'\t', rows));
  EXPECT_TRUE(rows.empty());
  ASSERT_TRUE(TableCsv_SplitText(L"", L'\t', rows));
  EXPECT_EQ(Rows(rows), (std::vector<std::vector<std::wstring>>{{L""}}));
  TableCsv_FreeRows(rows);
}

class TableCsvFiles : public ::testing::Test {
 protected:
  void SetUp() override { tvx_app_start(); }
  void TearDown() override { tvx_app_quit(); }
  std::string Write(const std::string& name, const std::string& bytes) {
    std::string path = tvxtest::SandboxDir() + "/" + name;
    // Binary mode keeps the CR LF pairs and the encoded bytes as given. The temporary stream
    // closes at the end of this statement, so the file is complete before its path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
};

// Unlike the paste splitter, which refuses a text with an open quote, the file reader accepts it
// and keeps the quote as part of the field. An empty line becomes a row with one empty field.
TEST_F(TableCsvFiles, BothEncodingsAndAnOpenQuoteAtTheEnd) {
  TableCsvRows rows;
  // "図番,名称" in CP932, then a quoted field over two lines, an empty line, and an open quote.
  std::string sjis = "\x90\x7d\x94\xd4,\x96\xbc\x8f\xcc\r\n\"x\r\ny\",z\r\n\r\n\"open\r\n";
  ASSERT_TRUE(TableCsv_ReadFile(tvx_from_utf8(Write("a.csv", sjis)).c_str(), L"rt", rows));
  EXPECT_EQ(Rows(rows), (std::vector<std::vector<std::wstring>>{
                            {L"図番", L"名称"}, {L"x\r\ny", L"z"}, {L""}, {L"\"open"}}));
  // The reader takes the encoding from the open mode, and the byte order mark must not turn up in
  // the first field.
  ASSERT_TRUE(
      TableCsv_ReadFile(tvx_from_utf8(Write("u.csv", "\xEF\xBB\xBF図番,\"a,b\"\r\n")).c_str(), L"rt,ccs=UTF-8", rows));
  EXPECT_EQ(Rows(rows), (std::vector<std::vector<std::wstring>>{{L"図番", L"a,b"}}));
  EXPECT_FALSE(TableCsv_ReadFile(L"/nonexistent/x.csv", L"rt", rows));
  // A quoted field over three lines, doubled quotes at a line's start, and a second quoted field
  // opened on the line that closes the first.
  ASSERT_TRUE(TableCsv_ReadFile(tvx_from_utf8(Write("m.csv", "\"a\r\n\"\"b\r\nc\",\"d\r\ne\"\r\nf\r\n")).c_str(), L"rt", rows));
  EXPECT_EQ(Rows(rows), (std::vector<std::vector<std::wstring>>{{L"a\r\n\"b\r\nc", L"d\r\ne"}, {L"f"}}));
  // A quote left open early keeps the whole rest of the file in its field, as read.
  std::string rest;
  // Each line has a comma, so a reader that went back to splitting after the open quote would give
  // more than the one row of two fields expected below.
  for (int i = 0; i < 2000; ++i) rest += "line " + std::to_string(i) + ",x\r\n";
  ASSERT_TRUE(TableCsv_ReadFile(tvx_from_utf8(Write("o.csv", "a,\"open\r\n" + rest)).c_str(), L"rt", rows));
  ASSERT_EQ(rows.size(), 1u);
  ASSERT_EQ(rows[0]->GetSize(), 2);
  EXPECT_EQ(std::wstring(rows[0]->GetAt(1)).substr(0, 13), L"\"open\r\nline 0");
  EXPECT_NE(std::wstring(rows[0]->GetAt(1)).find(L"line 1999,x"), std::wstring::npos);
  TableCsv_FreeRows(rows);
}

// The table is 20 high and 60 wide, placed from (100, 50). Corners 1 and 3 move x left by the
// width, corners 2 and 3 move y up by the height, and direction 1 moves y down by the height.
// Corner 3 with direction 1 gives x = 100 - 60 = 40 and y = 50 + 20 - 20 = 50.
TEST_F(TableTypes, TablePositionForEachCornerAndDirection) {
  struct Row {
    int corner, direction;
    double x, y;
  } rows[] = {{0, 0, 100, 50}, {0, 1, 100, 30}, {1, 0, 40, 50}, {1, 1, 40, 30},
              {2, 0, 100, 70}, {2, 1, 100, 50}, {3, 0, 40, 70}, {3, 1, 40, 50}};
  for (const Row& r : rows) {
    CTablePlaceOptions o;
    o.baseCorner = r.corner;
    o.direction = r.direction;
    AcGePoint3d p = Tvx_TablePosition(20, 60, AcGePoint3d(100, 50, 0), o);
    EXPECT_DOUBLE_EQ(p.x, r.x) << r.corner << "/" << r.direction;
    EXPECT_DOUBLE_EQ(p.y, r.y) << r.corner << "/" << r.direction;
  }
}

// The sixth argument switches fitting on. A line break becomes \P even without it; a text that
// already fits is returned unchanged, and a long one is wrapped in a width code.
TEST_F(TableTypes, FitCellTextNarrowsOnlyLongTextsOfFittedColumns) {
  EXPECT_EQ(Tvx_FitCellText(L"a\r\nb", AcDbObjectId(), 3.15, 1, 10, 0, 1), CString(L"a\\Pb"));
  EXPECT_EQ(Tvx_FitCellText(L"12", AcDbObjectId(), 3.15, 1, 10, 1, 1), CString(L"12"));
  const CString longText = L"ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  EXPECT_EQ(Tvx_FitCellText(longText, AcDbObjectId(), 3.15, 1, 10, 0, 1), longText);
  CString fitted = Tvx_FitCellText(longText, AcDbObjectId(), 3.15, 1, 10, 1, 1);
  // Only the start of the factor is checked, since its digits depend on the measured text width.
  // The tail is the 26 letters with the ";" before and the "}" after them, hence length + 2.
  EXPECT_EQ(fitted.Left(5), CString(L"{\\W0."));
  EXPECT_EQ(fitted.Right(longText.GetLength() + 2), L";" + longText + L"}");
}

TEST_F(TableTypes, TemporaryBlockNamesStayUniqueWithinOneMillisecond) {
  SYSTEMTIME t{};
  t.wYear = 2026, t.wMonth = 12, t.wDay = 16, t.wHour = 16, t.wMinute = 42, t.wSecond = 31, t.wMilliseconds = 123;
  // Holds the clock still, so both names are made from the same time and only the block table can
  // tell them apart. The milliseconds are padded to four digits: 123 gives "0123".
  tvx_clock_set(t, 0, 1000);
  AcDbDatabase* db = acDocManager->curDocument()->database();
  CString first = Tvx_MakeTempBlockName(db);
  EXPECT_EQ(first, CString(L"Model_Space_2026-12-16-16-42-31-0123"));
  AcDbBlockTable* table = nullptr;
  ASSERT_EQ(db->getBlockTable(table, AcDb::kForWrite), Acad::eOk);
  auto* record = new AcDbBlockTableRecord;
  record->setName(first);
  AcDbObjectId id;
  ASSERT_EQ(table->add(id, record), Acad::eOk);
  // Once added, the record belongs to the database and is closed, not deleted. The table must be
  // closed too, as an object open for write cannot be opened again by the next name search.
  record->close();
  table->close();
  // The first name is now taken, so the time stamp is appended to it once more.
  CString second = Tvx_MakeTempBlockName(db);
  EXPECT_EQ(second, first + L"2026-12-16-16-42-31-0123");
  tvx_clock_reset();
}

// The width code is removed before the need for quotes is judged, so {\w0.8;A,B} becomes A,B and
// is then quoted for its comma. Some literals are split after \x3000 because the "b" that follows
// is a hex digit and would be read as part of the escape.
TEST(TableCsv, CellTexts) {
  struct Row {
    const wchar_t* text;
    const wchar_t* field;
  } rows[] = {{L"a,b", L"\"a,b\""},
              {L"say \"hi\"", L"\"say \"\"hi\"\"\""},
              {L"{\\W0.8;ABC}", L"ABC"},
              {L"{\\w0.8;A,B}", L"\"A,B\""},
              {L"\\W0.5;XY", L"XY"},
              {L" lead", L"\" lead\""},
              {L"trail ", L"\"trail \""},
              {L"a\x3000" L"b\x3000", L"a\x3000" L"b\x3000"},
              {L"ab\x3000", L"\"ab\x3000\""},
              {L"two\r\nlines", L"\"two\r\nlines\""},
              {L"word", L"word"},
              {L"", L""}};
  for (const Row& r : rows) EXPECT_EQ(TableCsv_CellText(r.text), CString(r.field)) << tvx_to_utf8(r.text);
}

TEST_F(TableCsvFiles, ExportInBothEncodingsByteForByte) {
  CStringArray header, row;
  header.Add(L"図番");
  header.Add(L"名称");
  row.Add(L"a,b");
  row.Add(L"{\\W0.78;長い名前}");
  std::vector<CStringArray*> lines = {&header, &row};
  // Reads in binary so that line ends and the byte order mark are compared exactly as they lie in
  // the file.
  auto bytes = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  std::string dir = tvxtest::SandboxDir();
  ASSERT_TRUE(TableCsv_WriteFile(tvx_from_utf8(dir + "/s.csv").c_str(), false, lines));
  EXPECT_EQ(bytes(dir + "/s.csv"), "\x90\x7d\x94\xd4,\x96\xbc\x8f\xcc\r\n\"a,b\",\x92\xb7\x82\xa2\x96\xbc\x91\x4f\r\n");
  ASSERT_TRUE(TableCsv_WriteFile(tvx_from_utf8(dir + "/u.csv").c_str(), true, lines));
  EXPECT_EQ(bytes(dir + "/u.csv"), "\xEF\xBB\xBF図番,名称\r\n\"a,b\",長い名前\r\n");
  CStringArray emoji;
  // These characters have no place in Shift-JIS but can be written as UTF-8, so the same row fails
  // in one encoding and succeeds in the other.
  emoji.Add(L"\x00e9\x20ac\U0001F600");
  std::vector<CStringArray*> odd = {&emoji};
  EXPECT_FALSE(TableCsv_WriteFile(tvx_from_utf8(dir + "/x.csv").c_str(), false, odd))
      << "no Shift-JIS form: refused, nothing silently replaced";
  EXPECT_TRUE(TableCsv_WriteFile(tvx_from_utf8(dir + "/y.csv").c_str(), true, odd));
  EXPECT_FALSE(TableCsv_WriteFile(L"/nonexistent/dir/z.csv", true, lines));
}

TEST(TableText, TrimsAndFlags) {
  // The text is cut, not rounded: the ninth decimal is 9, and rounding would have given
  // 6.12345679.
  EXPECT_EQ(Tvx_TrimRealText(L"6.12345678901"), CString(L"6.12345678"));
  EXPECT_EQ(Tvx_TrimRealText(L"12"), CString(L"12"));
  EXPECT_EQ(Tvx_YesNoText(2), CString(L"あり"));
  EXPECT_EQ(Tvx_IsYesText(L"なし"), 0);
  // The length counts multibyte units: two for the kanji and one for the letter.
  EXPECT_EQ(Tvx_MbcsLength(L"図a"), 3);
  EXPECT_EQ(TableFrame_AlignmentIndex(L"右下"), 9);
  // An unknown word gives 0, which lies outside the alignment numbers: those run from 1 for the
  // upper left to 9 for the lower right.
  EXPECT_EQ(TableFrame_AlignmentIndex(L"center"), 0);
}

}  // namespace
