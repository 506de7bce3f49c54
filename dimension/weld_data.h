// The welding-symbol record that the module's association code keeps per symbol while a command
// runs: the symbol's id and handle, its parts list (leaders by id and handle) and the leaders met
// before the symbol was known. The symbol's own fields belong to the welding commands.
#pragma once

#include <vector>

#include "host.h"

struct CWeldPartRef {
  AcDbObjectId id;  // null: known by handle only
  CString handle;
};
using CWeldPartList = std::vector<CWeldPartRef>;

class CWeldData {
 public:
  CWeldData() = default;
  ~CWeldData();
  CWeldData(const CWeldData&) = delete;
  CWeldData& operator=(const CWeldData&) = delete;

  bool IsHandle(const TCHAR* handle) const;  // without regard to case
  void SetHandle(const TCHAR* handle);
  const CString& Handle() const { return m_strHandle; }
  AcDbObjectId SymbolId() const { return m_idSymbol; }
  const CWeldPartList* Parts() const { return m_pParts; }
  const CWeldPartList* Pending() const { return m_pPending; }

  // Adds an unbound entry for every handle of a TVX_WELDARROWSLIST record the list lacks; false for
  // a missing list or a malformed record (entries added before the fault stay).
  static bool ParseArrowsList(const resbuf* xdata, CWeldPartList* list);
  static void FreePartList(CWeldPartList*& list);

  void SetSymbol(AcDbObjectId symbolId, const resbuf* arrowsXdata);
  bool BindPart(const TCHAR* handle, AcDbObjectId id);
  bool BindFreePart(const TCHAR* handle, AcDbObjectId id);
  void AddPart(AcDbObjectId id, const TCHAR* handle, const resbuf* partXdata);

  // Filled by the welding commands; until then they leave the drawing as it is.
  void ReadXdata(const resbuf* symXdata);
  void StoreOrStripXdata();
  void ReloadParts();

 private:
  bool Bind(const TCHAR* handle, AcDbObjectId id, bool freeOnly);
  CWeldPartRef* FindPart(const TCHAR* handle);

  AcDbObjectId m_idSymbol;
  CString m_strHandle;
  CWeldPartList* m_pParts = nullptr;
  CWeldPartList* m_pPending = nullptr;
};

// The welding commands' remembered settings; they create it, the module's unload frees it.
class CWeldSymInfo {
 public:
  virtual ~CWeldSymInfo() = default;
};
CWeldSymInfo*& Weld_SymInfo();
