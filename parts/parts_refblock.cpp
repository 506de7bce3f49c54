/*
 * Handles the block whose references carry parts information in their attributes, from importing
 * the block to grouping its references into list rows. The block's attribute definitions are
 * loaded once as a template of tags and prompts; each reference gets a clone of it, filled with
 * its own attribute values and ids. Edited values go back to the drawing through those ids. A
 * CPartsRefBlock owns the template and the instances, while the list rows only point at the
 * instances. The definitions therefore have to be loaded before a reference can be read.
 */
#include "parts_refblock.h"

#include <algorithm>

namespace {

bool IsLive(AcDbObjectId id) {
  return !id.isNull() && !id.isErased();
}

// A type without an item list counts as one with no items. All references then compare equal and
// fall into a single row without cells.
std::vector<CPartsInfoItem*> TypeItems(const CPartsDisplayType& type) {
  return type.Items ? *type.Items : std::vector<CPartsInfoItem*>();
}

bool ReferenceIds(AcDbObjectId block, AcDbObjectIdArray& ids) {
  AcDbBlockTableRecord* record = nullptr;
  if (acdbOpenObject(record, block, AcDb::kForRead) != Acad::eOk) return false;
  // Only direct references are asked for, not those that come in through blocks nested in others.
  record->getBlockReferenceIds(ids, true);
  record->close();
  return true;
}

}  // namespace

// Appends to the records already held. A block without attribute definitions still returns true
// but leaves m_attrs null, which makes ReadValues fail later.
bool CPartsAttrSet::LoadDefinitions(AcDbObjectId block) {
  AcDbBlockTableRecord* record = nullptr;
  if (acdbOpenObject(record, block, AcDb::kForRead) != Acad::eOk) return false;
  AcDbBlockTableRecordIterator* it = nullptr;
  if (record->newIterator(it) != Acad::eOk || !it) {
    record->close();
    return false;
  }
  for (; !it->done(); it->step()) {
    AcDbEntity* entity = nullptr;
    if (it->getEntity(entity, AcDb::kForRead) != Acad::eOk) continue;
    if (auto* def = AcDbAttributeDefinition::cast(entity)) {
      if (!m_attrs) m_attrs = std::make_unique<std::vector<CPartsAttr>>();
      CPartsAttr attr;
      attr.Tag = def->tagConst();
      attr.Prompt = def->promptConst();
      m_attrs->push_back(attr);
    }
    entity->close();
  }
  delete it;
  record->close();
  // This is the block's id for now; ReadValues replaces it with the id of the reference.
  m_id = block;
  return true;
}

// The attribute records are copied, not shared, so filling one instance does not touch the
// template or another instance.
std::unique_ptr<CPartsAttrSet> CPartsAttrSet::Clone() const {
  auto copy = std::make_unique<CPartsAttrSet>();
  copy->m_id = m_id;
  copy->m_position = m_position;
  if (m_attrs) copy->m_attrs = std::make_unique<std::vector<CPartsAttr>>(*m_attrs);
  return copy;
}

bool CPartsAttrSet::ReadValues(AcDbObjectId referenceId) {
  AcDbBlockReference* reference = nullptr;
  if (acdbOpenObject(reference, referenceId, AcDb::kForRead) != Acad::eOk) return false;
  // Id and position are set before the check for attributes, so they are valid even when false is
  // returned because there is nothing to fill.
  m_id = referenceId;
  m_position = reference->position();
  if (!m_attrs || m_attrs->empty()) {
    reference->close();
    return false;
  }
  AcDbObjectIterator* it = reference->attributeIterator();
  for (; it && !it->done(); it->step()) {
    // Read for write, as the values may be written back: a locked attribute takes no part.
    AcDbAttribute* attr = nullptr;
    if (acdbOpenObject(attr, it->objectId(), AcDb::kForWrite) != Acad::eOk) continue;
    CString tag = attr->tagConst();
    if (!attr->isConstant() && !tag.IsEmpty()) {
      for (CPartsAttr& record : *m_attrs) {
        // The match is by tag alone, as an attribute of a reference carries no prompt; the prompt
        // in the record comes from the definition. There is no early exit, so every record with
        // this tag gets the value.
        if (record.Tag.CompareNoCase(tag) != 0) continue;
        record.Value = attr->textStringConst();
        record.AttrId = attr->objectId();
      }
    }
    attr->close();
  }
  delete it;
  reference->close();
  return true;
}

