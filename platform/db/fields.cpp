// The fields of texts and multi-line texts (see AcDbField in dbents.h).
#include <cstdlib>
#include <cwchar>
#include <string>

#include "db/dbents.h"
#include "db/internal.h"

namespace {

// Finds field codes embedded in the strings of texts and multi-line texts, and hands them out as
// AcDbField objects. A string counts as having fields once it contains the opening mark, and the
// field then carries the whole string, not just the coded part. Separately, TranslateFieldIds
// rewrites the object ids inside such codes from an id mapping.
const wchar_t kObjectRef[] = L"%<\\AcObjProp Object(";

// Released with acutDelString (free).
wchar_t* Dup(const std::wstring& s) {
  auto* out = static_cast<wchar_t*>(std::malloc((s.size() + 1) * sizeof(wchar_t)));
  if (out) std::wmemcpy(out, s.c_str(), s.size() + 1);
  return out;
}

// Leaves field null on failure; on success it is a new object that nothing here keeps track of.
Acad::ErrorStatus FieldOf(const std::wstring& text, const ACHAR* propName, AcDbField*& field) {
  field = nullptr;
  if (!propName || std::wcscmp(propName, L"TEXT") != 0 || !tvxdb::HasFieldCode(text)) return Acad::eKeyNotFound;
  field = new AcDbField(text.c_str());
  return Acad::eOk;
}

}  // namespace

namespace tvxdb {

bool HasFieldCode(const std::wstring& text) {
  return text.find(L"%<\\") != std::wstring::npos;
}

// With a pair 12 to 345, "Object(12)" becomes "Object(345)"; text around the number is copied
// unchanged.
std::wstring TranslateFieldIds(const std::wstring& text, const AcDbIdMapping& map) {
  std::wstring out;
  size_t at = 0;
  const size_t refLen = std::wcslen(kObjectRef);
  for (size_t found = text.find(kObjectRef); found != std::wstring::npos; found = text.find(kObjectRef, at)) {
    size_t digits = found + refLen, end = digits;
    while (end < text.size() && text[end] >= L'0' && text[end] <= L'9') ++end;
    // Copying stops before the digits, so an id without a usable pair is copied by the next
    // append, as it was.
    out.append(text, at, digits - at);
    at = digits;
    // 20 digits is the longest an unsigned 64-bit number can have.
    if (end == digits || end - digits > 20) continue;
    unsigned long long value = std::wcstoull(text.substr(digits, end - digits).c_str(), nullptr, 10);
    // Compared as numbers: the text may name an id that no longer (or never) existed.
    for (const auto& entry : map.tvxPairs()) {
      if (static_cast<unsigned long long>(entry.first.asOldId()) != value || entry.second.value().isNull()) continue;
      out += std::to_wstring(static_cast<unsigned long long>(entry.second.value().asOldId()));
      at = end;
      break;
    }
  }
  out.append(text, at, std::wstring::npos);
  return out;
}

}  // namespace tvxdb

// Each call allocates a fresh copy that the caller must release; null if allocation fails.
ACHAR* AcDbField::getFieldCode(FieldCodeFlag) const {
  return Dup(m_code);
}

bool AcDbText::hasFields() const {
  return tvxdb::HasFieldCode(m_text);
}
Acad::ErrorStatus AcDbText::getField(const ACHAR* propName, AcDbField*& field, AcDb::OpenMode) const {
  return FieldOf(m_text, propName, field);
}
Acad::ErrorStatus AcDbMText::getField(const ACHAR* propName, AcDbField*& field, AcDb::OpenMode) const {
  return FieldOf(m_contents, propName, field);
}
