// The database object model: AcDbObject (ids, owners, open and close, erase, extended data,
// reactors, clone), AcDbEntity (common entity properties) and the open functions.
//
// Ownership: an object appended to a database belongs to it; the caller opens and closes it and never
// deletes it. An object not in a database belongs to whoever made it (delete it, or append it).
// Every change goes through assertWriteEnabled, which records the object's before-image for undo and
// for transaction abort, so undo restores objects exactly.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "db/acadstrc.h"
#include "db/dbcolor.h"
#include "db/dbid.h"
#include "db/dxfitem.h"
#include "db/rxobject.h"
#include "ge/ge.h"

class AcDbDatabase;
class AcDbObjectReactor;
class AcDbIdMapping;
class AcDbDictionary;
class AcDbEntity;
class AcGiWorldDraw;
using AcDbVoidPtrArray = AcArray<void*>;
using AcDbIntArray = AcArray<int>;

// A list most holders leave empty, behind a pointer that is null while it is: a pointer's room in
// place of the list's three. Copies copy the list.
template <class List>
class TvxRareList {
 public:
  TvxRareList() = default;
  TvxRareList(const TvxRareList& o) { *this = o; }
  TvxRareList& operator=(const TvxRareList& o) {
    if (this != &o) m_list = o.empty() ? nullptr : std::make_unique<List>(*o.m_list);
    return *this;
  }
  TvxRareList(TvxRareList&&) noexcept = default;
  TvxRareList& operator=(TvxRareList&&) noexcept = default;
  bool empty() const { return !m_list || isEmpty(*m_list); }
  // The list, or none (a static empty one) while there is none.
  const List& get(const List& none) const { return m_list ? *m_list : none; }
  List* find() { return m_list.get(); }
  List& make() {
    if (!m_list) m_list = std::make_unique<List>();
    return *m_list;
  }
  void set(List list) {
    if (isEmpty(list))
      m_list.reset();
    else
      make() = std::move(list);
  }
  void clear() { m_list.reset(); }

 private:
  static bool isEmpty(const List& l) {
    if constexpr (requires { l.isEmpty(); })
      return l.isEmpty();
    else
      return l.empty();
  }
  std::unique_ptr<List> m_list;
};

// What few objects have: extended data, the file's groups the class does not model, an extension
// dictionary, reactors and an entity's line-type scale other than 1. An object holds a pointer to
// it, null until one of them is set, so the plain entity of a large drawing pays a pointer for all
// of them; and an object with one of them (extended data, most often) pays a pointer for each of
// the others.
struct TVX_PLATFORM_API TvxObjectExtras {
  // Kept for the object's life, so from the objects' pool as the object is.
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size) noexcept;
  TvxPackedItems xdata;
  TvxRareList<TvxDxfItems> kept;
  TvxRareList<AcDbObjectIdArray> persistentReactors;
  AcDbObjectId extDict;
  TvxRareList<std::vector<AcDbObjectReactor*>> reactors;  // transient: not copied with the data
  double ltscale = 1.0;  // an entity's line-type scale: nearly always 1
  bool holdsData() const {
    return !xdata.empty() || !kept.empty() || !persistentReactors.empty() || !extDict.isNull() ||
           ltscale != 1.0;
  }
};

class TVX_PLATFORM_API AcDbObject : public AcRxObject {
 public:
  TVX_DB_DECLARE_MEMBERS(AcDbObject);
  AcDbObject();
  AcDbObject(const AcDbObject& other);             // copies the data, not the identity
  AcDbObject& operator=(const AcDbObject& other);  // assigns the data, not the identity
  ~AcDbObject() override;

  // Objects come from TvxObjectPool (db/object_pool.h): a drawing's many objects of few sizes pay
  // no heap header or rounding each. Builds with a leak checker take them from the heap instead,
  // so that an object lost stays visible.
  static void* operator new(std::size_t size);
  static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
  static void* operator new(std::size_t size, std::align_val_t align);
  static void* operator new(std::size_t, void* where) noexcept { return where; }
  static void operator delete(void* p, std::size_t size) noexcept;
  static void operator delete(void* p, std::size_t size, std::align_val_t align) noexcept;
  static void operator delete(void*, void*) noexcept {}

