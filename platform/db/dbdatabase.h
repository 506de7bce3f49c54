// AcDbDatabase: one drawing. It holds the objects (by id and handle), the symbol tables, the named
// object dictionary, the header variables, the database reactors and the undo journal.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "db/dbmain.h"

class AcDbDatabaseReactor;
class AcDbBlockTable;
class AcDbLayerTable;
class AcDbLinetypeTable;
class AcDbTextStyleTable;
class AcDbDimStyleTable;
class AcDbUCSTable;
class AcDbViewTable;
class AcDbViewportTable;
class AcDbRegAppTable;
class AcDbSymbolTable;
class AcDbDimStyleTableRecord;
class AcDbTransactionManager;
struct TvxDatabaseImpl;

class TVX_PLATFORM_API AcDbDatabase : public AcRxObject {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override { return desc(); }
  // buildDefaultDrawing: tables with "0", "Standard", "CONTINUOUS"..., model and paper space, the
  // named-object dictionary with its standard dictionaries. Without it the database is empty until a
  // file is read into it.
  explicit AcDbDatabase(bool buildDefaultDrawing = true, bool noDocument = false);
  ~AcDbDatabase() override;
  AcDbDatabase(const AcDbDatabase&) = delete;
  AcDbDatabase& operator=(const AcDbDatabase&) = delete;

  // Objects.
  Acad::ErrorStatus addAcDbObject(AcDbObject* pObj);
  Acad::ErrorStatus addAcDbObject(AcDbObjectId& objId, AcDbObject* pObj);
  Acad::ErrorStatus getAcDbObjectId(AcDbObjectId& retId, bool createIfNotFound, const AcDbHandle& objHandle,
                                    Adesk::UInt32 xRefId = 0);
  AcDbHandle handseed() const;

  // Tables and dictionaries.
  AcDbObjectId blockTableId() const;
  AcDbObjectId layerTableId() const;
  AcDbObjectId linetypeTableId() const;
  AcDbObjectId textStyleTableId() const;
  AcDbObjectId dimStyleTableId() const;
  AcDbObjectId UCSTableId() const;
  AcDbObjectId viewTableId() const;
  AcDbObjectId viewportTableId() const;
  AcDbObjectId regAppTableId() const;
  AcDbObjectId namedObjectsDictionaryId() const;
  AcDbObjectId groupDictionaryId() const;
  AcDbObjectId layoutDictionaryId() const;
  AcDbObjectId tableStyleDictionaryId() const;
  AcDbObjectId mLStyleDictionaryId() const;
  AcDbObjectId plotSettingsDictionaryId() const;
  AcDbObjectId plotStyleNameDictionaryId() const;
  Acad::ErrorStatus getBlockTable(AcDbBlockTable*& pTable, AcDb::OpenMode mode = AcDb::kForRead);
  Acad::ErrorStatus getLayerTable(AcDbLayerTable*& pTable, AcDb::OpenMode mode = AcDb::kForRead);
  Acad::ErrorStatus getLinetypeTable(AcDbLinetypeTable*& pTable, AcDb::OpenMode mode = AcDb::kForRead);
  Acad::ErrorStatus getTextStyleTable(AcDbTextStyleTable*& pTable, AcDb::OpenMode mode = AcDb::kForRead);
  Acad::ErrorStatus getDimStyleTable(AcDbDimStyleTable*& pTable, AcDb::OpenMode mode = AcDb::kForRead);
  Acad::ErrorStatus getUCSTable(AcDbUCSTable*& pTable, AcDb::OpenMode mode = AcDb::kForRead);
  Acad::ErrorStatus getViewTable(AcDbViewTable*& pTable, AcDb::OpenMode mode = AcDb::kForRead);
  Acad::ErrorStatus getViewportTable(AcDbViewportTable*& pTable, AcDb::OpenMode mode = AcDb::kForRead);
  Acad::ErrorStatus getRegAppTable(AcDbRegAppTable*& pTable, AcDb::OpenMode mode = AcDb::kForRead);
  Acad::ErrorStatus getSymbolTable(AcDbBlockTable*& p, AcDb::OpenMode m) { return getBlockTable(p, m); }
  Acad::ErrorStatus getSymbolTable(AcDbLayerTable*& p, AcDb::OpenMode m) { return getLayerTable(p, m); }
  Acad::ErrorStatus getSymbolTable(AcDbLinetypeTable*& p, AcDb::OpenMode m) { return getLinetypeTable(p, m); }
  Acad::ErrorStatus getSymbolTable(AcDbTextStyleTable*& p, AcDb::OpenMode m) {
    return getTextStyleTable(p, m);
  }
  Acad::ErrorStatus getSymbolTable(AcDbDimStyleTable*& p, AcDb::OpenMode m) { return getDimStyleTable(p, m); }
  Acad::ErrorStatus getSymbolTable(AcDbRegAppTable*& p, AcDb::OpenMode m) { return getRegAppTable(p, m); }
  Acad::ErrorStatus getNamedObjectsDictionary(AcDbDictionary*& pDict, AcDb::OpenMode mode = AcDb::kForRead);
  Acad::ErrorStatus getGroupDictionary(AcDbDictionary*& pDict, AcDb::OpenMode mode = AcDb::kForRead);
  Acad::ErrorStatus getLayoutDictionary(AcDbDictionary*& pDict, AcDb::OpenMode mode = AcDb::kForRead);
  Acad::ErrorStatus getTableStyleDictionary(AcDbDictionary*& pDict, AcDb::OpenMode mode = AcDb::kForRead);