// The pointer leads into the set's own vector and is good only as long as the set lives and no
// record is added.
CPartsAttr* CPartsAttrSet::Find(const CString& tag, const CString& prompt) const {
  if (!m_attrs) return nullptr;
  for (CPartsAttr& attr : *m_attrs)
    if (attr.Matches(tag, prompt)) return &attr;
  return nullptr;
}

bool CPartsAttrSet::SameValues(const CPartsDisplayType& type, const CPartsAttrSet& other) const {
  for (const CPartsInfoItem* item : TypeItems(type)) {
    // Items without a name stand for no attribute; Tvx_GroupPartsRows shows the count in their
    // cells, so they take no part in the comparison.
    if (item->Name.IsEmpty()) continue;
    const CPartsAttr* mine = Find(item->Name, item->Prompt);
    const CPartsAttr* theirs = other.Find(item->Name, item->Prompt);
    // An attribute present on one side only makes the two differ; missing on both sides counts as
    // equal. The values are compared with case.
    if (!mine != !theirs) return false;
    if (mine && mine->Value != theirs->Value) return false;
  }
  return true;
}

void CPartsRefBlock::LoadInstances(AcDbObjectId block, const AcDbObjectIdArray& ids) {
  // The old state goes first, so a null or erased block leaves the record empty.
  m_definition.reset();
  m_instances.clear();
  m_blockId = AcDbObjectId::kNull;
  if (!IsLive(block)) return;
  m_blockId = block;
  m_definition = std::make_unique<CPartsAttrSet>();
  m_definition->LoadDefinitions(block);
  for (AcDbObjectId id : ids) {
    if (!IsLive(id)) continue;
    std::unique_ptr<CPartsAttrSet> instance = m_definition->Clone();
    // References whose values cannot be read, including all of them when the block has no
    // attributes, get no instance.
    if (instance->ReadValues(id)) m_instances.push_back(std::move(instance));
  }
}

std::unique_ptr<CPartsAttrSet> CPartsRefBlock::ReadReference(AcDbObjectId referenceId) const {
  if (!m_definition) return nullptr;
  AcDbBlockReference* reference = nullptr;
  if (acdbOpenObject(reference, referenceId, AcDb::kForRead) != Acad::eOk) return nullptr;
  bool ours = reference->blockTableRecord() == m_blockId;
  reference->close();
  if (!ours) return nullptr;
  std::unique_ptr<CPartsAttrSet> instance = m_definition->Clone();
  // The result is not checked: unlike in LoadInstances, a reference without readable attributes
  // still gives a set. Null means no loaded definition, a reference that does not open, or one to
  // another block.
  instance->ReadValues(referenceId);
  return instance;
}

// Goes through the references in the drawing rather than m_instances, so it does not depend on
// LoadInstances. It does depend on the item's Used mark, and gives 0 without it.
int CPartsRefBlock::GetMaxBalloonNo(const CPartsInfoDef& def) const {
  const CPartsInfoItem* item = def.FindBalloonNoItem();
  if (!item || !item->Used) return 0;
  AcDbObjectIdArray references;
  if (!ReferenceIds(m_blockId, references)) return 0;
  int highest = 0;
  for (AcDbObjectId id : references) {
    AcDbBlockReference* reference = nullptr;
    if (acdbOpenObject(reference, id, AcDb::kForRead) != Acad::eOk) continue;
    AcDbObjectIterator* it = reference->attributeIterator();
    for (; it && !it->done(); it->step()) {
      AcDbAttribute* attr = nullptr;
      if (acdbOpenObject(attr, it->objectId(), AcDb::kForWrite) != Acad::eOk) continue;
      // Leading digits count and other text is 0: from "3", "12A" and "" the result is 12.
      // Negative numbers never win, as the start value is 0.
      if (!attr->isConstant() && item->Name.CompareNoCase(attr->tagConst()) == 0)
        highest = std::max(highest, static_cast<int>(wcstol(attr->textStringConst(), nullptr, 10)));
      attr->close();
    }
    delete it;
    reference->close();
  }
  return highest;
}

