// Drawings other programs write: comments, early-ended headers, files without tables or handles
// (R12), text in the drawing's code page, names where handles belong, and kinds the platform does
// not model, which are kept as their groups and written back unchanged.
#include "db/dxffile.h"
#include "db_fixture.h"

namespace {
// A DXF text from (code, value) pairs.
std::string dxf(const std::vector<std::pair<int, std::string>>& groups) {
  std::string s;
  for (const auto& [c, v] : groups) s += std::to_string(c) + "\r\n" + v + "\r\n";
  return s;
}
using G = std::vector<std::pair<int, std::string>>;
G section(const char* name, const G& body) {
  G g{{0, "SECTION"}, {2, name}};
  g.insert(g.end(), body.begin(), body.end());
  g.push_back({0, "ENDSEC"});
  return g;
}
G join(std::initializer_list<G> parts) {
  G g;
  for (const auto& p : parts) g.insert(g.end(), p.begin(), p.end());
  return g;
}
G header(const char* version, const char* codePage = nullptr) {
  G h{{9, "$ACADVER"}, {1, version}};
  if (codePage) h.insert(h.end(), {{9, "$DWGCODEPAGE"}, {3, codePage}});
  return section("HEADER", h);
}
G text(const std::string& s) {
  return {{0, "TEXT"}, {8, "0"}, {10, "1"}, {20, "2"}, {30, "0"}, {40, "2.5"}, {1, s}};
}
const G kEof{{0, "EOF"}};

AcDbEntity* firstIn(AcDbDatabase* db, const wchar_t* block) {
  AcDbBlockTable* bt = nullptr;
  if (db->getBlockTable(bt, AcDb::kForRead) != Acad::eOk) return nullptr;
  AcDbBlockTableRecord* rec = nullptr;
  Acad::ErrorStatus es = bt->getAt(block, rec, AcDb::kForRead);
  bt->close();
  if (es != Acad::eOk) return nullptr;
  AcDbBlockTableRecordIterator* it = nullptr;
  rec->newIterator(it);
  AcDbEntity* e = nullptr;
  if (!it->done()) it->getEntity(e, AcDb::kForRead);
  delete it;
  rec->close();
  return e;
}
std::wstring firstText(AcDbDatabase* db) {
  auto* t = AcDbText::cast(firstIn(db, ACDB_MODEL_SPACE));
  if (!t) return L"<none>";
  ACHAR* s = t->textString();
  std::wstring r = s;
  acutDelString(s);
  t->close();
  return r;
}

class DxfForeignTest : public DbTest {};

TEST_F(DxfForeignTest, TolerantWhereOtherReadersAre) {
  struct Case {
    const char* name;
    std::string text;
    std::wstring firstText;  // the first entity of model space is a TEXT that reads so
  };
  const Case cases[] = {
      {"comments anywhere", "999\r\nwritten by hand\r\n" + dxf(join({header("AC1015"), section("ENTITIES", join({{{999, "a comment"}}, text("A")})), kEof})), L"A"},
      {"header ended early", dxf(join({{{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1015"}, {0, "ENDSEC"}, {9, "$LTSCALE"}, {40, "2.5"}, {0, "ENDSEC"}}, section("ENTITIES", text("B")), kEof})), L"B"},
      {"entities only", dxf(join({section("ENTITIES", text("C")), kEof})), L"C"},
      {"code page 1252", dxf(join({header("AC1015", "ANSI_1252"), section("ENTITIES", text("45\xB0 \xB1" "0.1")), kEof})), L"45\u00B0 \u00B10.1"},
      {"code page 932", dxf(join({header("AC1018", "ANSI_932"), section("ENTITIES", text("\x90\x7D\x96\xCA")), kEof})), L"\u56F3\u9762"},
      {"unicode escapes", dxf(join({header("AC1015"), section("ENTITIES", text("\\U+56F3\\M+196CA")), kEof})), L"\u56F3\u9762"},
      // The caret notation: "^ " is a caret, "^I" a control character, a caret before anything
      // else (a stack other writers leave as it is, a caret last) itself.
      {"carets", dxf(join({header("AC1032"), section("ENTITIES", text("a^ b^Ic\\S+0.1^-0.2;^j^")), kEof})),
       L"a^b\tc\\S+0.1^-0.2;^j^"},
      {"text of a newer version that is not UTF-8", dxf(join({header("AC1032"), section("ENTITIES", text("\xB0")), kEof})), L"\u00B0"},
  };
  for (const auto& c : cases) {
    std::wstring err;
    ASSERT_EQ(tvxReadDxf(db, c.text, err), Acad::eOk) << c.name << ": " << std::string(err.begin(), err.end());
    EXPECT_EQ(firstText(db), c.firstText) << c.name;
  }
  TvxDxfItem ltscale;
  ASSERT_TRUE(db->tvxGetHeaderVar(L"$LTSCALE", ltscale));
}

TEST_F(DxfForeignTest, R12BlocksGetRecordsAndHandles) {
  std::string r12 = dxf(join({header("AC1009"),
                              section("TABLES", {{0, "TABLE"}, {2, "LAYER"}, {70, "1"}, {0, "LAYER"}, {2, "WALLS"},
                                                 {70, "0"}, {62, "1"}, {6, "CONTINUOUS"}, {0, "ENDTAB"}}),
                              section("BLOCKS", {{0, "BLOCK"}, {8, "0"}, {2, "$MODEL_SPACE"}, {70, "0"}, {10, "0"}, {20, "0"}, {30, "0"},
                                                 {0, "ENDBLK"}, {8, "0"},
                                                 {0, "BLOCK"}, {8, "0"}, {2, "DOOR"}, {70, "0"}, {10, "0"}, {20, "0"}, {30, "0"},
                                                 {0, "LINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "0"}, {11, "1"}, {21, "0"}, {31, "0"},
                                                 {0, "ENDBLK"}, {8, "0"}}),
                              section("ENTITIES", {{0, "INSERT"}, {8, "WALLS"}, {2, "DOOR"}, {10, "5"}, {20, "5"}, {30, "0"}}),
                              kEof}));
  std::wstring err;
  ASSERT_EQ(tvxReadDxf(db, r12, err), Acad::eOk) << std::string(err.begin(), err.end());
  auto* ref = AcDbBlockReference::cast(firstIn(db, ACDB_MODEL_SPACE));
  ASSERT_NE(ref, nullptr);
  AcDbObjectId door = ref->blockTableRecord();
  EXPECT_FALSE(ref->objectId().handle().isNull());
  ref->close();
  auto* line = AcDbLine::cast(firstIn(db, L"DOOR"));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->ownerId(), door);
  EXPECT_NE(line->objectId().handle(), door.handle());
  line->close();
  // Saved and read again, the block and its reference stay linked.
  AcDbDatabase again(false, true);
  ASSERT_EQ(tvxReadDxf(&again, tvxWriteDxf(db), err), Acad::eOk) << std::string(err.begin(), err.end());
  EXPECT_NE(AcDbLine::cast(firstIn(&again, L"DOOR")), nullptr);
}

// A kind the platform does not model keeps every group, in order, with its references.
TEST_F(DxfForeignTest, UnknownKindsAreKeptAsTheirGroups) {
  std::string good = tvxWriteDxf(db);
  G widget{{0, "WIDGET"}, {5, "A000"}, {330, "0"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbWidget"},
           {70, "5"}, {10, "1.5"}, {20, "2.5"}, {30, "0.0"}, {1, "keep me"}, {340, "B000"}, {1001, "ACAD"}, {1000, "x"}};
  G gadget{{0, "GADGET"}, {5, "B000"}, {102, "{ACAD_REACTORS"}, {330, "A000"}, {102, "}"}, {330, "0"}, {100, "AcDbGadget"}, {90, "7"}, {300, "text"}};
  std::string w = dxf(widget), g = dxf(gadget);
  std::string text = good;
  text.insert(text.find("ENDSEC", text.find("ENTITIES")) - 5, w);
  text.insert(text.rfind("ENDSEC") - 5, g);
  std::wstring err;
  ASSERT_EQ(tvxReadDxf(db, text, err), Acad::eOk) << std::string(err.begin(), err.end());
  AcDbEntity* e = firstIn(db, ACDB_MODEL_SPACE);
  ASSERT_NE(e, nullptr);
  EXPECT_STREQ(tvxDxfNameOf(e), L"WIDGET");
  ads_name n;
  acdbGetAdsName(n, e->objectId());
  e->close();
  resbuf* list = acdbEntGet(n);
  ASSERT_NE(list, nullptr);
  EXPECT_STREQ(list->rbnext->resval.rstring, L"WIDGET");
  acutRelRb(list);
  std::string saved = tvxWriteDxf(db);
  auto groupsOf = [](const std::string& s) {
    size_t b = s.find("100\r\nAcDbWidget"), e = s.find("  0\r\n", b);
    return s.substr(b, e - b);
  };
  auto norm = [](std::string s) {
    std::string o;
    for (size_t i = 0; i < s.size(); ++i)
      if (s[i] != ' ') o += s[i];
    return o;
  };
  EXPECT_EQ(norm(groupsOf(saved)), norm(groupsOf(w + "  0\r\n")));
  EXPECT_NE(saved.find("GADGET\r\n  5\r\nB000\r\n102\r\n{ACAD_REACTORS\r\n330\r\nA000"), std::string::npos);
  EXPECT_NE(norm(saved).find("100\r\nAcDbGadget\r\n90\r\n7\r\n300\r\ntext\r\n"), std::string::npos);
}

// Versions before R2007 are read in their code page: a character the drawing's page has goes as its
// byte there, one it lacks as "\U+XXXX"; a Japanese drawing (ANSI_932) has its characters as the
// page's bytes, as the host writes them. Reading back gives the same text.
TEST_F(DxfForeignTest, OlderVersionsWriteTextInTheDrawingsCodePage) {
  // R12 has no escapes: its texts give the degree, plus-minus and diameter signs as their control
  // codes, and a character the page lacks as a question mark.
  const struct {
    const char* page;
    const wchar_t* text;
    AcDb::AcDbDwgVersion version;
    const char* written;
    const wchar_t* readBack;
  } cases[] = {
      {"ANSI_1252", L"45\u00B0 \u00E9\u00DF\u20AC \u2300", AcDb::kDHL_AC1015, "45\xB0 \xE9\xDF\x80 \\U+2300",
       L"45\u00B0 \u00E9\u00DF\u20AC \u2300"},
      {"ANSI_1252", L"45\u00B0 \u00E9\u00DF\u20AC \u2300 \u00B1", AcDb::kDHL_AC1009, "45%%d \xE9\xDF\x80 %%c %%p",
       L"45%%d \u00E9\u00DF\u20AC %%c %%p"},
      {"ANSI_1251", L"\u0416 \u00E9", AcDb::kDHL_AC1015, "\xC6 \\U+00E9", L"\u0416 \u00E9"},
      {"ANSI_1251", L"\u0416 \u00E9", AcDb::kDHL_AC1009, "\xC6 ?", L"\u0416 ?"},
  };
  for (const auto& c : cases) {
    AcDb::AcDbDwgVersion version = c.version;
    {
      SCOPED_TRACE(std::string(c.page) + " " + std::to_string(version));
      AcDbDatabase plain(true, true);
      ASSERT_EQ(plain.tvxSetHeaderVar(L"$DWGCODEPAGE", TvxDxfItem::S(3, std::wstring(c.page, c.page + std::strlen(c.page)))),
                Acad::eOk);
      AcDbBlockTableRecord* ms = nullptr;
      ASSERT_EQ(acdbOpenObject(ms, plain.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
      auto* t = new AcDbText(AcGePoint3d(0, 0, 0), c.text, AcDbObjectId(), 2.5, 0);
      AcDbObjectId id;
      ASSERT_EQ(ms->appendAcDbEntity(id, t), Acad::eOk);
      t->close();
      ms->close();
      std::string older = tvxWriteDxf(&plain, version);
      EXPECT_NE(older.find(c.page), std::string::npos);
      EXPECT_NE(older.find(std::string("\r\n") + c.written + "\r\n"), std::string::npos);
      AcDbDatabase again(false, true);
      std::wstring err;
      ASSERT_EQ(tvxReadDxf(&again, older, err), Acad::eOk);
      EXPECT_EQ(firstText(&again), c.readBack);
    }
  }
  add(new AcDbText(AcGePoint3d(0, 0, 0), L"\u56F3\u9762 45\u00B0", AcDbObjectId(), 2.5, 0));
  for (AcDb::AcDbDwgVersion version : {AcDb::kDHL_AC1015, AcDb::kDHL_AC1009}) {
    std::string older = tvxWriteDxf(db, version);
    EXPECT_NE(older.find("ANSI_932"), std::string::npos) << version;
    EXPECT_NE(older.find("\x90\x7D\x96\xCA 45"), std::string::npos) << version;
    EXPECT_EQ(older.find("\\U+56F3"), std::string::npos) << version;
    AcDbDatabase again(false, true);
    std::wstring err;
    ASSERT_EQ(tvxReadDxf(&again, older, err), Acad::eOk);
    EXPECT_EQ(firstText(&again), version == AcDb::kDHL_AC1009 ? L"\u56F3\u9762 45%%d" : L"\u56F3\u9762 45\u00B0")
        << version;
  }
}

TEST_F(DxfForeignTest, NamesWhereHandlesBelongResolveByName) {
  std::string good = tvxWriteDxf(db);
  // The dimension style's text style given by name.
  size_t at = good.find("AcDbDimStyleTableRecord");
  ASSERT_NE(at, std::string::npos);
  std::string text = good;
  size_t endOfName = text.find("\r\n", text.find("\r\n  2\r\n", at) + 7);
  text.insert(endOfName + 2, "340\r\nStandard\r\n");
  std::wstring err;
  ASSERT_EQ(tvxReadDxf(db, text, err), Acad::eOk) << std::string(err.begin(), err.end());
  EXPECT_EQ(tvxWriteDxf(db).find("340\r\nStandard"), std::string::npos);
}

TEST_F(DxfForeignTest, AnOpenAndSaveKeepsTheHandleSeed) {
  add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0)));
  std::string first = tvxWriteDxf(db);
  AcDbDatabase again(false, true);
  std::wstring err;
  ASSERT_EQ(tvxReadDxf(&again, first, err), Acad::eOk);
  auto seed = [](const std::string& s) {
    size_t p = s.find("$HANDSEED\r\n  5\r\n") + 16;
    return s.substr(p, s.find("\r\n", p) - p);
  };
  EXPECT_EQ(seed(tvxWriteDxf(&again)), seed(first));
}

// The value of the first group `code` after `from` in a DXF text, and its place.
size_t valueAt(const std::string& text, const std::string& from, int code) {
  std::string c = std::to_string(code);
  std::string key = "\r\n" + std::string(3 - std::min<size_t>(3, c.size()), ' ') + c + "\r\n";
  size_t at = text.find(key, text.find(from));
  return at == std::string::npos ? at : at + key.size();
}
std::string valueOf(const std::string& text, const std::string& from, int code) {
  size_t at = valueAt(text, from, code);
  return at == std::string::npos ? "" : text.substr(at, text.find("\r\n", at) - at);
}
void setValue(std::string& text, const std::string& from, int code, const std::string& value) {
  size_t at = valueAt(text, from, code);
  ASSERT_NE(at, std::string::npos) << code;
  text.replace(at, text.find("\r\n", at) - at, value);
}

// Another program's dimension keeps the text position and measurement it stored, until it is laid
// out again.
TEST_F(DxfForeignTest, ForeignDimensionKeepsItsTextPositionAndMeasurement) {
  add(new AcDbRotatedDimension(0, AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), AcGePoint3d(5, 5, 0), L"", AcDbObjectId()));
  std::string text = tvxWriteDxf(db);
  setValue(text, "AcDbDimension", 11, "4.25");
  setValue(text, "AcDbDimension", 42, "10.004");
  std::wstring err;
  ASSERT_EQ(tvxReadDxf(db, text, err), Acad::eOk) << std::string(err.begin(), err.end());
  std::string saved = tvxWriteDxf(db);
  EXPECT_EQ(valueOf(saved, "AcDbDimension", 11), "4.25");
  EXPECT_EQ(valueOf(saved, "AcDbDimension", 42), "10.004");

  auto* d = AcDbDimension::cast(firstIn(db, ACDB_MODEL_SPACE));
  ASSERT_NE(d, nullptr);
  d->upgradeOpen();
  ASSERT_EQ(d->recomputeDimBlock(), Acad::eOk);
  d->close();
  saved = tvxWriteDxf(db);
  EXPECT_NE(valueOf(saved, "AcDbDimension", 11), "4.25");
  EXPECT_EQ(valueOf(saved, "AcDbDimension", 42), "10.0");
}

// Header variables the system does not know are written back as the file had them.
TEST_F(DxfForeignTest, UnknownHeaderVariablesAreKept) {
  std::string text = tvxWriteDxf(db);
  text.insert(text.find("  9\r\n$HANDSEED"), "  9\r\n$TVXFUTUREVAR\r\n 70\r\n     3\r\n  9\r\n$TVXFUTUREPT\r\n 10\r\n1.5\r\n 20\r\n2.5\r\n 30\r\n0.0\r\n");
  std::wstring err;
  ASSERT_EQ(tvxReadDxf(db, text, err), Acad::eOk) << std::string(err.begin(), err.end());
  std::string saved = tvxWriteDxf(db);
  EXPECT_EQ(valueOf(saved, "$TVXFUTUREVAR", 70), "3");
  EXPECT_EQ(valueOf(saved, "$TVXFUTUREPT", 20), "2.5");
  EXPECT_LT(saved.find("$TVXFUTUREPT"), saved.find("ENDSEC"));
  // A new drawing does not inherit them.
  AcDbDatabase fresh(true, true);
  EXPECT_EQ(tvxWriteDxf(&fresh).find("$TVXFUTUREVAR"), std::string::npos);
}
}  // namespace

namespace {
// A group that one subclass of a kind models and another does not stays in the subclass the file
// put it in: 71 of "AcDbAttributeDefinition" (the attribute's line kind in newer files) is not the
// text's generation flag of "AcDbText".
TEST_F(DxfForeignTest, GroupsStayInTheirSubclass) {
  G attdef{{0, "ATTDEF"}, {5, "A0"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbText"}, {10, "1"}, {20, "2"}, {30, "0"},
           {40, "2.5"}, {1, "v"}, {100, "AcDbAttributeDefinition"}, {280, "0"}, {3, "prompt"}, {2, "TAG"}, {70, "0"},
           {71, "2"}, {72, "0"}};
  std::string text = dxf(join({header("AC1032"), section("ENTITIES", attdef), kEof}));
  std::wstring err;
  ASSERT_EQ(tvxReadDxf(db, text, err), Acad::eOk) << std::string(err.begin(), err.end());
  auto* a = AcDbAttributeDefinition::cast(firstIn(db, ACDB_MODEL_SPACE));
  ASSERT_NE(a, nullptr);
  EXPECT_FALSE(a->isMirroredInX());
  a->close();
  std::string saved = tvxWriteDxf(db);
  EXPECT_EQ(valueOf(saved, "AcDbText", 71), "0");
  EXPECT_EQ(valueOf(saved, "AcDbAttributeDefinition", 71), "2");
}

// An external reference's block keeps the file it refers to (group 1 of its BLOCK).
TEST_F(DxfForeignTest, ExternalReferenceKeepsItsFile) {
  std::string file = dxf(join({header("AC1015"),
                               section("BLOCKS", {{0, "BLOCK"}, {8, "0"}, {2, "EXT"}, {70, "4"}, {10, "0"}, {20, "0"}, {30, "0"},
                                                  {3, "EXT"}, {1, "C:/drawings/ext.dwg"}, {0, "ENDBLK"}, {8, "0"}}),
                               section("ENTITIES", {{0, "INSERT"}, {8, "0"}, {2, "EXT"}, {10, "0"}, {20, "0"}, {30, "0"}}),
                               kEof}));
  std::wstring err;
  ASSERT_EQ(tvxReadDxf(db, file, err), Acad::eOk) << std::string(err.begin(), err.end());
  for (int round = 0; round < 2; ++round) {
    std::string saved = tvxWriteDxf(db);
    EXPECT_EQ(valueOf(saved, "AcDbBlockBegin\r\n  2\r\nEXT", 1), "C:/drawings/ext.dwg") << round;
    ASSERT_EQ(tvxReadDxf(db, saved, err), Acad::eOk) << std::string(err.begin(), err.end());
  }
  // Another drawing read into the same database does not inherit it.
  ASSERT_EQ(tvxReadDxf(db, dxf(join({header("AC1015"), section("ENTITIES", text("x")), kEof})), err), Acad::eOk);
  EXPECT_EQ(tvxWriteDxf(db).find("drawings"), std::string::npos);
}

// A copy of another program's entity (COPY, an insert of its drawing) keeps the groups the
// platform does not model: a kept kind would otherwise be written as an empty record.
TEST_F(DxfForeignTest, CopiesKeepTheGroupsOfTheFile) {
  std::string good = tvxWriteDxf(db);
  std::string widget = dxf({{0, "WIDGET"}, {5, "A000"}, {330, "0"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbWidget"},
                            {70, "5"}, {10, "1.5"}, {20, "2.5"}, {30, "0.0"}, {1, "keep me"}});
  std::string file = good;
  file.insert(file.find("ENDSEC", file.find("ENTITIES")) - 5, widget);
  std::wstring err;
  ASSERT_EQ(tvxReadDxf(db, file, err), Acad::eOk) << std::string(err.begin(), err.end());
  AcDbEntity* e = firstIn(db, ACDB_MODEL_SPACE);
  ASSERT_NE(e, nullptr);
  AcDbObjectIdArray ids;
  ids.append(e->objectId());
  e->close();
  AcDbIdMapping map;
  ASSERT_EQ(db->deepCloneObjects(ids, db->modelSpaceId(), map), Acad::eOk);
  AcDbDatabase other(true, true);
  ASSERT_EQ(other.insert(AcGeMatrix3d::kIdentity, db), Acad::eOk);
  for (AcDbDatabase* d : {db, &other}) {
    std::string saved = tvxWriteDxf(d);
    size_t first = saved.find("keep me");
    ASSERT_NE(first, std::string::npos);
    if (d == db) EXPECT_NE(saved.find("keep me", first + 1), std::string::npos) << "the copy";
  }
}

// A block inserted before the file defines it (R12 files have no block records to declare it),
// or one the file never defines (an empty block is made, as for a layer), keeps the reference.
TEST_F(DxfForeignTest, InsertsOfBlocksDefinedLaterOrNotAtAll) {
  G block = {{0, "BLOCK"}, {8, "0"}, {2, "OUTER"}, {70, "0"}, {10, "0"}, {20, "0"}, {30, "0"},
             {0, "INSERT"}, {8, "0"}, {2, "INNER"}, {10, "1"}, {20, "1"}, {30, "0"},
             {0, "INSERT"}, {8, "0"}, {2, "NOWHERE"}, {10, "2"}, {20, "2"}, {30, "0"},
             {0, "ENDBLK"}, {8, "0"},
             {0, "BLOCK"}, {8, "0"}, {2, "INNER"}, {70, "0"}, {10, "0"}, {20, "0"}, {30, "0"},
             {0, "CIRCLE"}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "0"}, {40, "1"},
             {0, "ENDBLK"}, {8, "0"}};
  std::string file = dxf(join({header("AC1009"), section("BLOCKS", block),
                               section("ENTITIES", {{0, "INSERT"}, {8, "0"}, {2, "OUTER"}, {10, "5"}, {20, "5"}, {30, "0"}}),
                               kEof}));
  std::wstring err;
  ASSERT_EQ(tvxReadDxf(db, file, err), Acad::eOk) << std::string(err.begin(), err.end());
  auto* inner = AcDbBlockReference::cast(firstIn(db, L"OUTER"));
  ASSERT_NE(inner, nullptr);
  AcDbObjectId innerBlock = inner->blockTableRecord();
  inner->close();
  auto* circle = AcDbCircle::cast(firstIn(db, L"INNER"));
  ASSERT_NE(circle, nullptr);
  EXPECT_EQ(circle->ownerId(), innerBlock);
  circle->close();
  std::string saved = tvxWriteDxf(db);
  EXPECT_NE(saved.find("AcDbBlockReference\r\n  2\r\nINNER"), std::string::npos);
  EXPECT_NE(saved.find("AcDbBlockReference\r\n  2\r\nNOWHERE"), std::string::npos);
}

// An entity of another drawing brought in (an insert of the drawing) that points at an object of a
// named dictionary (an image at its definition) brings that object along into the dictionary of
// the same name; an entry of that name already there is used instead.
TEST_F(DxfForeignTest, InsertedEntitiesBringTheNamedObjectsTheyPointAt) {
  std::string good = tvxWriteDxf(db);
  std::string image = dxf({{0, "IMAGE"}, {5, "A000"}, {330, "0"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbRasterImage"},
                           {10, "0"}, {20, "0"}, {30, "0"}, {340, "B000"}});
  size_t objects = good.find("DICTIONARY\r\n  5\r\n", good.find("OBJECTS")) + 17;
  std::string nodHandle = good.substr(objects, good.find("\r\n", objects) - objects);
  std::string defs = dxf({{0, "DICTIONARY"}, {5, "C000"}, {330, nodHandle}, {100, "AcDbDictionary"}, {3, "photo"}, {350, "B000"},
                          {0, "IMAGEDEF"}, {5, "B000"}, {330, "C000"}, {100, "AcDbRasterImageDef"}, {1, "photo.png"}});
  std::string file = good;
  file.insert(file.find("ENDSEC", file.find("ENTITIES")) - 5, image);
  file.insert(file.rfind("ENDSEC") - 5, defs);
  // The named-object dictionary names the image dictionary.
  size_t nod = file.find("AcDbDictionary", file.find("OBJECTS"));
  ASSERT_NE(nod, std::string::npos);
  file.insert(file.find("\r\n", nod) + 2, "  3\r\nACAD_IMAGE_DICT\r\n350\r\nC000\r\n");
  AcDbDatabase src(false, true);
  std::wstring err;
  ASSERT_EQ(tvxReadDxf(&src, file, err), Acad::eOk) << std::string(err.begin(), err.end());
  for (int round = 0; round < 2; ++round) {
    ASSERT_EQ(db->insert(AcGeMatrix3d::kIdentity, &src), Acad::eOk);
    std::string saved = tvxWriteDxf(db);
    size_t def = saved.find("photo.png");
    ASSERT_NE(def, std::string::npos) << round;
    EXPECT_EQ(saved.find("photo.png", def + 1), std::string::npos) << round << ": one definition";
    // Every image points at it.
    std::string defHandle = saved.substr(saved.rfind("  5\r\n", def) + 5);
    defHandle = defHandle.substr(0, defHandle.find("\r\n"));
    size_t at = saved.find("ENTITIES");
    int images = 0;
    while ((at = saved.find("AcDbRasterImage\r\n", at)) != std::string::npos) {
      ++images;
      at += 10;
      EXPECT_EQ(valueOf(saved.substr(at), "", 340), defHandle) << round;
    }
    EXPECT_EQ(images, round + 1);
  }
}

// The drawing of one entity (groups from 0 on) read, its entity transformed, and saved.
std::string transformedAndSaved(AcDbDatabase* db, const G& entity, const AcGeMatrix3d& m) {
  std::wstring err;
  if (tvxReadDxf(db, dxf(join({header("AC1032"), section("ENTITIES", entity), kEof})), err) != Acad::eOk) {
    ADD_FAILURE() << std::string(err.begin(), err.end());
    return "";
  }
  AcDbEntity* e = firstIn(db, ACDB_MODEL_SPACE);
  if (!e) return "";
  e->upgradeOpen();
  EXPECT_EQ(e->transformBy(m), Acad::eOk);
  e->close();
  return tvxWriteDxf(db);
}

// The columns of another program's MTEXT (its embedded object after 101) move and scale with it:
// readers lay the columns out at the object's own insertion point.
TEST_F(DxfForeignTest, MTextColumnsMoveWithTheText) {
  G mtext{{0, "MTEXT"}, {5, "A0"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbMText"}, {10, "100"}, {20, "0"}, {30, "0"},
          {40, "2.5"}, {41, "20"}, {46, "30"}, {71, "1"}, {1, "col one\\Ncol two"},
          {101, "Embedded Object"}, {70, "1"}, {10, "1"}, {20, "0"}, {30, "0"}, {11, "100"}, {21, "0"}, {31, "0"},
          {40, "20"}, {41, "30"}, {42, "42"}, {43, "30"}, {71, "1"}, {72, "2"}, {44, "20"}, {45, "2"}, {73, "0"}, {74, "0"}};
  std::string saved = transformedAndSaved(
      db, mtext, AcGeMatrix3d::scaling(2, AcGePoint3d(100, 0, 0)) * AcGeMatrix3d::translation(AcGeVector3d(0, 50, 0)));
  ASSERT_NE(saved.find("Embedded Object"), std::string::npos);
  std::string embedded = saved.substr(saved.find("Embedded Object"));
  EXPECT_EQ(std::atof(valueOf(embedded, "", 11).c_str()), 100.0);
  EXPECT_EQ(std::atof(valueOf(embedded, "", 21).c_str()), 100.0);
  EXPECT_EQ(std::atof(valueOf(embedded, "", 10).c_str()), 1.0);
  EXPECT_EQ(std::atof(valueOf(embedded, "", 44).c_str()), 40.0);
  EXPECT_EQ(std::atof(valueOf(embedded, "", 45).c_str()), 4.0);
  EXPECT_EQ(std::atoi(valueOf(embedded, "", 72).c_str()), 2);
}

// So do the lines of a multi-line attribute definition (an MTEXT embedded after 101).
TEST_F(DxfForeignTest, MultiLineAttributesMoveWithTheirText) {
  G attdef{{0, "ATTDEF"}, {5, "A0"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbText"}, {10, "10"}, {20, "10"}, {30, "0"},
           {40, "2.5"}, {1, "one"}, {100, "AcDbAttributeDefinition"}, {280, "0"}, {3, "p"}, {2, "TAG"}, {70, "0"},
           {74, "0"}, {71, "2"}, {72, "0"}, {11, "10"}, {21, "10"}, {31, "0"},
           {101, "Embedded Object"}, {10, "10"}, {20, "10"}, {30, "0"}, {40, "2.5"}, {41, "0"}, {46, "0"}, {71, "1"},
           {72, "5"}, {1, "one\\Ptwo"}};
  std::string saved = transformedAndSaved(db, attdef, AcGeMatrix3d::translation(AcGeVector3d(100, 0, 0)));
  ASSERT_NE(saved.find("AcDbAttributeDefinition"), std::string::npos);
  std::string own = saved.substr(saved.find("AcDbAttributeDefinition"));
  EXPECT_EQ(std::atof(valueOf(own, "", 11).c_str()), 110.0);
  EXPECT_EQ(std::atof(valueOf(own, "Embedded Object", 10).c_str()), 110.0);
  EXPECT_EQ(std::atof(valueOf(own, "Embedded Object", 40).c_str()), 2.5);
}
}  // namespace

namespace {
// The groups of a DXF text, and those of the first record after a marker (up to its next 0).
G groupsOf(const std::string& text) {
  G out;
  size_t at = 0;
  auto line = [&]() {
    size_t end = text.find('\n', at);
    std::string l = text.substr(at, end - at);
    at = end == std::string::npos ? text.size() : end + 1;
    if (!l.empty() && l.back() == '\r') l.pop_back();
    return l;
  };
  while (at < text.size()) {
    int code = std::atoi(line().c_str());
    out.push_back({code, line()});
  }
  return out;
}
G recordAfter(const G& all, const std::string& marker, const std::string& name = "") {
  for (size_t k = 0; k < all.size(); ++k) {
    if (all[k].first != 100 || all[k].second != marker) continue;
    G rec;
    for (size_t j = k + 1; j < all.size() && all[j].first != 0; ++j) rec.push_back(all[j]);
    bool named = name.empty();
    for (const auto& g : rec) named |= g.first == 2 && g.second == name;
    if (named) return rec;
  }
  return {};
}
std::vector<std::string> valuesOf(const G& rec, int code) {
  std::vector<std::string> v;
  for (const auto& g : rec)
    if (g.first == code) v.push_back(g.second);
  return v;
}
}  // namespace

// What a file gives the active viewport (snap and grid) and a layout (insertion base, extents, its
// coordinate system) is what the next save writes, each group once; a new drawing has the host's.
TEST_F(DxfForeignTest, ViewportAndLayoutSettingsAreKeptThroughASave) {
  G fresh = groupsOf(tvxWriteDxf(db));
  G vport = recordAfter(fresh, "AcDbViewportTableRecord", "*Active");
  ASSERT_FALSE(vport.empty());
  EXPECT_EQ(valuesOf(vport, 14), std::vector<std::string>{"10.0"});
  EXPECT_EQ(valuesOf(vport, 15), std::vector<std::string>{"10.0"});
  G layout = recordAfter(fresh, "AcDbLayout");
  ASSERT_FALSE(layout.empty());
  EXPECT_EQ(valuesOf(layout, 76), std::vector<std::string>{"1"});
  // The table style's version comes first, before its description.
  G style = recordAfter(fresh, "AcDbTableStyle");
  ASSERT_GE(style.size(), 2u);
  EXPECT_EQ(style[0], (std::pair<int, std::string>{280, "0"}));
  EXPECT_EQ(style[1].first, 3);

  // Another program's values, in every layout and the active viewport.
  G edited;
  std::string in;
  for (const auto& g : fresh) {
    if (g.first == 100) in = g.second;
    std::pair<int, std::string> e = g;
    if (in == "AcDbViewportTableRecord" && (g.first == 14 || g.first == 24)) e.second = "2.5";
    if (in == "AcDbViewportTableRecord" && (g.first == 15 || g.first == 25)) e.second = "5.0";
    if (in == "AcDbViewportTableRecord" && g.first == 13) e.second = "1.0";
    if (in == "AcDbLayout" && g.first == 76) e.second = "0";
    if (in == "AcDbLayout" && g.first == 14) e.second = "-3.0";
    if (in == "AcDbLayout" && g.first == 15) e.second = "400.0";
    if (in == "AcDbLayout" && g.first == 146) e.second = "7.5";
    edited.push_back(e);
  }
  std::wstring err;
  ASSERT_EQ(tvxReadDxf(db, dxf(edited), err), Acad::eOk) << std::string(err.begin(), err.end());
  G saved = groupsOf(tvxWriteDxf(db));
  vport = recordAfter(saved, "AcDbViewportTableRecord", "*Active");
  EXPECT_EQ(valuesOf(vport, 13), std::vector<std::string>{"1.0"});
  EXPECT_EQ(valuesOf(vport, 14), std::vector<std::string>{"2.5"});
  EXPECT_EQ(valuesOf(vport, 24), std::vector<std::string>{"2.5"});
  EXPECT_EQ(valuesOf(vport, 15), std::vector<std::string>{"5.0"});
  layout = recordAfter(saved, "AcDbLayout");
  EXPECT_EQ(valuesOf(layout, 76), std::vector<std::string>{"0"});
  EXPECT_EQ(valuesOf(layout, 14), std::vector<std::string>{"-3.0"});
  EXPECT_EQ(valuesOf(layout, 15), std::vector<std::string>{"400.0"});
  EXPECT_EQ(valuesOf(layout, 146), std::vector<std::string>{"7.5"});
  EXPECT_EQ(valuesOf(layout, 12).size(), 1u);
}

// The text styles the platform makes have the Japanese host's fonts: the plain shape font and the
// big font of both JIS levels, in a new drawing and in a file that has no styles of its own.
TEST_F(DxfForeignTest, MadeTextStylesHaveTheJapaneseFonts) {
  auto standardFonts = [](AcDbDatabase* d) {
    AcDbTextStyleTable* t = nullptr;
    if (d->getTextStyleTable(t, AcDb::kForRead) != Acad::eOk) return std::wstring(L"<no table>");
    AcDbTextStyleTableRecord* r = nullptr;
    Acad::ErrorStatus es = t->getAt(L"Standard", r, AcDb::kForRead);
    t->close();
    if (es != Acad::eOk) return std::wstring(L"<no Standard>");
    const ACHAR *file = nullptr, *big = nullptr;
    r->fileName(file);
    r->bigFontFileName(big);
    std::wstring out = std::wstring(file) + L"," + big;
    r->close();
    return out;
  };
  EXPECT_EQ(standardFonts(db), L"txt,extfont2.shx");
  std::wstring err;
  ASSERT_EQ(tvxReadDxf(db, dxf(join({section("ENTITIES", text("A")), kEof})), err), Acad::eOk);
  EXPECT_EQ(standardFonts(db), L"txt,extfont2.shx");
  G saved = groupsOf(tvxWriteDxf(db));
  EXPECT_EQ(valuesOf(recordAfter(saved, "AcDbTextStyleTableRecord", "Standard"), 4),
            std::vector<std::string>{"extfont2.shx"});
}

// An R12 viewport keeps its view in the "ACAD" "MVIEW" extended data: read, it has the viewport
// part of the version written (its view, snap, grid and frozen layers there), and written as R12
// again, the list as it was.
TEST_F(DxfForeignTest, R12ViewportsGetTheirViewportPart) {
  G viewport{{0, "VIEWPORT"}, {8, "0"}, {67, "1"}, {10, "100"}, {20, "100"}, {30, "0"}, {40, "200"}, {41, "150"},
             {68, "1"}, {69, "2"}, {1001, "ACAD"}, {1000, "MVIEW"}, {1002, "{"}, {1070, "16"},
             {1010, "0"}, {1020, "0"}, {1030, "0"}, {1010, "0"}, {1020, "0"}, {1030, "1"},
             {1040, "0"}, {1040, "80"}, {1040, "50"}, {1040, "40"}, {1040, "50"}, {1040, "0"}, {1040, "0"},
             {1070, "0"}, {1070, "1000"}, {1070, "1"}, {1070, "3"}, {1070, "1"}, {1070, "0"}, {1070, "0"}, {1070, "0"},
             {1040, "0"}, {1040, "0"}, {1040, "0"}, {1040, "2.5"}, {1040, "2.5"}, {1040, "5"}, {1040, "5"},
             {1070, "0"}, {1002, "{"}, {1003, "WALLS"}, {1002, "}"}, {1002, "}"}};
  std::string r12 = dxf(join({header("AC1009"),
                              section("TABLES", {{0, "TABLE"}, {2, "LAYER"}, {70, "1"}, {0, "LAYER"}, {2, "WALLS"},
                                                 {70, "0"}, {62, "1"}, {6, "CONTINUOUS"}, {0, "ENDTAB"}}),
                              section("ENTITIES", viewport), kEof}));
  std::wstring err;
  ASSERT_EQ(tvxReadDxf(db, r12, err), Acad::eOk) << std::string(err.begin(), err.end());
  G saved = groupsOf(tvxWriteDxf(db));
  G vp = recordAfter(saved, "AcDbViewport");
  ASSERT_FALSE(vp.empty());
  EXPECT_EQ(valuesOf(vp, 40), std::vector<std::string>{"200.0"});
  EXPECT_EQ(valuesOf(vp, 12), std::vector<std::string>{"50.0"});
  EXPECT_EQ(valuesOf(vp, 22), std::vector<std::string>{"40.0"});
  EXPECT_EQ(valuesOf(vp, 45), std::vector<std::string>{"80.0"});
  EXPECT_EQ(valuesOf(vp, 14), std::vector<std::string>{"2.5"});
  EXPECT_EQ(valuesOf(vp, 15), std::vector<std::string>{"5.0"});
  ASSERT_EQ(valuesOf(vp, 90).size(), 1u);
  EXPECT_TRUE(std::atoi(valuesOf(vp, 90)[0].c_str()) & 0x100) << "snap on";
  ASSERT_EQ(valuesOf(vp, 331).size(), 1u);
  std::string walls;
  for (size_t k = 0; k + 1 < saved.size(); ++k)
    if (saved[k] == std::pair<int, std::string>{0, "LAYER"})
      for (size_t j = k + 1; j < saved.size() && saved[j].first != 0; ++j) {
        if (saved[j].first == 5) walls = saved[j].second;
        if (saved[j] == std::pair<int, std::string>{2, "WALLS"}) k = saved.size() - 2;
      }
  EXPECT_EQ(valuesOf(vp, 331)[0], walls);
  for (const auto& g : saved) EXPECT_NE(g.second, "MVIEW");

  G again = groupsOf(tvxWriteDxf(db, AcDb::kDHL_AC1009));
  size_t at = 0;
  while (at < again.size() && again[at] != std::pair<int, std::string>{1000, "MVIEW"}) ++at;
  ASSERT_LT(at, again.size());
  G list;
  for (size_t k = at; k < again.size() && again[k].first >= 1000; ++k) list.push_back(again[k]);
  std::vector<std::string> reals = valuesOf(list, 1040);
  ASSERT_GE(reals.size(), 4u);
  EXPECT_EQ(std::atof(reals[1].c_str()), 80.0);
  EXPECT_EQ(std::atof(reals[2].c_str()), 50.0);
  std::vector<std::string> numbers = valuesOf(list, 1070);
  ASSERT_GE(numbers.size(), 6u);
  EXPECT_EQ(numbers[5], "1") << "snap on";
  EXPECT_EQ(valuesOf(list, 1003), std::vector<std::string>{"WALLS"});
}

// Columns of an MTEXT before R2018 (the layout in the first column's extended data, the second
// column an MTEXT of its own) become the one MTEXT with its embedded column object, as R2018
// readers take it: both columns' texts, the layout, no loose second text.
TEST_F(DxfForeignTest, OldMTextColumnsBecomeTheEmbeddedColumns) {
  G first{{0, "MTEXT"}, {5, "A0"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbMText"}, {10, "0"}, {20, "0"}, {30, "0"},
          {40, "2.5"}, {41, "20"}, {46, "30"}, {71, "1"}, {1, "col one"},
          {1001, "ACAD"}, {1000, "ACAD_MTEXT_COLUMN_INFO_BEGIN"}, {1070, "75"}, {1070, "1"}, {1070, "79"}, {1070, "0"},
          {1070, "76"}, {1070, "2"}, {1070, "78"}, {1070, "0"}, {1070, "48"}, {1040, "20"}, {1070, "49"}, {1040, "2"},
          {1000, "ACAD_MTEXT_COLUMN_INFO_END"}, {1000, "ACAD_MTEXT_COLUMNS_BEGIN"}, {1070, "47"}, {1070, "2"},
          {1005, "A1"}, {1000, "ACAD_MTEXT_COLUMNS_END"}, {1000, "ACAD_MTEXT_DEFINED_HEIGHT_BEGIN"}, {1070, "46"},
          {1040, "30"}, {1000, "ACAD_MTEXT_DEFINED_HEIGHT_END"}};
  G second{{0, "MTEXT"}, {5, "A1"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbMText"}, {10, "22"}, {20, "0"},
           {30, "0"}, {40, "2.5"}, {41, "20"}, {46, "30"}, {71, "1"}, {1, "col two"},
           {1001, "ACAD"}, {1000, "ACAD_MTEXT_DEFINED_HEIGHT_BEGIN"}, {1070, "46"}, {1040, "30"},
           {1000, "ACAD_MTEXT_DEFINED_HEIGHT_END"}};
  std::wstring err;
  ASSERT_EQ(tvxReadDxf(db, dxf(join({header("AC1027"), section("ENTITIES", join({first, second})), kEof})), err),
            Acad::eOk)
      << std::string(err.begin(), err.end());
  std::string text = tvxWriteDxf(db);
  G saved = groupsOf(text);
  int mtexts = 0;
  for (const auto& g : saved) mtexts += g == std::pair<int, std::string>{0, "MTEXT"};
  EXPECT_EQ(mtexts, 1);
  EXPECT_EQ(text.find("ACAD_MTEXT_COLUMN"), std::string::npos);
  G m = recordAfter(saved, "AcDbMText");
  EXPECT_EQ(valuesOf(m, 1), std::vector<std::string>{"col one\\Ncol two"});
  size_t at = 0;
  while (at < m.size() && m[at].first != 101) ++at;
  ASSERT_LT(at, m.size());
  G embedded(m.begin() + static_cast<long>(at), m.end());
  EXPECT_EQ(valuesOf(embedded, 71), std::vector<std::string>{"1"});
  EXPECT_EQ(valuesOf(embedded, 72), std::vector<std::string>{"2"});
  EXPECT_EQ(std::atof(valueOf(text.substr(text.find("Embedded Object")), "", 44).c_str()), 20.0);
  EXPECT_EQ(std::atof(valuesOf(embedded, 42).at(0).c_str()), 42.0);
  EXPECT_EQ(std::atof(valuesOf(embedded, 41).at(0).c_str()), 30.0);

  if (tvxtest::EzdxfPython().empty()) GTEST_SKIP() << "python3 with ezdxf is not installed";
  std::string file = tvxtest::SandboxDir() + "/mtext_columns.dxf";
  ASSERT_EQ(db->saveAs(std::wstring(file.begin(), file.end()).c_str()), Acad::eOk);
  std::string out;
  int rc = tvxtest::RunEzdxf("mtext_columns",
                             "import sys, ezdxf\n"
                             "doc = ezdxf.readfile(sys.argv[1])\n"
                             "for m in doc.modelspace().query('MTEXT'):\n"
                             "    c = m.columns\n"
                             "    print(m.has_columns, c.count, '%g %g' % (c.width, c.gutter_width), m.plain_text())\n",
                             file, out);
  EXPECT_EQ(rc, 0) << out;
  EXPECT_EQ(out, "True 2 20 2 col one col two\n");
}