  // Spaces: model space when TILEMODE is 1, else paper space.
  AcDbObjectId currentSpaceId() const;
  AcDbObjectId modelSpaceId() const;
  AcDbObjectId paperSpaceId() const;

  // Current settings.
  AcDbObjectId clayer() const;
  Acad::ErrorStatus setClayer(AcDbObjectId layerId);
  AcDbObjectId celtype() const;
  Acad::ErrorStatus setCeltype(AcDbObjectId linetypeId);
  AcCmColor cecolor() const;
  Acad::ErrorStatus setCecolor(const AcCmColor& color);
  AcDb::LineWeight celweight() const;
  Acad::ErrorStatus setCelweight(AcDb::LineWeight w);
  double celtscale() const;
  Acad::ErrorStatus setCeltscale(double s);
  AcDbObjectId textstyle() const;
  Acad::ErrorStatus setTextstyle(AcDbObjectId id);
  AcDbObjectId dimstyle() const;
  Acad::ErrorStatus setDimstyle(AcDbObjectId id);
  // Copies a dimension style's variables into the header (the current values).
  Acad::ErrorStatus setDimstyleData(AcDbObjectId id);
  Acad::ErrorStatus setDimstyleData(const AcDbDimStyleTableRecord* rec);
  Acad::ErrorStatus getDimstyleData(AcDbDimStyleTableRecord*& rec) const;  // a new unattached record
  AcDbObjectId byLayerLinetype() const;
  AcDbObjectId byBlockLinetype() const;
  AcDbObjectId continuousLinetype() const;
  AcDbObjectId layerZero() const;
  AcDbObjectId tablestyle() const;

