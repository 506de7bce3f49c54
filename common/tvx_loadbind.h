// Bindings that load their module on demand: a module already loaded is used as it is; another is
// loaded without resolving its references (the host sends it no entry-point messages) for the call
// and freed again when the use ends. Unlike Tvx_GetModule, which only ever takes loaded modules.
#pragma once

#include "host.h"

class CTvxModuleUse {
 public:
  explicit CTvxModuleUse(const TCHAR* moduleName);
  ~CTvxModuleUse();
  CTvxModuleUse(const CTvxModuleUse&) = delete;
  CTvxModuleUse& operator=(const CTvxModuleUse&) = delete;

  bool Found() const { return m_hModule != nullptr; }
  // The export's address; null after "\n cannot found <module>." when the module is missing, or
  // after "\n cannot found <export>() in <module>." when the export is.
  void* Export(const char* exportName) const;
  template <typename Fn>
  Fn Bind(const char* exportName) const {
    return reinterpret_cast<Fn>(Export(exportName));
  }

 private:
  CString m_strName;
  HMODULE m_hModule = nullptr;
  bool m_bLoadedHere = false;
};
