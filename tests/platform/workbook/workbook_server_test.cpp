// The workbook reader's automation objects answer as the spreadsheet's do: the workbook
// collection, a workbook's flags, its worksheets, used ranges and cell values with their types.
#include <gtest/gtest.h>

#include "host.h"
#include "test_support.h"
#include "tvx_automation.h"
#include "win/com.h"

namespace {

// Each test gets a freshly registered set of automation servers and one application object, held
// in app_, from which it reaches workbooks, sheets and ranges by name. Setup needs the order
// shown: servers registered, COM started, ProgID looked up, object created. An ASSERT that fails
// in SetUp keeps the test body from running with an empty app_.
class WorkbookServer : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_com_reset();
    tvx_com_register_built_servers();
    CoInitialize(nullptr);
    CLSID clsid;
    ASSERT_EQ(CLSIDFromProgID(L"Excel.Application", &clsid), S_OK) << "TvxWorkbook.so beside the platform";
    IDispatch* app = nullptr;
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch, reinterpret_cast<void**>(&app)), S_OK);
    app_ = CTvxDispatch(app);
  }
  void TearDown() override {
    // The application object is let go while COM is still up; left to the fixture's destructor, it
    // would be released after CoUninitialize.
    app_ = CTvxDispatch();
    CoUninitialize();
    tvx_com_reset();
  }
  // The test opens a copy in the sandbox, so nothing it does can reach the fixture in the source
  // tree.
  static std::wstring Fixture(const std::string& name) {
    const std::string path = tvxtest::SandboxDir() + "/" + name;
    tvxtest::WriteFile(path, tvxtest::ReadFile(tvxtest::SourceDir() + "/tests/config/fixtures/workbooks/" + name));
    return tvx_to_windows(path);
  }
  // A call's automation failure, or S_OK.
  template <class F>
  static HRESULT Fails(F call) {
    // Only _com_error counts as an automation failure; another exception passes through and fails
    // the test.
    try {
      call();
      return S_OK;
    } catch (const _com_error& e) {
      return e.Error();
    }
  }
  CTvxDispatch app_;
};

TEST_F(WorkbookServer, TheCollectionOpensAWorkbookOnceAndClosesIt) {
  CTvxDispatch books = app_.Object(L"Workbooks");
  EXPECT_EQ(books.Call(L"Count").Long(), 0) << "a new instance holds no workbook";
  const std::wstring path = Fixture("parts.xlsx");
  CTvxDispatch book = books.Object(L"Open", CTvxVariant(path.c_str()));
  EXPECT_EQ(books.Call(L"Count").Long(), 1);
  EXPECT_EQ(std::wstring(books.Object(L"Item", CTvxVariant(1L)).Call(L"FullName").String()), path);
  EXPECT_TRUE(book.Call(L"Saved").Bool());
  book.Put(L"Saved", CTvxVariant(false));
  EXPECT_FALSE(book.Call(L"Saved").Bool());
  // One workbook of a name at a time; a file that is no workbook does not open.
  EXPECT_TRUE(FAILED(Fails([&] { books.Object(L"Open", CTvxVariant(path.c_str())); })));
  EXPECT_TRUE(FAILED(Fails([&] { books.Object(L"Open", CTvxVariant(Fixture("damaged.xlsx").c_str())); })));
  // Index 2 also shows that the two refused opens above added no workbook.
  EXPECT_TRUE(FAILED(Fails([&] { books.Object(L"Item", CTvxVariant(2L)); })));
  const CTvxVariant close[3] = {CTvxVariant(false), CTvxVariant(), CTvxVariant()};
  book.Call(L"Close", close, 3);
  EXPECT_EQ(books.Call(L"Count").Long(), 0);
  EXPECT_TRUE(FAILED(Fails([&] { book.Call(L"Worksheets"); }))) << "a closed workbook answers nothing";
  // app_ still holds the object after Quit, so the refusal below comes from a live object.
  app_.Call(L"Quit");
  EXPECT_TRUE(FAILED(Fails([&] { app_.Object(L"Workbooks"); })));
}

