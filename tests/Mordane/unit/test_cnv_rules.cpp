// The condition set of one rule: the decision of its property filters, the match of each filter,
// the kinds of the object sections and the collection of block references and their contents.
#include <gtest/gtest.h>

#include <set>

#include "cnv_fixture.h"
#include "cnv_rules.h"

namespace {

using cnvtest::AddBlock;
using cnvtest::AddMText;
using cnvtest::AddReference;
using cnvtest::AddText;

// The tests collect entities into a CConvFilter, set its kind and its keys, call ApplyFilters and
// look at what is left in m_aObjects. Most of them give each entity a layer of its own, so the
// layer names tell which entities were kept.
class CnvRules : public cnvtest::Drawing {};

// A set ignores order and merges equal names, so an entity collected twice would not show here;
// the block test counts objects for that reason.
std::set<std::wstring> Layers(const CConvFilter& f) {
  std::set<std::wstring> out;
  for (INT_PTR i = 0; i < f.m_aObjects.GetSize(); ++i) out.insert(static_cast<LPCTSTR>(f.m_aObjects[i].m_strLayer));
  return out;
}

// Collects the ids without opening the entities. The iterator belongs to the caller and is deleted
// before the space it walks is closed.
std::vector<AcDbObjectId> ModelSpace() {
  std::vector<AcDbObjectId> ids;
  AcDbBlockTableRecord* ms = nullptr;
  acdbOpenObject(ms, cnvtest::Db()->modelSpaceId(), AcDb::kForRead);
  AcDbBlockTableRecordIterator* it = nullptr;
  ms->newIterator(it);
  for (; !it->done(); it->step()) {
    AcDbObjectId id;
    it->getEntityId(id);
    ids.push_back(id);
  }
  delete it;
  ms->close();
  return ids;
}

// A flag of 1 stands for an "=" condition and 0 for a negated one.
struct Key {
  const wchar_t* text;
  BYTE flag;
};

TEST_F(CnvRules, FirstMatchingKeyDecidesAndNegatedKeysComeFirst) {
  std::vector<AcDbObjectId> ids;
  for (const wchar_t* l : {L"ABC", L"A12", L"B1", L"XYZ"}) ids.push_back(AddText(l));
  struct Row {
    std::vector<Key> keys;
    std::set<std::wstring> kept;
  } rows[] = {
      {{}, {L"ABC", L"A12", L"B1", L"XYZ"}},
      {{{L"A*", 1}}, {L"ABC", L"A12"}},
      {{{L"a*", 1}}, {L"ABC", L"A12"}},  // layer names match without case
      {{{L"A*", 0}}, {L"B1", L"XYZ"}},
      {{{L"A*", 1}, {L"A12", 0}}, {L"ABC"}},  // the negated key excludes though "=" matches too
      {{{L"A*", 0}, {L"B*", 0}}, {L"XYZ"}},   // only negated keys: what matches none stays
      {{{L"A*", 1}, {L"B*", 1}}, {L"ABC", L"A12", L"B1"}},
  };
  for (const Row& r : rows) {
    // Each row needs a new filter, because ApplyFilters removes the rejected objects from its list
    // for good.
    CConvFilter f;
    f.m_nKind = 0;
    for (const AcDbObjectId& id : ids) f.CollectEntity(id, true);
    CDataKeyArray keys;
    for (const Key& k : r.keys) keys.AddTextKey(k.text, k.flag, false);
    // In the fifth row the "=" key is added first and A12 matches both keys. It is still excluded,
    // so the negated key is tried first whatever its place in the list.
    CopyKeys(keys, f.m_aLayer);
    f.ApplyFilters();
    EXPECT_EQ(Layers(f), r.kept) << r.keys.size();
  }
}

TEST_F(CnvRules, NumberFiltersMatchHeightAngleAndWidthToTheTextsPrecision) {
  const double pi = 3.141592653589793;
  AddText(L"H304", 3.04);
  AddText(L"H306", 3.06);
  // Stored as minus a quarter turn, this must match the condition 270, so angles are folded into
  // one turn and turned into degrees before they are compared.
  AddText(L"R270", 2.5, -pi / 2);
  AddMText(L"M", 3.04);
  struct Row {
    // A pointer to member selects the key list of the filter, so one loop can test height, angle
    // and width.
    CDataKeyArray CConvFilter::*list;
    const wchar_t* value;
    std::set<std::wstring> kept;
  } rows[] = {
      {&CConvFilter::m_aHeight, L"3", {L"H304", L"M"}},
      {&CConvFilter::m_aHeight, L"3.0", {L"H304", L"M"}},
      {&CConvFilter::m_aHeight, L"3.00", {}},
      {&CConvFilter::m_aAngle, L"270", {L"R270"}},
      {&CConvFilter::m_aWidth, L"1", {L"H304", L"H306", L"R270"}},  // multiline texts have no width
  };
  for (const Row& r : rows) {
    CConvFilter f;
    f.m_nKind = 0;
    for (const AcDbObjectId& id : ModelSpace()) f.CollectEntity(id, true);
    (f.*r.list).AddTextKey(r.value, 1, false);
    f.ApplyFilters();
    EXPECT_EQ(Layers(f), r.kept) << r.value;
  }
}

TEST_F(CnvRules, StyleOfAMissingNameNeverMatches) {
  const AcDbObjectId id = AddText(L"T");
  for (BYTE flag : {BYTE(1), BYTE(0)}) {
    CConvFilter f;
    f.m_nKind = 0;
    f.CollectEntity(id, true);
    CDataKeyArray names;
    names.AddTextKey(L"NOSUCHSTYLE", flag, false);
    f.ResolveStyleKeys(names);
    f.ApplyFilters();
    // The unknown name must still count as a key. With "=" nothing can match it and the text is
    // removed; were the key dropped, the list would be empty and keep everything, as in the first
    // row of the layer test. Negated, it excludes nothing and the text stays.
    EXPECT_EQ(f.m_aObjects.GetSize(), flag == 1 ? 0 : 1) << int(flag);
  }
}

TEST_F(CnvRules, BlockHandlingCollectsReferencesContentsOrBothEachEntityOnce) {
  const AcDbObjectId inner = AddBlock(L"INNER");
  AddText(L"IN_TEXT", 2.5, 0, L"I", inner);
  const AcDbObjectId outer = AddBlock(L"OUTER");
  AddText(L"OUT_TEXT", 2.5, 0, L"O", outer);
  // OUTER holds a text and a reference to INNER, so reaching IN_TEXT takes two levels of descent.
  AddReference(inner, outer);
  AddReference(outer);
  AddReference(outer);  // the same contents reached twice
  struct Row {
    int mode;
    int references, texts;
  } rows[] = {{0, 2, 0}, {1, 0, 2}, {2, 2, 2}};
  for (const Row& r : rows) {
    CConvFilter f;
    f.CollectBlockReferences(r.mode);
    int refs = 0, texts = 0;
    for (INT_PTR i = 0; i < f.m_aObjects.GetSize(); ++i) {
      AcDbEntity* e = nullptr;
      ASSERT_EQ(acdbOpenAcDbEntity(e, f.m_aObjects[i].m_id, AcDb::kForRead), Acad::eOk);
      // The cast gives null for an entity of another class, which makes it a test of the type.
      if (AcDbBlockReference::cast(e)) ++refs;
      if (AcDbText::cast(e)) ++texts;
      e->close();
    }
    EXPECT_EQ(refs, r.references) << r.mode;
    EXPECT_EQ(texts, r.texts) << r.mode;
  }
}

TEST_F(CnvRules, KindsKeepTheirSectionsObjects) {
  AddText(L"TXT");
  AddMText(L"MTX", 2.0);
  cnvtest::AddDimension(L"DIM");
  cnvtest::Append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
  struct Row {
    int kind;
    std::set<std::wstring> kept;
  } rows[] = {{0, {L"TXT", L"MTX"}}, {1, {L"DIM"}}, {2, {}}, {3, {L"0"}}, {256, {}}};
  for (const Row& r : rows) {
    CConvFilter f;
    for (const AcDbObjectId& id : ModelSpace()) f.CollectEntity(id, true);
    // Set after collecting: the entities are gathered whatever their type, and the kind is applied
    // only by ApplyFilters.
    f.m_nKind = r.kind;
    f.ApplyFilters();
    EXPECT_EQ(Layers(f), r.kept) << r.kind;
  }
}

TEST_F(CnvRules, NegatedKeysMoveToTheFront) {
  CDataKeyArray keys;
  for (const Key& k : {Key{L"a", 1}, Key{L"b", 0}, Key{L"c", 1}, Key{L"d", 0}}) keys.AddTextKey(k.text, k.flag, false);
  keys.PutNegatedFirst();
  std::wstring order;
  for (INT_PTR i = 0; i < keys.GetSize(); ++i) order += static_cast<LPCTSTR>(keys[i].m_strKey);
  // Each negated key is moved to the very front in turn, so b and d end up in reverse order, while
  // a and c keep theirs.
  EXPECT_EQ(order, L"dbac");
}

TEST_F(CnvRules, MatchListsReadAtMostTwoHundredCaseSensitivePatterns) {
  std::wstring text = L"*** mojilist ***\n";
  // Writes E0? to E249?, of which the first 200, up to E199?, are kept. E220x could only match the
  // dropped E220?, so it must fail.
  for (int i = 0; i < 250; ++i) text += L"E" + std::to_wstring(i) + L"?\n";
  const std::string path = cnvtest::WriteRuleFile(tvxtest::SandboxDir() + "/A.LIST", text);
  CDataKey key;
  ASSERT_TRUE(ReadMatchList(cnvtest::W(path), key.m_aPatterns, key.m_nPatterns, false));
  EXPECT_EQ(key.m_nPatterns, 200);
  EXPECT_TRUE(key.MatchesText(L"E7x"));
  EXPECT_FALSE(key.MatchesText(L"e7x"));
  EXPECT_FALSE(key.MatchesText(L"E220x"));
  const std::string bad = cnvtest::WriteRuleFile(tvxtest::SandboxDir() + "/B.LIST", L"LIST\nx\n");
  CDataKey other;
  EXPECT_FALSE(ReadMatchList(cnvtest::W(bad), other.m_aPatterns, other.m_nPatterns, false));
  // A refused file leaves the count at 0, so the key holds no patterns from it.
  EXPECT_EQ(other.m_nPatterns, 0);
  EXPECT_FALSE(ReadMatchList(L"/no/such/file.LIST", other.m_aPatterns, other.m_nPatterns, false));
}

TEST_F(CnvRules, TablesFindNamesAndTheCfgFolderSitsBesideTheGuiModule) {
  EXPECT_EQ(FindDimVarRow(L"dimasz"), FindDimVarRow(L"DIMASZ"));
  // DIMADEC and DIMZIN are the first and last rows, which checks both ends of the search. An
  // unknown name gives -1, so the result has to be checked before it is used as a row index.
  EXPECT_EQ(FindDimVarRow(L"DIMADEC"), 0);
  EXPECT_EQ(FindDimVarRow(L"DIMZIN"), kCnvDimVarCount - 1);
  EXPECT_EQ(FindDimVarRow(L"DIMFOO"), -1);
  // Type 2 marks a variable that holds a text, here a block name, and type 1 one that holds a real
  // number.
  EXPECT_EQ(CnvDimVarRow(FindDimVarRow(L"DIMBLK")).type, 2);
  EXPECT_EQ(CnvDimVarRow(FindDimVarRow(L"DIMSCALE")).type, 1);
  EXPECT_EQ(CnvRuleKeyIndex(L"文字一致のリスト"), 9);
  EXPECT_STREQ(CnvSectionName(6), L"画層の色･線種");
  EXPECT_STREQ(CnvArrowRow(7).block, L"_OPEN");
  const CString cfg = GetConvCfgFolder();
  ASSERT_FALSE(cfg.IsEmpty());
  // The folder ends with a backslash, so a file name can be appended directly, and the whole path
  // is in capitals.
  EXPECT_EQ(cfg.Right(4), CString(L"CFG\\"));
  CString upper = cfg;
  upper.MakeUpper();
  EXPECT_EQ(cfg, upper);
}

}  // namespace
