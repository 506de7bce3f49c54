// Symbol tables and their records. Names are compared without regard to case; iteration follows
// the order records were added and skips erased records unless asked.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "db/dbmain.h"
#include "db/dimvars.h"

class AcDbSymbolTableIterator;
class AcDbBlockTableRecordIterator;
class AcDbBlockReferenceIdIterator;

class TVX_PLATFORM_API AcDbSymbolTableRecord : public AcDbObject {
 public:
  TVX_DB_DECLARE_MEMBERS(AcDbSymbolTableRecord);
  TVX_DB_OBJECT_COPY(AcDbSymbolTableRecord)
  // A copy of the name the caller frees with acutDelString.
  Acad::ErrorStatus getName(ACHAR*& pName) const;
  // The record's own buffer, valid while the record is open.
  Acad::ErrorStatus getName(const ACHAR*& pName) const;
  const ACHAR* getName() const { return m_name.c_str(); }
  Acad::ErrorStatus setName(const ACHAR* pName);
  // Names read from a file (or copied from an existing record) keep what they say: "XREF|WALLS" of
  // an external reference is refused by setName but loads. Empty and duplicate names are refused.
  Acad::ErrorStatus tvxSetNameAsRead(const ACHAR* pName);
  bool isDependent() const { return m_name.find(L'|') != std::wstring::npos; }
  bool isResolved() const { return true; }
  bool isRenamable() const { return true; }
  Adesk::Int16 tvxFlags() const { return m_flags; }
  void tvxSetFlags(Adesk::Int16 f) { m_flags = f; }

 protected:
  friend struct TvxTableFields;
  std::wstring m_name;
  Adesk::Int16 m_flags = 0;  // DXF group 70
};

class TVX_PLATFORM_API AcDbSymbolTable : public AcDbObject {
 public:
  TVX_DB_DECLARE_MEMBERS(AcDbSymbolTable);
  TVX_DB_OBJECT_COPY(AcDbSymbolTable)
  Acad::ErrorStatus getAt(const ACHAR* entryName, AcDbSymbolTableRecord*& pRec, AcDb::OpenMode mode,
                          bool openErasedRec = false) const;
  Acad::ErrorStatus getAt(const ACHAR* entryName, AcDbObjectId& recordId, bool getErasedRecord = false) const;
  bool has(const ACHAR* name) const;
  bool has(AcDbObjectId id) const;
  // Adds a record: a duplicate name gives eDuplicateRecordName, an empty name eInvalidInput but for
  // a shape-file text style, which has none (block names starting with "*" other than the spaces are
  // made anonymous and numbered).
  Acad::ErrorStatus add(AcDbSymbolTableRecord* pRecord);
  Acad::ErrorStatus add(AcDbObjectId& recordId, AcDbSymbolTableRecord* pRecord);
  Acad::ErrorStatus newIterator(AcDbSymbolTableIterator*& pIterator, bool atBeginning = true,
                                bool skipDeleted = true) const;
  // Every record id, erased ones included, in table order.
  const std::vector<AcDbObjectId>& tvxRecords() const { return m_records; }
  // The class of the records of this table.
  virtual AcRxClass* tvxRecordClass() const { return AcDbSymbolTableRecord::desc(); }
  // Renames the key of a record (called by setName).
  void tvxRename(AcDbObjectId id, const std::wstring& oldName, const std::wstring& newName);
  void tvxAddRaw(AcDbObjectId id, const std::wstring& name);
  void tvxReferences(std::vector<AcDbObjectId>& owned, std::vector<AcDbObjectId>& pointers) const override;
  void tvxTranslateIds(AcDbIdMapping& idMap) override;

 protected:
  std::vector<AcDbObjectId> m_records;
  std::multimap<std::wstring, AcDbObjectId> m_byName;  // upper-cased names
  int m_anonCounter[4] = {0, 0, 0, 0};                 // next number of "*D", "*U", "*T", "*X" (block table)
  friend class AcDbBlockTableRecord;
};

