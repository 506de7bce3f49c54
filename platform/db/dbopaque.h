// Entities and objects of kinds the platform does not model (MLINE, IMAGE, MATERIAL, VISUALSTYLE...):
// kept as the groups of the file, with their owner, reactors, extension dictionary and extended
// data understood, and written back unchanged. The ads API shows them by their type name.
#pragma once

#include <string>

#include "db/dbmain.h"

class TVX_PLATFORM_API TvxOpaqueEntity : public AcDbEntity {
 public:
  TVX_DB_DECLARE_MEMBERS(TvxOpaqueEntity);
  TVX_DB_OBJECT_COPY(TvxOpaqueEntity)
  // The DXF type name of the file ("MLINE").
  const std::wstring& tvxTypeName() const { return m_type; }
  void tvxSetTypeName(std::wstring type) { m_type = std::move(type); }

 private:
  std::wstring m_type;
};

class TVX_PLATFORM_API TvxOpaqueObject : public AcDbObject {
 public:
  TVX_DB_DECLARE_MEMBERS(TvxOpaqueObject);
  TVX_DB_OBJECT_COPY(TvxOpaqueObject)
  const std::wstring& tvxTypeName() const { return m_type; }
  void tvxSetTypeName(std::wstring type) { m_type = std::move(type); }

 private:
  std::wstring m_type;
};

// The DXF type name of an object: its class's, the file's for kept kinds, "POLYLINE" for 3D polylines.
TVX_PLATFORM_API const wchar_t* tvxDxfNameOf(const AcDbObject* obj);
