#include "tvx_loadbind.h"

CTvxModuleUse::CTvxModuleUse(const TCHAR* moduleName) : m_strName(moduleName) {
  m_hModule = GetModuleHandleW(moduleName);
  if (!m_hModule) {
    m_hModule = LoadLibraryExW(moduleName, nullptr, DONT_RESOLVE_DLL_REFERENCES);
    m_bLoadedHere = m_hModule != nullptr;
  }
}

CTvxModuleUse::~CTvxModuleUse() {
  if (m_bLoadedHere) FreeLibrary(m_hModule);
}

void* CTvxModuleUse::Export(const char* exportName) const {
  if (!m_hModule) {
    acutPrintf(L"\n cannot found %s.", static_cast<const TCHAR*>(m_strName));
    return nullptr;
  }
  void* fn = reinterpret_cast<void*>(GetProcAddress(m_hModule, exportName));
  if (!fn) {
    CString name(exportName);
    acutPrintf(L"\n cannot found %s() in %s.", static_cast<const TCHAR*>(name), static_cast<const TCHAR*>(m_strName));
  }
  return fn;
}
