// Block unification: blocks sorted into groups by their name without a numbered suffix ("BOLT_12"
// with "_" is in the group "BOLT"); equal members of a group merged into the first, nested blocks
// before the blocks that hold them; the merged blocks purged and a lone survivor given the group's
// name.
#pragma once

#include "host.h"
#include "mfc/collections.h"

#include <functional>
#include <string>
#include <unordered_map>

// Names the unification never groups (the spaces, anonymous blocks, the arrowheads, the PDF
// loader's block), upper case: true when the name begins with one of them.
bool Tvx_IsSystemBlockName(const TCHAR* upperName);
// Purges the blocks of `ids` that nothing references, with their entities, then those that only
// the purged ones referenced; what stays is left in `ids`. `afterEach` runs after each erased block.
void Tvx_PurgeUnreferencedBlocks(AcDbObjectIdArray& ids, const std::function<void()>& afterEach = {});
// Makes every direct reference of block Q refer to block P; false when either cannot be had.
bool Tvx_RedirectBlockReferences(const TCHAR* target, const TCHAR* source);

struct CBlockUnifyEntry {
  CString name;  // upper case
  CStringArray pending;  // grouped blocks referenced directly inside, not yet processed
  AcDbObjectId recordId;
  AcDbObjectIdArray referenceIds;  // direct references of this block
  bool merged = false;
  bool processed = false;
};

class CBlockUnifyGroup {
 public:
  ~CBlockUnifyGroup() { Clear(); }
  void Clear();
  AcArray<CBlockUnifyEntry*> m_entries;  // by name, without regard to case
  CString m_baseName;
  bool m_cleared = false;
};

class CBlockUnifier {
 public:
  ~CBlockUnifier() { Clear(); }
  void AddBlock(const AcDbBlockTableRecord* record);
  void Finish();
  void UnifyAll();
  void Clear();
  void SetSeparator(const CString& separator) { m_separator = separator; }
  void GetAllNames(CStringArray& names) const;
  void GetNestedNames(const TCHAR* blockName, CStringArray& names) const;
  CString BaseName(const CString& name) const;
  // For a caller that reads the groups (the dialog's lists, the tests).
  const AcArray<CBlockUnifyGroup*>& Groups() const { return m_groups; }

 private:
  CBlockUnifyGroup* GroupOf(const CString& baseName) const;
  CBlockUnifyEntry* EntryOf(const CString& name) const;
  void Pass(CBlockUnifyGroup* group, CStringArray& processed);
  void PurgeMerged();
  void NameSurvivors();

  AcArray<CBlockUnifyGroup*> m_groups;
  // Groups by base name and entries by name, upper case.
  std::unordered_map<std::wstring, CBlockUnifyGroup*> m_groupIndex;
  std::unordered_map<std::wstring, CBlockUnifyEntry*> m_entryIndex;
  bool m_cleared = false;
  CString m_separator;
};
