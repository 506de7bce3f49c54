// The system registry of run-time objects: "ACAD_REGISTERED_COMMANDS" (the command stack),
// "AcEditor" (the editor) and "DynamicLinker". Modules look them up by name and cast them.
#pragma once

#include <map>
#include <string>

#include "db/rxobject.h"

class TVX_PLATFORM_API AcRxDictionary : public AcRxObject {
 public:
  ACRX_DECLARE_MEMBERS(AcRxDictionary);
  // The object stored under the key (exact name), or null.
  AcRxObject* at(const ACHAR* key) const;
  // Stores an object; returns the one it replaces (or null). The dictionary does not own them.
  AcRxObject* atPut(const ACHAR* key, AcRxObject* obj);
  // Removes the entry and returns its object (or null).
  AcRxObject* remove(const ACHAR* key);
  bool has(const ACHAR* key) const { return at(key) != nullptr; }
  Adesk::UInt32 numEntries() const { return static_cast<Adesk::UInt32>(entries_.size()); }

 private:
  std::map<std::wstring, AcRxObject*> entries_;
};

TVX_PLATFORM_API AcRxDictionary* acrxSysRegistry();
#define ACRX_COMMAND_DOCK_NAME L"ACAD_REGISTERED_COMMANDS"
#define ACAD_EDITOR_OBJ L"AcEditor"
#define ACRX_DYNAMIC_LINKER L"DynamicLinker"
