// Dictionaries (named objects in insertion order), extended records, groups, layouts and plot
// settings, table styles.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "db/dbmain.h"

// Declares the non-graphical objects of a drawing, most of them reached by name through
// dictionaries. A dictionary maps names to object ids, not pointers, so a lookup yields an id that
// is then opened in the wanted mode. Classes that hold ids override a pair of methods, one
// reporting the ids they refer to and one rewriting them through an id map when objects are
// cloned. TvxDictFields is a friend of the classes with private or protected data and reaches
// their fields directly. Members prefixed tvx are the platform's own additions, and several of
// them store values without any check.
class AcDbDictionaryIterator;

class TVX_PLATFORM_API AcDbDictionary : public AcDbObject {
 public:
  TVX_DB_DECLARE_MEMBERS(AcDbDictionary);
  TVX_DB_OBJECT_COPY(AcDbDictionary)
  Acad::ErrorStatus getAt(const ACHAR* entryName, AcDbObject*& entryObj, AcDb::OpenMode mode) const;
  Acad::ErrorStatus getAt(const ACHAR* entryName, AcDbObjectId& entryObj) const;
  // Typed lookup in two steps: name to id, then id to an open object of class T. With a plain
  // AcDbObject pointer the non-template overload above is chosen instead. An object opened here
  // has to be closed by the caller.
  template <class T>
  Acad::ErrorStatus getAt(const ACHAR* entryName, T*& entryObj, AcDb::OpenMode mode) const {
    AcDbObjectId id;
    // Cleared before the lookup so that a missing name leaves the caller with null and not with an
    // old pointer.
    entryObj = nullptr;
    Acad::ErrorStatus es = getAt(entryName, id);
    if (es != Acad::eOk) return es;
    // From here the status is that of the open, so a failure can mean that the name exists but its
    // object could not be opened as T.
    return acdbOpenObject(entryObj, id, mode);
  }
  Acad::ErrorStatus nameAt(AcDbObjectId objId, ACHAR*& name) const;  // a copy freed with acutDelString
  bool has(const ACHAR* entryName) const;
  bool has(AcDbObjectId objId) const;
  Adesk::UInt32 numEntries() const;
  // Adds or replaces an entry; the object becomes owned by the dictionary (appended to the database
  // when it is not in it). A name "*" in a group dictionary gets a unique anonymous name ("*A1"...).
  Acad::ErrorStatus setAt(const ACHAR* srchKey, AcDbObject* newValue, AcDbObjectId& retObjId);
  Acad::ErrorStatus remove(const ACHAR* key);
  Acad::ErrorStatus remove(const ACHAR* key, AcDbObjectId& returnId);
  Acad::ErrorStatus remove(AcDbObjectId objId);
  bool setName(const ACHAR* oldName, const ACHAR* newName);
  // The iterator is a heap object that the caller deletes.
  AcDbDictionaryIterator* newIterator() const;
  bool isTreatElementsAsHard() const { return m_hard; }
  void setTreatElementsAsHard(bool doIt);
  // Entries in insertion order, erased entries skipped by the iterator.
  const std::vector<std::pair<std::wstring, AcDbObjectId>>& tvxEntries() const { return m_entries; }
  void tvxSetRaw(const std::wstring& name, AcDbObjectId id);
  // Sorts the ids this object holds into those it owns and those it merely points to. A new id
  // field in a class has to be reported here and handled in tvxTranslateIds as well, or cloning
  // would miss it.
  void tvxReferences(std::vector<AcDbObjectId>& owned, std::vector<AcDbObjectId>& pointers) const override;
  // The map leads from source ids to their copies; AcDbIdMapping::tvxTranslate gives back an id
  // that was not copied unchanged, so references to shared objects survive.
  void tvxTranslateIds(AcDbIdMapping& idMap) override;

 private:
  // TvxDictFields works on the private fields by name, so a field renamed or given another meaning
  // here must be followed there.
  friend struct TvxDictFields;
  // A vector and not a map because insertion order is part of the contract. Erased objects can
  // still have an entry here, so code that walks tvxEntries directly must check for them.
  std::vector<std::pair<std::wstring, AcDbObjectId>> m_entries;
  bool m_hard = false;
  int m_cloning = 1;  // DXF 281: duplicate record cloning
  int m_anonCounter = 0;
};

