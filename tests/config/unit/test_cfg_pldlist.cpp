// Parts-list creation without its dialog: the CSV field splitter, the parts-list file writer read
// back by the parts module's reader, and the Excel import over a fake automation server.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "cfg_fixture.h"
#include "cfg_pldlist.h"
#include "ed/msgbox.h"
#include "tvx_automation.h"
#include "win/com.h"

namespace cfgtest {
namespace {

std::string Joined(const CStringArray& fields) {
  std::string out;
  for (INT_PTR i = 0; i < fields.GetSize(); ++i) out += (i ? "|" : "") + U(fields[i]);
  return out;
}

TEST(PartsListCsv, SplitsFieldsAsTheDialogReadsThem) {
  struct Case {
    const TCHAR* line;
    const char* fields;
  };
  const Case cases[] = {
      {L"a,  b  ,c", "a|b|c"},
      {L"\"x, y\",z", "x, y|z"},
      {L"a,b,", "a|b|"},
      {L"", ""},
      {L"\"\",b", "|b"},
      {L"\"say \"\"hi\"\" now\",n", "say \"\"hi\"\" now|n"},  // doubled quotes stay doubled
      {L"\"open", "\"open"},
      {L"\"closed\"", "closed"},
      {L"\"", "\""},
      {L"  lone  ", "lone"},
  };
  for (const Case& c : cases) {
    CStringArray fields;
    Tvx_SplitFields(c.line, fields);
    EXPECT_EQ(Joined(fields), c.fields) << U(c.line);
    EXPECT_GE(fields.GetSize(), 1);
  }
}

TEST(PartsListCsv, ReadsLinesInTheAnsiCodePageOrUtf8WithItsMark) {
  const std::string dir = tvxtest::SandboxDir();
  CStringArray lines;
  ASSERT_TRUE(Tvx_ReadTextLines(CString(tvx_from_utf8(tvxtest::WriteFile(dir + "/a.csv", "\x95\x94\x95\x69,1\r\n\r\nb,2\r\n")).c_str()), lines));
  EXPECT_EQ(Joined(lines), "部品,1||b,2");
  lines.RemoveAll();
  ASSERT_TRUE(Tvx_ReadTextLines(CString(tvx_from_utf8(tvxtest::WriteFile(dir + "/u.csv", "\xEF\xBB\xBF部品,1\n")).c_str()), lines));
  EXPECT_EQ(Joined(lines), "部品,1");
  tvx_transcript_clear();
  EXPECT_FALSE(Tvx_ReadTextLines(CString(tvx_from_utf8(dir + "/none.csv").c_str()), lines));
  EXPECT_NE(tvx_to_utf8(tvx_transcript()).find("ファイルを開くことができませんでした"), std::string::npos);
}

TEST(PartsListFile, WritesWhatTheReaderReadsBack) {
  const std::string dir = tvxtest::SandboxDir();
  const CString path = CString(tvx_from_utf8(dir + "/list.pld").c_str());
  tvxtest::WriteFile(dir + "/list.pld", std::string(5000, 'x'));  // a longer old file leaves no trace
  const CPartsInfoGroups groups = {
      {{L"BOM1", L"1"}, {L"BOM2", L"<bolt> & \"nut\""}, {L"BOM3", L""}},
      {{L"BOM1", L"2"}, {L"BOM2", L"座金"}, {L"BOM3", L"SS400"}},
  };
  ASSERT_EQ(Tvx_WritePartsListFile(groups, path), 1);
  const std::string bytes = tvxtest::ReadFile(dir + "/list.pld");
  EXPECT_EQ(bytes.rfind("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u) << bytes;
  EXPECT_NE(bytes.find("<PartsInfoXMl FileVersion=\"1.0.0\">"), std::string::npos) << bytes;
  EXPECT_NE(bytes.find(">&lt;bolt&gt; &amp; \"nut\"</PartsInfo>"), std::string::npos) << bytes;
  EXPECT_EQ(bytes.find("xxx"), std::string::npos);
  CPartsInfoGroups back;
  ASSERT_TRUE(Tvx_ReadPartsInfoXml(path, back));
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0][1].second, L"<bolt> & \"nut\"");
  EXPECT_EQ(back[0][2].second, L"");
  EXPECT_EQ(back[1][1].second, L"座金");

  // A folder that does not exist: the stream step's box, no file.
  tvx_msgbox_clear_log();
  EXPECT_EQ(Tvx_WritePartsListFile(groups, CString(tvx_from_utf8(dir + "/no/such/list.pld").c_str())), 0);
  ASSERT_FALSE(tvx_msgbox_log().empty());
  EXPECT_EQ(tvx_msgbox_log().back().text, L"SHCreateStreamOnFile失敗");
  EXPECT_EQ(tvx_msgbox_log().back().caption, L"部品情報の書き出し");
}

TEST(PartsListExcel, ColumnLetters) {
  const std::pair<int, const char*> cases[] = {{1, "A"}, {26, "Z"}, {27, "AA"}, {52, "AZ"}, {53, "BA"}, {702, "ZZ"}, {703, "AAA"}};
  for (const auto& [n, name] : cases) EXPECT_EQ(U(Tvx_ExcelColumnName(n)), name) << n;
}

// A workbook of cells (row, column) -> value: an error value is a VT_ERROR cell.
struct FakeBook {
  std::map<std::pair<int, int>, CTvxVariant> cells;
  int firstRow = 1, lastRow = 1;
  bool closed = false, quit = false;
};

IDispatch* Obj(std::function<void(TvxDispatchObject&)> fill) {
  struct Object : TvxDispatchObject {};
  auto* o = new Object();
  fill(*o);
  return o;
}

HRESULT Put(VARIANT* result, IDispatch* object) {
  result->vt = VT_DISPATCH;
  result->pdispVal = object;
  return S_OK;
}

HRESULT PutLong(VARIANT* result, long n) {
  result->vt = VT_I4;
  result->lVal = n;
  return S_OK;
}

// Column letters to a 1-based number.
int ColumnOf(const std::wstring& cell, int* row) {
  int column = 0;
  size_t i = 0;
  for (; i < cell.size() && iswalpha(cell[i]); ++i) column = column * 26 + (towupper(cell[i]) - L'A' + 1);
  *row = std::stoi(cell.substr(i));
  return column;
}

// Held objects: the last holder releases the object's own reference.
using Held = std::shared_ptr<IDispatch>;
Held Hold(IDispatch* object) {
  return Held(object, [](IDispatch* p) { p->Release(); });
}
HRESULT PutHeld(VARIANT* result, const Held& object) {
  object->AddRef();
  return Put(result, object.get());
}

void RegisterExcel(std::shared_ptr<FakeBook> book) {
  tvx_com_register_server(L"Excel.Application", [book]() -> IDispatch* {
    Held sheet = Hold(Obj([book](TvxDispatchObject& s) {
      s.AddMember(L"UsedRange", [book](WORD, const std::vector<VARIANT>&, VARIANT* r) {
        return Put(r, Obj([book](TvxDispatchObject& u) {
          u.AddMember(L"Row", [book](WORD, const std::vector<VARIANT>&, VARIANT* r) { return PutLong(r, book->firstRow); });
          u.AddMember(L"Rows", [book](WORD, const std::vector<VARIANT>&, VARIANT* r) {
            return Put(r, Obj([book](TvxDispatchObject& rows) {
              rows.AddMember(L"Count", [book](WORD, const std::vector<VARIANT>&, VARIANT* r) {
                return PutLong(r, book->lastRow - book->firstRow + 1);
              });
            }));
          });
        }));
      });
      s.AddMember(L"Range", [book](WORD, const std::vector<VARIANT>& args, VARIANT* r) {
        int row = 0, row2 = 0;
        const int c1 = ColumnOf(args.at(0).bstrVal, &row), c2 = ColumnOf(args.at(1).bstrVal, &row2);
        return Put(r, Obj([book, row, c1, c2](TvxDispatchObject& range) {
          range.AddMember(L"Value", [book, row, c1, c2](WORD, const std::vector<VARIANT>&, VARIANT* r) {
            SAFEARRAYBOUND bounds[2] = {{1, 1}, {static_cast<ULONG>(c2 - c1 + 1), 1}};
            SAFEARRAY* array = SafeArrayCreate(VT_VARIANT, 2, bounds);
            for (int c = c1; c <= c2; ++c) {
              LONG at[2] = {1, c - c1 + 1};
              auto found = book->cells.find({row, c});
              CTvxVariant empty;
              SafeArrayPutElement(array, at, found == book->cells.end() ? &empty : &found->second);
            }
            r->vt = VT_ARRAY | VT_VARIANT;
            r->parray = array;
            return S_OK;
          });
        }));
      });
    }));
    Held workbook = Hold(Obj([book, sheet](TvxDispatchObject& b) {
      b.AddMember(L"Worksheets", [sheet](WORD, const std::vector<VARIANT>&, VARIANT* r) {
        return Put(r, Obj([sheet](TvxDispatchObject& ws) {
          ws.AddMember(L"Count", [](WORD, const std::vector<VARIANT>&, VARIANT* r) { return PutLong(r, 1); });
          ws.AddMember(L"Item", [sheet](WORD, const std::vector<VARIANT>&, VARIANT* r) { return PutHeld(r, sheet); });
        }));
      });
      b.AddMember(L"Close", [book](WORD, const std::vector<VARIANT>&, VARIANT*) {
        book->closed = true;
        return S_OK;
      });
    }));
    return Obj([book, workbook](TvxDispatchObject& app) {
      app.AddMember(L"Workbooks", [workbook](WORD, const std::vector<VARIANT>&, VARIANT* r) {
        return Put(r, Obj([workbook](TvxDispatchObject& books) {
          books.AddMember(L"Count", [](WORD, const std::vector<VARIANT>&, VARIANT* r) { return PutLong(r, 0); });
          books.AddMember(L"Open", [workbook](WORD, const std::vector<VARIANT>&, VARIANT* r) {
            return PutHeld(r, workbook);
          });
        }));
      });
      app.AddMember(L"Quit", [book](WORD, const std::vector<VARIANT>&, VARIANT*) {
        book->quit = true;
        return S_OK;
      });
    });
  });
}

TEST(PartsListExcel, ReadsTheFirstSheetFromRowOneInTheGridsColumns) {
  tvx_com_reset();
  std::vector<CStringArray> rows;
  // No server: the read fails silently.
  EXPECT_FALSE(Tvx_ReadExcelRows(L"C:\\book.xlsx", 3, rows));

  auto book = std::make_shared<FakeBook>();
  book->firstRow = 2;
  book->lastRow = 3;
  book->cells[{2, 1}] = CTvxVariant(L"ボルト");
  book->cells[{3, 2}] = CTvxVariant(12L);
  book->cells[{3, 5}] = CTvxVariant(L"beyond the grid");
  RegisterExcel(book);
  ASSERT_TRUE(Tvx_ReadExcelRows(L"C:\\book.xlsx", 3, rows));
  ASSERT_EQ(rows.size(), 3u);  // row 1 although the used range starts at row 2
  EXPECT_EQ(Joined(rows[0]), "||");
  EXPECT_EQ(Joined(rows[1]), "ボルト||");
  EXPECT_EQ(Joined(rows[2]), "|12|");
  EXPECT_TRUE(book->closed);
  EXPECT_TRUE(book->quit);

  // An error cell fails the whole import, and the instance still ends.
  book->closed = book->quit = false;
  CTvxVariant error;
  error.vt = VT_ERROR;
  error.scode = static_cast<HRESULT>(0x800A07E7);
  book->cells[{3, 3}] = error;
  EXPECT_FALSE(Tvx_ReadExcelRows(L"C:\\book.xlsx", 3, rows));
  EXPECT_TRUE(rows.empty());
  EXPECT_TRUE(book->quit);
  tvx_com_reset();
}

// The spreadsheet's stand-in server of the install folder on the workbooks of
// tests/config/fixtures/workbooks (made by its make_workbooks.py).
class PartsListWorkbook : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_com_reset();
    std::string why;
    ASSERT_TRUE(tvx_com_register_module(L"Excel.Application", tvxtest::BinDir() + "/TvxWorkbook.so", &why)) << why;
  }
  void TearDown() override { tvx_com_reset(); }
  // The fixture copied to the sandbox's C: drive, in the Windows form the dialog gives.
  static CString Fixture(const std::string& name) {
    const std::string bytes = tvxtest::ReadFile(tvxtest::SourceDir() + "/tests/config/fixtures/workbooks/" + name);
    EXPECT_FALSE(bytes.empty()) << name;
    return CString(tvx_to_windows(tvxtest::WriteFile(tvxtest::SandboxDir() + "/books/" + name, bytes)).c_str());
  }
};

