#include "ed/longtrans.h"

#include <algorithm>
#include <map>

#include "ed/longtrans_edit.h"
#include "ed/sysvars.h"

namespace {

struct InPlaceEdit {
  AcDbObjectId refId;
  std::vector<AcDbObjectId> workSet;
};

std::map<const AcApDocument*, InPlaceEdit>& Edits() {
  static std::map<const AcApDocument*, InPlaceEdit> edits;
  return edits;
}

const InPlaceEdit* EditOf(const AcApDocument* doc) {
  auto it = Edits().find(doc);
  return it == Edits().end() ? nullptr : &it->second;
}

void SetRefEditName(const std::wstring& name) {
  resbuf rb{};
  rb.restype = RTSTR;
  rb.resval.rstring = const_cast<ACHAR*>(name.c_str());
  tvx_sysvar_set_internal(L"REFEDITNAME", &rb);
}

}  // namespace

AcDbObjectId AcApLongTransactionManager::currentLongTransactionFor(const AcApDocument* doc) const {
  const InPlaceEdit* edit = EditOf(doc);
  return edit ? edit->refId : AcDbObjectId();
}

bool AcApLongTransactionManager::workSetHas(const AcApDocument* doc, AcDbObjectId id) const {
  const InPlaceEdit* edit = EditOf(doc);
  return edit && std::find(edit->workSet.begin(), edit->workSet.end(), id) != edit->workSet.end();
}

Acad::ErrorStatus AcApLongTransactionManager::addToWorkSet(const AcApDocument* doc, AcDbObjectId id) {
  auto it = Edits().find(doc);
  if (it == Edits().end()) return Acad::eNoDatabase;
  if (std::find(it->second.workSet.begin(), it->second.workSet.end(), id) == it->second.workSet.end())
    it->second.workSet.push_back(id);
  return Acad::eOk;
}

AcApLongTransactionManager* acapLongTransactionManagerPtr() {
  static AcApLongTransactionManager manager;
  return &manager;
}

// REFEDITNAME is a variable of the current document: the edit is meant for that one.
void tvx_longtrans_begin(AcApDocument* doc, const std::wstring& refName, AcDbObjectId refId,
                         const std::vector<AcDbObjectId>& workSet) {
  if (!doc) return;
  Edits()[doc] = InPlaceEdit{refId, workSet};
  SetRefEditName(refName);
}

void tvx_longtrans_end(AcApDocument* doc) {
  if (Edits().erase(doc)) SetRefEditName(L"");
}
