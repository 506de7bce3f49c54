// The product's dimension style: created from the header, overrides of another current style
// carried over (DIMSCALE always, DIMASZ never), made current; and the settings gate in front of it.
#include <cmath>

#include "dimstyle_fixture.h"

namespace dimstyletest {
namespace {

// The variables the product's style takes over; every other one keeps a new record's default.
const wchar_t* const kTakenOver[] = {
    L"DIMFIT",   L"DIMADEC", L"DIMALT",   L"DIMALTD", L"DIMALTF",  L"DIMALTRND", L"DIMALTTD", L"DIMALTTZ",
    L"DIMALTU",  L"DIMALTZ", L"DIMAPOST", L"DIMASZ",  L"DIMATFIT", L"DIMAUNIT",  L"DIMAZIN",  L"DIMBLK",
    L"DIMBLK1",  L"DIMBLK2", L"DIMCEN",   L"DIMCLRD", L"DIMCLRE",  L"DIMCLRT",   L"DIMDEC",   L"DIMDLE",
    L"DIMDLI",   L"DIMDSEP", L"DIMEXE",   L"DIMEXO",  L"DIMFRAC",  L"DIMGAP",    L"DIMJUST",  L"DIMLDRBLK",
    L"DIMLFAC",  L"DIMLIM",  L"DIMLUNIT", L"DIMLWD",  L"DIMLWE",   L"DIMPOST",   L"DIMRND",   L"DIMSAH",
    L"DIMSCALE", L"DIMSD1",  L"DIMSD2",   L"DIMSE1",  L"DIMSE2",   L"DIMSOXD",   L"DIMTAD",   L"DIMTDEC",
    L"DIMTFAC",  L"DIMTIH",  L"DIMTIX",   L"DIMTM",   L"DIMTMOVE", L"DIMTOFL",   L"DIMTOH",   L"DIMTOL",
    L"DIMTOLJ",  L"DIMTP",   L"DIMTSZ",   L"DIMTVP",  L"DIMTXSTY", L"DIMTXT",    L"DIMTZIN",  L"DIMUPT",
    L"DIMZIN"};

bool TakenOver(int index) {
  for (const wchar_t* name : kTakenOver)
    if (TvxDimVarSet::indexOfName(name) == index) return true;
  return false;
}

class CopyDimStyleTest : public DimStyleTest {
 protected:
  // A set in which every variable differs from a new record's default, ids naming real records.
  static TvxDimVarSet AllChanged() {
    AcDbObjectId block = AddBlock(L"ARR");
    AcDbObjectId textStyle = AddTextStyle(L"TS2");
    TvxDimVarSet vars;
    for (int i = 0; i < static_cast<int>(vars.m_items.size()); ++i) {
      TvxDxfItem& item = vars.m_items[i];
      std::wstring name = TvxDimVarSet::nameOf(i);
      switch (item.kind) {
        case TvxDxfItem::kReal:
          item.v[0] += 1.25;
          break;
        case TvxDxfItem::kString:
          item.str = L"X" + item.str;
          break;
        case TvxDxfItem::kId:
          item.id = name == L"DIMTXSTY"            ? textStyle
                    : name.rfind(L"DIMLT", 0) == 0 ? Db()->continuousLinetype()
                                                   : block;
          break;
        default:
          item.i ^= 1;
          break;
      }
    }
    return vars;
  }
  static AcDbObjectId AddBlock(const wchar_t* name) {
    AcDbBlockTable* table = nullptr;
    EXPECT_EQ(Db()->getBlockTable(table, AcDb::kForWrite), Acad::eOk);
    auto* rec = new AcDbBlockTableRecord();
    rec->setName(name);
    AcDbObjectId id;
    EXPECT_EQ(table->add(id, rec), Acad::eOk);
    rec->close();
    table->close();
    return id;
  }
  static AcDbObjectId AddTextStyle(const wchar_t* name) {
    AcDbTextStyleTable* table = nullptr;
    EXPECT_EQ(Db()->getTextStyleTable(table, AcDb::kForWrite), Acad::eOk);
    auto* rec = new AcDbTextStyleTableRecord();
    rec->setName(name);
    AcDbObjectId id;
    EXPECT_EQ(table->add(id, rec), Acad::eOk);
    rec->close();
    table->close();
    return id;
  }
};

TEST_F(CopyDimStyleTest, MissingStyleIsMadeFromTheHeaderAndMadeCurrent) {
  // The current style without overrides, every value away from the defaults.
  TvxDimVarSet changed = AllChanged();
  SetStyle(L"Standard", changed);
  MakeCurrent(L"Standard");
  ASSERT_FALSE(HasStyle(L"TVXSTANDARD"));

  Tvx_CopyCurrentDimStyle(L"TVXSTANDARD");

  ASSERT_TRUE(HasStyle(L"TVXSTANDARD"));
  EXPECT_EQ(CurrentStyle(), L"TVXSTANDARD");
  TvxDimVarSet style = Style(L"TVXSTANDARD");
  TvxDimVarSet header = Header();
  TvxDimVarSet defaults;
  for (int i = 0; i < static_cast<int>(style.m_items.size()); ++i) {
    SCOPED_TRACE(tvx_to_utf8(TvxDimVarSet::nameOf(i)));
    const TvxDxfItem& expected = TakenOver(i) ? changed.item(i) : defaults.item(i);
    EXPECT_TRUE(style.item(i) == expected);
    EXPECT_TRUE(header.item(i) == expected);  // the header now holds the new style's values
  }
}

TEST_F(CopyDimStyleTest, HeaderOverridesAtCreationGoIntoTheNewStyle) {
  TvxDimVarSet header = Header();
  header.setReal(Index(L"DIMTXT"), 3.5);
  header.setReal(Index(L"DIMASZ"), 4.0);
  SetHeader(header);

  Tvx_CopyCurrentDimStyle(L"TVXSTANDARD");

  EXPECT_EQ(Style(L"TVXSTANDARD").real(Index(L"DIMTXT")), 3.5);
  EXPECT_EQ(Style(L"TVXSTANDARD").real(Index(L"DIMASZ")), 4.0);
  EXPECT_EQ(Header().real(Index(L"DIMASZ")), 4.0);
  EXPECT_EQ(Style(L"Standard").real(Index(L"DIMTXT")), 2.5);
}

TEST_F(CopyDimStyleTest, CurrentProductStyleKeepsHeaderOverrides) {
  Tvx_CopyCurrentDimStyle(L"TVXSTANDARD");
  TvxDimVarSet stored = Style(L"TVXSTANDARD");
  TvxDimVarSet header = Header();
  header.setReal(Index(L"DIMTXT"), 7.0);
  header.setReal(Index(L"DIMSCALE"), 5.0);
  SetHeader(header);

  Tvx_CopyCurrentDimStyle(L"tvxstandard");  // style names match without case

  EXPECT_EQ(CurrentStyle(), L"TVXSTANDARD");
  EXPECT_TRUE(Style(L"TVXSTANDARD") == stored);
  EXPECT_EQ(Header().real(Index(L"DIMTXT")), 7.0);
  EXPECT_EQ(Header().real(Index(L"DIMSCALE")), 5.0);
}

// Another style ("Standard") is current. Each row: the variable, its value stored in "Standard",
// in the header, stored in the product's style before, and in the product's style after (which is
// also the header's value after the call).
struct FoldCase {
  const char* what;
  const wchar_t* var;
  double current, header, product, expected;
};

TEST_F(CopyDimStyleTest, OverridesOfAnotherCurrentStyleAreCarriedOver) {
  const FoldCase cases[] = {
      {"override carried", L"DIMTXT", 2.5, 3.5, 2.0, 3.5},
      {"no override, product keeps its own", L"DIMTXT", 2.5, 2.5, 2.0, 2.0},
      {"DIMASZ never carried", L"DIMASZ", 2.5, 5.0, 3.0, 3.0},
      {"DIMSCALE carried without override", L"DIMSCALE", 2.0, 2.0, 1.0, 2.0},
      {"DIMSCALE override carried", L"DIMSCALE", 1.0, 10.0, 1.0, 10.0},
      {"DIMLFAC override carried", L"DIMLFAC", 1.0, 0.5, 1.0, 0.5},
      {"DIMJOGANG is not the product's", L"DIMJOGANG", 0.5, 0.25, 0.75, 0.75},
      // A foreign style's not-a-number differs from every override; the header takes none.
      {"not-a-number always differs", L"DIMTVP", NAN, 0.5, 1.0, 0.5},
  };
  for (const FoldCase& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(tvx_doc_new(), nullptr);  // a fresh drawing per row
    AddStyle(L"TVXSTANDARD");
    int i = Index(c.var);
    TvxDimVarSet vars = Style(L"TVXSTANDARD");
    vars.setReal(i, c.product);
    SetStyle(L"TVXSTANDARD", vars);
    vars = Style(L"Standard");
    vars.setReal(i, c.current);
    SetStyle(L"Standard", vars);
    MakeCurrent(L"Standard");
    vars = Header();
    vars.setReal(i, c.header);
    SetHeader(vars);

    Tvx_CopyCurrentDimStyle(L"TVXSTANDARD");

    EXPECT_EQ(CurrentStyle(), L"TVXSTANDARD");
    double stored = Style(L"TVXSTANDARD").real(i), header = Header().real(i);
    if (std::isnan(c.expected)) {
      EXPECT_TRUE(std::isnan(stored));
      continue;
    }
    EXPECT_EQ(stored, c.expected);
    EXPECT_EQ(header, c.expected);
    const double other = Style(L"Standard").real(i);  // the other style is never changed
    EXPECT_TRUE(other == c.current || (std::isnan(other) && std::isnan(c.current))) << other;
  }
}

// Texts, colours, flags and ids follow the same rule: written only when the header differs from
// the current style.
TEST_F(CopyDimStyleTest, NonRealVariablesAreCarriedOnlyWhenOverridden) {
  AddStyle(L"TVXSTANDARD");
  TvxDimVarSet product = Style(L"TVXSTANDARD");
  product.setText(Index(L"DIMPOST"), L"P");
  product.setText(Index(L"DIMAPOST"), L"P");
  product.setInteger(Index(L"DIMCLRT"), 2);
  product.setInteger(Index(L"DIMTOL"), 0);
  SetStyle(L"TVXSTANDARD", product);

  TvxDimVarSet current = Style(L"Standard");
  current.setText(Index(L"DIMPOST"), L"<>mm");
  current.setText(Index(L"DIMAPOST"), L"");
  current.setInteger(Index(L"DIMCLRT"), 0);
  SetStyle(L"Standard", current);
  MakeCurrent(L"Standard");
  AcDbObjectId block = AddBlock(L"ARR");

  TvxDimVarSet header = Header();
  header.setText(Index(L"DIMAPOST"), L"[]");  // different: written
  header.setInteger(Index(L"DIMCLRT"), 1);
  header.setInteger(Index(L"DIMTOL"), 1);
  header.setId(Index(L"DIMBLK"), block);
  SetHeader(header);  // DIMPOST equal to the current style's: not written

  Tvx_CopyCurrentDimStyle(L"TVXSTANDARD");

  TvxDimVarSet after = Style(L"TVXSTANDARD");
  EXPECT_EQ(std::wstring(after.text(Index(L"DIMPOST"))), L"P");
  EXPECT_EQ(std::wstring(after.text(Index(L"DIMAPOST"))), L"[]");
  EXPECT_EQ(after.integer(Index(L"DIMCLRT")), 1);
  EXPECT_EQ(after.integer(Index(L"DIMTOL")), 1);
  EXPECT_EQ(after.id(Index(L"DIMBLK")), block);
  EXPECT_EQ(std::wstring(Header().text(Index(L"DIMPOST"))), L"P");
}

TEST_F(CopyDimStyleTest, NameTheDrawingRefusesChangesNothing) {
  TvxDimVarSet header = Header();
  header.setReal(Index(L"DIMTXT"), 3.5);
  SetHeader(header);
  for (const wchar_t* name : {L"A|B", L"<bad>", L"", static_cast<const wchar_t*>(nullptr)}) {
    SCOPED_TRACE(name ? tvx_to_utf8(name) : "null");
    Tvx_CopyCurrentDimStyle(name);
    EXPECT_EQ(CurrentStyle(), L"Standard");
    EXPECT_TRUE(Header() == header);
  }
  AcDbDimStyleTable* table = nullptr;
  ASSERT_EQ(Db()->getDimStyleTable(table, AcDb::kForRead), Acad::eOk);
  int count = 0;
  for (AcDbObjectId id : table->tvxRecords()) count += id.isNull() ? 0 : 1;
  table->close();
  EXPECT_EQ(count, 1);
}

TEST_F(CopyDimStyleTest, UnreadableCurrentStyleStillMakesTheProductStyleCurrent) {
  AddStyle(L"OLD");
  MakeCurrent(L"OLD");
  AcDbDimStyleTableRecord* rec = nullptr;
  ASSERT_EQ(acdbOpenObject(rec, StyleId(L"OLD"), AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(rec->erase(), Acad::eOk);
  rec->close();

  Tvx_CopyCurrentDimStyle(L"TVXSTANDARD");

  EXPECT_EQ(CurrentStyle(), L"TVXSTANDARD");
}

// The settings gate: "TvxUseDimStyle" and "TvxCurDimStyle" as the common store holds them.
struct GateCase {
  const char* what;
  const wchar_t* use;   // null: the hub's default
  const wchar_t* name;  // null: the hub's default
  const wchar_t* expectedCurrent;
};

TEST_F(DimStyleTest, UseCurDimStyleFollowsTheCommonSettings) {
  const GateCase cases[] = {
      {"defaults", nullptr, nullptr, L"TVXSTANDARD"},
      {"switched off", L"0", nullptr, L"Standard"},
      {"any non-zero is on", L"2", nullptr, L"TVXSTANDARD"},
      {"empty name reads as the default", L"1", L"", L"TVXSTANDARD"},
      {"own name", L"1", L"JISDIM", L"JISDIM"},
  };
  for (const GateCase& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(tvx_doc_new(), nullptr);  // a fresh drawing per row
    SetOrDelete(L"TvxUseDimStyle", c.use);
    SetOrDelete(L"TvxCurDimStyle", c.name);
    TvxDimVarSet header = Header();
    header.setReal(Index(L"DIMTXT"), 3.5);
    SetHeader(header);

    Tvx_UseCurDimStyle();

    EXPECT_EQ(CurrentStyle(), c.expectedCurrent);
    EXPECT_EQ(Header().real(Index(L"DIMTXT")), 3.5);
    if (std::wstring(c.expectedCurrent) == L"Standard") {
      EXPECT_FALSE(HasStyle(L"TVXSTANDARD"));
      EXPECT_TRUE(Header() == header);
    }
  }
}

}  // namespace
}  // namespace dimstyletest
