// The Layer View's layer-name rules: new-layer names, the checks before a name is written, and
// the additions to the excluded-layer list.
#include "layerview/lv_layernames.h"
#include "layerview/lv_layers.h"
#include "layerview/lv_settings.h"
#include "symbols_fixture.h"

namespace {

using namespace symtest;

// Layers such as X|REF must get into the table for the name checks, which an ordinary name setter
// is not used for.
void NewLayer(const CString& name) {
  AcDbLayerTable* table = nullptr;
  Db()->getLayerTable(table, AcDb::kForWrite);
  auto* layer = new AcDbLayerTableRecord;
  // As a layer of an attached reference is read from the file: "|" is no name of one's own.
  layer->tvxSetNameAsRead(name);
  AcDbObjectId id;
  table->add(id, layer);
  layer->close();
  table->close();
}

class LayerViewNames : public SymbolsDrawing {};

// The lowest gap is taken, not the number after the highest: with 001, 002, 003 and 005 present
// the result is 004.
TEST_F(LayerViewNames, NewLayerNamesTakeTheFirstFreeNumber) {
  EXPECT_EQ(Tvx_LvMakeNewLayerName(Db(), L"画層"), L"画層001");
  for (const wchar_t* name : {L"画層001", L"画層002", L"画層003", L"画層005"}) NewLayer(name);
  EXPECT_EQ(Tvx_LvMakeNewLayerName(Db(), L"画層"), L"画層004");
  for (int i = 1; i <= 999; ++i) {
    CString name;
    name.Format(L"画層%03d", i);
    // The four names made above are skipped, since the table already has them; 004 is filled in
    // here. Three digits are a minimum width, so the next number is 1000.
    if (i != 1 && i != 2 && i != 3 && i != 5) NewLayer(name);
  }
  EXPECT_EQ(Tvx_LvMakeNewLayerName(Db(), L"画層"), L"画層1000");
  // Without a database the result is an empty name.
  EXPECT_EQ(Tvx_LvMakeNewLayerName(nullptr, L"画層"), L"");
}

// The order of the checks shows where two rules meet. An unchanged name passes first, even for
// layer 0 or a name with "|". Next comes whether the layer may be renamed at all: Z is valid and
// free, yet refused for layer 0.
TEST_F(LayerViewNames, NameChecksInOrder) {
  for (const wchar_t* name : {L"A", L"B", L"X|REF"}) NewLayer(name);
  CLayerViewSetting settings;
  CLayerList* layers = nullptr;
  ASSERT_TRUE(CLayerList::Load(Db(), &layers, &settings));
  std::unique_ptr<CLayerList> owned(layers);
  // Looks a layer up by its exact spelling. The pointer belongs to the list, so it is good only
  // while the list lives.
  auto entry = [&](const wchar_t* name) -> const CLayerItem* {
    for (int i = 0; i < layers->GetCount(); ++i)
      if (layers->GetAt(i)->GetName() == name) return layers->GetAt(i);
    return nullptr;
  };
  const struct {
    const wchar_t* entry;  // null: a new layer
    const wchar_t* name;
    TvxLvNameCheck want;
  } rows[] = {
      {L"0", L"0", kLvNameOk},
      {L"0", L"Z", kLvNameNotRenamable},
      {L"X|REF", L"x|ref", kLvNameOk},  // its own name, in any case
      {L"X|REF", L"Y", kLvNameNotRenamable},
      {L"A", L"a", kLvNameOk},  // a change of case only
      {L"A", L"b", kLvNameTaken},
      {L"A", L"C<1>", kLvNameInvalid},
      {L"A", L"P|Q", kLvNameInvalid},
      {L"A", L"", kLvNameInvalid},
      {nullptr, L"NEW", kLvNameOk},
      {nullptr, L"b", kLvNameTaken},
      {nullptr, L"a;b", kLvNameInvalid},
  };
  for (const auto& r : rows) {
    const CLayerItem* e = r.entry ? entry(r.entry) : nullptr;
    if (r.entry) {
      // A null entry means a new layer, so a failed lookup would quietly test the wrong rule.
      ASSERT_NE(e, nullptr) << tvx_to_utf8(r.entry);
    }
    EXPECT_EQ(Tvx_LvCheckLayerName(e, r.name, layers), r.want) << tvx_to_utf8(r.name);
  }
  // Every character is allowed here; 256 of them are too many.
  EXPECT_EQ(Tvx_LvCheckLayerName(nullptr, CString(L'N', 256), layers), kLvNameInvalid);
  EXPECT_EQ(Tvx_LvLayerNameMessage(kLvNameTaken, L"B"), L"選択した画層名[B]は既に存在しています。");
  EXPECT_EQ(Tvx_LvLayerNameMessage(kLvNameInvalid, L""),
            L"画層名に無効な文字があります。\r\n 画層名に次の文字は使用できません:\r\n <>/\\\"\":;?*|,='");
}

// Duplicates are found without regard to case. A "|" is accepted inside a name but not at its
// start.
TEST(LayerViewExcludedNames, AtMostAHundredWithoutDuplicates) {
  CStringArray names;
  EXPECT_EQ(Tvx_LvAddExcludedName(names, L"DEFPOINTS"), kLvExcludedAdded);
  EXPECT_EQ(Tvx_LvAddExcludedName(names, L"defpoints"), kLvExcludedKnown);
  EXPECT_EQ(Tvx_LvAddExcludedName(names, L"X|REF"), kLvExcludedAdded);  // a reference layer
  EXPECT_EQ(Tvx_LvAddExcludedName(names, L"|LEAD"), kLvExcludedInvalid);
  EXPECT_EQ(Tvx_LvAddExcludedName(names, L"A*"), kLvExcludedInvalid);
  EXPECT_EQ(Tvx_LvAddExcludedName(names, L""), kLvExcludedInvalid);
  // DEFPOINTS and X|REF are the two names already in, so 98 more make exactly 100. The refused
  // names must have added nothing, or the size check after the loop would fail.
  for (int i = 3; i <= 100; ++i) {
    CString name;
    name.Format(L"L%d", i);
    ASSERT_EQ(Tvx_LvAddExcludedName(names, name), kLvExcludedAdded) << i;
  }
  ASSERT_EQ(names.GetSize(), 100);
  EXPECT_EQ(Tvx_LvAddExcludedName(names, L"ONEMORE"), kLvExcludedFull);
  // A refusal for lack of room leaves the list as it was.
  EXPECT_EQ(names.GetSize(), 100);
}

}  // namespace