  // Identity.
  AcDbObjectId objectId() const;
  AcDbObjectId ownerId() const { return m_ownerId; }
  virtual Acad::ErrorStatus setOwnerId(AcDbObjectId owner);
  void getAcDbHandle(AcDbHandle& h) const;
  AcDbHandle handle() const;
  AcDbDatabase* database() const;
  bool isDatabaseResident() const { return m_home != 0; }

  // Open state.
  Acad::ErrorStatus close();
  Acad::ErrorStatus cancel();  // closes and throws the changes of this open away
  Acad::ErrorStatus upgradeOpen();
  Acad::ErrorStatus downgradeOpen();
  Acad::ErrorStatus upgradeFromNotify(bool& wasWritable);
  Acad::ErrorStatus downgradeToNotify(bool wasWritable);
  bool isReadEnabled() const;
  bool isWriteEnabled() const;
  bool isNotifyEnabled() const { return m_notifying; }
  bool isModified() const { return m_modified; }
  bool isNewObject() const { return m_newObject; }
  bool isTransactionResident() const { return m_transactionCount > 0; }
  bool isAProxy() const { return false; }
  bool isUndoing() const;
  void assertReadEnabled() const {}
  // Records the before-image (undo, transaction abort) and marks the object modified.
  void assertWriteEnabled(bool autoUndo = true, bool recordModified = true);
  void assertNotifyEnabled() const {}
  // With recording off, changes (also erase) made during this open are not undone by undo.
  void disableUndoRecording(bool disable) { m_undoDisabled = disable; }

  // Erase and unerase.
  Acad::ErrorStatus erase(bool erasing = true);
  bool isErased() const;

  // Extended data: xData(app) gives the application's data headed by its 1001 item (null when it has
  // none); xData() gives every application's data. setXData replaces the data of each application in
  // the list; a 1001 item alone removes that application's data. Applications must be registered.
  virtual resbuf* xData(const ACHAR* regappName = nullptr) const;
  virtual Acad::ErrorStatus setXData(const resbuf* xdata);
  Acad::ErrorStatus xDataTransformBy(const AcGeMatrix3d& xform);
  // A copy: the data is held packed (see TvxPackedItems).
  TvxDxfItems tvxXData() const { return m_extras ? m_extras->xdata.items() : TvxDxfItems(); }
  const TvxPackedItems* tvxPackedXData() const { return m_extras ? &m_extras->xdata : nullptr; }
  // Replaces the stored extended data as it stands (no checks): for readers and cloning.
  void tvxSetXDataRaw(TvxDxfItems items);

  // Extension dictionary.
  AcDbObjectId extensionDictionary() const { return m_extras ? m_extras->extDict : AcDbObjectId(); }
  Acad::ErrorStatus createExtensionDictionary();
  Acad::ErrorStatus releaseExtensionDictionary();

  // Reactors: transient (pointer, not saved) and persistent (an object in the same database).
  void addReactor(AcDbObjectReactor* reactor) const;
  void removeReactor(AcDbObjectReactor* reactor) const;
  virtual void addPersistentReactor(AcDbObjectId objId);
  virtual Acad::ErrorStatus removePersistentReactor(AcDbObjectId objId);
  bool hasPersistentReactor(AcDbObjectId objId) const;
  const AcDbObjectIdArray& tvxPersistentReactors() const {
    return m_extras ? m_extras->persistentReactors.get(tvxNoIds()) : tvxNoIds();
  }

  // Notifications an object receives as a persistent reactor of another object.
  virtual void openedForModify(const AcDbObject* dbObj) {}
  virtual void modified(const AcDbObject* dbObj) {}
  virtual void erased(const AcDbObject* dbObj, bool erasing = true) {}
  virtual void copied(const AcDbObject* dbObj, const AcDbObject* newObj) {}
  virtual void goodbye(const AcDbObject* dbObj) {}

