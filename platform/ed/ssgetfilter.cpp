#include "ed/ssgetfilter.h"

#include <algorithm>
#include <set>

namespace {

struct FilterRecord {
  std::vector<AcEdSSGetFilter*> filters;
  bool allowDuplicates = false;
};

int g_key;  // the per-document data key of this service

FilterRecord* Record(AcApDocument* doc) {
  if (!doc) return nullptr;
  return static_cast<FilterRecord*>(tvx_doc_data(
      doc, &g_key, [] { return static_cast<void*>(new FilterRecord); },
      [](void* p) { delete static_cast<FilterRecord*>(p); }));
}

class Service : public AcEdSelectionSetService {
 public:
  explicit Service(int count) : count_(count) {}
  Acad::ErrorStatus remove(int index) override {
    if (index < 0 || index >= count_) return Acad::eInvalidIndex;
    removed_.insert(index);
    return Acad::eOk;
  }
  Acad::ErrorStatus removeSubentity(int entityIndex, int) override { return remove(entityIndex); }
  std::vector<int> Removed() const { return {removed_.begin(), removed_.end()}; }

 private:
  int count_;
  std::set<int> removed_;
};

}  // namespace

Acad::ErrorStatus addSSgetFilterInputContextReactor(AcApDocument* doc, AcEdSSGetFilter* filter) {
  FilterRecord* r = Record(doc);
  if (!r || !filter) return Acad::eInvalidInput;
  if (std::find(r->filters.begin(), r->filters.end(), filter) != r->filters.end()) return Acad::eDuplicateKey;
  r->filters.push_back(filter);
  return Acad::eOk;
}

Acad::ErrorStatus removeSSgetFilterInputContextReactor(AcApDocument* doc, AcEdSSGetFilter* filter) {
  FilterRecord* r = Record(doc);
  if (!r) return Acad::eInvalidInput;
  auto it = std::find(r->filters.begin(), r->filters.end(), filter);
  if (it == r->filters.end()) return Acad::eKeyNotFound;
  r->filters.erase(it);
  return Acad::eOk;
}

Acad::ErrorStatus setAllowDuplicateSelection(AcApDocument* doc, bool allow) {
  FilterRecord* r = Record(doc);
  if (!r) return Acad::eInvalidInput;
  r->allowDuplicates = allow;
  return Acad::eOk;
}

bool isAllowDuplicateSelection(AcApDocument* doc) {
  FilterRecord* r = Record(doc);
  return r && r->allowDuplicates;
}

std::vector<AcEdSSGetFilter*> tvx_ssget_filters(AcApDocument* doc) {
  FilterRecord* r = Record(doc);
  return r ? r->filters : std::vector<AcEdSSGetFilter*>{};
}

std::vector<int> tvx_ssget_run_add_filters(AcApDocument* doc, int flags, const AcDbObjectIdArray& selected,
                                           const AcDbObjectIdArray& adding) {
  Service service(static_cast<int>(adding.length()));
  for (AcEdSSGetFilter* filter : tvx_ssget_filters(doc))
    filter->ssgetAddFilter(flags, service, selected, adding);
  return service.Removed();
}

std::vector<int> tvx_ssget_run_end_filters(AcApDocument* doc, Acad::PromptStatus status, int flags,
                                           const AcDbObjectIdArray& selected) {
  Service service(static_cast<int>(selected.length()));
  for (AcEdSSGetFilter* filter : tvx_ssget_filters(doc)) filter->endSSGet(status, flags, service, selected);
  return service.Removed();
}

void tvx_ssget_run_remove_filters(AcApDocument* doc, int flags, const AcDbObjectIdArray& selected,
                                  const AcDbObjectIdArray& removing, AcDbIntArray& removeIndexes) {
  Service service(0);
  AcArray<AcDbFullSubentPathArray> paths;
  for (AcEdSSGetFilter* filter : tvx_ssget_filters(doc))
    filter->ssgetRemoveFilter(flags, service, selected, removing, removeIndexes, paths);
}
