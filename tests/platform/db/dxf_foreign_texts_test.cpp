// Texts as other programs write them (fixtures/foreign_texts.dxf): an MTEXT rotation in degrees,
// texts that name no style, contents whose chunks cut an escape, linked columns, and a style whose
// TrueType face is in its extended data. Each fact holds as read and again after a save.
#include <cmath>

#include "db/dxffile.h"
#include "db_fixture.h"

namespace {
std::string fixture() { return tvxtest::ReadFile(tvxtest::SourceDir() + "/tests/platform/db/fixtures/foreign_texts.dxf"); }

AcDbObjectId byHandle(AcDbDatabase* db, const wchar_t* handle) {
  AcDbObjectId id;
  EXPECT_EQ(db->getAcDbObjectId(id, false, AcDbHandle(handle)), Acad::eOk) << std::wstring(handle).size();
  return id;
}
std::wstring styleName(AcDbObjectId style) {
  AcDbTextStyleTableRecord* r = nullptr;
  if (acdbOpenObject(r, style, AcDb::kForRead) != Acad::eOk) return L"<none>";
  const ACHAR* n = nullptr;
  r->getName(n);
  std::wstring s = n;
  r->close();
  return s;
}
struct Face {
  std::wstring name;
  bool bold = false, italic = false;
  int charset = -1, pitch = -1;
};
Face faceOf(AcDbDatabase* db, const wchar_t* style) {
  Face f;
  AcDbTextStyleTable* t = nullptr;
  db->getTextStyleTable(t, AcDb::kForRead);
  AcDbTextStyleTableRecord* r = nullptr;
  Acad::ErrorStatus es = t->getAt(style, r, AcDb::kForRead);
  t->close();
  if (es != Acad::eOk) return f;
  ACHAR* name = nullptr;
  r->font(name, f.bold, f.italic, f.charset, f.pitch);
  f.name = name;
  acutDelString(name);
  r->close();
  return f;
}

class DxfForeignTextsTest : public DbTest {
 protected:
  // The fixture as read, or as read after being saved and read again.
  void load(bool afterSave) {
    std::wstring err;
    ASSERT_EQ(tvxReadDxf(db, fixture(), err), Acad::eOk) << std::string(err.begin(), err.end());
    if (!afterSave) return;
    std::string saved = tvxWriteDxf(db, AcDb::kDHL_AC1018);
    ASSERT_EQ(tvxReadDxf(db, saved, err), Acad::eOk) << std::string(err.begin(), err.end());
  }
};

TEST_F(DxfForeignTextsTest, ReadAsOtherProgramsMeantThem) {
  for (bool afterSave : {false, true}) {
    SCOPED_TRACE(afterSave ? "saved and read again" : "as read");
    load(afterSave);
    {
      // 50 of an MTEXT is in degrees, as in every other angle group of the file.
      AcDbMText* m = nullptr;
      ASSERT_EQ(acdbOpenObject(m, byHandle(db, L"21"), AcDb::kForRead), Acad::eOk);
      EXPECT_NEAR(m->rotation(), M_PI / 6, 1e-9);
      EXPECT_EQ(styleName(m->textStyle()), L"Standard");
      m->close();
    }
    {
      AcDbText* t = nullptr;
      ASSERT_EQ(acdbOpenObject(t, byHandle(db, L"20"), AcDb::kForRead), Acad::eOk);
      EXPECT_EQ(styleName(t->textStyle()), L"Standard");
      t->close();
    }
    {
      // The escape the 3 chunk's end cut is decoded with the rest of the contents.
      AcDbMText* m = nullptr;
      ASSERT_EQ(acdbOpenObject(m, byHandle(db, L"22"), AcDb::kForRead), Acad::eOk);
      EXPECT_EQ(std::wstring(m->contentsConst()), std::wstring(245, L'x') + L"\u043Cy");
      EXPECT_EQ(styleName(m->textStyle()), L"Arial Bold");
      m->close();
    }
    {
      // One column break between columns, the empty last column kept as one.
      AcDbMText* m = nullptr;
      ASSERT_EQ(acdbOpenObject(m, byHandle(db, L"23"), AcDb::kForRead), Acad::eOk);
      EXPECT_EQ(std::wstring(m->contentsConst()), L"one\\Ntwo\\N");
      m->close();
    }
    Face f = faceOf(db, L"Arial Bold");
    EXPECT_EQ(f.name, L"Arial");
    EXPECT_TRUE(f.bold);
    EXPECT_FALSE(f.italic);
    EXPECT_EQ(f.charset, 0);
    EXPECT_EQ(f.pitch, 34);
    EXPECT_EQ(faceOf(db, L"Standard").name, L"");
  }
}

// The face goes back as it came; a face set by a program goes where other programs look for it.
TEST_F(DxfForeignTextsTest, TypefaceIsWrittenInTheStylesExtendedData) {
  load(false);
  std::string saved = tvxWriteDxf(db);
  size_t style = saved.find("Arial Bold");
  ASSERT_NE(style, std::string::npos);
  std::string rest = saved.substr(style, saved.find("\r\n  0\r\n", style) - style);
  EXPECT_NE(rest.find("1001\r\nACAD\r\n1000\r\nArial\r\n1071\r\n33554466"), std::string::npos) << rest;

  struct Case {
    const wchar_t* face;
    bool bold, italic;
    int charset, pitch;
  };
  const Case cases[] = {{L"Arial", false, true, 128, 2}, {L"", false, false, 0, 0}};
  for (const Case& c : cases) {
    AcDbTextStyleTable* t = nullptr;
    ASSERT_EQ(db->getTextStyleTable(t, AcDb::kForRead), Acad::eOk);
    AcDbTextStyleTableRecord* r = nullptr;
    ASSERT_EQ(t->getAt(L"Arial Bold", r, AcDb::kForWrite), Acad::eOk);
    t->close();
    EXPECT_EQ(r->setFont(c.face, c.bold, c.italic, c.charset, c.pitch), Acad::eOk);
    r->close();
    std::wstring err;
    ASSERT_EQ(tvxReadDxf(db, tvxWriteDxf(db), err), Acad::eOk);
    Face f = faceOf(db, L"Arial Bold");
    EXPECT_EQ(f.name, c.face);
    EXPECT_EQ(f.italic, c.italic);
    EXPECT_EQ(f.charset, c.face[0] ? c.charset : 0);
    EXPECT_EQ(f.pitch, c.pitch);
  }
}

// Extended data that does not hold a face as other programs write it leaves the style as it is.
TEST_F(DxfForeignTextsTest, HostileStyleDataIsKept) {
  struct Case {
    const char* name;
    std::string from, to;
    const wchar_t* face;
  };
  const Case cases[] = {
      {"flags of the wrong type", "1071\r\n33554466", "1040\r\n1.5", L"Arial"},
      {"no face", "1000\r\nArial\r\n1071\r\n33554466", "1070\r\n3", L""},
      {"negative flags", "1071\r\n33554466", "1071\r\n-1", L"Arial"},
      {"chunk ends in a lone backslash", "\\U+04", "\\U+0\\", L"Arial"},
  };
  for (const Case& c : cases) {
    std::string text = fixture();
    size_t at = text.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.name;
    text.replace(at, c.from.size(), c.to);
    std::wstring err;
    ASSERT_EQ(tvxReadDxf(db, text, err), Acad::eOk) << c.name;
    EXPECT_EQ(faceOf(db, L"Arial Bold").name, c.face) << c.name;
    std::string saved = tvxWriteDxf(db);
    EXPECT_NE(saved.find(c.to), std::string::npos) << c.name;
    ASSERT_EQ(tvxReadDxf(db, saved, err), Acad::eOk) << c.name;
  }
}
}  // namespace