class TVX_PLATFORM_API AcDbSymbolTableIterator {
 public:
  AcDbSymbolTableIterator(const AcDbSymbolTable* table, bool atBeginning, bool skipDeleted);
  virtual ~AcDbSymbolTableIterator() = default;
  void start(bool atBeginning = true, bool skipDeleted = true);
  bool done() const;
  void step(bool forward = true, bool skipDeleted = true);
  Acad::ErrorStatus getRecordId(AcDbObjectId& id) const;
  Acad::ErrorStatus getRecord(AcDbSymbolTableRecord*& pRecord, AcDb::OpenMode mode,
                              bool openErasedRec = false) const;
  Acad::ErrorStatus seek(AcDbObjectId id);

 protected:
  void skip(bool forward);
  std::vector<AcDbObjectId> m_ids;
  int m_pos = 0;
  bool m_skipDeleted = true;
};

// Typed tables: getAt opening the record class of the table.
#define TVX_DECLARE_SYMBOL_TABLE(TABLE, RECORD, ITER)                                                        \
  class RECORD;                                                                                              \
  class TVX_PLATFORM_API ITER : public AcDbSymbolTableIterator {                                             \
   public:                                                                                                   \
    using AcDbSymbolTableIterator::AcDbSymbolTableIterator;                                                  \
    using AcDbSymbolTableIterator::getRecord;                                                                \
    Acad::ErrorStatus getRecord(RECORD*& pRecord, AcDb::OpenMode mode, bool openErasedRec = false) const;    \
  };                                                                                                         \
  class TVX_PLATFORM_API TABLE : public AcDbSymbolTable {                                                    \
   public:                                                                                                   \
    TVX_DB_DECLARE_MEMBERS(TABLE);                                                                           \
    TVX_DB_OBJECT_COPY(TABLE)                                                                                \
    using AcDbSymbolTable::getAt;                                                                            \
    using AcDbSymbolTable::add;                                                                              \
    using AcDbSymbolTable::newIterator;                                                                      \
    Acad::ErrorStatus getAt(const ACHAR* entryName, RECORD*& pRec, AcDb::OpenMode mode,                      \
                            bool openErasedRec = false) const;                                               \
    Acad::ErrorStatus add(RECORD* pRecord);                                                                  \
    Acad::ErrorStatus add(AcDbObjectId& recordId, RECORD* pRecord);                                          \
    Acad::ErrorStatus newIterator(ITER*& pIterator, bool atBeginning = true, bool skipDeleted = true) const; \
    AcRxClass* tvxRecordClass() const override;                                                              \
  };

TVX_DECLARE_SYMBOL_TABLE(AcDbBlockTable, AcDbBlockTableRecord, AcDbBlockTableIterator)
TVX_DECLARE_SYMBOL_TABLE(AcDbLayerTable, AcDbLayerTableRecord, AcDbLayerTableIterator)
TVX_DECLARE_SYMBOL_TABLE(AcDbLinetypeTable, AcDbLinetypeTableRecord, AcDbLinetypeTableIterator)
TVX_DECLARE_SYMBOL_TABLE(AcDbTextStyleTable, AcDbTextStyleTableRecord, AcDbTextStyleTableIterator)
TVX_DECLARE_SYMBOL_TABLE(AcDbDimStyleTable, AcDbDimStyleTableRecord, AcDbDimStyleTableIterator)
TVX_DECLARE_SYMBOL_TABLE(AcDbUCSTable, AcDbUCSTableRecord, AcDbUCSTableIterator)
TVX_DECLARE_SYMBOL_TABLE(AcDbViewTable, AcDbViewTableRecord, AcDbViewTableIterator)
TVX_DECLARE_SYMBOL_TABLE(AcDbViewportTable, AcDbViewportTableRecord, AcDbViewportTableIterator)
TVX_DECLARE_SYMBOL_TABLE(AcDbRegAppTable, AcDbRegAppTableRecord, AcDbRegAppTableIterator)

#define ACDB_MODEL_SPACE L"*Model_Space"
#define ACDB_PAPER_SPACE L"*Paper_Space"

