// Element layers, line types, colours and line weights: loading an element's settings, making them
// current and restoring the user's values, writing them onto entities, creating element layers.
#include "drafting_fixture.h"
#include "tvx_sshilite.h"
#include "tvx_symtab.h"

namespace draftingtest {
namespace {

// Settings must be written before a manager is built with an index, because the constructor
// already loads them, brings in the line types and creates the layer. With index -1 it does none
// of this, so a test can set m_nIndex or the text slots itself and call the steps one by one.
class LayerManagerTest : public DraftingTest {
 protected:
  // Element 3 ("分割線", line type HIDS, colour 5) with its own layer "DIVIDE" drawn in PHAS,
  // colour 6, 0.35 mm, both line types in TEST.LIN.
  void GiveDivideALayer() {
    SetElement(3, L"Fnm", L"TEST");
    SetElement(3, L"Lay", L"DIVIDE");
    SetElement(3, L"Lln", L"PHAS");
    SetElement(3, L"Lcl", L"6");
    // The lower-case name still finds TEST.LIN, since file names are upper-cased. Lfn serves the
    // layer's line type and Fnm the element's own.
    SetElement(3, L"Lfn", L"test");
    // Lwt is the weight of the layer and Wat that of the entities. The two differ so that a mix-up
    // shows.
    SetElement(3, L"Lwt", L"0.35 mm");
    SetElement(3, L"Wat", L"0.25 mm");
  }
};

// A weight in millimetres becomes hundredths as text, so "0.25 mm" gives "25". The unit may be
// missing, and "2.11" gives "211" without being rounded to a standard weight. Names and a missing
// key become negative codes, while "(無指定)" passes through as the mark for no weight.
TEST_F(LayerManagerTest, LineWeightsLoadAsHostCodes) {
  struct Row {
    const wchar_t* stored;  // null: the key is missing
    const wchar_t* loaded;
  } rows[] = {
      {L"0.25 mm", L"25"}, {L"0.30MM", L"30"}, {L"bylayer", L"-1"},        {L"BYBLOCK", L"-2"},
      {L"Default", L"-3"}, {nullptr, L"-3"},   {L"(無指定)", L"(無指定)"}, {L"2.11", L"211"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.stored ? tvx_to_utf8(r.stored) : "missing");
    if (r.stored) {
      SetElement(104, L"Wat", r.stored);
      SetElement(104, L"Lwt", r.stored);
    } else {
      DelCmn(L"TvxLineType/Wat104");
      DelCmn(L"TvxLineType/Lwt104");
    }
    // Index -1 keeps the constructor from loading, so the Load below is the first to read the
    // settings.
    CTvxLayManager manager(0, -1);
    manager.m_nIndex = 104;
    ASSERT_EQ(manager.Load(), 1);
    EXPECT_EQ(manager.Text(CTvxLayManager::kWat), r.loaded);
    EXPECT_EQ(manager.Text(CTvxLayManager::kLwt), r.loaded);
  }
}

TEST_F(LayerManagerTest, LoadReadsTheSlotsOfTheElementKind) {
  CTvxLayManager divide(0, 3);
  EXPECT_EQ(divide.Text(CTvxLayManager::kPar), L"分割線");
  EXPECT_EQ(divide.Text(CTvxLayManager::kLin), L"HIDS");
  EXPECT_EQ(divide.Text(CTvxLayManager::kCol), L"5");
  EXPECT_EQ(divide.Text(CTvxLayManager::kFnm), L"TX");
  // Unset keys ("*") leave their slots empty.
  EXPECT_EQ(divide.Text(CTvxLayManager::kLay), L"");
  EXPECT_EQ(divide.Text(CTvxLayManager::kLln), L"");

  // A text-height element has no line-type slots even when such keys exist.
  SetCmn(L"TvxTextHeight/Lin01", L"HIDS");
  SetCmn(L"TvxTextHeight/Lay01", L"TEXT315");
  // Kind 1 reads the "TvxTextHeight" keys, which have two digits where line elements have three.
  CTvxLayManager text(1, 1);
  EXPECT_EQ(text.Text(CTvxLayManager::kPar), L"3.15");
  EXPECT_EQ(text.Text(CTvxLayManager::kCol), L"4");
  EXPECT_EQ(text.Text(CTvxLayManager::kLay), L"TEXT315");
  EXPECT_EQ(text.Text(CTvxLayManager::kLin), L"");
  // No weight key is set for this text height, so the slot gets the code for the default weight.
  EXPECT_EQ(text.Text(CTvxLayManager::kWat), L"-3");
}

// Line elements are accepted up to 199, whatever keys exist for them. For text heights the stored
// count is the limit: with five, index 4 loads and 5 does not.
TEST_F(LayerManagerTest, IndexRangesOfBothKinds) {
  struct Row {
    int kind;
    int index;
    int loads;
  } rows[] = {{0, 0, 1},  {0, 100, 1}, {0, 199, 1}, {0, 200, 0},
              {0, -2, 0}, {1, 0, 1},   {1, 4, 1},   {1, 5, 0}};  // five text heights by default
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "kind " << r.kind << " index " << r.index);
    CTvxLayManager manager(r.kind, -1);
    manager.m_nIndex = r.index;
    EXPECT_EQ(manager.Load(), r.loads);
  }
  // Without a text-height count no text-height element exists.
  DelCmn(L"TvxTextHeight/TvxTextHeightLot");
  // The constructor does not fail when the index cannot be loaded. It leaves the slots empty, and
  // a later Load reports 0.
  CTvxLayManager text(1, 0);
  EXPECT_EQ(text.Text(CTvxLayManager::kPar), L"");
  text.m_nIndex = 0;
  EXPECT_EQ(text.Load(), 0);
}