TEST_F(WorkbookServer, RangesAnswerTheSpreadsheetsValueTypes) {
  CTvxDispatch book = app_.Object(L"Workbooks").Object(L"Open", CTvxVariant(Fixture("parts.xlsx").c_str()));
  CTvxDispatch sheets = book.Object(L"Worksheets");
  EXPECT_EQ(sheets.Call(L"Count").Long(), 2);
  // The sheet is asked for in capitals and answers with its stored name, so the lookup ignores
  // case.
  EXPECT_EQ(std::wstring(sheets.Object(L"Item", CTvxVariant(L"OTHER")).Call(L"Name").String()), L"other");
  CTvxDispatch sheet = sheets.Object(L"Item", CTvxVariant(1L));
  CTvxDispatch used = sheet.Object(L"UsedRange");
  EXPECT_EQ(used.Call(L"Row").Long(), 2);
  EXPECT_EQ(used.Object(L"Rows").Call(L"Count").Long(), 3);
  EXPECT_EQ(used.Call(L"Count").Long(), 18) << "rows 2 to 4, columns A to F";
  // One cell is a plain value; an empty one is empty.
  EXPECT_EQ(sheet.Object(L"Range", CTvxVariant(L"A1")).Call(L"Value").vt, VT_EMPTY);
  CTvxVariant b3 = sheet.Object(L"Range", CTvxVariant(L"$B$3")).Call(L"Value");
  ASSERT_EQ(b3.vt, VT_BSTR);
  EXPECT_EQ(std::wstring(b3.bstrVal), L"ボルト M8");
  // More cells are an array of rows and columns from 1; numbers are doubles.
  const CTvxVariant ends[2] = {CTvxVariant(L"A3"), CTvxVariant(L"C3")};
  CTvxVariant range = sheet.Call(L"Range", ends, 2);
  ASSERT_EQ(range.vt, VT_DISPATCH);
  // The variant keeps its own reference and the temporary wrapper releases one too; without this
  // AddRef the same reference would be given up twice.
  range.pdispVal->AddRef();
  CTvxVariant cells = CTvxDispatch(range.pdispVal).Call(L"Value");
  ASSERT_EQ(cells.vt, VT_ARRAY | VT_VARIANT);
  LONG lower = 0, upper = 0;
  EXPECT_EQ(SafeArrayGetDim(cells.parray), 2u);
  // Safe array dimensions count from 1: rows are dimension 1 and columns dimension 2, so A3:C3 is
  // 1 by 3.
  SafeArrayGetLBound(cells.parray, 1, &lower);
  SafeArrayGetUBound(cells.parray, 2, &upper);
  EXPECT_EQ(lower, 1);
  EXPECT_EQ(upper, 3);
  VARIANT first, second;
  // Indices are row, then column: at1 is A3 and at2 is B3.
  const LONG at1[2] = {1, 1}, at2[2] = {1, 2};
  SafeArrayGetElement(cells.parray, at1, &first);
  SafeArrayGetElement(cells.parray, at2, &second);
  EXPECT_EQ(first.vt, VT_R8);
  EXPECT_EQ(first.dblVal, 1.0);
  EXPECT_EQ(second.vt, VT_BSTR);
  // SafeArrayGetElement hands out copies that the caller owns, such as the string in second.
  VariantClear(&first);
  VariantClear(&second);
  // An error cell is the spreadsheet's error value (#DIV/0! is 2007).
  CTvxDispatch errors = app_.Object(L"Workbooks").Object(L"Open", CTvxVariant(Fixture("error.xls").c_str()));
  CTvxVariant error =
      errors.Object(L"Worksheets").Object(L"Item", CTvxVariant(1L)).Object(L"Range", CTvxVariant(L"B2")).Call(L"Value");
  ASSERT_EQ(error.vt, VT_ERROR);
  // The low word 0x07D7 is 2007 in decimal.
  EXPECT_EQ(static_cast<unsigned>(error.scode), 0x800A07D7u);
}

}  // namespace