class TVX_PLATFORM_API AcDbBlockTableRecord : public AcDbSymbolTableRecord {
 public:
  TVX_DB_DECLARE_MEMBERS(AcDbBlockTableRecord);
  TVX_DB_OBJECT_COPY(AcDbBlockTableRecord)
  // Appends an entity (not yet in a database) to this block; fires objectAppended. The entity stays
  // open for write: close it.
  Acad::ErrorStatus appendAcDbEntity(AcDbEntity* pEntity);
  Acad::ErrorStatus appendAcDbEntity(AcDbObjectId& pOutputId, AcDbEntity* pEntity);
  Acad::ErrorStatus newIterator(AcDbBlockTableRecordIterator*& pIterator, bool atBeginning = true,
                                bool skipDeleted = true) const;
  AcGePoint3d origin() const { return m_origin; }
  Acad::ErrorStatus setOrigin(const AcGePoint3d& pt);
  Acad::ErrorStatus comments(ACHAR*& pString) const;
  const ACHAR* comments() const { return m_comments.c_str(); }
  Acad::ErrorStatus setComments(const ACHAR* pString);
  bool isAnonymous() const { return (m_flags & 1) != 0; }
  bool isLayout() const { return !m_layoutId.isNull(); }
  AcDbObjectId getLayoutId() const { return m_layoutId; }
  Acad::ErrorStatus setLayoutId(AcDbObjectId id);
  bool hasAttributeDefinitions() const;
  bool hasPreviewIcon() const { return false; }
  bool isFromExternalReference() const { return (m_flags & 4) != 0; }
  bool isFromOverlayReference() const { return (m_flags & 8) != 0; }
  // A block of an external reference (flag 4) counts as resolved only once its file has been read
  // in (flag 32); the platform reads no reference files, so it stays unresolved otherwise.
  AcDb::XrefStatus xrefStatus() const {
    if ((m_flags & 4) == 0) return AcDb::kXrfNotAnXref;
    return (m_flags & 32) != 0 ? AcDb::kXrfResolved : AcDb::kXrfUnresolved;
  }
  bool explodable() const { return m_explodable; }
  Acad::ErrorStatus setExplodable(bool v);
  // 0 any scale, 1 uniform scaling.
  int blockScaling() const { return m_blockScaling; }
  Acad::ErrorStatus setBlockScaling(int v);
  AcDb::UnitsValue blockInsertUnits() const { return m_insertUnits; }
  Acad::ErrorStatus setBlockInsertUnits(AcDb::UnitsValue v);
  // References to this block (INSERTs); with directOnly false also references of blocks that
  // contain a reference to it.
  Acad::ErrorStatus getBlockReferenceIds(AcDbObjectIdArray& ids, bool bDirectOnly = true,
                                         bool bForceValidity = false) const;
  Acad::ErrorStatus getErasedBlockReferenceIds(AcDbObjectIdArray& ids);
  // Entity ids in order, erased ones included.
  const std::vector<AcDbObjectId>& tvxEntities() const { return m_entities; }
  void tvxAppendRaw(AcDbObjectId id) { m_entities.push_back(id); }
  void tvxReferences(std::vector<AcDbObjectId>& owned, std::vector<AcDbObjectId>& pointers) const override;
  void tvxTranslateIds(AcDbIdMapping& idMap) override;
  void tvxSetOriginRaw(const AcGePoint3d& p) { m_origin = p; }
  void tvxClearEntitiesRaw() { m_entities.clear(); }
  void setLayoutIdRaw(AcDbObjectId id) { m_layoutId = id; }
  void tvxSetCommentsRaw(const std::wstring& c) { m_comments = c; }
  AcDbObjectId tvxBlockBeginId() const { return m_blockBegin; }
  AcDbObjectId tvxBlockEndId() const { return m_blockEnd; }
  void tvxSetBlockBeginEnd(AcDbObjectId b, AcDbObjectId e) {
    m_blockBegin = b;
    m_blockEnd = e;
  }

 private:
  friend struct TvxTableFields;
  std::vector<AcDbObjectId> m_entities;
  AcGePoint3d m_origin;
  std::wstring m_comments;
  AcDbObjectId m_layoutId;
  bool m_explodable = true;
  int m_blockScaling = 0;
  AcDb::UnitsValue m_insertUnits = AcDb::kUnitsMillimeters;
  AcDbObjectId m_blockBegin, m_blockEnd;  // the BLOCK and ENDBLK objects' ids (DXF handles)
};