void CPartsRefBlock::WriteModifiedValues() const {
  for (const auto& instance : m_instances) {
    if (!instance->m_attrs) continue;
    for (const CPartsAttr& record : *instance->m_attrs) {
      // The mark is not cleared here, so a second call writes the same values again. A record
      // whose reference has no such attribute has a null id and is passed over.
      if (!record.Modified) continue;
      AcDbAttribute* attr = nullptr;
      if (acdbOpenObject(attr, record.AttrId, AcDb::kForWrite) != Acad::eOk) continue;
      attr->setTextString(record.Value);
      attr->close();
    }
  }
}

void CPartsRefBlock::TouchReferences() const {
  for (const auto& instance : m_instances) {
    AcDbEntity* reference = nullptr;
    if (acdbOpenObject(reference, instance->GetId(), AcDb::kForWrite) != Acad::eOk) continue;
    // Marks the reference as changed so that it is drawn again, though its own data stay the same.
    reference->recordGraphicsModified();
    reference->close();
  }
}

AcDbObjectId CPartsRefBlock::GetOrImportBlock(const CPartsInfoDef* def) {
  // The first and the last of these alerts name another product than the rest; they are the
  // texts users know.
  static const wchar_t kUnstable[] = L"BricsCADが不安定になっています。";
  // Three sources in order: the block already known, the one of that name in the working drawing,
  // and the drawing file on the support path. Only the last needs the definition, and only that
  // one adds attribute definitions.
  if (IsLive(m_blockId)) return m_blockId;
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbObjectId found;
  if (Tvx_GetBlockId(found, kTvxPartsRefBlockName, db) == Acad::eOk && IsLive(found)) {
    m_blockId = found;
    return found;
  }
  if (!def) {
    acedAlert(kUnstable);
    return AcDbObjectId::kNull;
  }
  CString fileName;
  fileName.Format(L"%s.dwg", kTvxPartsRefBlockName);
  ACHAR path[MAX_PATH] = L"";
  CString message;
  if (acedFindFile(fileName, path) != RTNORM) {
    message.Format(L"部品情報配置用図形ファイル[%s]がみつかりません。", kTvxPartsRefBlockName);
    acedAlert(message);
    return AcDbObjectId::kNull;
  }
  auto source = std::make_unique<AcDbDatabase>(false, true);
  if (source->readDwgFile(path, AcDbDatabase::kForReadAndAllShare) != Acad::eOk) {
    message.Format(L"部品情報配置用図形ファイル[%s]が開けません。", path);
    acedAlert(message);
    return AcDbObjectId::kNull;
  }
  AcDbObjectId block;
  Acad::ErrorStatus es = db->insert(block, kTvxPartsRefBlockName, source.get(), true);
  source.reset();
  if (es != Acad::eOk) {
    acedAlert(L"部品情報配置用図形が取り込めません。");
    return AcDbObjectId::kNull;
  }
  AcDbBlockTableRecord* record = nullptr;
  if (acdbOpenObject(record, block, AcDb::kForWrite) != Acad::eOk) {
    acedAlert(kUnstable);
    return AcDbObjectId::kNull;
  }
  CPartsItemList named;
  def->GetNamedItems(named);
  for (const CPartsInfoItem* item : named) {
    // Item name and prompt become tag and prompt, the very pair Find later looks for.
    auto* attdef = new AcDbAttributeDefinition(AcGePoint3d(0, 0, 0), L"", item->Name, item->Prompt);
    attdef->setDatabaseDefaults(db);
    attdef->setInvisible(true);
    attdef->setHeight(3.1);
    attdef->setConstant(false);
    attdef->setLockPositionInBlock(true);
    // Once appended, the definition belongs to the database and is only closed; one that was
    // refused is still ours to delete.
    if (record->appendAcDbEntity(attdef) == Acad::eOk)
      attdef->close();
    else
      delete attdef;
  }
  // Has to be closed before LoadDefinitions, which opens the same record for read and would fail
  // while it is open for write.
  record->close();
  m_blockId = block;
  if (!m_definition) {
    m_definition = std::make_unique<CPartsAttrSet>();
    m_definition->LoadDefinitions(block);
  }
  return block;
}