  // Header variables with typed accessors (each is also reachable by name below).
  bool tilemode() const;
  Acad::ErrorStatus setTilemode(bool mode);
  double ltscale() const;
  Acad::ErrorStatus setLtscale(double v);
  double textsize() const;
  Acad::ErrorStatus setTextsize(double v);
  Adesk::Int16 pdmode() const;
  Acad::ErrorStatus setPdmode(Adesk::Int16 v);
  double pdsize() const;
  Acad::ErrorStatus setPdsize(double v);
  Adesk::Int16 lunits() const;
  Acad::ErrorStatus setLunits(Adesk::Int16 v);
  Adesk::Int16 luprec() const;
  Acad::ErrorStatus setLuprec(Adesk::Int16 v);
  Adesk::Int16 aunits() const;
  Acad::ErrorStatus setAunits(Adesk::Int16 v);
  Adesk::Int16 auprec() const;
  Acad::ErrorStatus setAuprec(Adesk::Int16 v);
  double userr1() const;
  double userr2() const;
  double userr3() const;
  double userr4() const;
  double userr5() const;
  Acad::ErrorStatus setUserr1(double v);
  Acad::ErrorStatus setUserr2(double v);
  Acad::ErrorStatus setUserr3(double v);
  Acad::ErrorStatus setUserr4(double v);
  Acad::ErrorStatus setUserr5(double v);
  Adesk::Int16 useri1() const;
  Acad::ErrorStatus setUseri1(Adesk::Int16 v);
  AcDb::MeasurementValue measurement() const;
  Acad::ErrorStatus setMeasurement(AcDb::MeasurementValue v);
  AcDb::UnitsValue insunits() const;
  Acad::ErrorStatus setInsunits(AcDb::UnitsValue v);
  AcGePoint3d ucsorg() const;
  AcGeVector3d ucsxdir() const;
  AcGeVector3d ucsydir() const;
  Acad::ErrorStatus setUcs(const AcGePoint3d& origin, const AcGeVector3d& xDir, const AcGeVector3d& yDir);
  AcGePoint3d insbase() const;
  Acad::ErrorStatus setInsbase(const AcGePoint3d& v);
  AcGePoint3d extmin() const;
  AcGePoint3d extmax() const;
  AcGePoint2d limmin() const;
  AcGePoint2d limmax() const;
  Acad::ErrorStatus setLimmin(const AcGePoint2d& v);
  Acad::ErrorStatus setLimmax(const AcGePoint2d& v);
  // Recomputes EXTMIN/EXTMAX from model space.
  Acad::ErrorStatus updateExt(bool doBestJob = false);
  bool lineWeightDisplay() const;
  Adesk::Int16 plinetype() const;
  double plinewid() const;
  bool pstylemode() const { return true; }

  // Every DIM variable of the header, typed (double, short, text, id), named as the host names it.
  double dimscale() const;
  Acad::ErrorStatus setDimscale(double v);
  double dimasz() const;
  Acad::ErrorStatus setDimasz(double v);
  double dimtxt() const;
  Acad::ErrorStatus setDimtxt(double v);
  double dimgap() const;
  Acad::ErrorStatus setDimgap(double v);
  Adesk::Int16 dimzin() const;
  Acad::ErrorStatus setDimzin(Adesk::Int16 v);
  Adesk::Int16 dimazin() const;
  Acad::ErrorStatus setDimazin(Adesk::Int16 v);
  Adesk::Int16 dimdec() const;
  Acad::ErrorStatus setDimdec(Adesk::Int16 v);
  Adesk::Int16 dimunit() const;
  Adesk::Int16 dimlunit() const;
  // Line types of dimension and extension lines: unset reads as the BYBLOCK line type.
  AcDbObjectId dimltype() const;
  AcDbObjectId dimltex1() const;
  AcDbObjectId dimltex2() const;

  // Header variables by name ("$CLAYER" or "CLAYER"): the value as a DXF group. False when the name
  // is not a header variable. Setting checks the value's type and records it for undo.
  bool tvxGetHeaderVar(const ACHAR* name, TvxDxfItem& value) const;
  Acad::ErrorStatus tvxSetHeaderVar(const ACHAR* name, const TvxDxfItem& value);
  // Every header variable name in DXF order ("$ACADVER" first).
  std::vector<std::wstring> tvxHeaderVarNames() const;

  // Reactors (fired synchronously).
  void addReactor(AcDbDatabaseReactor* pReactor) const;
  void removeReactor(AcDbDatabaseReactor* pReactor) const;