class TVX_PLATFORM_API AcDbBlockTableRecordIterator {
 public:
  AcDbBlockTableRecordIterator(const AcDbBlockTableRecord* rec, bool atBeginning, bool skipDeleted);
  void start(bool atBeginning = true, bool skipDeleted = true);
  bool done() const;
  void step(bool forward = true, bool skipDeleted = true);
  Acad::ErrorStatus getEntityId(AcDbObjectId& id) const;
  Acad::ErrorStatus getEntity(AcDbEntity*& pEntity, AcDb::OpenMode mode, bool openErasedEntity = false) const;
  Acad::ErrorStatus seek(AcDbObjectId id);

 private:
  void skip(bool forward);
  std::vector<AcDbObjectId> m_ids;
  int m_pos = 0;
  bool m_skipDeleted = true;
};

class TVX_PLATFORM_API AcDbLayerTableRecord : public AcDbSymbolTableRecord {
 public:
  TVX_DB_DECLARE_MEMBERS(AcDbLayerTableRecord);
  TVX_DB_OBJECT_COPY(AcDbLayerTableRecord)
  AcDbLayerTableRecord();
  bool isFrozen() const { return (m_flags & 1) != 0; }
  Acad::ErrorStatus setIsFrozen(bool frozen);
  bool isOff() const { return m_off; }
  void setIsOff(bool off);
  bool isLocked() const { return (m_flags & 4) != 0; }
  void setIsLocked(bool locked);
  bool isPlottable() const { return m_plottable; }
  Acad::ErrorStatus setIsPlottable(bool plot);
  bool isHidden() const { return false; }
  bool isInUse() const { return true; }
  bool VPDFLT() const { return (m_flags & 2) != 0; }
  AcCmColor color() const { return m_color; }
  void setColor(const AcCmColor& color);
  AcDbObjectId linetypeObjectId() const { return m_linetypeId; }
  Acad::ErrorStatus setLinetypeObjectId(const AcDbObjectId& id);
  AcDb::LineWeight lineWeight() const { return m_lineWeight; }
  Acad::ErrorStatus setLineWeight(AcDb::LineWeight weight);
  ACHAR* plotStyleName() const;
  Acad::ErrorStatus setPlotStyleName(const ACHAR* newName);
  const ACHAR* description() const { return m_description.c_str(); }
  Acad::ErrorStatus setDescription(const ACHAR* d);
  AcCmTransparency transparency() const { return m_transparency; }
  Acad::ErrorStatus setTransparency(const AcCmTransparency& t);
  void tvxReferences(std::vector<AcDbObjectId>& owned, std::vector<AcDbObjectId>& pointers) const override;
  void tvxTranslateIds(AcDbIdMapping& idMap) override;

 private:
  friend struct TvxTableFields;
  bool m_off = false;
  bool m_plottable = true;
  AcCmColor m_color;
  AcDbObjectId m_linetypeId;
  AcDb::LineWeight m_lineWeight = AcDb::kLnWtByLwDefault;
  std::wstring m_plotStyle = L"Normal";
  std::wstring m_description;
  AcCmTransparency m_transparency;
};

