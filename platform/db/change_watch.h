// What is kept about a drawing's objects outside the database (the selection's index of entity
// extents) learns which objects a change reached through a watch the database owns. It is told
// before a change (when the change is journaled) and after it (appends, closes, erasures, undo and
// redo), and is dropped with what it watched when the database is cleared or read into.
#pragma once

#include <memory>

#include "db/dbdatabase.h"

class TVX_PLATFORM_API TvxChangeWatch {
 public:
  virtual ~TvxChangeWatch() = default;
  // An object a change reaches or reached: cheap, called for every change of every object.
  virtual void touched(AcDbStub* stub) = 0;
};

// The database's watch (null until one is set); setting one drops the one before.
TVX_PLATFORM_API TvxChangeWatch* tvxChangeWatch(const AcDbDatabase* db);
TVX_PLATFORM_API void tvxSetChangeWatch(AcDbDatabase* db, std::unique_ptr<TvxChangeWatch> watch);
// The owner of an object as it stands, without opening it (it may be open for write).
TVX_PLATFORM_API AcDbObjectId tvxOwnerOf(AcDbObjectId id);