TEST_F(LayerManagerTest, ConstructionLoadsLinetypesAndCreatesTheLayer) {
  GiveDivideALayer();
  {
    // No method is called here: building the manager is enough for the line types and the layer
    // checked below.
    CTvxLayManager manager(0, 3);
    EXPECT_EQ(manager.m_bLayerReady, 1);
  }
  EXPECT_TRUE(HasLinetype(L"HIDS"));
  EXPECT_TRUE(HasLinetype(L"PHAS"));
  AcDbObjectId layerId;
  ASSERT_TRUE(HasLayer(L"DIVIDE", &layerId));
  AcDbLayerTableRecord* layer = nullptr;
  ASSERT_EQ(acdbOpenObject(layer, layerId, AcDb::kForRead), Acad::eOk);
  AcDbObjectId phas;
  Tvx_GetLinetypeId(L"PHAS", &phas);
  EXPECT_EQ(layer->linetypeObjectId(), phas);
  EXPECT_EQ(layer->color().colorIndex(), 6);
  // 35 comes from Lwt, "0.35 mm". The element's own weight would have given 25.
  EXPECT_EQ(layer->lineWeight(), static_cast<AcDb::LineWeight>(35));
  layer->close();

  // An existing layer is taken as it is.
  SetElement(3, L"Lcl", L"2");
  CTvxLayManager again(0, 3);
  EXPECT_EQ(again.m_bLayerReady, 1);
  ASSERT_EQ(acdbOpenObject(layer, layerId, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(layer->color().colorIndex(), 6);
  layer->close();
  EXPECT_EQ(TakeTranscript(), L"");
}

TEST_F(LayerManagerTest, TextHeightLayerIsContinuousAndAnElementWithoutLayerMakesNone) {
  SetCmn(L"TvxTextHeight/Lay02", L"TEXT45");
  SetCmn(L"TvxTextHeight/Lcl02", L"3");
  // A text height has no line-type slots, so its layer is drawn in CONTINUOUS.
  CTvxLayManager text(1, 2);
  EXPECT_EQ(text.m_bLayerReady, 1);
  AcDbObjectId layerId;
  ASSERT_TRUE(HasLayer(L"TEXT45", &layerId));
  AcDbLayerTableRecord* layer = nullptr;
  ASSERT_EQ(acdbOpenObject(layer, layerId, AcDb::kForRead), Acad::eOk);
  AcDbObjectId continuous;
  Tvx_GetLinetypeId(L"CONTINUOUS", &continuous);
  EXPECT_EQ(layer->linetypeObjectId(), continuous);
  EXPECT_EQ(layer->color().colorIndex(), 3);
  layer->close();

  // Element 0 names no layer. CreateLayer then answers 0 because there is nothing to create.
  CTvxLayManager center(0, 0);
  EXPECT_EQ(center.m_bLayerReady, 0);
  EXPECT_EQ(center.CreateLayer(), 0);
}

TEST_F(LayerManagerTest, LayerTableThatCannotBeWrittenIsReported) {
  GiveDivideALayer();
  AcDbLayerTable* table = nullptr;
  // A second reader keeps the table from being upgraded to write.
  ASSERT_EQ(Db()->getLayerTable(table, AcDb::kForRead), Acad::eOk);
  // The manager is built without an index, so that the layer is first tried in the explicit call
  // and the message appears once.
  CTvxLayManager manager(0, -1);
  manager.m_nIndex = 3;
  ASSERT_EQ(manager.Load(), 1);
  EXPECT_EQ(manager.CreateLayer(), 0);
  table->close();
  EXPECT_EQ(manager.m_bLayerReady, 0);
  EXPECT_EQ(TakeTranscript(), L"\n[Tvxｴﾗｰ]図面を書き込みﾓｰﾄﾞで開けません.");
  EXPECT_FALSE(HasLayer(L"DIVIDE"));
}

TEST_F(LayerManagerTest, SetCurrentAndTheDestructorRestore) {
  GiveDivideALayer();
  // Known starting values, different from what the element sets, make the restore visible.
  SetStrVar(L"CECOLOR", L"BYLAYER");
  SetShortVar(L"CELWEIGHT", -1);
  std::wstring linetype = StrVar(L"CELTYPE");
  {
    // SetCurrent changes the drawing's current values and the destructor puts them back. The inner
    // block ends the manager's life before the checks that follow it.
    CTvxLayManager manager(0, 3);
    EXPECT_EQ(manager.SetCurrent(), 1);
    EXPECT_EQ(StrVar(L"CLAYER"), L"DIVIDE");
    EXPECT_EQ(StrVar(L"CELTYPE"), L"HIDS");
    EXPECT_EQ(StrVar(L"CECOLOR"), L"5");
    EXPECT_EQ(ShortVar(L"CELWEIGHT"), 25);
    EXPECT_EQ(manager.SavedText(CTvxLayManager::kSavedLayer), L"0");
    // Saved values are kept as text, the line weight included.
    EXPECT_EQ(manager.SavedText(CTvxLayManager::kSavedLineWeight), L"-1");
  }
  EXPECT_EQ(StrVar(L"CLAYER"), L"0");
  EXPECT_EQ(StrVar(L"CELTYPE"), linetype);
  EXPECT_EQ(StrVar(L"CECOLOR"), L"BYLAYER");
  EXPECT_EQ(ShortVar(L"CELWEIGHT"), -1);
}

TEST_F(LayerManagerTest, ElementWithoutLayerLeavesTheCurrentLayer) {
  SetElement(3, L"Fnm", L"TEST");
  // With "(無指定)" the current weight is neither changed nor saved, so 50 stays and the saved text
  // is empty. The destructor then has nothing to restore for it, and the same goes for the layer.
  SetElement(3, L"Wat", L"(無指定)");
  SetShortVar(L"CELWEIGHT", 50);
  std::wstring linetype = StrVar(L"CELTYPE");
  {
    CTvxLayManager manager(0, 3);
    EXPECT_EQ(manager.SetCurrent(), 1);
    EXPECT_EQ(StrVar(L"CLAYER"), L"0");
    EXPECT_EQ(StrVar(L"CELTYPE"), L"HIDS");
    EXPECT_EQ(StrVar(L"CECOLOR"), L"5");
    EXPECT_EQ(ShortVar(L"CELWEIGHT"), 50);
    EXPECT_EQ(manager.SavedText(CTvxLayManager::kSavedLayer), L"");
    EXPECT_EQ(manager.SavedText(CTvxLayManager::kSavedLineWeight), L"");
  }
  EXPECT_EQ(StrVar(L"CELTYPE"), linetype);
  // A negative colour (some rows hold -2) is not made current.
  SetElement(3, L"Col", L"-2");
  CTvxLayManager negative(0, 3);
  // Set to a known value, so that a colour wrongly made current would show.
  SetStrVar(L"CECOLOR", L"BYLAYER");
  EXPECT_EQ(negative.SetCurrent(), 1);
  EXPECT_EQ(StrVar(L"CECOLOR"), L"BYLAYER");
  // No index at all: nothing is set.
  CTvxLayManager none(0, -1);
  EXPECT_EQ(none.SetCurrent(), 0);
  // The HIDS seen here was set by the manager "negative", which is still alive and restores the
  // line type when the test ends. The call on "none" has not touched it.
  EXPECT_EQ(StrVar(L"CELTYPE"), L"HIDS");
}

TEST_F(LayerManagerTest, TwoSetCurrentCallsRestoreTheValuesBeforeTheSecond) {
  SetElement(3, L"Fnm", L"TEST");
  {
    CTvxLayManager manager(0, 3);
    manager.SetCurrent();
    SetStrVar(L"CECOLOR", L"1");
    SetShortVar(L"CELWEIGHT", 70);
    // The second call saves over what the first one saved: colour 1, weight 70 and the HIDS that
    // the first call had set. The destructor brings these back, so the line type from before the
    // first call is lost. Callers who need it must call SetCurrent once per manager.
    manager.SetCurrent();
  }
  EXPECT_EQ(StrVar(L"CECOLOR"), L"1");
  EXPECT_EQ(StrVar(L"CELTYPE"), L"HIDS");
  EXPECT_EQ(ShortVar(L"CELWEIGHT"), 70);
}

// Names are read without regard to case and spaces around a number are ignored. An unknown name or
// an empty text gives colour 0. "-1" leaves the entity alone and counts as success, while "-2" and
// "300" leave it alone and count as failure.
TEST_F(LayerManagerTest, ApplyToEntityColourTexts) {
  struct Row {
    const wchar_t* colour;
    int expected;  // -1: unchanged (the line starts at 7)
    int result;
  } rows[] = {
      {L"3", 3, 1},       {L" 12 ", 12, 1},     {L"red", 1, 1}, {L"Magenta", 6, 1},
      {L"BYBLOCK", 0, 1}, {L"bylayer", 256, 1}, {L"-1", -1, 1}, {L"0", 0, 1},
      {L"orange", 0, 1},  {L"", 0, 1},          {L"-2", -1, 0}, {L"300", -1, 0},
  };
  // Index -1 leaves the other slots empty, so the colour alone decides the result.
  CTvxLayManager manager(0, -1);
  for (const Row& r : rows) {
    SCOPED_TRACE(tvx_to_utf8(r.colour));
    AcDbObjectId id = AddLine();
    AcDbEntity* line = nullptr;
    ASSERT_EQ(acdbOpenObject(line, id, AcDb::kForWrite), Acad::eOk);
    // 7 is not among the expected colours, so an unchanged line cannot be mistaken for a written
    // one.
    line->setColorIndex(7);
    manager.m_Text[CTvxLayManager::kCol] = r.colour;
    EXPECT_EQ(manager.ApplyToEntity(line), r.result);
    EXPECT_EQ(line->colorIndex(), r.expected == -1 ? 7 : r.expected);
    line->close();
  }
}

TEST_F(LayerManagerTest, ApplyToEntityWritesLinetypeLayerAndWeight) {
  GiveDivideALayer();
  CTvxLayManager manager(0, 3);
  AcDbObjectId id = AddLine();
  AcDbEntity* line = nullptr;
  ASSERT_EQ(acdbOpenObject(line, id, AcDb::kForWrite), Acad::eOk);
  // The line type and layer written here are already in the drawing, because the constructor has
  // loaded and created them.
  EXPECT_EQ(manager.ApplyToEntity(line), 1);
  EXPECT_EQ(line->colorIndex(), 5);
  AcDbObjectId hids, divide;
  Tvx_GetLinetypeId(L"HIDS", &hids);
  HasLayer(L"DIVIDE", &divide);
  EXPECT_EQ(line->linetypeId(), hids);
  EXPECT_EQ(line->layerId(), divide);
  EXPECT_EQ(line->lineWeight(), static_cast<AcDb::LineWeight>(25));
  line->close();
  // Nothing to write (colour -1, empty texts) changes nothing and is no failure; "(無指定)" keeps
  // the entity's line weight.
  CTvxLayManager empty(0, -1);
  empty.m_Text[CTvxLayManager::kCol] = L"-1";
  empty.m_Text[CTvxLayManager::kWat] = L"(無指定)";
  ASSERT_EQ(acdbOpenObject(line, id, AcDb::kForWrite), Acad::eOk);
  // The weight is still 25 from the first manager, so the mark was not taken for a default or a
  // zero.
  EXPECT_EQ(empty.ApplyToEntity(line), 1);
  EXPECT_EQ(line->lineWeight(), static_cast<AcDb::LineWeight>(25));
  line->close();
}

TEST_F(LayerManagerTest, FindEntryByElementOrLinetypeName) {
  CTvxLayManager lines(0, -1);
  EXPECT_EQ(lines.FindEntry(L"寸法線"), 4);
  EXPECT_EQ(lines.FindEntry(L"破線1"), 102);
  EXPECT_EQ(lines.FindEntry(L"HIDS"), -1);
  // With Use at 0 the search compares line type names instead of element names, without regard to
  // case. "hids" now finds element 3, and the element name found above is no longer matched.
  SetCmn(L"TvxLineType/Use", L"0");
  EXPECT_EQ(lines.FindEntry(L"hids"), 3);
  EXPECT_EQ(lines.FindEntry(L"寸法線"), -1);

  CTvxLayManager texts(1, -1);
  // Text heights are found by their stored text: "4.5" is entry 2. Without a count there are no
  // entries to search.
  EXPECT_EQ(texts.FindEntry(L"4.5"), 2);
  EXPECT_EQ(texts.FindEntry(L"7"), -1);
  // A huge count searches no more than the two-digit keys.
  SetCmn(L"TvxTextHeight/TvxTextHeightLot", L"2147483647");
  EXPECT_EQ(texts.FindEntry(L"4.5"), 2);
  EXPECT_EQ(texts.FindEntry(L"7"), -1);
  DelCmn(L"TvxTextHeight/TvxTextHeightLot");
  EXPECT_EQ(texts.FindEntry(L"4.5"), -1);

  // A kind other than the two known ones finds nothing.
  CTvxLayManager noKind(-1, -1);
  EXPECT_EQ(noKind.FindEntry(L"寸法線"), -1);
}

TEST_F(LayerManagerTest, IndexByNameCallingOrder) {
  GiveDivideALayer();
  CTvxLayManager manager(0, -1);
  // FindEntry returns the index but does not store it, so the caller puts it into m_nIndex before
  // Load. The line types come next and the layer last, since the layer is drawn in PHAS, which the
  // step before brings in.
  int index = manager.FindEntry(L"分割線", -1);
  ASSERT_EQ(index, 3);
  manager.m_nIndex = index;
  ASSERT_EQ(manager.Load(), 1);
  EXPECT_EQ(manager.LoadLinetypes(), 1);
  EXPECT_EQ(manager.CreateLayer(), 1);
  EXPECT_EQ(manager.Text(CTvxLayManager::kLay), L"DIVIDE");
}

class ElementLinetypesTest : public DraftingTest {};

// The first pass loads the element's own line type and the second that of its layer. An
// unspecified name or unset file ends the work with 0, so a bad own setting keeps the layer's line
// type out too. A name that is just missing from the file does not stop the second pass, and the
// result is still 1.
TEST_F(ElementLinetypesTest, PassesAndTheirEarlyEnds) {
  struct Row {
    const char* what;
    const wchar_t* lin;
    const wchar_t* fnm;
    const wchar_t* lay;
    const wchar_t* lln;
    int result;
    bool ownLoaded;
    bool layerLoaded;
  } rows[] = {
      {"no layer: one pass", L"HIDS", L"TEST", L"*", L"PHAS", 1, true, false},
      {"layer: both passes", L"HIDS", L"TEST", L"LAY", L"PHAS", 1, true, true},
      {"unspecified own line type", L"(無指定)", L"TEST", L"LAY", L"PHAS", 0, false, false},
      {"unset own file", L"HIDS", L"*", L"LAY", L"PHAS", 0, false, false},
      {"unspecified layer line type", L"HIDS", L"TEST", L"LAY", L"(無指定)", 0, true, false},
      {"own line type not in the file", L"NOSUCH", L"TEST", L"LAY", L"PHAS", 1, false, true},
      {"name cut at a tab", L"HIDS\tHidden small", L"TEST", L"*", L"*", 1, true, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // A new drawing for each row, so that line types loaded by an earlier one do not count.
    tvx_doc_new();
    const std::pair<const wchar_t*, const wchar_t*> fields[] = {
        {L"Lin", r.lin}, {L"Fnm", r.fnm}, {L"Lay", r.lay}, {L"Lln", r.lln}, {L"Lfn", L"TEST"}};
    for (const auto& f : fields) {
      // Settings outlive the drawing, so "*" must delete the key. Skipping it would leave the
      // value of an earlier row.
      if (std::wstring(f.second) == L"*")
        DelCmn(std::wstring(L"TvxLineType/") + f.first + L"105");
      else
        SetElement(105, f.first, f.second);
    }
    EXPECT_EQ(Tvx_LoadElementLinetypes(105), r.result);
    EXPECT_EQ(HasLinetype(L"HIDS"), r.ownLoaded);
    EXPECT_EQ(HasLinetype(L"PHAS"), r.layerLoaded);
  }
}

TEST_F(ElementLinetypesTest, FileNamesAreUpperCasedAndSearched) {
  // The subfolder is not on the support path, so MORE.LIN can be reached just by its full folder.
  tvxtest::WriteFile(support_ + "/sub/MORE.LIN", "*EXTRA,Extra\r\nA,1,-1\r\n");
  std::wstring folder = tvx_to_windows(support_ + "/sub");
  struct Row {
    const char* what;
    const wchar_t* name;
    std::wstring file;
    int result;
  } rows[] = {
      {"on the support path, extension added", L"HIDS", L"test", 1},
      {"extension given in lower case", L"CENS", L"test.lin", 1},
      {"not on the support path", L"EXTRA", L"MORE", 0},
      {"a folder in lower case", L"EXTRA", folder + L"\\more", 1},
      {"missing file", L"PHAS", L"NOFILE", 0},
      {"line type not in the file", L"NOSUCH", L"TEST", 0},
  };
  // The rows share one drawing and their order matters: EXTRA must fail by its bare file name
  // before the row with the folder loads it.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(Tvx_LoadLinetypeFromFile(r.name, r.file.c_str()), r.result);
    EXPECT_EQ(HasLinetype(r.name), r.result == 1);
  }
  // A line type the drawing holds is not loaded again.
  EXPECT_EQ(Tvx_LoadLinetypeFromFile(L"hids", L"TEST"), 1);
}

class ElementLayerTest : public DraftingTest {
 protected:
  // The layer's weight is left unset here, and tests that depend on it set Lwt themselves.
  void SetUp() override {
    DraftingTest::SetUp();
    SetElement(106, L"Lay", L"PHANTOM_L");
    SetElement(106, L"Lln", L"PHAS");
    SetElement(106, L"Lcl", L"5");
    SetElement(106, L"Lfn", L"TEST");
  }
};

TEST_F(ElementLayerTest, CreatesTheLayerWithItsLinetypeColourAndWeight) {
  struct Row {
    const wchar_t* lwt;
    int weight;
  } rows[] = {{L"0.25 mm", 25}, {L"1.00MM", 100}, {L"BYLAYER", -1}, {L"default", -3}};
  for (const Row& r : rows) {
    SCOPED_TRACE(tvx_to_utf8(r.lwt));
    // An existing layer would be found and kept with its old weight, so each row needs a new
    // drawing.
    tvx_doc_new();
    SetElement(106, L"Lwt", r.lwt);
    EXPECT_EQ(Tvx_CreateElementLayer(106), 1);
    AcDbObjectId layerId, phas;
    ASSERT_TRUE(HasLayer(L"PHANTOM_L", &layerId));
    ASSERT_TRUE(HasLinetype(L"PHAS"));
    Tvx_GetLinetypeId(L"PHAS", &phas);
    AcDbLayerTableRecord* layer = nullptr;
    ASSERT_EQ(acdbOpenObject(layer, layerId, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(layer->linetypeObjectId(), phas);
    EXPECT_EQ(layer->color().colorIndex(), 5);
    EXPECT_EQ(layer->lineWeight(), static_cast<AcDb::LineWeight>(r.weight));
    layer->close();
  }
}

TEST_F(ElementLayerTest, UnspecifiedWeightOrMissingLinetypeMakesNoLayer) {
  SetElement(106, L"Lwt", L"(無指定)");
  // The unspecified weight stops the layer from being made, although its name, colour and line
  // type are all usable.
  EXPECT_EQ(Tvx_CreateElementLayer(106), 0);
  EXPECT_FALSE(HasLayer(L"PHANTOM_L"));
  AcDbObjectId none;
  EXPECT_TRUE(Tvx_GetElementLayerId(&none, 106).isNull());

  // The same layer made otherwise is found.
  SetElement(106, L"Lwt", L"0.25 mm");
  EXPECT_EQ(Tvx_CreateElementLayer(106), 1);
  SetElement(106, L"Lwt", L"(無指定)");
  // This time the layer exists and is found before the weight matters, so the same setting gives
  // 1.
  EXPECT_EQ(Tvx_CreateElementLayer(106), 1);

  SetElement(107, L"Lay", L"GHOST");
  SetElement(107, L"Lln", L"NOSUCH");
  SetElement(107, L"Lfn", L"TEST");
  // NOSUCH is not in TEST.LIN, so the line type cannot be loaded and no layer is made.
  EXPECT_EQ(Tvx_CreateElementLayer(107), 0);
  EXPECT_FALSE(HasLayer(L"GHOST"));
}

TEST_F(ElementLayerTest, LayerIdCreatesOnDemand) {
  AcDbObjectId id;
  // The id is returned and also written to the first argument. The layer is created by this call,
  // and the second call finds the same one.
  AcDbObjectId result = Tvx_GetElementLayerId(&id, 106);
  AcDbObjectId layerId;
  ASSERT_TRUE(HasLayer(L"PHANTOM_L", &layerId));
  EXPECT_EQ(result, layerId);
  EXPECT_EQ(id, layerId);
  EXPECT_EQ(Tvx_GetElementLayerId(&id, 106), layerId);
  // An element without a layer has none.
  EXPECT_TRUE(Tvx_GetElementLayerId(&id, 0).isNull());
  // The variable held the id of the other layer before, so a null here shows that the output is
  // cleared.
  EXPECT_TRUE(id.isNull());
}

// One entity highlighted and unhighlighted as a whole; an erased one cannot be opened.
TEST_F(DraftingTest, HighlightObjectAndSymbolTableLookup) {
  AcDbObjectId line = AddLine();
  // The entity is opened and closed within the lambda, so that it is free when Tvx_HighlightObject
  // opens it.
  auto highlighted = [&] {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, line, AcDb::kForRead) != Acad::eOk) return false;
    const bool on = e->tvxIsHighlighted();
    e->close();
    return on;
  };
  EXPECT_EQ(Tvx_HighlightObject(line, 1), 1);
  EXPECT_TRUE(highlighted());
  EXPECT_EQ(Tvx_HighlightObject(line, 0), 1);
  EXPECT_FALSE(highlighted());
  EXPECT_EQ(Tvx_HighlightObject(AcDbObjectId::kNull, 1), 0);

  AcDbLayerTable* layers = nullptr;
  ASSERT_EQ(acdbHostApplicationServices()->workingDatabase()->getLayerTable(layers, AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(Tvx_SymbolTableHas(layers, L"0"));
  EXPECT_FALSE(Tvx_SymbolTableHas(layers, L"NOSUCH"));
  // A null name is answered with false. The table is opened and closed by the caller, and the
  // lookup leaves it open.
  EXPECT_FALSE(Tvx_SymbolTableHas(layers, nullptr));
  layers->close();
}

}  // namespace
}  // namespace draftingtest
