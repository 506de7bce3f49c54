// The image of one welding symbol's TVX_WELDSYM record, with its parts list (the symbol's leaders by
// id and handle) and the leaders met before the symbol was known. The drawing classes use one for a
// moment when they write a symbol; the module's association code keeps one per symbol while a
// command copies or moves symbols and leaders.
#pragma once

#include <vector>

#include "host.h"
#include "weld_info.h"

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

  // ---- The record itself ----
  void SetFromSymInfo(const CWeldSymInfo& info, bool rightLeft, AcDbObjectId symbolId);
  // The TVX_WELDSYM list in its stored order; the caller releases it.
  resbuf* BuildXdata() const;
  // SetFromSymInfo, then replaces the symbol's TVX_WELDSYM; true when written.
  bool StoreSymInfo(const CWeldSymInfo& info, bool rightLeft, AcDbObjectId symbolId);
  // Fills the record from a TVX_WELDSYM list, every key by exact name with its default.
  void ReadXdata(const resbuf* symXdata);
  bool ToSymInfo(const resbuf* symXdata, CWeldSymInfo* info, bool* rightLeft);

  // ---- Parts and links ----
  // Adds an unbound entry for every handle of a TVX_WELDARROWSLIST record the list lacks; false for
  // a missing list or a malformed record (entries added before the fault stay).
  static bool ParseArrowsList(const resbuf* xdata, CWeldPartList* list);
  static void FreePartList(CWeldPartList*& list);
  static bool AddToArrowsList(AcDbObjectId partId, AcDbObjectId symbolId);
  static bool WriteChildXdata(AcDbObjectId symbolId, AcDbObjectId partId);
  static void RemoveXdata(AcDbObjectId id, const TCHAR* appName);

  void SetSymbol(AcDbObjectId symbolId, const resbuf* arrowsXdata);
  void SetAppendedSymbol(const AcDbObject* symbol);  // SetSymbol for a copy still open for write
  bool BindPart(const TCHAR* handle, AcDbObjectId id);
  bool BindFreePart(const TCHAR* handle, AcDbObjectId id);
  void AddPart(AcDbObjectId id, const TCHAR* handle, const resbuf* partXdata = nullptr);

  // Rewrites a copied symbol (own block, own handle, child records, new arrows list).
  bool WriteXdata();
  void StoreOrStripXdata();
  // Leaders follow a moved symbol; a symbol and its leaders follow a moved leader.
  void ReloadParts();

  // Record fields (SURFACED of a side holds the stored code).
  bool m_bRightLeft = false;
  CString m_strWeldType;
  int SITEWORK = 0, AROUND = 0, TAIL = 0;
  CString INSTRUCT1, INSTRUCT2, INSTRUCT3;
  int LINEFEED = 0, CLOSENOTE = 0;
  CString m_strVersion;
  CWeldSideInfo m_upper, m_lower;

 private:
  bool Bind(const TCHAR* handle, AcDbObjectId id, bool freeOnly);
  void TakeOwnArrowsList(const resbuf* own);
  CWeldPartRef* FindPart(const TCHAR* handle);

  AcDbObjectId m_idSymbol;
  CString m_strHandle;
  CWeldPartList* m_pParts = nullptr;
  CWeldPartList* m_pPending = nullptr;
};

// A copied symbol's block reference gets a block of its own when others share its block; true when
// the reference has its own block afterwards.
bool Weld_MakeBlockUnique(AcDbObjectId symbolId);

// The welding commands' remembered settings (the last values); the module's unload frees it.
CWeldSymInfo*& Weld_SymInfo();