  // Cloning: clone() is an unattached copy (no id, no owner) with the xdata.
  AcRxObject* clone() const override;
  Acad::ErrorStatus copyFrom(const AcRxObject* other) override;
  virtual Acad::ErrorStatus deepClone(AcDbObject* owner, AcDbObject*& clonedObject, AcDbIdMapping& idMap,
                                      bool isPrimary = true) const;
  virtual Acad::ErrorStatus wblockClone(AcRxObject* owner, AcDbObject*& clonedObject, AcDbIdMapping& idMap,
                                        bool isPrimary = true) const;

  // Merge style of symbol records on insert.
  virtual AcDb::DuplicateRecordCloning mergeStyle() const { return AcDb::kDrcIgnore; }

  // DXF: the object's groups (class markers and fields, extended data excluded) and back.
  void tvxDxfOut(TvxDxfItems& out) const;
  // Reads groups written by tvxDxfOut; unknown groups are skipped. Errors name the group.
  Acad::ErrorStatus tvxDxfIn(const TvxDxfItems& in, size_t& pos, std::wstring* error = nullptr);
  // Ids this object refers to (owned and pointed-to), for cloning and purge.
  virtual void tvxReferences(std::vector<AcDbObjectId>& owned, std::vector<AcDbObjectId>& pointers) const;
  // Before a partial list is read over an existing object: lists the list replaces start empty.
  virtual void tvxClearListsFor(const TvxDxfItems& items) {}
  // Called after reading or cloning to fix links that need the whole database.
  virtual void tvxAfterRead() {}
  // Called when a write open that changed the object closes, before reactors hear of it (objects
  // that keep a derived form, such as a table's block, bring it up to date).
  virtual void tvxBeforeModifiedClose() {}
  // Replaces every reference to an id found in the map (deep clone translation).
  virtual void tvxTranslateIds(AcDbIdMapping& idMap);

  // ---- platform internals (public for the database implementation) ----
  virtual AcDbObject* tvxCopy() const;              // a raw copy of the same class (data only)
  virtual void tvxAssign(const AcDbObject& other);  // data assignment of the same class
  void tvxBind(AcDbDatabase* db, AcDbStub* stub);
  void tvxUnbind();
  AcDbStub* tvxStub() const { return stub(); }
  void tvxSetOwnerRaw(AcDbObjectId owner) { m_ownerId = owner; }
  void tvxSetExtDictRaw(AcDbObjectId d);
  void tvxSetPersistentReactorsRaw(const AcDbObjectIdArray& r);
  // Groups of a file that the class does not model, each subclass's after its 100 marker item (an
  // unmarked first run belongs to the first subclass): written back unchanged after that subclass.
  const TvxDxfItems& tvxKeptGroups() const { return m_extras ? m_extras->kept.get(tvxNoItems()) : tvxNoItems(); }
  void tvxSetKeptGroups(TvxDxfItems kept);
  const std::vector<AcDbObjectReactor*>& tvxTransientReactors() const;
  // Tells the transient reactors goodbye as deleting the object would, for an object that is never
  // deleted (its database is left to the process's exit).
  void tvxSayGoodbyeToReactors();
  // An entity's line-type scale, kept in the extras block where it is not 1.
  double tvxLtscaleRaw() const { return m_extras ? m_extras->ltscale : 1.0; }
  void tvxSetLtscaleRaw(double v);

 protected:
  static const TvxDxfItems& tvxNoItems();
  static const AcDbObjectIdArray& tvxNoIds();

 private:
  // The extras block, made on first need.
  TvxObjectExtras& extras() const;
  AcDbStub* stub() const { return m_home & 1 ? nullptr : reinterpret_cast<AcDbStub*>(m_home); }
  // Where the object is bound: its stub, whose database is the object's; or, bound to a database
  // without an id, the database with the low bit set. One word where the pair took two.
  std::uintptr_t m_home = 0;
  AcDbObjectId m_ownerId;
  mutable std::unique_ptr<TvxObjectExtras> m_extras;

