// A drawing with a parts block, a balloon block (with or without its number-text definitions) and
// helpers to place references and leaders and to read records as "code:value" items.
#pragma once

#include <string>
#include <vector>

#include "parts_unit_fixture.h"

namespace partstest {

// The helpers close what they open before they return, so tests hold only ids and can reopen any
// object for writing. Record() is the one that hands out something to release.
class RecordsUnit : public PartsUnit {
 protected:
  // Each tag also serves as its own prompt, and the default text is "1". The definitions stack
  // upwards by 3: three tags lie at y = 0, 3 and 6, after the circle in the block's order.
  AcDbObjectId MakeBlock(const wchar_t* name, std::vector<const wchar_t*> tags) {
    AcDbBlockTable* table = nullptr;
    EXPECT_EQ(Db()->getBlockTable(table, AcDb::kForWrite), Acad::eOk);
    auto* block = new AcDbBlockTableRecord();
    block->setName(name);
    AcDbObjectId id;
    table->add(id, block);
    table->close();
    block->appendAcDbEntity(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), 1.0));
    double y = 0;
    for (const wchar_t* tag : tags) {
      auto* def = new AcDbAttributeDefinition(AcGePoint3d(0, y, 0), L"1", tag, tag);
      block->appendAcDbEntity(def);
      def->close();
      y += 3;
    }
    block->close();
    return id;
  }

  // Takes over a new entity, appends it to model space and closes it, so the caller goes on with
  // the id and not the pointer. The checks are EXPECT_EQ because ASSERT_EQ cannot be used in a
  // function that returns a value.
  static AcDbObjectId Add(AcDbEntity* e) {
    AcDbBlockTableRecord* ms = nullptr;
    EXPECT_EQ(acdbOpenObject(ms, Db()->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    AcDbObjectId id;
    EXPECT_EQ(ms->appendAcDbEntity(id, e), Acad::eOk);
    e->close();
    ms->close();
    return id;
  }

  // Adds the bare reference: the block's definitions do not become attributes on it, so
  // AttributeTags() is empty for it.
  AcDbObjectId Insert(AcDbObjectId block, double x = 0) {
    return Add(new AcDbBlockReference(AcGePoint3d(x, 0, 0), block));
  }

  AcDbObjectId Leader() {
    auto* leader = new AcDbLeader();
    leader->appendVertex(AcGePoint3d(0, 0, 0));
    leader->appendVertex(AcGePoint3d(10, 10, 0));
    return Add(leader);
  }

  AcDbObjectId Line() { return Add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0))); }

  static void Erase(AcDbObjectId id) {
    AcDbEntity* e = nullptr;
    ASSERT_EQ(acdbOpenObject(e, id, AcDb::kForWrite), Acad::eOk);
    e->erase();
    e->close();
  }

  // The handle as hexadecimal text, the form in which 1005 items hold it, so it can be compared
  // with them directly.
  static std::wstring H(AcDbObjectId id) {
    wchar_t text[32] = L"";
    id.handle().getIntoAsciiBuffer(text);
    return text;
  }

  // The last argument also opens erased objects, so a record can still be read after Erase(). The
  // caller releases the list; null means no such record or an object that did not open.
  static resbuf* Record(AcDbObjectId id, const wchar_t* app) {
    AcDbObject* object = nullptr;
    if (acdbOpenObject(object, id, AcDb::kForRead, true) != Acad::eOk) return nullptr;
    resbuf* list = object->xData(app);
    object->close();
    return list;
  }

  // Reads every item as a string, so it fits only records made of string codes such as 1000, 1001,
  // 1002 and 1005. The first item is the application name.
  static std::vector<std::wstring> Xdata(AcDbObjectId id, const wchar_t* app) {
    std::vector<std::wstring> items;
    resbuf* list = Record(id, app);
    for (resbuf* rb = list; rb; rb = rb->rbnext)
      items.push_back(std::to_wstring(rb->restype) + L":" + (rb->resval.rstring ? rb->resval.rstring : L""));
    acutRelRb(list);
    return items;
  }

  static void SetXdata(AcDbObjectId id, resbuf* list) {
    // setXData refuses an application name that is not registered in the drawing, so each 1001
    // item is registered first.
    for (resbuf* rb = list; rb; rb = rb->rbnext)
      if (rb->restype == 1001) acdbRegApp(rb->resval.rstring);
    AcDbObject* object = nullptr;
    ASSERT_EQ(acdbOpenObject(object, id, AcDb::kForWrite), Acad::eOk);
    EXPECT_EQ(object->setXData(list), Acad::eOk);
    object->close();
    // The list is used up here; the caller must neither release nor reuse it.
    acutRelRb(list);
  }

  // Builds what Xdata() returns for a handle list: one handle 2A gives 1001:app, 1002:{, 1005:2A,
  // 1002:}. No handles still give the braces, unlike a missing record, which reads as an empty
  // vector.
  static std::vector<std::wstring> List(const wchar_t* app, std::vector<std::wstring> handles) {
    std::vector<std::wstring> out = {std::wstring(L"1001:") + app, L"1002:{"};
    for (auto& h : handles) out.push_back(L"1005:" + h);
    out.push_back(L"1002:}");
    return out;
  }

  // Tags of the attributes on the reference, in order, with "=c" for constant definitions read
  // from the block.
  static std::vector<std::wstring> AttributeTags(AcDbObjectId ref) {
    // A reference that does not open gives the same empty result as one without attributes.
    std::vector<std::wstring> tags;
    AcDbBlockReference* br = nullptr;
    if (acdbOpenObject(br, ref, AcDb::kForRead) != Acad::eOk) return tags;
    AcDbObjectIterator* it = br->attributeIterator();
    for (; it && !it->done(); it->step()) {
      AcDbAttribute* attr = nullptr;
      if (acdbOpenObject(attr, it->objectId(), AcDb::kForRead) != Acad::eOk) continue;
      tags.push_back(attr->tagConst());
      attr->close();
    }
    delete it;
    br->close();
    return tags;
  }

  // One flag for each attribute definition, in block order. The circle adds none, so for a block
  // from MakeBlock() flag i belongs to tag i.
  static std::vector<bool> DefinitionsConstant(AcDbObjectId block) {
    std::vector<bool> flags;
    AcDbBlockTableRecord* rec = nullptr;
    if (acdbOpenObject(rec, block, AcDb::kForRead) != Acad::eOk) return flags;
    AcDbBlockTableRecordIterator* it = nullptr;
    rec->newIterator(it);
    for (; !it->done(); it->step()) {
      AcDbEntity* e = nullptr;
      if (it->getEntity(e, AcDb::kForRead) != Acad::eOk) continue;
      if (auto* def = AcDbAttributeDefinition::cast(e)) flags.push_back(def->isConstant());
      e->close();
    }
    delete it;
    rec->close();
    return flags;
  }
};

}  // namespace partstest