void Tvx_LoadPartsRefBlock(CPartsRefBlock& record) {
  record.m_blockId = AcDbObjectId::kNull;
  record.m_modelRefs = 0;
  AcDbObjectId block;
  if (Tvx_GetBlockId(block, kTvxPartsRefBlockName, acdbHostApplicationServices()->workingDatabase()) !=
      Acad::eOk)
    return;
  record.m_blockId = block;
  record.m_definition = std::make_unique<CPartsAttrSet>();
  record.m_definition->LoadDefinitions(block);
  AcDbObjectIdArray references;
  if (!ReferenceIds(block, references)) return;
  AcDbObjectId modelSpace = acdbHostApplicationServices()->workingDatabase()->modelSpaceId();
  for (AcDbObjectId id : references) {
    AcDbEntity* reference = nullptr;
    if (acdbOpenObject(reference, id, AcDb::kForRead) != Acad::eOk) continue;
    // Counts only references placed directly in model space: with three there and one on a layout
    // the count is 3.
    if (reference->ownerId() == modelSpace) ++record.m_modelRefs;
    reference->close();
  }
}

void Tvx_LoadPartsDefMarkUsed(CPartsInfoDef& def, const CPartsRefBlock* record) {
  def.LoadFromSettings();
  for (auto& item : def.m_items) {
    // With a block, an item is used when the block has an attribute of its tag and prompt, so an
    // item added to the settings later stays unused. Without one, every named item is used,
    // matching the attributes an import would create.
    if (record && record->HasBlock())
      item->Used = record->m_definition && record->m_definition->Find(item->Name, item->Prompt);
    else
      item->Used = !item->Name.IsEmpty();
  }
}

bool Tvx_GetPartsRefAttrValue(AcDbObjectId reference, const CString& tag, const CString& prompt, CString& value) {
  AcDbObjectId block;
  if (Tvx_GetBlockId(block, kTvxPartsRefBlockName, acdbHostApplicationServices()->workingDatabase()) !=
      Acad::eOk)
    return false;
  CPartsAttrSet set;
  // The definitions come first because ReadValues fills only tags that are already loaded. The
  // output is left unchanged on failure.
  if (!set.LoadDefinitions(block) || !set.ReadValues(reference)) return false;
  const CPartsAttr* attr = set.Find(tag, prompt);
  if (!attr) return false;
  value = attr->Value;
  return true;
}

std::vector<CPartsListRow> Tvx_GroupPartsRows(const CPartsRefBlock& record, const CPartsDisplayType& type) {
  std::vector<CPartsListRow> rows;
  std::vector<CPartsInfoItem*> items = TypeItems(type);
  for (const auto& instance : record.m_instances) {
    bool filed = false;
    for (CPartsListRow& row : rows) {
      // Comparing with the first instance is enough, as all instances of a row are equal in the
      // items shown. Values M10, M12, M10 give two rows, the first with two instances.
      if (row.instances.front()->SameValues(type, *instance)) {
        row.instances.push_back(instance.get());
        filed = true;
        break;
      }
    }
    if (filed) continue;
    CPartsListRow row;
    for (const CPartsInfoItem* item : items) {
      const CPartsAttr* attr = item->Name.IsEmpty() ? nullptr : instance->Find(item->Name, item->Prompt);
      // A nameless item gets an empty cell too, which keeps cells and items at the same index for
      // the count below.
      row.cells.push_back(attr ? attr->Value : CString());
    }
    // The rows hold plain pointers to instances the record owns, so they must not be used after
    // the record is reloaded or destroyed.
    row.instances.push_back(instance.get());
    rows.push_back(std::move(row));
  }
  for (CPartsListRow& row : rows) {
    // Filled in last, because a row's number of instances is final only after all of them are
    // filed.
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i]->Name.IsEmpty()) row.cells[i].Format(L"%d", static_cast<int>(row.instances.size()));
  }
  return rows;
}
