// The parts reference block "Tvx_PartsDeference": its invisible attribute definitions are the
// named items of the parts-information definition, and each of its references is one placed part
// whose attribute texts are the part's values.
#pragma once

#include <memory>
#include <vector>

#include "host.h"
#include "parts_info_def.h"
#include "tvx_numeric.h"  // Tvx_GetBlockId

constexpr const wchar_t kTvxPartsRefBlockName[] = L"Tvx_PartsDeference";

class CPartsAttr {
 public:
  bool Matches(const CString& tag, const CString& prompt) const {
    return Tag.CompareNoCase(tag) == 0 && Prompt == prompt;
  }
  void SetValue(const CString& value) {
    Value = value;
    Modified = 1;
  }

  CString Tag;
  CString Prompt;
  CString Value;
  AcDbObjectId AttrId;
  int Modified = 0;
};

class CPartsAttrSet {
 public:
  bool LoadDefinitions(AcDbObjectId block);
  std::unique_ptr<CPartsAttrSet> Clone() const;
  bool ReadValues(AcDbObjectId reference);
  CPartsAttr* Find(const CString& tag, const CString& prompt) const;
  bool SameValues(const CPartsDisplayType& type, const CPartsAttrSet& other) const;
  AcDbObjectId GetId() const { return m_id; }
  AcGePoint3d GetPosition() const { return m_position; }
  void ClearAttrs() { m_attrs.reset(); }

  std::unique_ptr<std::vector<CPartsAttr>> m_attrs;  // null until the first record
  AcDbObjectId m_id;
  AcGePoint3d m_position;
};

class CPartsRefBlock {
 public:
  void LoadInstances(AcDbObjectId block, const AcDbObjectIdArray& ids);
  std::unique_ptr<CPartsAttrSet> ReadReference(AcDbObjectId reference) const;
  int GetMaxBalloonNo(const CPartsInfoDef& def) const;
  void WriteModifiedValues() const;
  void TouchReferences() const;
  void ClearInstances() { m_instances.clear(); }
  bool HasBlock() const { return !m_blockId.isNull(); }
  bool HasReferences() const { return m_modelRefs > 0; }
  void AddReferenceCount() { ++m_modelRefs; }
  AcDbObjectId GetBlockId() const { return m_blockId; }
  // The block of the working drawing, imported from "Tvx_PartsDeference.dwg" on the support path
  // with one invisible attribute definition per named item when missing; null after an alert.
  AcDbObjectId GetOrImportBlock(const CPartsInfoDef* def);

  AcDbObjectId m_blockId;
  long long m_modelRefs = 0;
  std::unique_ptr<CPartsAttrSet> m_definition;
  std::vector<std::unique_ptr<CPartsAttrSet>> m_instances;
};

void Tvx_LoadPartsRefBlock(CPartsRefBlock& record);
// Loads the definition and marks its items used: with a loaded block, the items the block has an
// attribute for; without one, every named item.
void Tvx_LoadPartsDefMarkUsed(CPartsInfoDef& def, const CPartsRefBlock* record);
bool Tvx_GetPartsRefAttrValue(AcDbObjectId reference, const CString& tag, const CString& prompt, CString& value);

// One parts-list row: its cells (one per display-type item) and the instances it stands for.
struct CPartsListRow {
  std::vector<CString> cells;
  std::vector<const CPartsAttrSet*> instances;
};
// Instances with the same values under the display type share a row; the columns of unnamed items
// hold the row's count.
std::vector<CPartsListRow> Tvx_GroupPartsRows(const CPartsRefBlock& record, const CPartsDisplayType& type);