 public:
  // Open counts and flags (managed by the open functions). Last and in bits: an entity's first
  // small fields fill the bytes after them.
  int m_readCount = 0;
  int m_transactionCount = 0;
  bool m_writeOpen : 1 = false;
  bool m_notifying : 1 = false;
  bool m_modified : 1 = false;
  bool m_newObject : 1 = false;
  bool m_undoDisabled : 1 = false;
  bool m_transactionForWrite : 1 = false;  // a transaction holds it open for write
};

// A class of the platform: raw copy and assignment for undo before-images and clones.
#define TVX_DB_OBJECT_COPY(CLASS)                    \
  AcDbObject* tvxCopy() const override {             \
    return new CLASS(*this);                         \
  }                                                  \
  void tvxAssign(const AcDbObject& other) override { \
    *this = static_cast<const CLASS&>(other);        \
  }

class TVX_PLATFORM_API AcDbObjectReactor : public AcRxObject {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override { return desc(); }
  virtual void cancelled(const AcDbObject* dbObj) {}
  virtual void copied(const AcDbObject* dbObj, const AcDbObject* newObj) {}
  virtual void erased(const AcDbObject* dbObj, bool erasing = true) {}
  virtual void goodbye(const AcDbObject* dbObj) {}
  virtual void openedForModify(const AcDbObject* dbObj) {}
  virtual void modified(const AcDbObject* dbObj) {}
  virtual void modifyUndone(const AcDbObject* dbObj) {}
  virtual void unappended(const AcDbObject* dbObj) {}
  virtual void reappended(const AcDbObject* dbObj) {}
  virtual void objectClosed(AcDbObjectId objId) {}
};

class TVX_PLATFORM_API AcDbEntityReactor : public AcDbObjectReactor {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override { return desc(); }
};

// Bounding boxes: the geometry library's box.
using AcDbExtents = AcGeExtents3d;

class TVX_PLATFORM_API AcDbFullSubentPath {
 public:
  AcDbFullSubentPath() = default;
  explicit AcDbFullSubentPath(const AcDbObjectIdArray& ids) : m_ids(ids) {}
  AcDbObjectIdArray& objectIds() { return m_ids; }
  const AcDbObjectIdArray& objectIds() const { return m_ids; }
  bool isNull() const { return m_ids.isEmpty(); }
  static const AcDbFullSubentPath kNull;

 private:
  AcDbObjectIdArray m_ids;
};

// A name held once for the whole program: every entity on a layer shares the layer's name (and the
// line type's) instead of keeping a string of its own. Reads as the text it was given.
class TVX_PLATFORM_API TvxName {
 public:
  TvxName() : m_text(EmptyText()) {}
  explicit TvxName(const std::wstring& text) : m_text(Intern(text)) {}
  TvxName& operator=(const std::wstring& text) {
    if (*m_text != text) m_text = Intern(text);
    return *this;
  }
  operator const std::wstring&() const { return *m_text; }  // NOLINT(google-explicit-constructor)
  const std::wstring& str() const { return *m_text; }
  const wchar_t* c_str() const { return m_text->c_str(); }

 private:
  // The one copy of the text, kept for the life of the program (names are few).
  static const std::wstring* Intern(const std::wstring& text);
  static const std::wstring* EmptyText();
  const std::wstring* m_text;
};

class TVX_PLATFORM_API AcDbEntity : public AcDbObject {
 public:
  TVX_DB_DECLARE_MEMBERS(AcDbEntity);
  TVX_DB_OBJECT_COPY(AcDbEntity)
  AcDbEntity();

  AcDbObjectId blockId() const { return ownerId(); }