class TVX_PLATFORM_API AcDbLinetypeTableRecord : public AcDbSymbolTableRecord {
 public:
  TVX_DB_DECLARE_MEMBERS(AcDbLinetypeTableRecord);
  TVX_DB_OBJECT_COPY(AcDbLinetypeTableRecord)
  Acad::ErrorStatus comments(ACHAR*& pString) const;
  const ACHAR* comments() const { return m_comments.c_str(); }
  Acad::ErrorStatus setComments(const ACHAR* pString);
  Acad::ErrorStatus asciiDescription(ACHAR*& pString) const { return comments(pString); }
  Acad::ErrorStatus setAsciiDescription(const ACHAR* pString) { return setComments(pString); }
  double patternLength() const { return m_patternLength; }
  void setPatternLength(double v);
  int numDashes() const { return static_cast<int>(m_dashes.size()); }
  void setNumDashes(int count);
  double dashLengthAt(int index) const;
  void setDashLengthAt(int index, double value);
  bool isScaledToFit() const { return m_scaledToFit; }
  void setIsScaledToFit(bool v);
  // Shape or text of a dash (complex line types): kept as read.
  const ACHAR* textAt(int index) const;
  void setTextAt(int index, const ACHAR* text);
  // The rest of a dash's shape or text: its shape number (75, 0 for a text), text style or shape
  // file (340), scale (46), rotation (50, radians; from the world's X axis when UCS-oriented, 74
  // bit 1, otherwise from the line's direction) and offset along and across the line (44, 45).
  int shapeNumberAt(int index) const;
  void setShapeNumberAt(int index, int shapeNumber);
  AcDbObjectId shapeStyleAt(int index) const;
  void setShapeStyleAt(int index, AcDbObjectId styleId);
  double shapeScaleAt(int index) const;
  void setShapeScaleAt(int index, double scale);
  double shapeRotationAt(int index) const;
  void setShapeRotationAt(int index, double rotation);
  AcGeVector2d shapeOffsetAt(int index) const;
  void setShapeOffsetAt(int index, const AcGeVector2d& offset);
  bool shapeIsUcsOrientedAt(int index) const;
  void setShapeIsUcsOrientedAt(int index, bool isUcsOriented);

 private:
  friend struct TvxTableFields;
  struct Dash {
    double length = 0;
    int flags = 0;  // 74: 2 text, 4 shape
    int shapeNumber = 0;
    AcDbObjectId styleId;
    double scale = 1, rotation = 0, xOffset = 0, yOffset = 0;
    std::wstring text;
    bool operator==(const Dash&) const = default;
  };
  std::wstring m_comments;
  double m_patternLength = 0;
  bool m_scaledToFit = false;
  std::vector<Dash> m_dashes;
};

class TVX_PLATFORM_API AcDbTextStyleTableRecord : public AcDbSymbolTableRecord {
 public:
  TVX_DB_DECLARE_MEMBERS(AcDbTextStyleTableRecord);
  TVX_DB_OBJECT_COPY(AcDbTextStyleTableRecord)
  bool isShapeFile() const { return (m_flags & 1) != 0; }
  void setIsShapeFile(bool v);
  bool isVertical() const { return (m_flags & 4) != 0; }
  void setIsVertical(bool v);
  // DXF group 71: 2 backward, 4 upside down.
  Adesk::UInt8 flagBits() const { return m_genFlags; }
  void setFlagBits(Adesk::UInt8 flags);
  double textSize() const { return m_textSize; }
  Acad::ErrorStatus setTextSize(double size);
  double xScale() const { return m_xScale; }
  Acad::ErrorStatus setXScale(double xScale);
  double obliquingAngle() const { return m_oblique; }
  Acad::ErrorStatus setObliquingAngle(double angle);
  double priorSize() const { return m_priorSize; }
  Acad::ErrorStatus setPriorSize(double size);
  Acad::ErrorStatus fileName(ACHAR*& fileName) const;
  Acad::ErrorStatus fileName(const ACHAR*& fileName) const;
  Acad::ErrorStatus setFileName(const ACHAR* fileName);
  Acad::ErrorStatus bigFontFileName(ACHAR*& fileName) const;
  Acad::ErrorStatus bigFontFileName(const ACHAR*& fileName) const;
  Acad::ErrorStatus setBigFontFileName(const ACHAR* fileName);
  // The TrueType face (empty for SHX fonts); the character set and pitch are kept as given.
  Acad::ErrorStatus font(ACHAR*& pTypeface, bool& bold, bool& italic, int& charset,
                         int& pitchAndFamily) const;
  Acad::ErrorStatus setFont(const ACHAR* pTypeface, bool bold, bool italic, int charset, int pitchAndFamily);
  void tvxAfterRead() override;

 private:
  friend struct TvxTableFields;
  double m_textSize = 0, m_xScale = 1, m_oblique = 0, m_priorSize = 2.5;
  Adesk::UInt8 m_genFlags = 0;
  std::wstring m_fileName = L"txt", m_bigFont;
  std::wstring m_typeface;
  int m_fontFlags = 0;  // 1071: italic 0x1000000, bold 0x2000000, charset << 8, pitch
};

