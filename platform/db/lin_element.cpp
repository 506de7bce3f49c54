/*
 * Parses one bracketed element of a line pattern and stores it on a dash of a linetype record. The
 * body is split into fields, the quote at the start of the first field decides between text and
 * shape, and the remaining fields give scale, rotation and offsets. A text then looks up its named
 * style, while a shape looks for a shape-file style and then its number in that file. The record
 * is written last, after every check that can return an error.
 */
#include "db/lin_element.h"

#include <cmath>
#include <cwchar>
#include <cwctype>
#include <memory>
#include <vector>

#include "db/internal.h"
#include "db/shape_file.h"

namespace {

constexpr double kLinPi = 3.14159265358979323846;

// The fields between the brackets, split at commas outside double quotes; false when a quote is
// left open.
bool LinElementFields(const std::wstring& body, std::vector<std::wstring>& out) {
  std::wstring field;
  bool quoted = false;
  for (wchar_t c : body) {
    // The quote characters stay in the field, so the caller can still tell a quoted text from a
    // shape name.
    if (c == L'"') quoted = !quoted;
    if (c == L',' && !quoted) {
      out.push_back(field);
      field.clear();
    } else {
      field += c;
    }
  }
  // The last field has no comma after it. An empty body therefore gives one empty field, and a
  // trailing comma gives an empty field at the end, which the caller rejects.
  out.push_back(field);
  for (auto& f : out) {
    // Only the outer blanks go; those inside a quoted text survive because the quotes are the ends
    // of the field.
    size_t a = f.find_first_not_of(L" \t"), b = f.find_last_not_of(L" \t");
    f = a == std::wstring::npos ? L"" : f.substr(a, b - a + 1);
  }
  return !quoted;
}

// The whole string must be a number: "1.5x" fails because parsing stops at the x, and an
// overflowing value fails because it comes back infinite. The output may be overwritten even when
// the result is false.
bool LinNumber(const std::wstring& s, double& v) {
  if (s.empty()) return false;
  wchar_t* end = nullptr;
  v = std::wcstod(s.c_str(), &end);
  return *end == 0 && std::isfinite(v);
}

// An angle in degrees, or in radians or grads when ended by r or g; as radians.
bool LinAngle(std::wstring s, double& radians) {
  // The unit is the factor to radians: "100g" gives 100 * pi / 200, a right angle, the same as
  // "90" or "90d". A bare "r" is left empty once its suffix is removed, and LinNumber refuses it.
  double unit = kLinPi / 180;
  wchar_t last = s.empty() ? 0 : std::towlower(s.back());
  if (last == L'r' || last == L'g' || last == L'd') {
    unit = last == L'r' ? 1 : last == L'g' ? kLinPi / 200 : unit;
    s.pop_back();
  }
  if (!LinNumber(s, radians)) return false;
  radians *= unit;
  return true;
}

// Gives the key by which two shape files are compared: "fonts\abc.shx" and "ABC" both become
// "ABC". Any other extension stays part of the name.
std::wstring ShapeFileStem(const std::wstring& path) {
  size_t slash = path.find_last_of(L"\\/");
  std::wstring name = tvxUpper(slash == std::wstring::npos ? path : path.substr(slash + 1));
  if (name.size() > 4 && name.compare(name.size() - 4, 4, L".SHX") == 0) name.resize(name.size() - 4);
  return name;
}

// The drawing's shape-file style for `file`, compared by file name without folder or ".shx".
AcDbObjectId ShapeFileStyle(AcDbDatabase* db, const std::wstring& file) {
  auto* table = tvxPeekAs<AcDbTextStyleTable>(db->textStyleTableId());
  if (!table) return {};
  AcDbTextStyleTableIterator* raw = nullptr;
  if (table->newIterator(raw) != Acad::eOk) return {};
  std::unique_ptr<AcDbTextStyleTableIterator> it(raw);
  std::wstring stem = ShapeFileStem(file);
  for (; !it->done(); it->step()) {
    AcDbObjectId id;
    it->getRecordId(id);
    auto* style = tvxPeekAs<AcDbTextStyleTableRecord>(id);
    const ACHAR* name = nullptr;
    if (style && style->isShapeFile() && style->fileName(name) == Acad::eOk && name && ShapeFileStem(name) == stem)
      return id;
  }
  return {};
}

// A new unnamed shape-file style for `file`, named as the element names it.
Acad::ErrorStatus AddShapeFileStyle(AcDbDatabase* db, const std::wstring& file, AcDbObjectId& id) {
  AcDbTextStyleTable* table = nullptr;
  Acad::ErrorStatus es = db->getTextStyleTable(table, AcDb::kForWrite);
  if (es != Acad::eOk) return es;
  auto* style = new AcDbTextStyleTableRecord();
  style->setIsShapeFile(true);
  style->setFileName(file.c_str());
  es = table->add(id, style);
  // Once added, the record belongs to the database and is only closed; a record that was refused
  // is still owned here and must be deleted.
  if (es == Acad::eOk)
    style->close();
  else
    delete style;
  table->close();
  return es;
}

}  // namespace