TEST_F(PartsListWorkbook, ReadsTheFirstWorksheetOfEitherForm) {
  // Rows from 1 though the cells start at row 2, four columns of texts (the cell of column F and the
  // second sheet left out), numbers as the platform writes them.
  const char* expected[] = {"|||", "No|品名|数量|", "1|ボルト M8|4|", "2|座金|2.5|2x"};
  for (const char* name : {"parts.xlsx", "parts.xls"}) {
    std::vector<CStringArray> rows;
    ASSERT_TRUE(Tvx_ReadExcelRows(Fixture(name), 4, rows)) << name;
    ASSERT_EQ(rows.size(), 4u) << name;
    for (size_t i = 0; i < rows.size(); ++i) {
      std::string want = expected[i];
      if (std::string(name) == "parts.xls" && i == 3) want = "2|座金|2.5|";  // no formula there
      EXPECT_EQ(Joined(rows[i]), want) << name << " row " << i + 1;
    }
  }
  // 27 columns reach column AA; a blank sheet is one row of empty texts.
  std::vector<CStringArray> rows;
  ASSERT_TRUE(Tvx_ReadExcelRows(Fixture("parts.xlsx"), 27, rows));
  EXPECT_EQ(Joined(rows[2]), "1|ボルト M8|4|||beyond" + std::string(21, '|'));
  ASSERT_TRUE(Tvx_ReadExcelRows(Fixture("blank.xlsx"), 3, rows));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(Joined(rows[0]), "||");
}

TEST_F(PartsListWorkbook, AnUnreadableWorkbookFailsWithoutRows) {
  // An error cell, a damaged file, a password (either form), a file that is no workbook or none.
  tvxtest::WriteFile(tvxtest::SandboxDir() + "/books/text.xlsx", "No,Name\r\n");
  for (const char* name : {"error.xlsx", "damaged.xlsx", "damaged.xls", "password.xlsx", "password.xls", "text.xlsx",
                           "none.xls"}) {
    const std::string file = name;
    const CString path = file == "text.xlsx" || file == "none.xls"
                             ? CString(tvx_to_windows(tvxtest::SandboxDir() + "/books/" + file).c_str())
                             : Fixture(file);
    std::vector<CStringArray> rows(1);
    EXPECT_FALSE(Tvx_ReadExcelRows(path, 3, rows)) << name;
    EXPECT_TRUE(rows.empty()) << name;
  }
  // Each read ends its instance: a good read still follows.
  std::vector<CStringArray> rows;
  EXPECT_TRUE(Tvx_ReadExcelRows(Fixture("parts.xls"), 3, rows));
}

}  // namespace
}  // namespace cfgtest
