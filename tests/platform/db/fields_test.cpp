// Fields of texts and multi-line texts: a field code in the contents is the field "TEXT", and an
// "Object(N)" reference follows a copy that copies the object with the text.
#include "db_fixture.h"

namespace {

std::wstring CodeOf(AcDbObjectId id) {
  AcDbEntity* e = nullptr;
  if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) return L"<no entity>";
  AcDbField* field = nullptr;
  Acad::ErrorStatus es = Acad::eKeyNotFound;
  if (auto* t = AcDbText::cast(e)) es = t->getField(L"TEXT", field);
  if (auto* m = AcDbMText::cast(e)) es = m->getField(L"TEXT", field);
  e->close();
  if (es != Acad::eOk) return L"<none>";
  ACHAR* code = field->getFieldCode(AcDbField::kAddMarkers);
  field->close();
  std::wstring out = code;
  acutDelString(code);
  return out;
}

std::wstring RefCode(AcDbObjectId id) {
  return L"%<\\AcObjProp Object(" + std::to_wstring(static_cast<unsigned long long>(id.asOldId())) +
         L").TextString>%";
}

class Fields : public DbTest {};

TEST_F(Fields, TextsWithACodeHaveTheFieldText) {
  AcDbObjectId plain = add(new AcDbText(AcGePoint3d(0, 0, 0), L"図番"));
  AcDbObjectId coded = add(new AcDbText(AcGePoint3d(0, 0, 0), L"%<\\AcVar Date>%"));
  auto* mtext = new AcDbMText();
  mtext->setContents(L"{\\H2;%<\\AcVar Filename>%}");
  AcDbObjectId mcoded = add(mtext);
  EXPECT_EQ(CodeOf(plain), L"<none>");
  EXPECT_EQ(CodeOf(coded), L"%<\\AcVar Date>%");
  EXPECT_EQ(CodeOf(mcoded), L"{\\H2;%<\\AcVar Filename>%}");
  AcDbText* t = nullptr;
  ASSERT_EQ(acdbOpenObject(t, coded, AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(t->hasFields());
  AcDbField* field = nullptr;
  EXPECT_EQ(t->getField(L"OTHER", field), Acad::eKeyNotFound);
  t->close();
}

TEST_F(Fields, ObjectReferencesFollowTheCopiedObject) {
  AcDbObjectId target = add(new AcDbText(AcGePoint3d(0, 0, 0), L"部品A"));
  AcDbObjectId other = add(new AcDbText(AcGePoint3d(0, 0, 0), L"x"));
  AcDbObjectId shows = add(new AcDbText(AcGePoint3d(0, 5, 0), (RefCode(target) + L" / " + RefCode(other)).c_str()));
  AcDbObjectIdArray ids;
  ids.append(target);
  ids.append(shows);
  AcDbIdMapping map;
  ASSERT_EQ(db->deepCloneObjects(ids, db->modelSpaceId(), map), Acad::eOk);
  AcDbIdPair pair(target, AcDbObjectId::kNull, false);
  ASSERT_TRUE(map.compute(pair));
  AcDbIdPair shown(shows, AcDbObjectId::kNull, false);
  ASSERT_TRUE(map.compute(shown));
  // The copy names the copied target; the object that was not copied keeps its own id.
  EXPECT_EQ(CodeOf(shown.value()), RefCode(pair.value()) + L" / " + RefCode(other));
  EXPECT_EQ(CodeOf(shows), RefCode(target) + L" / " + RefCode(other));
}

}  // namespace