Acad::ErrorStatus tvxSetLinElement(AcDbDatabase* db, AcDbLinetypeTableRecord* rec, int index,
                                   const std::wstring& element, std::wstring* why) {
  auto fail = [&](Acad::ErrorStatus es, const std::wstring& what) {
    if (why) *why = what;
    return es;
  };
  if (!db || !rec) return Acad::eInvalidInput;
  if (index < 0 || index >= rec->numDashes()) return fail(Acad::eInvalidInput, L"要素の前に線分がありません: " + element);
  // The first bracket after the opening one must be the last character, so no bracket can stand in
  // between, not even inside a quoted text.
  if (element.size() < 2 || element.front() != L'[' || element.back() != L']' ||
      element.find_first_of(L"[]", 1) != element.size() - 1)
    return fail(Acad::eInvalidInput, L"要素の角括弧が正しくありません: " + element);
  std::vector<std::wstring> fields;
  if (!LinElementFields(element.substr(1, element.size() - 2), fields) || fields.size() < 2 || fields[0].empty() ||
      fields[1].empty())
    return fail(Acad::eInvalidInput, L"要素の書式が正しくありません: " + element);
  bool isText = fields[0].front() == L'"';
  // Refuses anything after the closing quote, as in "AB"C. An empty pair of quotes passes and
  // gives an empty text.
  if (isText && (fields[0].size() < 2 || fields[0].back() != L'"'))
    return fail(Acad::eInvalidInput, L"要素の文字列が正しくありません: " + element);
  double scale = 1, rotation = 0, x = 0, y = 0;
  bool absolute = false;
  // The options may come in any order and in either case. When one is repeated the last wins, and
  // R and A share one value: R=45 followed by A=0 leaves rotation 0 with the absolute flag set.
  for (size_t i = 2; i < fields.size(); ++i) {
    const std::wstring& f = fields[i];
    // At least one character must follow the equals sign, so "S=" fails, as does "S =1", where the
    // second character is a blank.
    bool ok = f.size() > 2 && f[1] == L'=';
    if (ok) {
      std::wstring value = f.substr(2);
      switch (std::towupper(f[0])) {
        case L'S': ok = LinNumber(value, scale); break;
        case L'R':
        case L'A':
          ok = LinAngle(value, rotation);
          absolute = std::towupper(f[0]) == L'A';
          break;
        case L'X': ok = LinNumber(value, x); break;
        case L'Y': ok = LinNumber(value, y); break;
        default: ok = false;
      }
    }
    if (!ok) return fail(Acad::eInvalidInput, L"要素の値が正しくありません: " + f);
  }
  AcDbObjectId style;
  int shape = 0;
  if (isText) {
    auto* styles = tvxPeekAs<AcDbTextStyleTable>(db->textStyleTableId());
    if (!styles || styles->getAt(fields[1].c_str(), style) != Acad::eOk)
      return fail(Acad::eInvalidTextStyle, L"文字スタイルが見つかりません: " + fields[1]);
  } else {
    style = ShapeFileStyle(db, fields[1]);
    std::wstring file = fields[1];
    // With a style already in the drawing, the shape is looked up in the file that style names,
    // which may be written with another folder than the element uses.
    if (!style.isNull()) {
      const ACHAR* named = nullptr;
      if (tvxPeekAs<AcDbTextStyleTableRecord>(style)->fileName(named) == Acad::eOk && named) file = named;
    } else if (!tvxShapeFile(file)) {
      return fail(Acad::eKeyNotFound, L"シェイプ ファイルが見つかりません: " + fields[1]);
    }
    // Zero stands for a shape that was not found. Checking it before a style is added keeps a
    // wrong shape name from leaving a new style in the drawing.
    shape = tvxShapeNumber(file, fields[0]);
    if (shape == 0)
      return fail(Acad::eKeyNotFound, L"シェイプ " + fields[0] + L" が " + fields[1] + L" に見つかりません");
    // As the host does, a shape file not loaded yet gets its shape-file style when a line type first
    // needs it.
    if (style.isNull()) {
      Acad::ErrorStatus es = AddShapeFileStyle(db, file, style);
      if (es != Acad::eOk) return fail(es, L"シェイプ ファイルをロードできません: " + fields[1]);
    }
  }
  // No error return follows from here on, which is what keeps the record unchanged on failure.
  if (isText)
    rec->setTextAt(index, fields[0].substr(1, fields[0].size() - 2).c_str());
  else
    rec->setShapeNumberAt(index, shape);
  rec->setShapeStyleAt(index, style);
  rec->setShapeScaleAt(index, scale);
  rec->setShapeRotationAt(index, rotation);
  rec->setShapeIsUcsOrientedAt(index, absolute);
  rec->setShapeOffsetAt(index, AcGeVector2d(x, y));
  return Acad::eOk;
}
