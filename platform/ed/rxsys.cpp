/*
 * Keeps a map from exact names to object pointers, and one process-wide instance that is filled
 * with the command stack, the editor and the dynamic linker when first asked for.
 */
#include "ed/rxsys.h"

#include "ed/app.h"
#include "ed/commands.h"
#include "ed/editor.h"

ACRX_NO_CONS_DEFINE_MEMBERS(AcRxDictionary, AcRxObject)

AcRxObject* AcRxDictionary::at(const ACHAR* key) const {
  if (!key) return nullptr;
  auto it = entries_.find(key);
  return it == entries_.end() ? nullptr : it->second;
}

AcRxObject* AcRxDictionary::atPut(const ACHAR* key, AcRxObject* obj) {
  if (!key) return nullptr;
  // The old pointer is fetched before the slot is overwritten; a caller that owns the replaced
  // object gets its pointer back here.
  AcRxObject* old = at(key);
  entries_[key] = obj;
  return old;
}

AcRxObject* AcRxDictionary::remove(const ACHAR* key) {
  AcRxObject* old = at(key);
  if (key) entries_.erase(key);
  return old;
}

AcRxDictionary* acrxSysRegistry() {
  // The static's initializer runs once, so later calls return the same dictionary with any entries
  // added since.
  static AcRxDictionary* registry = [] {
    auto* d = new AcRxDictionary();
    d->atPut(ACRX_COMMAND_DOCK_NAME, tvx_command_stack());
    d->atPut(ACAD_EDITOR_OBJ, tvx_editor());
    d->atPut(ACRX_DYNAMIC_LINKER, tvx_dynamic_linker());
    return d;
  }();
  return registry;
}
