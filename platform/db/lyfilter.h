// The host's layer filters: a tree kept with each drawing, reached through the drawing's filter
// manager. A filter accepts a layer by a name pattern (acutWcMatch, empty = every layer) and only
// when its parent accepts it too; a group filter accepts the layers it lists. The root ("All") is
// made on first use with the two built-in children the host always puts last ("All Used Layers"
// and "Unreconciled New Layers"); nested filters keep the order they were added in. The tree lives
// in memory with the database (it is not written to DXF) and goes with it.
#pragma once

#include <string>
#include <vector>

#include "db/acadstrc.h"
#include "db/dbid.h"
#include "db/rxobject.h"

class AcDbDatabase;
class AcDbLayerTableRecord;

class TVX_PLATFORM_API AcLyLayerFilter : public AcRxObject {
 public:
  ACRX_DECLARE_MEMBERS(AcLyLayerFilter);
  AcLyLayerFilter() = default;
  ~AcLyLayerFilter() override;
  AcLyLayerFilter(const AcLyLayerFilter&) = delete;
  AcLyLayerFilter& operator=(const AcLyLayerFilter&) = delete;

  const ACHAR* name() const { return m_name.c_str(); }
  Acad::ErrorStatus setName(const ACHAR* name);
  AcLyLayerFilter* parent() const { return m_parent; }
  // The nested filters in order; the filter owns them.
  const std::vector<AcLyLayerFilter*>& getNestedFilters() const { return m_nested; }
  // Takes ownership; eInvalidInput for null, for a filter that already has a parent, or for itself.
  Acad::ErrorStatus addNested(AcLyLayerFilter* filter);
  // Gives ownership back to the caller.
  Acad::ErrorStatus removeNested(AcLyLayerFilter* filter);
  // The name pattern of a property filter.
  const ACHAR* filterExpression() const { return m_expression.c_str(); }
  Acad::ErrorStatus setFilterExpression(const ACHAR* expression);
  virtual bool filterLayer(const AcDbLayerTableRecord* layer) const;
  // The layer passes this filter and every filter above it.
  bool accept(const AcDbLayerTableRecord* layer) const;
  // Equal: the same kind, name (ignoring case) and expression (and layers for group filters).
  virtual bool compareTo(const AcLyLayerFilter* other) const;
  virtual bool isIdFilter() const { return false; }

 private:
  std::wstring m_name, m_expression;
  AcLyLayerFilter* m_parent = nullptr;
  std::vector<AcLyLayerFilter*> m_nested;
};

class TVX_PLATFORM_API AcLyLayerGroup : public AcLyLayerFilter {
 public:
  ACRX_DECLARE_MEMBERS(AcLyLayerGroup);
  Acad::ErrorStatus addLayerId(const AcDbObjectId& id);
  Acad::ErrorStatus removeLayerId(const AcDbObjectId& id);
  const std::vector<AcDbObjectId>& layerIds() const { return m_ids; }
  bool filterLayer(const AcDbLayerTableRecord* layer) const override;
  bool compareTo(const AcLyLayerFilter* other) const override;
  bool isIdFilter() const override { return true; }

 private:
  std::vector<AcDbObjectId> m_ids;
};

class TVX_PLATFORM_API AcLyLayerFilterManager {
 public:
  virtual ~AcLyLayerFilterManager() = default;
  // The tree's root and the current filter (the root unless set); the manager keeps ownership.
  virtual Acad::ErrorStatus getFilters(AcLyLayerFilter*& root, AcLyLayerFilter*& current) = 0;
  // The current filter, which must lie in the tree (eInvalidInput otherwise).
  virtual Acad::ErrorStatus setCurrentFilter(AcLyLayerFilter* current) = 0;
};

// The drawing's manager, made on first use; null for a null database.
TVX_PLATFORM_API AcLyLayerFilterManager* aclyGetLayerFilterManager(AcDbDatabase* db);