  // Layer ("0" until set; an entity outside a database looks names up in the working database).
  // Copies handed out by the getters below (and every ACHAR* getter of entities and records) are
  // freed by the caller with acutDelString.
  ACHAR* layer() const;
  AcDbObjectId layerId() const { return m_layerId; }
  Acad::ErrorStatus setLayer(const ACHAR* newVal, bool doSubents = true, bool allowHiddenLayer = false);
  Acad::ErrorStatus setLayer(AcDbObjectId newVal, bool doSubents = true, bool allowHiddenLayer = false);
  // Line type ("BYLAYER" until set).
  ACHAR* linetype() const;
  AcDbObjectId linetypeId() const { return m_linetypeId; }
  Acad::ErrorStatus setLinetype(const ACHAR* newVal, bool doSubents = true);
  Acad::ErrorStatus setLinetype(AcDbObjectId newVal, bool doSubents = true);
  double linetypeScale() const { return tvxLtscaleRaw(); }
  Acad::ErrorStatus setLinetypeScale(double newval, bool doSubents = true);
  // Colour: 0 BYBLOCK, 256 BYLAYER, 1-255 ACI; true colour through AcCmColor.
  Adesk::UInt16 colorIndex() const { return m_color.colorIndex(); }
  Acad::ErrorStatus setColorIndex(Adesk::UInt16 color, bool doSubents = true);
  AcCmColor color() const { return m_color; }
  Acad::ErrorStatus setColor(const AcCmColor& color, bool doSubents = true);
  AcCmEntityColor entityColor() const { return m_color.entityColor(); }
  AcDb::LineWeight lineWeight() const { return static_cast<AcDb::LineWeight>(m_lineWeight); }
  Acad::ErrorStatus setLineWeight(AcDb::LineWeight newVal, bool doSubents = true);
  AcCmTransparency transparency() const { return m_transparency; }
  Acad::ErrorStatus setTransparency(const AcCmTransparency& trans, bool doSubents = true);
  ACHAR* plotStyleName() const;
  AcDb::Visibility visibility() const { return static_cast<AcDb::Visibility>(m_visibility); }
  Acad::ErrorStatus setVisibility(AcDb::Visibility newVal, bool doSubents = true);

  Acad::ErrorStatus setPropertiesFrom(const AcDbEntity* pEntity, bool doSubents = true);
  // Current layer, colour, line type, line-type scale and lineweight of the database.
  void setDatabaseDefaults();
  void setDatabaseDefaults(AcDbDatabase* pDb);
  virtual void subSetDatabaseDefaults(AcDbDatabase* pDb) {}

  // Display.
  Acad::ErrorStatus highlight(const AcDbFullSubentPath& subId = AcDbFullSubentPath::kNull,
                              bool highlightAll = false) const;
  Acad::ErrorStatus unhighlight(const AcDbFullSubentPath& subId = AcDbFullSubentPath::kNull,
                                bool highlightAll = false) const;
  bool tvxIsHighlighted() const { return m_highlighted; }
  Acad::ErrorStatus draw();
  void recordGraphicsModified(bool setModified = true);
  virtual bool worldDraw(AcGiWorldDraw* mode) { return true; }

  // Geometry.
  virtual Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform);
  virtual Acad::ErrorStatus getTransformedCopy(const AcGeMatrix3d& xform, AcDbEntity*& ent) const;
  virtual Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const;
  // Pieces of the entity, new and not in a database; the caller owns them.
  virtual Acad::ErrorStatus explode(AcArray<AcDbEntity*>& entitySet) const;
  virtual Acad::ErrorStatus intersectWith(const AcDbEntity* pEnt, AcDb::Intersect intType,
                                          AcGePoint3dArray& points, Adesk::IntPtr thisGsMarker = 0,
                                          Adesk::IntPtr otherGsMarker = 0) const;
  virtual Acad::ErrorStatus getStretchPoints(AcGePoint3dArray& stretchPoints) const;
  virtual Acad::ErrorStatus moveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset);
  virtual Acad::ErrorStatus getGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes,
                                          AcDbIntArray& geomIds) const;

  void tvxReferences(std::vector<AcDbObjectId>& owned, std::vector<AcDbObjectId>& pointers) const override;
  void tvxTranslateIds(AcDbIdMapping& idMap) override;
  // Binds layer and line-type names given before the entity joined db to its records.
  virtual void tvxResolveNames(AcDbDatabase* db);
  // Called once the entity is in its block: complex entities add their sub-entities.
  virtual void tvxAfterAppend() {}
  // The layer name written to DXF when the entity is not in a database (or its id is null).
  const std::wstring& tvxLayerName() const { return m_layerName.str(); }
  const std::wstring& tvxLinetypeName() const { return m_linetypeName.str(); }
  void tvxSetLayerRaw(AcDbObjectId id, const std::wstring& name) {
    m_layerId = id;
    m_layerName = name;
  }
  void tvxSetLinetypeRaw(AcDbObjectId id, const std::wstring& name) {
    m_linetypeId = id;
    m_linetypeName = name;
  }

 protected:
  friend struct TvxEntityFields;
  // Smallest first: they take the bytes the object's flags leave. The lineweight and visibility
  // enumerations are kept in the fewest bytes that hold their values.
  Adesk::Int16 m_lineWeight = AcDb::kLnWtByLayer;
  AcCmTransparency m_transparency;
  Adesk::UInt8 m_visibility = AcDb::kVisible;
  mutable bool m_highlighted = false;
  AcCmColor m_color;
  AcDbObjectId m_layerId;
  AcDbObjectId m_linetypeId;
  TvxName m_layerName;     // "0" until set
  TvxName m_linetypeName;  // "ByLayer" until set
};