enum TvxDimVarIndex {
#define TVX_DV_INDEX(N, g, s, code, T, def) kTvxDim_##N,
  TVX_DIMVARS(TVX_DV_INDEX)
#undef TVX_DV_INDEX
      kTvxDimCount
};

// Every dimension variable of one set (a style record, the header, an override list).
class TVX_PLATFORM_API TvxDimVarSet {
 public:
  TvxDimVarSet();  // the defaults
  double real(int i) const { return m_items[i].v[0]; }
  int integer(int i) const { return static_cast<int>(m_items[i].i); }
  AcDbObjectId id(int i) const { return m_items[i].id; }
  const ACHAR* text(int i) const { return m_items[i].str.c_str(); }
  AcCmColor color(int i) const;
  const TvxDxfItem& item(int i) const { return m_items[i]; }
  void setReal(int i, double v) { m_items[i].v[0] = v; }
  void setInteger(int i, int v) { m_items[i].i = v; }
  void setId(int i, AcDbObjectId v) { m_items[i].id = v; }
  void setText(int i, const ACHAR* v) { m_items[i].str = v ? v : L""; }
  void setColor(int i, const AcCmColor& c) { m_items[i].i = c.colorIndex(); }
  // Sets a variable from a DXF group of its code; false when the code is not a DIM variable's.
  bool setFromItem(const TvxDxfItem& item);
  static int indexOfCode(int code);
  static int indexOfName(const ACHAR* name);  // "DIMASZ" or "$DIMASZ", any case; -1 when none
  static const ACHAR* nameOf(int index);
  bool operator==(const TvxDimVarSet& o) const { return m_items == o.m_items; }
  std::vector<TvxDxfItem> m_items;
};

class TVX_PLATFORM_API AcDbDimStyleTableRecord : public AcDbSymbolTableRecord {
 public:
  TVX_DB_DECLARE_MEMBERS(AcDbDimStyleTableRecord);
  TVX_DB_OBJECT_COPY(AcDbDimStyleTableRecord)
#define TVX_DV_MEMBER(N, get, set, code, T, def) \
  TVX_DIMVAR_TYPE_##T get() const;               \
  Acad::ErrorStatus set(TVX_DIMVAR_TYPE_##T v);
  TVX_DIMVARS(TVX_DV_MEMBER)
#undef TVX_DV_MEMBER
  // Setting an arrow by name: the predefined names ("" or "." closed filled = null id, "_Open30",
  // "_Dot"...) make the arrow block when it is missing; an unknown block name is refused.
  Acad::ErrorStatus setDimblk(const ACHAR* name);
  Acad::ErrorStatus setDimblk1(const ACHAR* name);
  Acad::ErrorStatus setDimblk2(const ACHAR* name);
  Acad::ErrorStatus setDimldrblk(const ACHAR* name);
  Acad::ErrorStatus copyFrom(const AcRxObject* pSrc) override;  // the variables of another style
  const TvxDimVarSet& tvxVars() const {
    return m_vars;
  }
  void tvxSetVars(const TvxDimVarSet& v) {
    m_vars = v;
  }
  void tvxReferences(std::vector<AcDbObjectId>& owned, std::vector<AcDbObjectId>& pointers) const override;
  void tvxTranslateIds(AcDbIdMapping& idMap) override;

 private:
  friend struct TvxTableFields;
  TvxDimVarSet m_vars;
};

// The id a DIM variable reads as: DIMLTYPE, DIMLTEX1 and DIMLTEX2 left unset give the BYBLOCK line
// type of db.
TVX_PLATFORM_API AcDbObjectId tvxDimVarId(int index, AcDbObjectId stored, AcDbDatabase* db);

// The block id of a predefined arrow name, made in db when missing ("" and "." give the null id
// of the closed filled arrow). eInvalidInput for an unknown name that is not an existing block.
TVX_PLATFORM_API Acad::ErrorStatus tvxArrowBlockId(AcDbDatabase* db, const ACHAR* name, AcDbObjectId& id);

class TVX_PLATFORM_API AcDbUCSTableRecord : public AcDbSymbolTableRecord {
 public:
  TVX_DB_DECLARE_MEMBERS(AcDbUCSTableRecord);
  TVX_DB_OBJECT_COPY(AcDbUCSTableRecord)
  AcGePoint3d origin() const { return m_origin; }
  void setOrigin(const AcGePoint3d& p);
  AcGeVector3d xAxis() const { return m_x; }
  void setXAxis(const AcGeVector3d& v);
  AcGeVector3d yAxis() const { return m_y; }
  void setYAxis(const AcGeVector3d& v);