// Walks a list of entries held by value, so the position stays valid when the dictionary gains or
// loses entries during the walk. Such changes do not show up in the iterator; build a new one to
// see them.
class TVX_PLATFORM_API AcDbDictionaryIterator {
 public:
  explicit AcDbDictionaryIterator(const AcDbDictionary* dict);
  // Meaningful only while done() is false, as is objectId; past the end there is no current entry.
  const ACHAR* name() const;
  AcDbObjectId objectId() const;
  Acad::ErrorStatus getObject(AcDbObject*& pObject, AcDb::OpenMode mode);
  // Uses >= so that an empty dictionary is done at once: position 0 is already not below size 0.
  bool done() const { return m_pos >= m_entries.size(); }
  bool next();
  bool setPosition(AcDbObjectId objId);

 private:
  // Serves the rule that erased entries are passed over; m_pos must rest on a usable entry or at
  // the end after every move.
  void skip();
  std::vector<std::pair<std::wstring, AcDbObjectId>> m_entries;
  size_t m_pos = 0;
};

// Keeps free-form data as a list of DXF items and converts to and from resbuf chains at its
// border. The chain handed out is a copy, so changing it does not change the record; write it back
// with setFromRbChain.
class TVX_PLATFORM_API AcDbXrecord : public AcDbObject {
 public:
  TVX_DB_DECLARE_MEMBERS(AcDbXrecord);
  TVX_DB_OBJECT_COPY(AcDbXrecord)
  // A copy of the data (the caller frees it with acutRelRb).
  Acad::ErrorStatus rbChain(resbuf** ppRb, AcDbDatabase* auxDb = nullptr) const;
  // Takes the first node by reference, so an empty (null) chain cannot be passed.
  Acad::ErrorStatus setFromRbChain(const resbuf& pRb, AcDbDatabase* auxDb = nullptr);
  bool isXlateReferences() const { return m_xlate; }
  void setXlateReferences(bool translate);
  const TvxDxfItems& tvxData() const { return m_data; }
  // Replaces the whole list and reports no status. The argument is taken by value and moved in, so
  // a caller done with its list can std::move it and avoid a copy.
  void tvxSetData(TvxDxfItems d) { m_data = std::move(d); }
  void tvxReferences(std::vector<AcDbObjectId>& owned, std::vector<AcDbObjectId>& pointers) const override;
  void tvxTranslateIds(AcDbIdMapping& idMap) override;

 private:
  friend struct TvxDictFields;
  TvxDxfItems m_data;
  bool m_xlate = true;
  bool m_seen280 = false;  // while reading
};

// An ordered list of entity ids with a description and two flags. The ids are references only: the
// entities live in their own block, and a group may still list some that have been erased.
class TVX_PLATFORM_API AcDbGroup : public AcDbObject {
 public:
  TVX_DB_DECLARE_MEMBERS(AcDbGroup);
  TVX_DB_OBJECT_COPY(AcDbGroup)
  AcDbGroup() = default;
  explicit AcDbGroup(const ACHAR* grpDesc, bool selectable = true);
  const ACHAR* description() const { return m_description.c_str(); }
  Acad::ErrorStatus setDescription(const ACHAR* grpDesc);
  bool isSelectable() const { return m_selectable; }
  Acad::ErrorStatus setSelectable(bool selectable);
  // The class has no name field; a group's name is the key of its entry in the group dictionary,
  // so renaming is done on the dictionary.
  const ACHAR* name() const;
  Acad::ErrorStatus getName(ACHAR*& name) const;  // a copy freed with acutDelString
  bool isAnonymous() const { return m_anonymous; }
  Acad::ErrorStatus setAnonymous();
  Acad::ErrorStatus append(AcDbObjectId id);
  Acad::ErrorStatus append(const AcDbObjectIdArray& ids);
  Acad::ErrorStatus prepend(AcDbObjectId id);
  Acad::ErrorStatus insertAt(Adesk::UInt32 idx, AcDbObjectId id);
  Acad::ErrorStatus remove(AcDbObjectId id);
  Acad::ErrorStatus removeAt(Adesk::UInt32 idx);
  Acad::ErrorStatus clear();
  bool has(const AcDbEntity* pEntity) const;
  bool has(AcDbObjectId id) const;
  // Entities that are not erased.
  Adesk::UInt32 numEntities() const;
  Adesk::UInt32 allEntityIds(AcDbObjectIdArray& ids) const;
  // The index is a position in the group's order, the same order that insertAt and removeAt work
  // on.
  Acad::ErrorStatus getIndex(AcDbObjectId id, Adesk::UInt32& idx) const;
  void tvxReferences(std::vector<AcDbObjectId>& owned, std::vector<AcDbObjectId>& pointers) const override;
  void tvxTranslateIds(AcDbIdMapping& idMap) override;