// Open functions. An erased object is refused (eWasErased) unless openErased is true; a second write
// open gives eWasOpenForWrite; a read open while open for write gives eWasOpenForWrite; a write open
// while open for read gives eWasOpenForRead; the wrong class gives eNotThatKindOfClass.
TVX_PLATFORM_API Acad::ErrorStatus acdbOpenObject(AcDbObject*& pObj, AcDbObjectId id, AcDb::OpenMode mode,
                                                  bool openErased = false);
TVX_PLATFORM_API Acad::ErrorStatus acdbOpenAcDbObject(AcDbObject*& pObj, AcDbObjectId id, AcDb::OpenMode mode,
                                                      bool openErased = false);
TVX_PLATFORM_API Acad::ErrorStatus acdbOpenAcDbEntity(AcDbEntity*& pEnt, AcDbObjectId id, AcDb::OpenMode mode,
                                                      bool openErased = false);
template <class T>
inline Acad::ErrorStatus acdbOpenObject(T*& pObj, AcDbObjectId id, AcDb::OpenMode mode,
                                        bool openErased = false) {
  AcDbObject* p = nullptr;
  pObj = nullptr;
  Acad::ErrorStatus es = acdbOpenObject(p, id, mode, openErased);
  if (es != Acad::eOk) return es;
  pObj = T::cast(p);
  if (pObj == nullptr) {
    p->close();
    return Acad::eNotThatKindOfClass;
  }
  return Acad::eOk;
}

// An object opened and closed on scope exit (the host's smart pointer).
template <class T>
class AcDbObjectPointer {
 public:
  AcDbObjectPointer() = default;
  AcDbObjectPointer(AcDbObjectId id, AcDb::OpenMode mode, bool openErased = false) {
    open(id, mode, openErased);
  }
  ~AcDbObjectPointer() { close(); }
  AcDbObjectPointer(const AcDbObjectPointer&) = delete;
  AcDbObjectPointer& operator=(const AcDbObjectPointer&) = delete;
  Acad::ErrorStatus open(AcDbObjectId id, AcDb::OpenMode mode, bool openErased = false) {
    close();
    m_status = acdbOpenObject(m_obj, id, mode, openErased);
    return m_status;
  }
  Acad::ErrorStatus openStatus() const { return m_status; }
  Acad::ErrorStatus close() {
    if (!m_obj) return Acad::eNullObjectPointer;
    Acad::ErrorStatus es = m_obj->close();
    m_obj = nullptr;
    m_status = Acad::eNullObjectPointer;
    return es;
  }
  T* object() const { return m_obj; }
  T* operator->() const { return m_obj; }
  operator T*() const { return m_obj; }  // NOLINT(google-explicit-constructor)

 private:
  T* m_obj = nullptr;
  Acad::ErrorStatus m_status = Acad::eNullObjectPointer;
};
using AcDbEntityPointer = AcDbObjectPointer<AcDbEntity>;