  // Files. readDwgFile reads the native container (".dwg", ".dwt") or DXF; a real host drawing
  // gives eUnsupportedDrawingFormat (the reason is in tvxLastError). The database must be new and
  // empty (made with buildDefaultDrawing false) or it is replaced wholesale.
  enum OpenMode {
    kForReadAndReadShare = 1,
    kForReadAndWriteNoShare = 2,
    kForReadAndAllShare = 3,
    kTryForReadShare = 4
  };
  Acad::ErrorStatus readDwgFile(const ACHAR* fileName, OpenMode shmode = kForReadAndReadShare,
                                bool bAllowCPConversion = false, const wchar_t* wszPassword = nullptr);
  Acad::ErrorStatus readDwgFile(const ACHAR* fileName, int shmode, bool bAllowCPConversion = false,
                                const wchar_t* wszPassword = nullptr) {
    return readDwgFile(fileName, static_cast<OpenMode>(shmode), bAllowCPConversion, wszPassword);
  }
  Acad::ErrorStatus dxfIn(const ACHAR* dxfFilename, const ACHAR* logFilename = nullptr);
  // Writes the native container (or DXF when the name ends in ".dxf") safely: a temporary file,
  // the previous file kept as ".bak", then a rename.
  Acad::ErrorStatus saveAs(const ACHAR* fileName, bool bBakAndRename = true,
                           AcDb::AcDbDwgVersion dwgVer = AcDb::kDHL_CURRENT,
                           const void* pSecParams = nullptr);
  Acad::ErrorStatus saveAs(const ACHAR* fileName, AcDb::AcDbDwgVersion dwgVer, bool bBakAndRename = true) {
    return saveAs(fileName, bBakAndRename, dwgVer);
  }
  Acad::ErrorStatus save();
  Acad::ErrorStatus dxfOut(const ACHAR* fileName, int precision = 16,
                           AcDb::AcDbDwgVersion dwgVer = AcDb::kDHL_CURRENT, bool saveThumbnailImage = false);
  const ACHAR* getFilename() const;
  Acad::ErrorStatus getFilename(const ACHAR*& pOutput) const;
  AcDb::AcDbDwgVersion originalFileVersion() const;
  void setRetainOriginalThumbnailBitmap(bool retain);
  bool retainOriginalThumbnailBitmap() const;
  // The preview image kept with the drawing (a BMP file's bytes without its 14-byte file header,
  // i.e. a DIB); empty when none.
  const std::string& tvxThumbnailDib() const;
  void tvxSetThumbnailDib(std::string dib);
  // The text of the last file error ("line 12: bad group code 'x'").
  const std::wstring& tvxLastError() const;

  // Cloning between and within databases. The id map tells source ids to their copies.
  Acad::ErrorStatus deepCloneObjects(const AcDbObjectIdArray& objectIds, AcDbObjectId owner,
                                     AcDbIdMapping& idMap, bool deferXlation = false);
  Acad::ErrorStatus wblockCloneObjects(const AcDbObjectIdArray& objectIds, AcDbObjectId owner,
                                       AcDbIdMapping& idMap, AcDb::DuplicateRecordCloning drc,
                                       bool deferXlation = false);
  // A new database with the given entities of this one (wblock).
  Acad::ErrorStatus wblock(AcDbDatabase*& pOutputDb, const AcDbObjectIdArray& outObjIds,
                           const AcGePoint3d& basePoint, AcDb::DuplicateRecordCloning drc = AcDb::kDrcIgnore);
  Acad::ErrorStatus wblock(AcDbDatabase*& pOutputDb);
  // Defines (or redefines) block blockName from the whole of pDb's model space.
  Acad::ErrorStatus insert(AcDbObjectId& blockId, const ACHAR* blockName, AcDbDatabase* pDb,
                           bool preserveSourceDatabase = true);
  // Copies pDb's model space into this one's model space through xform.
  Acad::ErrorStatus insert(const AcGeMatrix3d& xform, AcDbDatabase* pDb, bool preserveSourceDatabase = true);
  // Keeps in ids only the objects nothing refers to.
  Acad::ErrorStatus purge(AcDbObjectIdArray& ids);