 private:
  friend struct TvxDictFields;
  std::wstring m_description;
  bool m_selectable = true;
  bool m_anonymous = false;
  // Can be longer than numEntities() tells, since that count leaves out erased entities; do not
  // use the count as a bound for this list.
  std::vector<AcDbObjectId> m_ids;
};

// An object with no data: the "Normal" entry of the plot-style dictionary.
class TVX_PLATFORM_API AcDbPlaceHolder : public AcDbObject {
 public:
  TVX_DB_DECLARE_MEMBERS(AcDbPlaceHolder);
  TVX_DB_OBJECT_COPY(AcDbPlaceHolder)
};

// Page setup data, also the base of AcDbLayout. Enumerated values are stored as plain ints and
// cast on the way out, and several yes/no settings share the bits of m_flags.
class TVX_PLATFORM_API AcDbPlotSettings : public AcDbObject {
 public:
  TVX_DB_DECLARE_MEMBERS(AcDbPlotSettings);
  TVX_DB_OBJECT_COPY(AcDbPlotSettings)
  enum PlotPaperUnits { kInches = 0, kMillimeters = 1, kPixels = 2 };
  enum PlotRotation { k0degrees = 0, k90degrees = 1, k180degrees = 2, k270degrees = 3 };
  enum PlotType { kDisplay = 0, kExtents = 1, kLimits = 2, kView = 3, kWindow = 4, kLayout = 5 };
  // Names just two of the scale codes. The accessor casts whatever int is stored, so a switch over
  // it needs a default case.
  enum StdScaleType { kScaleToFit = 0, k1_1 = 16 };
  Acad::ErrorStatus getPlotSettingsName(const ACHAR*& name) const;
  Acad::ErrorStatus setPlotSettingsName(const ACHAR* name);
  Acad::ErrorStatus getPlotCfgName(const ACHAR*& name) const;
  Acad::ErrorStatus getCanonicalMediaName(const ACHAR*& name) const;
  Acad::ErrorStatus getCurrentStyleSheet(const ACHAR*& name) const;
  Acad::ErrorStatus getPlotPaperMargins(double& left, double& bottom, double& right, double& top) const;
  Acad::ErrorStatus getPlotPaperSize(double& width, double& height) const;
  Acad::ErrorStatus getPlotOrigin(double& x, double& y) const;
  Acad::ErrorStatus getPlotWindowArea(double& xmin, double& ymin, double& xmax, double& ymax) const;
  Acad::ErrorStatus getCustomPrintScale(double& numerator, double& denominator) const;
  PlotPaperUnits plotPaperUnits() const { return static_cast<PlotPaperUnits>(m_paperUnits); }
  PlotRotation plotRotation() const { return static_cast<PlotRotation>(m_rotation); }
  PlotType plotType() const { return static_cast<PlotType>(m_plotType); }
  StdScaleType stdScaleType() const { return static_cast<StdScaleType>(m_stdScaleType); }
  // The flag readers test one bit of m_flags and compare with zero, so other bits never affect the
  // answer.
  bool plotCentered() const { return (m_flags & 4) != 0; }
  bool plotPlotStyles() const { return (m_flags & 32) != 0; }
  bool useStandardScale() const { return (m_flags & 16) != 0; }
  Acad::ErrorStatus setPlotPlotStyles(bool plot);
  bool modelType() const { return (m_flags & 1024) != 0; }
  // ---- values the plot-settings validator sets (no checks here) ----
  void tvxSet(const std::wstring& cfg, const std::wstring& media, double w, double h, double ml, double mb,
              double mr, double mt);
  void tvxSetStyleSheet(const std::wstring& s) { m_styleSheet = s; }
  void tvxSetOrigin(double x, double y) { m_originX = x, m_originY = y; }
  void tvxSetWindow(double a, double b, double c, double d) {
    m_win[0] = a, m_win[1] = b, m_win[2] = c, m_win[3] = d;
  }
  void tvxSetScale(double num, double den) { m_scaleNum = num, m_scaleDen = den; }
  // Four ints in a row are easy to swap without a compiler error: the order is paper units,
  // rotation, plot type, standard scale.
  void tvxSetEnums(int units, int rotation, int type, int stdScale) {
    m_paperUnits = units, m_rotation = rotation, m_plotType = type, m_stdScaleType = stdScale;
  }
  // Here bit is a mask, not a bit number. Starting from 688, tvxSetFlag(4, true) gives 692 and
  // turns plotCentered on, while tvxSetFlag(16, false) gives 672 and turns useStandardScale off;
  // the other bits are kept.
  void tvxSetFlag(int bit, bool on) { m_flags = on ? (m_flags | bit) : (m_flags & ~bit); }