 private:
  friend struct TvxTableFields;
  AcGePoint3d m_origin;
  AcGeVector3d m_x{1, 0, 0}, m_y{0, 1, 0};
};

class TVX_PLATFORM_API AcDbAbstractViewTableRecord : public AcDbSymbolTableRecord {
 public:
  TVX_DB_DECLARE_MEMBERS(AcDbAbstractViewTableRecord);
  TVX_DB_OBJECT_COPY(AcDbAbstractViewTableRecord)
  AcGePoint2d centerPoint() const { return m_center; }
  void setCenterPoint(const AcGePoint2d& p);
  double height() const { return m_height; }
  void setHeight(double h);
  double width() const { return m_width; }
  void setWidth(double w);
  AcGePoint3d target() const { return m_target; }
  void setTarget(const AcGePoint3d& p);
  AcGeVector3d viewDirection() const { return m_direction; }
  void setViewDirection(const AcGeVector3d& v);
  double viewTwist() const { return m_twist; }
  void setViewTwist(double a);
  double lensLength() const { return m_lens; }
  void setLensLength(double v);

 protected:
  friend struct TvxTableFields;
  AcGePoint2d m_center;
  double m_height = 297, m_width = 420, m_twist = 0, m_lens = 50;
  AcGePoint3d m_target;
  AcGeVector3d m_direction{0, 0, 1};
};

class TVX_PLATFORM_API AcDbViewTableRecord : public AcDbAbstractViewTableRecord {
 public:
  TVX_DB_DECLARE_MEMBERS(AcDbViewTableRecord);
  TVX_DB_OBJECT_COPY(AcDbViewTableRecord)
  bool isPaperspaceView() const { return (m_flags & 1) != 0; }
  void setIsPaperspaceView(bool v);
};

class TVX_PLATFORM_API AcDbViewportTableRecord : public AcDbAbstractViewTableRecord {
 public:
  TVX_DB_DECLARE_MEMBERS(AcDbViewportTableRecord);
  TVX_DB_OBJECT_COPY(AcDbViewportTableRecord)
  AcGePoint2d lowerLeftCorner() const { return m_ll; }
  AcGePoint2d upperRightCorner() const { return m_ur; }
  void setLowerLeftCorner(const AcGePoint2d& p);
  void setUpperRightCorner(const AcGePoint2d& p);

 private:
  friend struct TvxTableFields;
  AcGePoint2d m_ll{0, 0}, m_ur{1, 1};
};

class TVX_PLATFORM_API AcDbRegAppTableRecord : public AcDbSymbolTableRecord {
 public:
  TVX_DB_DECLARE_MEMBERS(AcDbRegAppTableRecord);
  TVX_DB_OBJECT_COPY(AcDbRegAppTableRecord)
};

// Registers an application for extended data (no-op when it exists). RTNORM when it was added,
// RTERROR when the name was there already or is invalid (as the host's ADS call answers).
TVX_PLATFORM_API int acdbRegApp(const ACHAR* appname);
TVX_PLATFORM_API Acad::ErrorStatus tvxRegApp(AcDbDatabase* db, const ACHAR* appname);
// Symbol-name validity: no <>/\":;?*|,=` characters (the pipe allowed when pipeAllowed), not empty,
// at most 255 characters. RTNORM or RTERROR (as the host's ADS call answers).
TVX_PLATFORM_API int acdbSNValid(const ACHAR* tbstr, int pipetest);
// Loads a line type from a .LIN file (found on the support path); "*" loads all of the file.
// eFileNotFound when the file is not found, eUndefinedLineType when it lacks the line type, and
// for a line type whose elements cannot be resolved the status of tvxSetLinElement (db/lin_element.h).
TVX_PLATFORM_API Acad::ErrorStatus acdbLoadLineTypeFile(const ACHAR* ltname, const ACHAR* fname,
                                                        AcDbDatabase* pDb);
