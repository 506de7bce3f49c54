/*
 * Keeps a tree of layer filters for each database and decides which layers pass them. A plain
 * filter matches layer names against a wildcard expression, a group matches a list of layer ids,
 * and a layer is accepted when it passes a filter and all its ancestors. The manager holding the
 * tree is created on first request, found again through a shared map, and deletes itself when its
 * database says goodbye.
 */
#include "db/lyfilter.h"

#include <algorithm>
#include <map>

#include "db/dbads.h"
#include "db/dbdatabase.h"
#include "db/dbsymtb.h"

ACRX_CONS_DEFINE_MEMBERS(AcLyLayerFilter, AcRxObject, 0)
ACRX_CONS_DEFINE_MEMBERS(AcLyLayerGroup, AcLyLayerFilter, 0)

AcLyLayerFilter::~AcLyLayerFilter() {
  // A filter owns its nested filters, so they must be allocated with new; deleting one takes its
  // whole subtree along.
  for (AcLyLayerFilter* f : m_nested) delete f;
}

Acad::ErrorStatus AcLyLayerFilter::setName(const ACHAR* name) {
  if (!name) return Acad::eInvalidInput;
  m_name = name;
  return Acad::eOk;
}

Acad::ErrorStatus AcLyLayerFilter::addNested(AcLyLayerFilter* filter) {
  // A filter that already has a parent is refused, since two owners would both delete it.
  if (!filter || filter == this || filter->m_parent) return Acad::eInvalidInput;
  filter->m_parent = this;
  m_nested.push_back(filter);
  return Acad::eOk;
}

Acad::ErrorStatus AcLyLayerFilter::removeNested(AcLyLayerFilter* filter) {
  auto it = std::find(m_nested.begin(), m_nested.end(), filter);
  if (it == m_nested.end()) return Acad::eKeyNotFound;
  // The filter is detached but not deleted, so ownership passes back to the caller.
  m_nested.erase(it);
  filter->m_parent = nullptr;
  return Acad::eOk;
}

Acad::ErrorStatus AcLyLayerFilter::setFilterExpression(const ACHAR* expression) {
  m_expression = expression ? expression : L"";
  return Acad::eOk;
}

bool AcLyLayerFilter::filterLayer(const AcDbLayerTableRecord* layer) const {
  if (!layer) return false;
  // An empty expression, which is also what setting a null one leaves, lets every layer through.
  if (m_expression.empty()) return true;
  const ACHAR* name = nullptr;
  layer->getName(name);
  return name && acutWcMatch(name, m_expression.c_str()) == RTNORM;
}

bool AcLyLayerFilter::accept(const AcDbLayerTableRecord* layer) const {
  // With "*WALL" nested under "A*", the layer "A-WALL" passes both, while "B-WALL" passes the
  // inner filter and fails at its parent.
  for (const AcLyLayerFilter* f = this; f; f = f->m_parent)
    if (!f->filterLayer(layer)) return false;
  return true;
}

// Names compare without regard to case, expressions exactly, and both must be of the same class.
// Parents and nested filters play no part.
bool AcLyLayerFilter::compareTo(const AcLyLayerFilter* other) const {
  return other && other->isA() == isA() && _wcsicmp(other->m_name.c_str(), m_name.c_str()) == 0 &&
         other->m_expression == m_expression;
}

Acad::ErrorStatus AcLyLayerGroup::addLayerId(const AcDbObjectId& id) {
  if (id.isNull()) return Acad::eInvalidInput;
  // Adding an id twice succeeds but keeps one entry, so a single removal is enough to take the
  // layer out.
  if (std::find(m_ids.begin(), m_ids.end(), id) == m_ids.end()) m_ids.push_back(id);
  return Acad::eOk;
}

Acad::ErrorStatus AcLyLayerGroup::removeLayerId(const AcDbObjectId& id) {
  auto it = std::find(m_ids.begin(), m_ids.end(), id);
  if (it == m_ids.end()) return Acad::eKeyNotFound;
  m_ids.erase(it);
  return Acad::eOk;
}

// Membership alone decides here; the expression is not consulted, and an empty group passes no
// layer.
bool AcLyLayerGroup::filterLayer(const AcDbLayerTableRecord* layer) const {
  return layer && std::find(m_ids.begin(), m_ids.end(), layer->objectId()) != m_ids.end();
}

bool AcLyLayerGroup::compareTo(const AcLyLayerFilter* other) const {
  const AcLyLayerGroup* group = AcLyLayerGroup::cast(other);
  // The id lists are compared in order, so the same layers added in a different order make the
  // groups unequal.
  return group && AcLyLayerFilter::compareTo(other) && group->m_ids == m_ids;
}

namespace {

class Manager;
std::map<const AcDbDatabase*, Manager*>& Managers() {
  static std::map<const AcDbDatabase*, Manager*> managers;
  return managers;
}

bool InTree(const AcLyLayerFilter* root, const AcLyLayerFilter* f) {
  if (root == f) return true;
  for (const AcLyLayerFilter* n : root->getNestedFilters())
    if (InTree(n, f)) return true;
  return false;
}

// One per database; it goes with the database.
class Manager : public AcLyLayerFilterManager, public AcDbDatabaseReactor {
 public:
  explicit Manager(AcDbDatabase* db) {
    m_root.setName(L"All");
    // The nested filters come from new because the root, itself a plain member, deletes them in
    // its destructor.
    auto* used = new AcLyLayerFilter;
    used->setName(L"All Used Layers");
    m_root.addNested(used);
    auto* unreconciled = new AcLyLayerGroup;
    unreconciled->setName(L"Unreconciled New Layers");
    m_root.addNested(unreconciled);
    m_current = &m_root;
    db->addReactor(this);
  }
  Acad::ErrorStatus getFilters(AcLyLayerFilter*& root, AcLyLayerFilter*& current) override {
    root = &m_root;
    current = m_current;
    return Acad::eOk;
  }
  Acad::ErrorStatus setCurrentFilter(AcLyLayerFilter* current) override {
    // The current filter is a borrowed pointer, so only the root or a filter below it is accepted.
    if (!current || !InTree(&m_root, current)) return Acad::eInvalidInput;
    m_current = current;
    return Acad::eOk;
  }
  void goodbye(const AcDbDatabase* db) override {
    // The map entry goes first, so that no later lookup can return the deleted manager. Nothing
    // may touch a member after the delete, which also frees the filter tree.
    Managers().erase(db);
    delete this;
  }

 private:
  AcLyLayerFilter m_root;
  AcLyLayerFilter* m_current;
};

}  // namespace

AcLyLayerFilterManager* aclyGetLayerFilterManager(AcDbDatabase* db) {
  if (!db) return nullptr;
  auto& managers = Managers();
  auto it = managers.find(db);
  if (it != managers.end()) return it->second;
  auto* manager = new Manager(db);
  managers[db] = manager;
  return manager;
}