 protected:
  friend struct TvxDictFields;
  std::wstring m_name, m_cfg = L"none_device", m_media, m_styleSheet, m_viewName;
  double m_margin[4] = {0, 0, 0, 0};  // left, bottom, right, top
  double m_paperW = 0, m_paperH = 0, m_originX = 0, m_originY = 0;
  double m_win[4] = {0, 0, 0, 0};
  double m_scaleNum = 1, m_scaleDen = 1;
  // 688 is 512 + 128 + 32 + 16, so a new object plots with plot styles and a standard scale, is
  // not centred and is not of model type. The other defaults read as millimetres, no rotation,
  // kLayout and k1_1.
  int m_flags = 688, m_paperUnits = 1, m_rotation = 0, m_plotType = 5, m_stdScaleType = 16, m_shadePlot = 0;
};

// Plot settings tied to one block table record, whose content the layout shows. The link is an id,
// which is why this class overrides the reference and translation methods that its base leaves
// alone.
class TVX_PLATFORM_API AcDbLayout : public AcDbPlotSettings {
 public:
  TVX_DB_DECLARE_MEMBERS(AcDbLayout);
  TVX_DB_OBJECT_COPY(AcDbLayout)
  AcDbObjectId getBlockTableRecordId() const { return m_block; }
  Acad::ErrorStatus setBlockTableRecordId(AcDbObjectId id);
  Acad::ErrorStatus getLayoutName(const ACHAR*& name) const;
  Acad::ErrorStatus setLayoutName(const ACHAR* name);
  int getTabOrder() const { return m_tabOrder; }
  void setTabOrder(int order);
  void tvxReferences(std::vector<AcDbObjectId>& owned, std::vector<AcDbObjectId>& pointers) const override;
  void tvxTranslateIds(AcDbIdMapping& idMap) override;

 private:
  friend struct TvxDictFields;
  // Separate from the inherited m_name, which is the name of the plot settings; setting one does
  // not set the other.
  std::wstring m_layoutName;
  int m_tabOrder = 0;
  AcDbObjectId m_block;
  AcGePoint2d m_limMin{0, 0}, m_limMax{420, 297};
};

// Text style, height, alignment and colour are kept once per row type, while flow direction and
// cell margins apply to the whole table. Getters take one row type; setters take a mask of them.
class TVX_PLATFORM_API AcDbTableStyle : public AcDbObject {
 public:
  TVX_DB_DECLARE_MEMBERS(AcDbTableStyle);
  TVX_DB_OBJECT_COPY(AcDbTableStyle)
  AcDbTableStyle();
  const ACHAR* name() const { return m_name.c_str(); }
  Acad::ErrorStatus getName(ACHAR*& name) const;  // a copy freed with acutDelString
  Acad::ErrorStatus setName(const ACHAR* name);
  const ACHAR* description() const { return m_description.c_str(); }
  Acad::ErrorStatus setDescription(const ACHAR* d);
  AcDb::FlowDirection flowDirection() const { return static_cast<AcDb::FlowDirection>(m_flow); }
  Acad::ErrorStatus setFlowDirection(AcDb::FlowDirection flow);
  double horzCellMargin() const { return m_hMargin; }
  Acad::ErrorStatus setHorzCellMargin(double m);
  double vertCellMargin() const { return m_vMargin; }
  Acad::ErrorStatus setVertCellMargin(double m);
  // Per row type (kTitleRow, kHeaderRow, kDataRow; several bits set several rows).
  AcDbObjectId textStyle(AcDb::RowType rowType = AcDb::kDataRow) const;
  Acad::ErrorStatus setTextStyle(AcDbObjectId id,
                                 int rowTypes = AcDb::kTitleRow | AcDb::kHeaderRow | AcDb::kDataRow);
  double textHeight(AcDb::RowType rowType = AcDb::kDataRow) const;
  // The defaults differ between the pair: setTextHeight(2.5) changes all three rows, whereas
  // textHeight() reads the data row alone. With AcDb::kTitleRow as the mask, header and data rows
  // keep their heights.
  Acad::ErrorStatus setTextHeight(double h,
                                  int rowTypes = AcDb::kTitleRow | AcDb::kHeaderRow | AcDb::kDataRow);
  AcDb::CellAlignment alignment(AcDb::RowType rowType = AcDb::kDataRow) const;
  Acad::ErrorStatus setAlignment(AcDb::CellAlignment a,
                                 int rowTypes = AcDb::kTitleRow | AcDb::kHeaderRow | AcDb::kDataRow);
  AcCmColor color(AcDb::RowType rowType = AcDb::kDataRow) const;
  Acad::ErrorStatus setColor(const AcCmColor& c,
                             int rowTypes = AcDb::kTitleRow | AcDb::kHeaderRow | AcDb::kDataRow);
  // Data type "text, no unit" is the only one kept.
  Acad::ErrorStatus setDataType(int nDataType, int nUnitType, int rowTypes = 7) { return Acad::eOk; }

