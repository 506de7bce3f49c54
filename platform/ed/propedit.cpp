// Edits as the host's properties palette makes them: no command runs, the entity is opened,
// changed and closed, and the database reactors see the modification with CMDNAMES empty and
// CMDACTIVE 0. Scripts reach it through the "properties" directive.
#include <cwchar>

#include "db/db.h"
#include "ed/docs.h"
#include "ed/internal.h"
#include "ed/propedit.h"

namespace {

// Returns an empty string once the text is set, otherwise the reason. The message starts as "no
// attribute" and is cleared after setTextString, so a tag that matches nothing leaves the loop
// with it. The reference stays open for read, since the attribute is a separate object with its
// own open.
std::wstring EditAttribute(AcDbEntity* entity, const std::wstring& tag, const std::wstring& text) {
  auto* ref = AcDbBlockReference::cast(entity);
  if (!ref) return L"not a block reference";
  AcDbObjectIterator* it = ref->attributeIterator();
  std::wstring why = L"no attribute " + tag;
  for (; it && !it->done(); it->step()) {
    AcDbAttribute* attr = nullptr;
    if (acdbOpenObject(attr, it->objectId(), AcDb::kForRead) != Acad::eOk) continue;
    bool match = tvx_upper(attr->tagConst()) == tvx_upper(tag);
    // Only the matching attribute is upgraded to write, so the ones passed over raise no
    // modification.
    if (match && attr->upgradeOpen() == Acad::eOk) {
      attr->setTextString(text.c_str());
      why.clear();
    }
    attr->close();
    if (match) break;
  }
  delete it;
  return why;
}

// Reads a[1] and, for attribute, a[2] and a[3]; the caller has already checked that there are at
// least three arguments.
std::wstring Apply(AcDbObjectId id, const std::vector<std::wstring>& a) {
  AcDbEntity* entity = nullptr;
  if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) return L"the entity cannot be opened";
  std::wstring what = tvx_upper(a[1]), why;
  if (what == L"ATTRIBUTE") {
    why = a.size() == 4 ? EditAttribute(entity, a[2], a[3]) : L"attribute TAG TEXT";
    entity->close();
    return why;
  }
  if (a.size() != 3) {
    entity->close();
    return L"one value";
  }
  // The read open must end first: an object still open for read cannot be opened for write.
  entity->close();
  if (acdbOpenObject(entity, id, AcDb::kForWrite) != Acad::eOk) return L"the entity cannot be opened";
  if (what == L"LAYER") {
    if (entity->setLayer(a[2].c_str()) != Acad::eOk) why = L"no layer " + a[2];
  } else if (what == L"COLOR") {
    wchar_t* end = nullptr;
    long index = std::wcstol(a[2].c_str(), &end, 10);
    // end points at the first character wcstol did not take, so "12x" is refused, and so is 257; 0
    // (ByBlock) and 256 (ByLayer) are accepted.
    if (*end || index < 0 || index > 256)
      why = L"color 0..256";
    else
      entity->setColorIndex(static_cast<Adesk::UInt16>(index));
  } else {
    why = L"attribute, layer or color";
  }
  // A refused value ends the write open with cancel, so the failed edit is not committed as a
  // modification.
  if (why.empty())
    entity->close();
  else
    entity->cancel();
  return why;
}

}  // namespace

std::wstring tvx_properties_edit(const std::vector<std::wstring>& a) {
  if (a.size() < 3) return L"properties HANDLE attribute TAG TEXT | layer NAME | color N";
  AcApDocument* doc = acDocManager->curDocument();
  AcDbDatabase* db = doc ? doc->database() : nullptr;
  if (!db) return L"no drawing";
  AcDbObjectId id;
  if (db->getAcDbObjectId(id, false, AcDbHandle(a[0].c_str())) != Acad::eOk || id.isNull() || id.isErased())
    return L"no entity " + a[0];
  std::wstring why;
  // A false return means the edit never ran; when it did run, its own message comes back through
  // the captured why.
  if (!tvx_run_outside_command([&] { why = Apply(id, a); })) return L"a command is running";
  return why;
}