  // Undo journal (the UNDO command sits on these).
  AcDbTransactionManager* transactionManager() const;
  Adesk::Int16 undoctl() const;
  void tvxSetUndoctl(Adesk::Int16 v);
  // Opens an undo group; groups nest, the outermost one is what undo takes back. Changes made
  // outside any group gather in one group until a group begins, a mark is set or undo runs.
  // A named group (a command's) is kept even when it changed nothing, so that U takes it back
  // and names it as the host does; an unnamed group that changed nothing leaves no trace.
  void tvxBeginUndoGroup(const std::wstring& name = std::wstring());
  void tvxEndUndoGroup();
  bool tvxUndoGroupOpen() const;
  // Takes back the last closed group (or the open one); false when there is nothing to undo.
  bool tvxUndoLastGroup(std::wstring* name = nullptr);
  // REDO: the groups undone by the last U or UNDO (one batch, begun by tvxNewUndoBatch) are put
  // back; any new change or command forgets them. False when there is nothing to redo.
  void tvxNewUndoBatch();
  bool tvxRedo();
  void tvxSetUndoMark();
  // Takes back every group back to the last mark (the mark is used up); false when there is none.
  bool tvxUndoBackToMark();
  int tvxUndoGroupCount() const;
  void tvxClearUndo();
  bool tvxIsUndoing() const;
  // Database modified since load/save (DBMOD bit 1).
  bool tvxIsModified() const;
  void tvxSetModified(bool m);

  // ---- platform internals ----
  TvxDatabaseImpl* tvxImpl() const { return m_impl.get(); }

 private:
  std::unique_ptr<TvxDatabaseImpl> m_impl;
};

class TVX_PLATFORM_API AcDbDatabaseReactor : public AcRxObject {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override { return desc(); }
  virtual void objectAppended(const AcDbDatabase* dwg, const AcDbObject* dbObj) {}
  virtual void objectUnAppended(const AcDbDatabase* dwg, const AcDbObject* dbObj) {}
  virtual void objectReAppended(const AcDbDatabase* dwg, const AcDbObject* dbObj) {}
  virtual void objectOpenedForModify(const AcDbDatabase* dwg, const AcDbObject* dbObj) {}
  virtual void objectModified(const AcDbDatabase* dwg, const AcDbObject* dbObj) {}
  virtual void objectErased(const AcDbDatabase* dwg, const AcDbObject* dbObj, bool pErased = true) {}
  virtual void headerSysVarWillChange(const AcDbDatabase* dwg, const ACHAR* name) {}
  virtual void headerSysVarChanged(const AcDbDatabase* dwg, const ACHAR* name, bool bSuccess) {}
  virtual void goodbye(const AcDbDatabase* dwg) {}
};

// Source ids to their copies, filled by deep clone, wblock and insert.
class TVX_PLATFORM_API AcDbIdPair {
 public:
  AcDbIdPair() = default;
  AcDbIdPair(AcDbObjectId key, AcDbObjectId value, bool isCloned, bool isPrimary = false,
             bool isOwnerXlated = true)
      : m_key(key), m_value(value), m_cloned(isCloned), m_primary(isPrimary), m_ownerXlated(isOwnerXlated) {}
  AcDbObjectId key() const { return m_key; }
  AcDbObjectId value() const { return m_value; }
  bool isCloned() const { return m_cloned; }
  bool isPrimary() const { return m_primary; }
  bool isOwnerXlated() const { return m_ownerXlated; }
  void setKey(AcDbObjectId k) { m_key = k; }
  void setValue(AcDbObjectId v) { m_value = v; }
  void setIsCloned(bool c) { m_cloned = c; }
  void setIsPrimary(bool p) { m_primary = p; }
  void setIsOwnerXlated(bool o) { m_ownerXlated = o; }

 private:
  AcDbObjectId m_key, m_value;
  bool m_cloned = false, m_primary = false, m_ownerXlated = true;
};