 private:
  friend struct TvxDictFields;
  struct Row {
    AcDbObjectId textStyle;
    double height = 0.18;
    int alignment = AcDb::kTopLeft;
    AcCmColor color;
    // The row's other groups as a file gave them (fill, data type, the borders of every cell type).
    TvxDxfItems kept;
    // Compares every field, kept included, so two rows that look alike but came with different
    // extra groups are unequal. A field added to Row joins the comparison by itself.
    bool operator==(const Row&) const = default;
  };
  // Turns a row type into a position in m_rows. The array order is data, title, header, which is
  // not the order of the setters' default masks, so index the array through this.
  static int rowIndex(int rowType);
  std::wstring m_name, m_description;
  int m_flow = 0;
  double m_hMargin = 0.06, m_vMargin = 0.06;
  Row m_rows[3];       // data, title, header
  // Row positions run from 0 to 2, so -1 stands for no row chosen yet.
  int m_readRow = -1;  // while reading
};

// A named annotation scale ("1:50"): paper units to drawing units. Kept under the named-object
// dictionary's "ACAD_SCALELIST".
class TVX_PLATFORM_API AcDbScale : public AcDbObject {
 public:
  TVX_DB_DECLARE_MEMBERS(AcDbScale);
  TVX_DB_OBJECT_COPY(AcDbScale)
  const std::wstring& tvxName() const { return m_name; }
  double paperUnits() const { return m_paper; }
  double drawingUnits() const { return m_drawing; }
  // Sets name and ratio together because the name is only text: "1:50" goes with paper 1 and
  // drawing 50, and changing one alone would make them disagree.
  void tvxSet(const std::wstring& name, double paper, double drawing);

  std::wstring m_name = L"1:1";
  double m_paper = 1.0, m_drawing = 1.0;
  int m_flags = 0;
  bool m_unitScale = false;
};

// A drawing variable kept as text in the dictionary "AcDbVariableDictionary" (CANNOSCALE).
class TVX_PLATFORM_API AcDbDictionaryVar : public AcDbObject {
 public:
  TVX_DB_DECLARE_MEMBERS(AcDbDictionaryVar);
  TVX_DB_OBJECT_COPY(AcDbDictionaryVar)
  const std::wstring& value() const { return m_value; }
  // The value is text whatever the variable means; a number has to be formatted by the caller and
  // parsed again after reading.
  void setValue(const std::wstring& v);

  int m_schema = 0;
  std::wstring m_value;
};

// A dictionary with a default entry (the plot-style dictionary).
class TVX_PLATFORM_API AcDbDictionaryWithDefault : public AcDbDictionary {
 public:
  TVX_DB_DECLARE_MEMBERS(AcDbDictionaryWithDefault);
  TVX_DB_OBJECT_COPY(AcDbDictionaryWithDefault)
  AcDbObjectId defaultId() const { return m_default; }
  // Replaces the base version, so it has to account for the inherited entries as well as
  // m_default; the same goes for tvxTranslateIds.
  void tvxReferences(std::vector<AcDbObjectId>& owned, std::vector<AcDbObjectId>& pointers) const override;
  void tvxTranslateIds(AcDbIdMapping& idMap) override;

  // Kept apart from the named entries and public, so it can be set without going through setAt; a
  // null id means that no default has been given.
  AcDbObjectId m_default;
};

// The current annotation scale (CANNOSCALE) as the drawing keeps it: "$CANNOSCALE" in the database's
// header variables, stored in files as the "CANNOSCALE" variable of "AcDbVariableDictionary", with
// the scale in "ACAD_SCALELIST". Made present before a save; read back after an open.
void tvxStoreAnnotationScale(AcDbDatabase* db);
// The reading half of the pair: it belongs after the file's dictionaries are in db, since the
// stored variable and the scale list are found through them.
void tvxLoadAnnotationScale(AcDbDatabase* db);