class TVX_PLATFORM_API AcDbIdMapping : public AcRxObject {
 public:
  AcDbIdMapping() = default;
  static AcRxClass* desc();
  AcRxClass* isA() const override { return desc(); }
  Acad::ErrorStatus assign(const AcDbIdPair& pair);
  bool compute(AcDbIdPair& pair) const;
  bool change(const AcDbIdPair& pair);
  bool del(AcDbObjectId key);
  Acad::ErrorStatus destDb(AcDbDatabase*& db) const {
    db = m_dest;
    return Acad::eOk;
  }
  Acad::ErrorStatus setDestDb(AcDbDatabase* db) {
    m_dest = db;
    return Acad::eOk;
  }
  Acad::ErrorStatus origDb(AcDbDatabase*& db) const {
    db = m_orig;
    return Acad::eOk;
  }
  void tvxSetOrigDb(AcDbDatabase* db) { m_orig = db; }
  AcDb::DeepCloneType deepCloneContext() const { return m_context; }
  AcDb::DuplicateRecordCloning duplicateRecordCloning() const { return m_drc; }
  void tvxSetContext(AcDb::DeepCloneType c, AcDb::DuplicateRecordCloning drc) {
    m_context = c;
    m_drc = drc;
  }
  const std::map<AcDbObjectId, AcDbIdPair>& tvxPairs() const { return m_map; }
  // The copy of an id, or the id itself when it was not copied.
  AcDbObjectId tvxTranslate(AcDbObjectId id) const;

 private:
  std::map<AcDbObjectId, AcDbIdPair> m_map;
  AcDbDatabase* m_dest = nullptr;
  AcDbDatabase* m_orig = nullptr;
  AcDb::DeepCloneType m_context = AcDb::kDcCopy;
  AcDb::DuplicateRecordCloning m_drc = AcDb::kDrcIgnore;
};

class TVX_PLATFORM_API AcDbIdMappingIter {
 public:
  explicit AcDbIdMappingIter(const AcDbIdMapping& map) : m_map(map.tvxPairs()), m_it(m_map.begin()) {}
  Acad::ErrorStatus iterateOn(const AcDbIdMapping& map) {
    m_it = m_map.begin();
    return Acad::eOk;
  }
  void start() { m_it = m_map.begin(); }
  bool getMap(AcDbIdPair& pair) {
    if (m_it == m_map.end()) return false;
    pair = m_it->second;
    return true;
  }
  bool next() {
    if (m_it != m_map.end()) ++m_it;
    return m_it != m_map.end();
  }
  bool done() const { return m_it == m_map.end(); }

 private:
  const std::map<AcDbObjectId, AcDbIdPair>& m_map;
  std::map<AcDbObjectId, AcDbIdPair>::const_iterator m_it;
};

// The application services of the host: the working database (the current document's).
class TVX_PLATFORM_API AcDbHostApplicationServices : public AcRxObject {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override { return desc(); }
  AcDbDatabase* workingDatabase() const { return m_working; }
  void setWorkingDatabase(AcDbDatabase* pDatabase) { m_working = pDatabase; }
  // The support-path search hook (set by the editor); by default a file is found where it is named.
  using FindFileHook = bool (*)(const ACHAR* name, std::wstring& found);
  virtual Acad::ErrorStatus findFile(ACHAR* pcFullPathOut, int nBufferLength, const ACHAR* pcFilename,
                                     AcDbDatabase* pDb = nullptr, int hint = 0);
  void tvxSetFindFileHook(FindFileHook hook) { m_findFile = hook; }
  // Told of every insert of one drawing into another (set by the editor, whose reactors hear it
  // as otherInsert).
  using InsertHook = void (*)(AcDbDatabase* to, AcDbIdMapping& map, AcDbDatabase* from);
  void tvxSetInsertHook(InsertHook hook) { m_insert = hook; }
  void tvxNotifyInsert(AcDbDatabase* to, AcDbIdMapping& map, AcDbDatabase* from) {
    if (m_insert) m_insert(to, map, from);
  }

 private:
  AcDbDatabase* m_working = nullptr;
  FindFileHook m_findFile = nullptr;
  InsertHook m_insert = nullptr;
};
TVX_PLATFORM_API AcDbHostApplicationServices* acdbHostApplicationServices();
inline AcDbDatabase* acdbCurDwg() {
  return acdbHostApplicationServices()->workingDatabase();
}
